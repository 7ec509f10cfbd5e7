// The application's input state machine: the message classes with their filters, the map
// of builders per class (the normal map and the compose map), and the builders of mouse,
// activation, frame-change, system-command, cancel-mode and paint events, the command action
// and the hit-test action.
#include "framework/windows/tkwinput.h"

#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktask.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwdrag.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwhover.h"
#include "framework/windows/tkwstatusbar.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32shim.h"

#include <cstdio>

namespace {

// The cast is unchecked: ctx->record must hold a TKMessageRecord whenever these rules run.
TKMessageRecord* Message(TKSMContext* ctx) { return static_cast<TKMessageRecord*>(ctx->record); }

// --- First steps: every step records the class; the filters may decline or swallow ---

uint32_t RecordClass(TKSMContext* ctx, uintptr_t)
{
    // ctx->value arrives holding the class named in the matching rule. The filters that accept a
    // message end by calling this, so an accepted message has its class in the record before its
    // builder runs.
    Message(ctx)->messageClass = uint32_t(ctx->value);
    return 1;
}

// A system key message without the context bit (Alt not held, as for F10) gets no class, but
// for Shift+F10, the keyboard's request for the context menu of what has the focus;
// WM_SYSCHAR with Enter is swallowed.
uint32_t AltFilter(TKSMContext* ctx, uintptr_t)
{
    TKMessageRecord* m = Message(ctx);
    // GetKeyState is negative while the key is down. F10 comes as a system key with no Alt, so
    // without this exception Shift+F10 would be declined by the next line.
    const bool contextKey = m->wParam == WPARAM(VK_F10) && GetKeyState(VK_SHIFT) < 0;
    // Bit 29 of lParam is the context code, set while Alt is held. Returning 0 declines the rule.
    if (!(m->lParam & 0x20000000) && !contextKey) return 0;
    if (m->message == WM_SYSCHAR && m->wParam == 13) {
        // Replacing the class in ctx->value while still returning 1 ends the message here: the
        // rule counts as met, but no class is recorded.
        ctx->value = kTKSMConsumed;
        return 1;
    }
    return RecordClass(ctx, 0);
}

// SC_NEXTWINDOW is swallowed while the focus window keeps it (its operation 69 answers 0)
// or a state of 0x80000000 or 0x20000000 is in progress.
uint32_t NextWindowFilter(TKSMContext* ctx, uintptr_t)
{
    TKMessageRecord* m = Message(ctx);
    // Windows keeps the low four bits of a WM_SYSCOMMAND wParam for itself, so they are masked off
    // before comparing.
    if ((m->wParam & 0xFFF0) == SC_NEXTWINDOW) {
        TKcWindow* focus = TKGetFocus();
        // The mask 0xA0000000 covers both states at once, so either bit alone is enough. The null
        // check must stay ahead of Hook69, as there may be no focus window.
        if ((focus && focus->Hook69() == 0) || (TKAppActiveStates() & 0xA0000000)) {
            ctx->value = kTKSMConsumed;
            return 1;
        }
    }
    return RecordClass(ctx, 0);
}

// A typed character that the code page of the typed text has no place for (WM_UNICHAR with
// its code point) is refused aloud, never dropped unseen: a beep, and the status bar says
// which character it was.
uint32_t RefusedCharacter(TKSMContext* ctx, uintptr_t)
{
    TKMessageRecord* m = Message(ctx);
    TKBeep();
    char code[16];
    // At least four hex digits are written: 0x20AC gives U+20AC and 0x1F600 gives U+1F600. Even a
    // full 32-bit value takes 11 bytes with its terminator, within the 16.
    std::snprintf(code, sizeof code, "U+%04X", unsigned(m->wParam));
    char text[256];
    // Goes in by address holding the size of the buffer, so it must be set before the call.
    uint16_t length = sizeof text;
    TKFormatResMessage(kTKTextCharRefused, text, &length, code, nullptr, nullptr, 0);
    TKStatusBarSay(m->window, text);
    ctx->value = kTKSMConsumed;
    return 1;
}

uint32_t FrameStateStep(TKSMContext* ctx, uintptr_t)
{
    // The stored state is brought in line first, so a builder that runs afterwards sees the new
    // position, size and visible bits. For kTKClassPosition neither map names a builder, which
    // makes this step the whole handling of those messages.
    TKMessageRecord* m = Message(ctx);
    if (m->window) TKWindowFollowNative(m->window, m);
    return RecordClass(ctx, 0);
}

// The casts allow codes and classes of unsigned type in a brace list, where narrowing is an error:
// kTKClassPosition is 0xFFFFFFFC and becomes -4.
#define RULE(message, cls, guard) \
    { \
        0, int32_t(message), int32_t(cls), guard, 0 \
    }
// Both maps use this one table, so a class means the same in normal and compose mode. Several
// messages may share a class; the builder then tells them apart by m->message, as SystemNotice
// does for WM_CANCELMODE.
const TKSMRule kRules[] = {
    // The messages that come most often first; every code has one rule, so order decides nothing.
    RULE(WM_MOUSEMOVE, kTKClassMouseMove, RecordClass),
    RULE(WM_NCHITTEST, kTKClassHitTest, RecordClass),
    RULE(WM_KEYDOWN, kTKClassKeyDown, RecordClass),
    RULE(WM_CHAR, kTKClassChar, RecordClass),
    RULE(WM_KEYUP, kTKClassKeyUp, RecordClass),
    RULE(WM_SYSKEYDOWN, kTKClassKeyDown, AltFilter),
    RULE(WM_SYSCHAR, kTKClassChar, AltFilter),
    RULE(WM_SYSKEYUP, kTKClassKeyUp, AltFilter),
    RULE(WM_UNICHAR, kTKClassChar, RefusedCharacter),
    RULE(WM_LBUTTONDOWN, kTKClassButtonDown, RecordClass),
    RULE(WM_MBUTTONDOWN, kTKClassButtonDown, RecordClass),
    RULE(WM_RBUTTONDOWN, kTKClassButtonDown, RecordClass),
    RULE(WM_LBUTTONUP, kTKClassButtonUp, RecordClass),
    RULE(WM_MBUTTONUP, kTKClassButtonUp, RecordClass),
    RULE(WM_RBUTTONUP, kTKClassButtonUp, RecordClass),
    RULE(WM_LBUTTONDBLCLK, kTKClassDoubleClick, RecordClass),
    RULE(WM_MBUTTONDBLCLK, kTKClassDoubleClick, RecordClass),
    RULE(WM_RBUTTONDBLCLK, kTKClassDoubleClick, RecordClass),
    RULE(WM_PAINT, kTKClassPaint, RecordClass),
    RULE(WM_COMMAND, kTKClassCommand, RecordClass),
    RULE(WM_SYSCOMMAND, kTKClassSystem, NextWindowFilter),
    RULE(WM_CANCELMODE, kTKClassSystem, RecordClass),
    RULE(WM_VSCROLL, kTKClassCommand, RecordClass),
    RULE(WM_HSCROLL, kTKClassCommand, RecordClass),
    RULE(WM_SETFOCUS, kTKClassSetFocus, RecordClass),
    RULE(WM_ACTIVATE, kTKClassActivate, RecordClass),
    RULE(WM_MDIACTIVATE, kTKClassActivate, RecordClass),
    RULE(WM_MOUSEACTIVATE, kTKClassActivate, RecordClass),
    RULE(WM_MOVE, kTKClassFrame, FrameStateStep),
    RULE(WM_SIZE, kTKClassFrame, FrameStateStep),
    RULE(WM_SHOWWINDOW, kTKClassFrame, FrameStateStep),
    RULE(WM_ENABLE, kTKClassFrame, FrameStateStep),
    RULE(WM_NCCALCSIZE, kTKClassPosition, FrameStateStep),
    RULE(WM_WINDOWPOSCHANGED, kTKClassPosition, FrameStateStep),
};
#undef RULE

// Turns a builder's yes or no into the machine's answer. On no, *result is left alone; on yes it
// ends up as value, since this runs after the delivery in the caller's argument list.
uint16_t Answer(uint32_t handled, uintptr_t* result, uintptr_t value = 0)
{
    if (!handled) return 0;
    *result = value;
    return kTKSMAnswerConsumed;
}

// --- Builders ---

// The mouse event of the transition's argument (kTKEventMouseDown...).
uint16_t MouseEvent(TKMessageRecord* m, uint32_t kind, uintptr_t* result)
{
    // The order matters: a drag may take the pointer first, then the target is settled, then the
    // point is shifted to it, and only then do the cursor, the hover tracker and the delivery see
    // the event.
    TKEventRecord event(kind);
    TKMouseEventCtor(&event, m->window, m);
    TKWindowApp* app = TKGetWindowApp();
    // While a drag is under way the pointer is the drag's, wherever it is.
    POINT screen{event.mouse.x, event.mouse.y};
    // A drag needs screen coordinates because the pointer may be over another window. Once
    // TKDragPointer takes the event, the cursor, underMouse and the hover tracker stay untouched.
    if (TKDragBusy() && m->hwnd && ClientToScreen(m->hwnd, &screen) &&
        TKDragPointer(kind, screen, event.modifiers))
        return Answer(1, result);
    TKcWindow* target = event.target;
    // With a capture in force the target stands as chosen. Otherwise a native window with
    // lightweight children is searched for the one under the point, still in the native window's
    // coordinates, so this must come before the offset is subtracted.
    if (!app->capture && target && !target->Lightweight() && target->lightweightChildren) {
        if (TKcWindow* hit = target->HitTest(event.mouse.x, event.mouse.y)) target = hit;
    }
    event.target = target;
    // A lightweight window reads the point in its own units, from its own top left.
    if (target && target->Lightweight()) {
        // With a host offset of (40, 30), a point at (50, 45) becomes (10, 15).
        int32_t ox = 0, oy = 0;
        TKWindowHostOffset(target, &ox, &oy);
        event.mouse.x -= ox;
        event.mouse.y -= oy;
    }
    // cursorWindow remembers whose cursor is showing, so SetCursor runs only when the pointer
    // enters another window, and not during a capture.
    if (!app->capture && target && target != app->cursorWindow) {
        app->cursorWindow = target;
        SetCursor(target->cursor ? target->cursor : app->defaultCursor);
    }
    // Stored even when target is null, so underMouse does not keep the previous window.
    if (kind == kTKEventMouseMove) app->underMouse = target;
    if (kind != kTKEventDoubleClick) TKHoverTrackerOffer(&event);
    return Answer(TKDeliverEvent(m, &event, result), result);
}

uint16_t KeyUp(TKMessageRecord* m, uintptr_t* result)
{
    TKEventRecord event(kTKEventKeyUp);
    TKKeyEventCtor(&event, m->window, m);
    return Answer(TKDeliverEvent(m, &event, result), result);
}

// Alt+F1 starts a compose sequence (not in Japan, where the default procedure keeps the key).
bool StartsCompose(const TKMessageRecord* m)
{
    return m->wParam == VK_F1 && (m->lParam & 0x20000000) && !VRDIsAsianCountry(kTKCountryJapan);
}

// Starting a compose and cancelling a drag both swallow the key before any event is built. Other
// keys are delivered as key-down, and command keys then go through the character steps as well.
uint16_t KeyDown(TKcInputStateMachine* input, TKSMContext* ctx, TKMessageRecord* m, uintptr_t* result)
{
    if (StartsCompose(m)) {
        // ComposeChar uses the count as its write index, so each sequence must start from 0.
        input->composedCount = 0;
        // Leads to the compose map, group 1, just as 0x0000 in ComposeChar leads back to the
        // normal map, group 0.
        ctx->target = 0x0100;
        ctx->flags |= kTKSMWholeTarget;
        return Answer(1, result);
    }
    // Escape cancels a drag under way.
    if (m->wParam == VK_ESCAPE && TKDragBusy()) {
        TKDragCancel();
        return Answer(1, result);
    }
    TKEventRecord down(kTKEventKeyDown);
    TKKeyEventCtor(&down, m->window, m);
    uint32_t handled = TKDeliverEvent(m, &down, result);
    if (!TKKeyIsCommand(&down)) return Answer(handled, result);
    // A second event is made from the same message, and for a command key the answer comes from
    // TKInputCharSteps, whatever the key-down delivery returned.
    TKEventRecord character(kTKEventChar);
    TKKeyEventCtor(&character, m->window, m);
    return TKInputCharSteps(input, m, &character, result);
}

uint16_t Character(TKcInputStateMachine* input, TKMessageRecord* m, uintptr_t* result)
{
    TKEventRecord event(kTKEventChar);
    TKKeyEventCtorConverted(&event, m->window, m, 6, 1);
    return TKInputCharSteps(input, m, &event, result);
}

uint16_t Activation(TKMessageRecord* m, uintptr_t* result)
{
    TKEventRecord event(kTKEventActivate);
    TKActivateEventCtor(&event, m->window, m);
    // Deactivation, or a message with no window object, is left unhandled and moves no focus.
    if (!event.activate.active || !m->window) return 0;
    // The two TKModalCount calls bracket the focus change; a return placed between them would
    // leave out the second.
    TKModalCount(0);
    TKFocusWindow(m->window);
    TKModalCount(1);
    BringWindowToTop(m->hwnd);
    // WM_MOUSEACTIVATE expects an activation code: MA_ACTIVATE activates the window and keeps the
    // mouse message. The other activation messages answer 0.
    return Answer(1, result, m->message == WM_MOUSEACTIVATE ? MA_ACTIVATE : 0);
}

uint16_t FrameChange(TKMessageRecord* m, uintptr_t* result)
{
    TKEventRecord event(kTKEventFrameChange);
    // Some messages of this class give no event; they are left unhandled and nothing is delivered.
    if (!TKStateEventCtor(&event, m->window, m)) return 0;
    return Answer(TKDeliverEvent(m, &event, result), result);
}

uint32_t SystemCommandBit(WPARAM command)
{
    // The low four bits are the system's own: 0xF012, sent when a caption is dragged, masks to
    // SC_MOVE (0xF010) and gives 0x200. Commands not listed give 0, which makes SystemNotice
    // decline them.
    switch (command & 0xFFF0) {
    case SC_SIZE:
        return 0x100;
    case SC_MOVE:
        return 0x200;
    case SC_MINIMIZE:
        return 0x400;
    case SC_MAXIMIZE:
        return 0x800;
    case SC_CLOSE:
        return 0x1000;
    case SC_RESTORE:
        return 0x2000;
    default:
        return 0;
    }
}

uint16_t SystemNotice(TKMessageRecord* m, uintptr_t* result)
{
    TKEventRecord notice(kTKEventNotice);
    notice.message = m;
    // A cancel goes to the window holding the capture, or failing that to the focus window, not to
    // the window the message was addressed to. With neither, it stays unhandled.
    if (m->message == WM_CANCELMODE) {
        TKWindowApp* app = TKGetWindowApp();
        TKcWindow* target = app->capture;
        if (target)
            TKModalCount(1);
        else
            target = TKGetFocus();
        if (!target) return 0;
        TKNoticeFill(target, &notice, target, 64, 1, 0);
        notice.target = target;
        return Answer(TKDeliverEvent(m, &notice, result), result);
    }
    uint32_t bit = SystemCommandBit(m->wParam);
    if (!bit || !m->window) return 0;
    TKNoticeFill(m->window, &notice, m->window, 128, bit, reinterpret_cast<uintptr_t>(m->window));
    notice.target = m->window;
    return Answer(TKDeliverEvent(m, &notice, result), result);
}

uint16_t Paint(TKMessageRecord* m, uintptr_t* result)
{
    TKEventRecord event(kTKEventPaint);
    event.target = m->window;
    event.message = m;
    return Answer(TKDeliverEvent(m, &event, result), result);
}

// Messages from controls go to the control's object; menu commands to the menu item.
uint16_t Command(TKMessageRecord* m, uintptr_t* result)
{
    bool scroll = m->message == WM_HSCROLL || m->message == WM_VSCROLL;
    // lParam is the control's handle, and 0 for menus and accelerators. A window's own scroll bar
    // also sends 0, so the scroll test keeps its wParam from being read as a menu item's number.
    if (m->lParam || scroll) {
        auto* control = dynamic_cast<TKcSysWindow*>(TKWindowFromHandle(HWND(m->lParam)));
        if (control && !(control->owner && (control->owner->refusedKinds & kTKRefuseNotices)))
            control->NativeMessage(m);
        // Returned whether or not the control got the message, so it never counts as consumed
        // here.
        return 0;
    }
    TKcWindow* top = TKGetTopLevelOf(m->window);
    // A blocked top-level window leaves the command unhandled, unlike the modal case below, which
    // answers it.
    if (!top || TKTopLevelBlocked(top)) return 0;
    // While the frame is in a modal state a menu command is swallowed: nothing runs.
    if (TKIsModalState(top)) return Answer(1, result);
    TKFrameLink* frame = TKFrameLinkOf(top);
    return Answer(frame && frame->RunMenuCommand(LOWORD(m->wParam)), result);
}

// The mouse buttons down, left and right exchanged when the system swaps them.
uint32_t ButtonsDown()
{
    bool swap = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    bool left = GetKeyState(swap ? VK_RBUTTON : VK_LBUTTON) & 0x8000;
    bool right = GetKeyState(swap ? VK_LBUTTON : VK_RBUTTON) & 0x8000;
    bool middle = GetKeyState(VK_MBUTTON) & 0x8000;
    // Bit 0x1 is set when any button is down, with 0x2 for left, 0x4 for middle and 0x8 for right.
    // Left and right together give 0xB; no button gives 0.
    return (left ? 0x3u : 0) | (middle ? 0x5u : 0) | (right ? 0x9u : 0);
}

// Whether a screen point lies over a native child window of hwnd.
bool OverNativeChild(HWND hwnd, POINT screen)
{
    // Walks the direct children only. The right and bottom edges lie outside a window's rectangle,
    // hence the strict comparisons there.
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r{};
        if (IsWindowVisible(c) && GetWindowRect(c, &r) && screen.x >= r.left && screen.x < r.right &&
            screen.y >= r.top && screen.y < r.bottom)
            return true;
    }
    return false;
}

uint16_t HitTestAction(TKMessageRecord* m, uintptr_t* result)
{
    auto* w = dynamic_cast<TKcSysWindow*>(m->window);
    if (!w) return 0;
    uint32_t states = TKAppActiveStates();
    uint32_t buttons = ButtonsDown();
    // The int16_t casts keep the sign, as points left of or above the primary monitor are
    // negative: 0xFFF6 must read as -10, not 65526.
    POINT screen{int16_t(LOWORD(uintptr_t(m->lParam))), int16_t(HIWORD(uintptr_t(m->lParam)))};
    if (OverNativeChild(m->hwnd, screen)) return 0;
    // The window's own procedure names the area first; the switch then only vetoes or passes on
    // that answer, except for the client area, which is handled below.
    LRESULT hit = w->WindowProc(m);
    switch (hit) {
    case HTCLIENT:
        break;
    case HTCAPTION:
        return Answer(1, result, states == 0x20000000 && w->CastTo(kTKcFrameId) ? HTERROR : HTCAPTION);
    case HTSYSMENU:
        // 0 is HTNOWHERE, so with the right button down the system menu box counts as no area.
        if (buttons & 0x8) return Answer(1, result, 0);
        [[fallthrough]];
    case HTMENU:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE: {
        TKFrameLink* frame = TKFrameLinkOf(TKGetTopLevelOf(w));
        TKViewState* viewState = frame ? frame->ViewState() : nullptr;
        // A frame without a view state is blocked only by the application states. Even then a
        // window that accepts state 0x80000000 keeps its real hit code.
        bool blocked =
            (viewState && viewState->ModeCounted(23)) || states == 0x80000000 || states == 0x20000000;
        return Answer(1, result, blocked && !TKWindowAcceptsState(w, 0x80000000) ? HTERROR : hit);
    }
    default:
        return Answer(1, result, uintptr_t(hit));
    }
    POINT client = screen;
    ScreenToClient(m->hwnd, &client);
    TKcWindow* target = w->HitTest(client.x, client.y);
    if (!target) target = w;
    TKEventRecord press(kTKEventMouseDown);
    press.message = m;
    press.target = target;
    press.mouse = {buttons, client.x, client.y};
    // With a button down, the target hears of the press already during the hit test, by a direct
    // call and not through TKDeliverEvent. The answer is HTCLIENT either way.
    if (buttons && TKWindowAcceptsState(target, states)) target->OnHitTestPress(&press);
    return Answer(1, result, HTCLIENT);
}

// --- The compose map ---

uint16_t ComposeKey(uintptr_t* result) { return Answer(1, result); }

// The composed character of two typed ones (either order), or 0.
uint16_t Compose(uint8_t a, uint8_t b);

uint16_t ComposeChar(TKcInputStateMachine* input, TKSMContext* ctx, TKMessageRecord* m, uintptr_t* result)
{
    // The count is 0 or 1 here, because KeyDown resets it at the start and the lines below reset
    // it on reaching 2; that keeps the index inside composed[2].
    input->composed[input->composedCount++] = uint8_t(m->wParam);
    if (input->composedCount < 2) return Answer(1, result);
    input->composedCount = 0;
    // The second character ends the sequence in either case: a pair that makes no letter beeps, is
    // dropped, and still returns to the normal map.
    ctx->target = 0x0000;
    ctx->flags |= kTKSMWholeTarget;
    input->composedChar = Compose(input->composed[0], input->composed[1]);
    if (!input->composedChar) {
        TKBeep();
        return Answer(1, result);
    }
    // Built from the second character's message, so composedChar must already hold the composed
    // letter by now.
    TKEventRecord event(kTKEventChar);
    TKKeyEventCtorConverted(&event, m->window, m, 6, 1);
    return TKInputCharSteps(input, m, &event, result);
}

// Accents and the Latin-1 letters they make with a base letter.
struct ComposeRow {
    char accent;
    // Parallel to results: the letter at index i gives results[i]. The string's terminator is the
    // only length, so results needs an entry for each letter, in the same order.
    const char* bases;
    const uint8_t* results;
};
const uint8_t kGrave[] = {0xC0, 0xC8, 0xCC, 0xD2, 0xD9, 0xE0, 0xE8, 0xEC, 0xF2, 0xF9};
const uint8_t kAcute[] = {0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xDD, 0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xFD};
const uint8_t kCircumflex[] = {0xC2, 0xCA, 0xCE, 0xD4, 0xDB, 0xE2, 0xEA, 0xEE, 0xF4, 0xFB};
const uint8_t kTilde[] = {0xC3, 0xD1, 0xD5, 0xE3, 0xF1, 0xF5};
const uint8_t kDiaeresis[] = {0xC4, 0xCB, 0xCF, 0xD6, 0xDC, 0xE4, 0xEB, 0xEF, 0xF6, 0xFC, 0xFF};
const uint8_t kRing[] = {0xC5, 0xE5};
const uint8_t kCedilla[] = {0xC7, 0xE7};
const uint8_t kStroke[] = {0xD8, 0xF8};
const ComposeRow kAccents[] = {
    {'`', "AEIOUaeiou", kGrave},
    {'\'', "AEIOUYaeiouy", kAcute},
    {'^', "AEIOUaeiou", kCircumflex},
    {'~', "ANOano", kTilde},
    {'"', "AEIOUaeiouy", kDiaeresis},
    {'o', "Aa", kRing},
    {',', "Cc", kCedilla},
    {'/', "Oo", kStroke},
};

// Takes the pair in one fixed order and returns 0 if it makes nothing. The three letter pairs are
// tested apart, as they have no accent row; case must match, so 'A' with 'e' gives 0.
uint16_t ComposeOrdered(uint8_t base, uint8_t accent)
{
    if (base == 'A' && accent == 'E') return 0xC6;
    if (base == 'a' && accent == 'e') return 0xE6;
    if (base == 's' && accent == 's') return 0xDF;
    for (const ComposeRow& row : kAccents) {
        if (row.accent != char(accent)) continue;
        for (int i = 0; row.bases[i]; i++)
            if (uint8_t(row.bases[i]) == base) return row.results[i];
    }
    return 0;
}

uint16_t Compose(uint8_t a, uint8_t b)
{
    // For an apostrophe and then 'e', the first try looks for an accent 'e' and gives 0; the
    // swapped try finds 'e' at index 7 of the acute row and gives 0xE9.
    uint16_t c = ComposeOrdered(a, b);
    return c ? c : ComposeOrdered(b, a);
}

// --- The maps ---

constexpr uint16_t kChoose = kTKSMActionTarget;
// Each class's step; the mouse classes give their event kind as the argument.
template <auto F>
constexpr TKSMTransition Step(int32_t cls, uintptr_t argument = 0)
{
    // The builders differ in their parameters; TKSMActionOf<F> gives them one action type, so they
    // can share a table.
    return {kChoose, cls, 0, TKSMActionOf<F>, argument};
}
constexpr TKSMTransition Skip(int32_t cls) { return {kChoose, cls, 0, nullptr, 0}; }
// Classes not named here, such as kTKClassPosition, fall to the closing kTKSMAny entry, which runs
// no builder.
const TKSMTransition kNormal[] = {
    Step<KeyDown>(kTKClassKeyDown),
    Step<KeyUp>(kTKClassKeyUp),
    Step<Character>(kTKClassChar),
    Step<MouseEvent>(kTKClassButtonDown, kTKEventMouseDown),
    Step<MouseEvent>(kTKClassButtonUp, kTKEventMouseUp),
    Step<MouseEvent>(kTKClassMouseMove, kTKEventMouseMove),
    Step<MouseEvent>(kTKClassDoubleClick, kTKEventDoubleClick),
    Step<Activation>(kTKClassActivate),
    Step<FrameChange>(kTKClassFrame),
    Step<SystemNotice>(kTKClassSystem),
    Step<Paint>(kTKClassPaint),
    Step<Command>(kTKClassCommand),
    Skip(kTKClassSetFocus),
    Step<HitTestAction>(kTKClassHitTest),
    Skip(kTKSMAny),
};
// Key-downs are swallowed so that no accelerator runs in mid-sequence; the characters come by
// their own messages. Painting, frame changes and mouse moves go on as usual, while buttons,
// commands and hit tests run no builder.
const TKSMTransition kCompose[] = {
    Step<ComposeKey>(kTKClassKeyDown),
    Step<ComposeChar>(kTKClassChar),
    Skip(kTKClassKeyUp),
    Step<Paint>(kTKClassPaint),
    Step<FrameChange>(kTKClassFrame),
    Step<MouseEvent>(kTKClassMouseMove, kTKEventMouseMove),
    Skip(kTKSMAny),
};
const TKSMTransition kStart[] = {{0, kTKSMAny, 0, nullptr, 0}};

const TKSMList kNormalStates[] = {{uint16_t(std::size(kNormal)), kNormal}};
const TKSMList kComposeStates[] = {{uint16_t(std::size(kCompose)), kCompose}};
const TKSMList kStartList = {1, kStart};

// The position in this array is the group number that KeyDown and ComposeChar put in ctx->target,
// so the normal map must stay first and the compose map second.
const TKSMGroup kGroups[] = {
    {0, uint16_t(std::size(kRules)), kRules, 0, kNormalStates, &kStartList},
    {0, uint16_t(std::size(kRules)), kRules, 0, kComposeStates, &kStartList},
};

}  // namespace

TKcInputStateMachine::TKcInputStateMachine(TKWindowApp* application, uint16_t mode)
    : TKcStateMachine(uint16_t(std::size(kGroups)), kGroups, mode | kTKModeBase), app(application)
{
    // Starts in group 0, the normal map. TKConstructed comes last, when the machine is ready to
    // run.
    TKStateMachineStart(this, 0, 0, 0);
    TKConstructed(this, mode);
}

TKcInputStateMachine::~TKcInputStateMachine()
{
    // The machine owns the task it holds at its end and destroys it.
    if (currentTask) TKTaskDestroy(currentTask);
}

TKcInputStateMachine* TKInputStateMachineCtor(TKWindowApp* app)
{
    // The same allocation mode goes to operator new and to the constructor; keep the two in step.
    return new (kTKAllocUnmanaged, kTKGeneralPool) TKcInputStateMachine(app, kTKAllocUnmanaged);
}
