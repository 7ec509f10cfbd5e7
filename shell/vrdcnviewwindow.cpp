// The Window trait of a container's view: its window's placement by property, remembered while
// no window is open, and the commands that maximise, minimise, move, resize and restore it.
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwshow.h"
#include "platform/win32/w32window.h"

namespace {

// Answers property reads, property writes and commands for a view's window through the single
// entry point Invoke, which splits on the call's reason first and on the member number second. The
// view's rect holds left, top, width and height and stands in for the window while none is open.
// Writes, moves and resizes go into rect first, after an undo block is saved, and then on to the
// window if there is one.
constexpr uint32_t kCaptionBytes = 781;
enum : uint32_t {
    kVisible = 0x00,
    kLeft = 0x01,
    kTop = 0x02,
    kHeight = 0x03,
    kWidth = 0x04,
    kCaption = 0x05,
    kMaximize = 0x100,
    kMinimize = 0x101,
    kMove = 0x102,
    kResize = 0x103,
    kRestore = 0x104,
};

void SetValue(TKValue* value, uint32_t payload, uint16_t type)
{
    TKValueClear(value);
    TKValueSet(value, payload, type);
}

// An argument that is absent, empty or marked missing counts as 0, so a move given only a left
// position also sets top to 0.
int32_t Arg(const TKMemberCall& call, uint32_t i)
{
    return i < call.count && !(call.args[i].flags & (kTKValEmpty | kTKValMissing))
               ? int32_t(call.args[i].payload)
               : 0;
}

// The stored field, 0 while it was never set.
int32_t Stored(const VRDcCNVDS* view, int field)
{
    return view->rect[field] == int32_t(kVRDUnplaced) ? 0 : view->rect[field];
}

// The open window moved to a position or sized to a size, one of the two values its own
// where the other is given (the field set).
void Place(TKcWindow* window, int field, int32_t value)
{
    if (!window) return;
    // A move needs both coordinates and a resize both extents, so the one not being set comes from
    // the window: field 1 with value 40 on a window at x 10 moves it to (10, 40).
    if (field == 0 || field == 1)
        TKWindowMoveUndoable(window, field == 0 ? value : window->x, field == 1 ? value : window->y,
                             kTKUndoMode, 0);
    else
        TKWindowSizeUndoable(window, field == 2 ? value : window->width, field == 3 ? value : window->height,
                             kTKUndoMode, 0);
}

}  // namespace

void VRDcCNVDS::WindowPart::Invoke(TKMemberCall& call)
{
    VRDcCNVDS* view = view_;
    TKcWindow* window = view->frame;
    TKcFrame* frame = window ? TKAsFrame(window) : nullptr;
    // The low nine bits hold the member number, enough for the properties from 0x00 and the
    // commands from 0x100.
    const uint32_t member = call.id & 0x1FF;
    if (call.reason == kTKCallCommand) {
        switch (member) {
        case kMaximize:
            if (frame) frame->sizeState.Maximise();
            break;
        case kMinimize:
            if (frame) frame->sizeState.Minimise();
            break;
        case kRestore:
            if (frame) frame->sizeState.Restore();
            break;
        case kMove:
        case kResize: {
            // Index of the first of two neighbouring fields: 0 for left and top, 2 for width and
            // height.
            const int first = member == kMove ? 0 : 2;
            // Saved before the two fields change, so that the block holds their old values.
            TKUndoSaveBlock(&view->rect[first], 2 * sizeof(int32_t), true);
            view->rect[first] = Arg(call, 0);
            view->rect[first + 1] = Arg(call, 1);
            // Without a window the new values just stay in rect, where later property reads find
            // them.
            if (!window) break;
            if (member == kMove)
                TKWindowMoveUndoable(window, view->rect[0], view->rect[1], kTKUndoMode, 0);
            else
                TKWindowSizeUndoable(window, view->rect[2], view->rect[3], kTKUndoMode, 0);
            break;
        }
        default:
            break;
        }
        return;
    }
    // The value carries the result of a read and the input of a write, so neither can go on
    // without it. Commands have returned by now and do not need one.
    if (!call.value) return;
    const bool get = call.reason == kTKCallGet;
    switch (member) {
    case kVisible:
        if (get) {
            if (window) SetValue(call.value, window->Visible() ? 1 : 0, kTKValBool);
        } else if (window) {
            TKWindowShowUndoable(window, call.value->payload != 0, kTKUndoMode);
        }
        break;
    case kLeft:
    case kTop:
    case kHeight:
    case kWidth: {
        // The fields are kept as left, top, width, height.
        const int field = member == kLeft ? 0 : member == kTop ? 1 : member == kWidth ? 2 : 3;
        if (get) {
            // An open window answers with its own numbers, since rect changes here only through
            // writes, moves and resizes.
            const int32_t own = !window      ? Stored(view, field)
                                : field == 0 ? window->x
                                : field == 1 ? window->y
                                : field == 2 ? window->width
                                             : window->height;
            SetValue(call.value, uint32_t(own), kTKValLong);
            break;
        }
        TKUndoSaveBlock(&view->rect[field], sizeof(int32_t), true);
        view->rect[field] = int32_t(call.value->payload);
        Place(window, field, view->rect[field]);
        break;
    }
    case kCaption:
        // Only reads are handled; a write, or a read without a native window, leaves the value as
        // it is.
        if (get && window && window->nativeWindow) {
            char caption[kCaptionBytes] = {};
            GetWindowTextA(window->nativeWindow, caption, sizeof caption);
            TKValueClear(call.value);
            TKValueSetString(call.value, caption, 0);
        }
        break;
    default:
        break;
    }
}
