// The edit console as one of its frame's bars: its layout for its font, its fit to the frame's
// width, the buttons that follow the frame's modes, its commands, the space it claims, the
// suspension while a dialog is open.
#include "cellengine/cedoc.h"
#include "cellengine/cedocaddr.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwedit.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwornament.h"
#include "framework/windows/tkwpointing.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32window.h"
#include "sheet/range/shrange.h"
#include "sheet/views/sheditconsole.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shtool.h"

#include <algorithm>

namespace {

inline constexpr int32_t kButtonSize = 18;
// The buttons start at 2 and are 18 high, so a bar of 23 leaves 3 units below them.
inline constexpr int32_t kMinBarHeight = kButtonSize + 5;
inline constexpr uint16_t kCancelKey = 3;  // Ctrl+Break

// Which of the three a mode switches, and how.
enum class Rule { None, NamesByList, NamesLeaveContents };

// True only when the state really changed. TDConsoleSuspend depends on this to record just what it
// switched off itself; a null window or one already in the wanted state gives false.
bool SetEnabled(TKcWindow* w, bool on)
{
    if (!w || w->Disabled() == !on) return false;
    w->Enable(on);
    return true;
}

// Being called at all is the answer: the flag stays false when the document has no names to pass.
bool HasName(const char*, CMRefHandle, void* found)
{
    *static_cast<bool*>(found) = true;
    return true;
}

// Whether the document of the current selection has a range name.
bool SelectionHasNames()
{
    TDcRange* range = SHRangeOf(SHActiveItem());
    CEDocument* doc = range ? range->Record() : nullptr;
    bool found = false;
    if (doc) CEForEachName(doc->fileId, HasName, &found);
    return found;
}

}  // namespace

// Places everything from left to right in the font's cell units. For a cell of 8 by 16 the address
// box is 208 wide at x 4, the buttons start at 216, 234, 252 and 270, the contents box at 292, and
// the bar is 23 high. The constructor needs these rectangles before it builds the children. The
// width of 50 only holds until LayOut fits the box to the frame.
void SHConsoleLayout(SHcEditConsole* c, int32_t cw, int32_t ch)
{
    c->leftRect = {4, 3, 26 * cw, ch};
    int32_t x = c->leftRect.x + c->leftRect.width + 4;
    for (TKLayoutRect& r : c->buttonRects) {
        r = {x, 2, kButtonSize, kButtonSize};
        x += kButtonSize;
    }
    c->inBarRect = {x + 4, 3, 50, ch};
    c->floatingRect = c->inBarRect;
    // The floating editor is placed in screen coordinates, unlike the other children, so its
    // origin is converted once there is a native window to convert from.
    if (c->nativeWindow) {
        POINT at{c->inBarRect.x, c->inBarRect.y};
        ClientToScreen(c->nativeWindow, &at);
        c->floatingRect.x = at.x;
        c->floatingRect.y = at.y;
    }
    c->barHeight = std::max(ch + 7, kMinBarHeight);
}

void SHcEditConsole::LayOut()
{
    // The 4 added here becomes the gap at the right: with the box at 292 and a frame 800 wide, the
    // width is 800 - 296 = 504 and the box ends at 796.
    int32_t left = inBarRect.x + 4;
    int32_t w = 0, h = 0;
    if (TKcWindow* frame = bar.frame) TKFrameClientSize(frame, &w, &h);
    // A frame narrower than the boxes leaves the contents box its last width.
    if (left + inBarRect.width < w || (left + inBarRect.width > w && left < w)) {
        inBarRect.width = floatingRect.width = w - left;
        if (Visible()) {
            contentsBox->Resize(inBarRect.width, inBarRect.height, 0);
            // Only the width follows the frame; the editor keeps the height that FitEditor may
            // have given it for several lines.
            contentsEditor->Resize(floatingRect.width, contentsEditor->height, 0);
        }
    }
    frameWidth = w;
    int32_t ox = 0, oy = 0;
    if (TKcWindow* frame = bar.frame) TKFrameClientOrigin(frame, &ox, &oy);
    Move(ox, oy, 0);
    Resize(w, barHeight, 0);
}

void SHcEditConsole::Command(uint32_t n)
{
    if (n == 1) Show(1);
    if (n == 2) Show(0);
    if (n == 3) {
        InvalidateRect(nullptr, 0);
        UpdateNow();
    }
}

int32_t SHcEditConsole::BarHeight() { return Visible() ? barHeight : 0; }

// Space is claimed along the top edge alone, and none at all while the console is hidden.
void SHcEditConsole::ClaimedBorder(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    *left = *right = *bottom = 0;
    *top = BarHeight();
}

// Cancels by sending the editor the Ctrl+Break character, so the entry ends through the editor's
// own key handling. The destructor relies on this running while the editor still exists.
void SHcEditConsole::Abandon()
{
    if (!Editing()) return;
    TKEventRecord key(kTKEventChar);
    key.modifiers = kTKModCtrl;
    key.key.flags = kTKKeyHasCode;
    key.key.keyCode = kCancelKey;
    TKWindowDispatchEvent(contentsEditor, &key);
}

void SHcEditConsole::FrameModeChanged(uint32_t mode, bool on)
{
    // The buttons follow every mode change, but the boxes are refreshed only once the frame shows
    // ready and is not marked busy.
    SHConsoleModeButtons(this, mode, on);
    TKcFrameState* state = TKFrameStateOf(this);
    if (state && TKStateShownMode(state) == kTKModeReady && !TKStateCountIsSet(state, kTKModeBusy))
        RefreshBar(0);
}

void SHcEditConsole::FrameActivated()
{
    if (Visible()) RefreshBar(0);
}

// Turns the mode into a rule and an off flag, then applies them to the contents box and the
// functions and names buttons. Ready going on enables all three and going off disables them; a
// message box does the reverse.
void SHConsoleModeButtons(SHcEditConsole* c, uint32_t mode, bool on)
{
    c->focusWhileBusy = nullptr;
    // While suspended nothing is switched, so the bits TDConsoleSuspend recorded still match the
    // windows when TDConsoleResume reads them. The mode change is not made up for later.
    if (c->suspension & kSHConsoleSuspended) return;
    TKcWindow* contents = c->contentsBox;
    TKcWindow* functions = c->buttons[kSHButtonFunctions];
    TKcWindow* names = c->buttons[kSHButtonNames];
    Rule rule = Rule::None;
    bool off = false;
    switch (mode) {
    case kTKModeReady:
        off = !on;
        break;
    case 2:
    case 4:
    case 6:
        // Only the start of these modes matters; their end leaves the buttons as they are.
        if (!on) return;
        rule = Rule::NamesLeaveContents;
        break;
    case kTKModeMessageBox:
        off = on;
        break;
    case kTKModeIdle5:
    case kTKModeErrorBox:
    case kTKModePointing:
        rule = Rule::NamesByList;
        off = on;
        break;
    default:
        return;
    }
    // While the key hook runs an entry the buttons stay as they are rather than go off.
    const bool disables = off || rule == Rule::NamesByList;
    // NamesByList counts here even when its mode goes off, so during such an entry these modes
    // neither disable nor enable anything.
    if (disables && TKAppKeyHookHeld() && c->tool && c->tool->editTarget) return;
    TKcFrameState* state = TKFrameStateOf(c);
    // With an error box up the names button gets no exception and goes on or off with the other
    // two.
    if (rule == Rule::NamesByList && state && TKStateCountIsSet(state, kTKModeErrorBox)) rule = Rule::None;
    switch (rule) {
    case Rule::None:
        SetEnabled(contents, !off);
        SetEnabled(functions, !off);
        SetEnabled(names, !off);
        break;
    case Rule::NamesLeaveContents:
        SetEnabled(functions, true);
        SetEnabled(names, true);
        break;
    case Rule::NamesByList:
        SetEnabled(contents, !off);
        SetEnabled(functions, !off);
        // The names button stays usable in these modes if the selection's document has a range
        // name; the names are looked up only when the button would otherwise go off.
        SetEnabled(names, !off || SelectionHasNames());
        break;
    }
}

// Suspending twice is harmless to the record: what is already disabled adds no bit and bits set
// earlier stay. The calls do not nest, though, as a single TDConsoleResume undoes them all.
void TDConsoleSuspend(SHcEditConsole* c)
{
    c->suspension |= kSHConsoleSuspended;
    if (!c->Disabled()) {
        c->suspension |= kSHConsoleSelfDisabled;
        c->bar.Enable(0);
    }
    if (SetEnabled(c->contentsBox, false)) c->suspension |= kSHConsoleContentsDisabled;
    if (SetEnabled(c->buttons[kSHButtonFunctions], false)) c->suspension |= kSHConsoleFunctionsDisabled;
    if (SetEnabled(c->buttons[kSHButtonNames], false)) c->suspension |= kSHConsoleNamesDisabled;
}

void TDConsoleResume(SHcEditConsole* c)
{
    if (c->suspension & kSHConsoleSelfDisabled) c->bar.Enable(1);
    if (c->suspension & kSHConsoleContentsDisabled) SetEnabled(c->contentsBox, true);
    if (c->suspension & kSHConsoleFunctionsDisabled) SetEnabled(c->buttons[kSHButtonFunctions], true);
    if (c->suspension & kSHConsoleNamesDisabled) SetEnabled(c->buttons[kSHButtonNames], true);
    // Clearing the word last also lets SHConsoleModeButtons switch the buttons again.
    c->suspension = 0;
}

void TDEditSetReadOnly(TKcEdit* edit, uint32_t on)
{
    if (!edit || bool(edit->editStyle & kTKEditReadOnly) == bool(on)) return;
    LRESULT done = SendMessageA(edit->nativeWindow, EM_SETREADONLY, on ? 1 : 0, 0);
    edit->Enable(!on);
    // The style bit changes only when the control accepted the message, since the test at the top
    // takes the bit for the control's real state.
    if (!done) return;
    if (on)
        edit->editStyle |= kTKEditReadOnly;
    else
        edit->editStyle &= ~kTKEditReadOnly;
}

SHcEditConsole* SHConsoleOf(TKcObject* object)
{
    TKcFrameState* state = TKFrameStateOf(object);
    if (!state) return nullptr;
    // The list is a ring closed by its sentinel. The first edit console bar decides: if its
    // console is of another class the result is null and no later bar is tried.
    for (TKListLink* l = state->bars.First(); l != &state->bars.sentinel; l = l->next)
        if (auto* bar = dynamic_cast<TDcEditConsole::Bar*>(static_cast<TKcBar*>(l->object)))
            return dynamic_cast<SHcEditConsole*>(bar->console);
    return nullptr;
}
