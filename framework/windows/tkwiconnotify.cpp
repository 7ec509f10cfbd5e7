// The icon bar's answers to its control: the notification callback with the clicks, the sets
// that appear or that the user shows and hides, the client rectangle, icon sizes, focus,
// customising, the status texts about the icon under the pointer, help and the palette.
#include "framework/windows/tkwiconbar.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkappsvc.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwiconbar_internal.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwstatusbar.h"
#include "framework/windows/tkwtip.h"
#include "framework/windows/tkwtop.h"
#include "platform/gfx/gfxcontext.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kSetNameTable = 10;
constexpr size_t kSetNameEntry = 32;
constexpr size_t kSetNameText = 30;
constexpr uint32_t kFirstSetNameText = 0x3F0300;
constexpr uint32_t kHelpContext = 1;  // the help library's command for a context id
// Status texts about the bar's icons.
constexpr uint32_t kTextIdle = 4163, kTextRun = 4164, kTextDragging = 4168, kTextNoDrop = 4169;
constexpr uint32_t kColours[16] = {0x00, 0x5F, 0x81, 0x32, 0x44, 0x46, 0x98, 0x7C,
                                   0xEF, 0x9F, 0xAE, 0x83, 0x84, 0x76, 0xBA, 0xAC};

// The status text of the frame's active child (0 clears it).
void StatusText(TKcSMIL* bar, uint32_t id)
{
    if (TKcWindow* child = TKFrameGetActiveChild(bar->frame)) TKSetCaptionById(child, id);
}

void BuildSetNameTable(TKcSMIL* bar)
{
    if (bar->setNames) return;
    bar->setNames =
        static_cast<char*>(TKMemAlloc(kTKGeneralPool, kSetNameTable * kSetNameEntry, kTKMemZeroFill, 0));
    for (uint32_t i = 0; i < kSetNameTable; ++i) {
        char* entry = bar->setNames + i * kSetNameEntry;
        std::string name =
            TKIconPlatformText(TKIconResourceText(kFirstSetNameText + i).c_str(), kSetNameText);
        std::memcpy(entry, name.c_str(), name.size());
        auto index = uint16_t(i);
        std::memcpy(entry + kSetNameEntry - 2, &index, sizeof index);
    }
}

// The client rectangle of the frame that the sets are placed in: below the frame's other
// bar and above the shown status line.
// What the frame's other bars (the edit console) take at the top: the sets go below it.
int32_t OtherBarsTop(TKcSMIL* bar, TKcFrameState* s)
{
    int32_t sum = 0;
    for (TKListLink* l = s->bars.First(); l != &s->bars.sentinel; l = l->next) {
        auto* other = static_cast<TKcBar*>(l->object);
        if (other == bar || other == s->statusLine) continue;
        int32_t side[4] = {};
        other->SpaceUsed(&side[0], &side[1], &side[2], &side[3]);
        sum += side[1];
    }
    return sum;
}

void ClientRect(TKcSMIL* bar, int32_t* rect)
{
    TKcFrameState* s = TKIconFrameState(bar);
    RECT client{};
    if (s && s->initialised) {
        client = {s->rect[0], s->rect[1], s->rect[2], s->rect[3]};
    } else if (bar->frame && bar->frame->nativeWindow) {
        GetClientRect(bar->frame->nativeWindow, &client);
    }
    rect[0] = client.left;
    rect[1] = client.top + (s ? s->barPositions[0] + OtherBarsTop(bar, s) : 0);
    rect[2] = client.right;
    rect[3] = client.bottom;
    if (s && s->statusLine && s->statusLine->GetShown())
        if (auto* line = dynamic_cast<TKcStatusBarPart*>(s->statusLine))
            rect[3] -= line->statusBar->barHeight;
}

// A set appeared: its record, the shown sets' blocks handed over again and the frame laid out.
void SetAppeared(TKcSMIL* bar, uintptr_t handle)
{
    TKcIconSet* record = TKIconBarSetRecord(bar, handle, true);
    for (uint32_t i = 0; i < bar->sets.Count(); ++i) {
        auto* s = static_cast<TKcIconSet*>(bar->sets.At(int32_t(i)));
        if (!(TKIconSend(bar, kTKIconSetState, s->handle) & kTKIconSetIsShown)) continue;
        std::memcpy(s->saved, s->block, sizeof s->saved);
        s->block[4] = int32_t(TKIconSend(bar, kTKIconSetSide, s->handle));
        TKIconSend(bar, kTKIconGiveBlock, s->handle, reinterpret_cast<LPARAM>(s->block));
    }
    TKIconBarLayoutFrame(bar);
    TKIconSend(bar, kTKIconSetAdded, record->handle, record->reportedSide);
    TKIconSend(bar, kTKIconSetBlock, record->handle, reinterpret_cast<LPARAM>(record->block));
}

// A click: an icon with an action text runs it, a command icon runs its command.
void Clicked(TKcSMIL* bar)
{
    auto state = uint32_t(TKIconSend(bar, kTKIconState));
    if (state & kTKIconHasAction) {
        const char* text = reinterpret_cast<const char*>(TKIconSend(bar, kTKIconActionText));
        std::string action(text ? text : "");
        TKIconBarRunAction(bar, action.c_str());
        return;
    }
    if (auto value = uint16_t(TKIconSend(bar, kTKIconValue))) TKIconBarRunCommandIcon(bar, value);
}

uint32_t Answer(TKcSMIL* bar, uintptr_t value, uintptr_t second, uint16_t code)
{
    switch (code) {
    case 2:
    case 7:
    case 8:
        Clicked(bar);
        return 0;
    case 4:
        SetAppeared(bar, second);
        return 0;
    case 5:
        if (auto* rect = reinterpret_cast<int32_t*>(value)) ClientRect(bar, rect);
        return 1;
    case 9:
    case 18:
        return TKIconBarIconSize(bar) == kTKIconSmall ? 3 : 2;
    case 10:
        TKIconBarSetIconSize(bar, value == 3 ? kTKIconSmall : kTKIconLarge);
        return 0;
    case 12:
        if (TKcWindow* focus = TKGetFocus()) TKSetFocus(focus, 0);
        return 1;
    case 15:
        bar->control = 0;
        return 1;
    case 19:
        return uint32_t(second);
    case 20:
    case 35:
        if (!(TKIconSend(bar, kTKIconSetState, second) & kTKIconSetQuiet)) TKIconBarSetChanged(bar, second);
        return 0;
    case 26:
        BuildSetNameTable(bar);
        if (auto* place = reinterpret_cast<uint32_t*>(value)) *place = kSetNameTable;
        bar->bits = TKIconSend(bar, kTKIconIsVisible) ? bar->bits | kTKIconBarWasVisible
                                                      : bar->bits & ~kTKIconBarWasVisible;
        if (TKcFrameState* s = TKIconFrameState(bar); s && !TKStateCountIsSet(s, kTKModeMessageBox)) {
            TKFrameStatesSetMode(kTKModeMessageBox, true);
            bar->bits |= kTKIconBarSetMode3;
        }
        return 1;
    case 27:
        if (auto* place = reinterpret_cast<uintptr_t*>(value))
            *place = reinterpret_cast<uintptr_t>(bar->setNames);
        return 1;
    case 28: {
        if (bar->bits & kTKIconBarSetMode3) {
            bar->bits &= ~kTKIconBarSetMode3;
            TKFrameStatesSetMode(kTKModeMessageBox, false);
        }
        bool visible = TKIconSend(bar, kTKIconIsVisible) != 0;
        if (visible != bool(bar->bits & kTKIconBarWasVisible))
            TKIconWriteProperty(bar, kTKPropIconBarShown, visible);
        return 1;
    }
    case 29:
    case 30:
        return 1;
    case 31:
        bar->bits |= kTKIconBarDragging;
        StatusText(bar, kTextDragging);
        return 0;
    case 32:
        bar->bits &= ~kTKIconBarDragging;
        StatusText(bar, kTextIdle);
        return 0;
    case 33:
        StatusText(bar, kTextNoDrop);
        return 0;
    case 37:
    case 38:
        if (TKcWindow* child = TKFrameGetActiveChild(bar->frame)) child->Enable(code == 38 ? 1 : 0);
        StatusText(bar, code == 38 ? 0 : kTextIdle);
        return 0;
    case 34:
    case 44:
    case 48:
        TKTipEnd(bar->tip, 0);
        StatusText(bar, kTextIdle);
        return 0;
    case 39:
    case 43:
        // The icon under the pointer: the bar's hint, one per set it is over.
        if (TKcIconSet* s = TKIconBarSetRecord(bar, second, false))
            TKTipShow(bar->tip, kTextRun, s, s->block);
        else
            StatusText(bar, kTextRun);
        return 0;
    case 40:
        StatusText(bar, (bar->bits & kTKIconBarDragging) ? kTextDragging : kTextRun);
        return 0;
    case 47:
        StatusText(bar, kTextDragging);
        return 0;
    case 41:
        if (TKcAppl* app = TKGetApp())
            TKCallHelp(app, bar->frame ? bar->frame->nativeWindow : 0, nullptr, kHelpContext,
                       bar->helpContext);
        return 0;
    case 45:
        if (auto* place = reinterpret_cast<uintptr_t*>(value)) {
            WGLHCTX context = bar->frame ? bar->frame->GetRenderContext() : 0;
            *place = context ? WGLGetPalette(WGLGetDC(context)) : 0;
            if (context) bar->frame->ReleaseRenderContext(context);
        }
        return 0;
    case 46:
        if (auto* palette = reinterpret_cast<TKIconPalette*>(value)) *palette = {16, kColours};
        return 0;
    case 49:
        TKIconBarEditAction(bar, reinterpret_cast<TKIconActionEdit*>(value));
        return 1;
    case 52:
        if (auto* buffer = reinterpret_cast<char*>(value)) {
            TKIconAction action;
            TKIconActionParse(reinterpret_cast<const char*>(second), &action);
            std::snprintf(buffer, 256, "%s", action.text ? action.text : "");
            TKIconActionFree(&action);
        }
        return 0;
    default:
        return 0;
    }
}

}  // namespace

uint32_t TKIconBarNotify(HWND control, uintptr_t value, uintptr_t second, uint16_t code)
{
    TKcSMIL* bar = TKIconBarOfControl(control);
    if (!bar) return 0;
    uint32_t answer = 0;
    // An error ends the callback; the control gets what was answered so far.
    TKCatch([&] { answer = Answer(bar, value, second, code); });
    return answer;
}

void TKIconBarSetChanged(TKcSMIL* bar, uintptr_t set)
{
    TKIconBarUpdateStates(bar, 0);
    TKcIconSet* record = TKIconBarSetRecord(bar, set, false);
    if (!record) {
        record = TKIconBarSetRecord(bar, set, true);
        TKIconSend(bar, (bar->enableBits & 1) ? kTKIconDisableSet : kTKIconEnableSet, set);
    }
    bool shown = TKIconSend(bar, kTKIconSetState, set) & kTKIconSetIsShown;
    if (!(bar->bits & kTKIconBarChanging)) {
        std::string name;
        if (TKIconSend(bar, kTKIconSelectSet, set))
            name = TKIconText(reinterpret_cast<const char*>(TKIconSend(bar, kTKIconSetName)), 255);
        TKArgList args(1);
        args.SetText(0, name.c_str());
        TKcObject* target = TKIconTopObject(bar);
        if (target)
            TKExecuteCommand(target, nullptr, shown ? kTKCmdIconSetShown : kTKCmdIconSetHidden,
                             args.Records(), 1, 0, 0);
    }
    bar->SetShown(TKIconAnySetShown(bar) ? 1 : 0);
}
