// The range field's event filter while it points: keys that end pointing, open the range
// dialog or the names list, clicks that end or keep pointing, the key state machine of its
// range-selection client, and the field's events routed on when the filter leaves them.
#include "framework/windows/tkwrgedit_internal.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwsys.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32window.h"

#include <cstring>

namespace {

inline constexpr uint32_t kPointingState = 0x80000000;
inline constexpr uint32_t kCmdFlags = 1029;
inline constexpr uint32_t kKeyF6 = 117;
inline constexpr uint32_t kActActivate = 0x2;
inline constexpr uint32_t kActCommit = 0x4;
inline constexpr uint32_t kActEnd = 0x8;

bool IsMouse(uint32_t kind)
{
    return kind == kTKEventMouseDown || kind == kTKEventMouseUp || kind == kTKEventMouseMove ||
           kind == kTKEventDoubleClick;
}

// The keypad's scan codes as keypad keys, so that Alt with the keypad digits stays keypad keys.
uint16_t KeypadKey(uint32_t scan, uint16_t key)
{
    static const uint8_t kScan[] = {71, 72, 73, 75, 76, 77, 79, 80, 81, 82};
    static const uint8_t kKey[] = {103, 104, 105, 100, 101, 102, 97, 98, 99, 96};
    for (size_t i = 0; i < sizeof kScan; ++i)
        if (kScan[i] == scan) return kKey[i];
    return key;
}

// Client operation 15: the field is empty or its text names a range.
bool EmptyOrRange(TKcRgEditProxy* p)
{
    char text[kTKRangeTextBytes];
    TKRgEditReadField(p, text, sizeof text);
    if (!*text) return true;
    TKcRefCountObj* range = TKRgEditTextToRange(p, text);
    if (range) range->Release(0);
    return range != nullptr;
}

// Client operation 13: Tab, the navigation keys and F6, or the full stop without a key code.
// A full stop typed into the focused field after its text belongs to the address being typed
// ("B2..D4"); only in an empty field does it start pointing there.
bool PointingKey(TKcRgEditProxy* p, const TKEventRecord* e, bool focused)
{
    if (!(e->key.flags & kTKKeyHasCode))
        return e->key.character == '.' &&
               (focused ? GetWindowTextLengthA(p->nativeWindow) == 0 : EmptyOrRange(p));
    const uint16_t k = e->key.keyCode;
    return k == VK_TAB || (k >= 33 && k <= 40) || k == kKeyF6;
}

bool Accepts(TKcWindow* w) { return w && TKWindowAcceptsState(w, kPointingState); }

void FocusOnly(TKcRgEditProxy* p) { TKSetFocusIfActive(p->nativeWindow); }

// Ends pointing for the collapsed range dialog: the range of the field's text becomes its
// target and the dialog ends.
void EndInCollapsed(TKcRgEditProxy* p, UIMScDialog* dialog, uint32_t commit, bool withRange)
{
    p->EndPoint(commit, TKRgEditOwnerItem(p), 0);
    if (withRange) {
        char text[kTKRangeTextBytes];
        TKRgEditReadField(p, text, sizeof text);
        TKcRefCountObj* range = TKRgEditTextToRange(p, text);
        TKDlgSetTarget(&dialog->iface, range);
        if (range) range->Release(0);
    }
    p->mode |= kTKRgNoAutoPoint;
    dialog->EndDialog(0);
}

// The field's own handler of the event's kind: the routing the filter leaves events to.
uint32_t DefaultRoute(TKcRgEditProxy* p, TKEventRecord* e)
{
    if (e->target && e->target != p) return TKWindowDispatchEvent(e->target, e);
    switch (e->kind) {
    case kTKEventKeyDown:
        return p->TKcAdoptWindow::OnKeyDown(e);
    case kTKEventKeyUp:
        return p->TKcAdoptWindow::OnKeyUp(e);
    case kTKEventChar:
        return p->TKcAdoptWindow::OnKey(e);
    case kTKEventMouseDown:
        return p->TKcAdoptWindow::OnMouseDown(e);
    case kTKEventMouseUp:
        return p->TKcAdoptWindow::OnMouseUp(e);
    case kTKEventMouseMove:
        return p->TKcAdoptWindow::OnMouseMove(e);
    case kTKEventDoubleClick:
        return p->TKcAdoptWindow::OnDoubleClick(e);
    default:
        return 0;
    }
}

// Step of the client's key state machine with its answer flags; true when it took the event.
bool ClientKeys(TKcRgEditProxy* p, TKEventRecord* e, bool focused)
{
    TKcRangeSelectClient* c = p->client;
    uintptr_t flags = 0;
    if (!c->keys || TKStateMachineDispatch(c->keys, int32_t(e->kind), e, nullptr, &flags, 0) != 1)
        return false;
    if ((flags & kActActivate) && c->pendingView) {
        TKcObject* view = c->pendingView;
        c->pendingView = nullptr;
        TKExecuteCommand(view, nullptr, kTKCmdGoto, nullptr, 0, kCmdFlags, 0);
    }
    if (!(flags & (kActCommit | kActEnd))) return true;
    uint32_t commit = (flags & kActCommit) ? 4 : 0;
    const UINT message = e->message ? e->message->message : 0;
    if (message == WM_SYSCHAR && focused) {
        char text[kTKRangeTextBytes];
        TKRgEditReadField(p, text, sizeof text);
        if (std::strcmp(text, p->startText) != 0) commit = 1;
    }
    const uint32_t item = TKRgEditOwnerItem(p);
    if (message == WM_CHAR && !(e->key.flags & kTKKeyHasCode)) {
        p->EndPoint(commit, item, 0);
        TKRgEditFocusAndSelect(p);
        if (!focused) SendMessageA(p->nativeWindow, message, e->message->wParam, e->message->lParam);
    } else if (p->mode & kTKRgNoAutoPoint) {
        p->EndPoint(commit, item, 0);
    } else if (UIMScDialog* dialog = TKRgEditGetDialog(p->owner)) {
        EndInCollapsed(p, dialog, commit, commit != 0);
    } else {
        TKRgEditAccept(p, commit);
    }
    return true;
}

// A character event while pointing: consumed, or left to the client's keys (step on).
bool CharWhilePointing(TKcRgEditProxy* p, TKEventRecord* e, bool focused, uint32_t* result)
{
    const bool collapsed = TKRgEditGetDialog(p->owner) != nullptr;
    if (PointingKey(p, e, focused)) {
        if (!focused) {
            if (!p->link.dialog) p->link.OpenRangeDialog(TKRgEditOwnerWindow(p));
            return false;
        }
        if (e->key.keyCode != VK_TAB || collapsed) {
            p->link.OpenRangeDialog(TKRgEditOwnerWindow(p));
            if (TKcWindow* now = TKWindowFromHandle(GetFocus())) e->target = now;
            *result = 1;
            return false;
        }
        return true;
    }
    if (!(e->key.flags & kTKKeyHasCode)) return false;
    if (e->modifiers & (kTKModShift | kTKModCtrl | kTKModAlt)) return true;
    const uint32_t item = TKRgEditOwnerItem(p);
    switch (e->key.keyCode) {
    case VK_BACK:
        if (focused || !(p->mode & kTKRgNoAutoPoint)) return false;
        if (TKRgEditCurrentRange(p)) {
            p->client->RestartPointing();
            TKCollapsedDialogNotify(&p->link);
        }
        return true;
    case VK_RETURN:
        return false;
    case VK_ESCAPE:
        return (p->stateWord & kTKRgEscapeOwned) != 0;
    case VK_F1:
        p->EndPoint(1, 1, 0);
        FocusOnly(p);
        if (!focused && e->message)
            SendMessageA(p->nativeWindow, e->message->message, e->message->wParam, e->message->lParam);
        return true;
    case VK_F2:
        p->EndPoint(1, 1, 0);
        TKRgEditFocusAndSelect(p);
        return true;
    case VK_F3:
        TKRgEditNamesList(p);
        return true;
    default:
        if (focused) p->EndPoint(1, item, 0);
        return true;
    }
}

// After the routing: a release over a view (or over the tab bar of a dialog's field) ends or
// accepts the pointing; over a window that takes no input while pointing, the field keeps
// the focus.
void AfterRelease(TKcRgEditProxy* p, TKEventRecord* e)
{
    TKcWindow* target = e->target;
    if (!target) return;
    if (Accepts(target)) p->stateWord &= ~kTKRgEscapeOwned;
    UIMScDialog* dialog = TKRgEditGetDialog(p->owner);
    const bool overView =
        target->CastTo(kTKTraitViewPart) || (target->CastTo(kTKcTabMgrId) && p->Visible() && !dialog);
    if (overView) {
        if (p->mode & kTKRgNoAutoPoint)
            p->EndPoint(1, TKRgEditOwnerItem(p), 0);
        else if (dialog)
            EndInCollapsed(p, dialog, 1, true);
        else
            TKRgEditAccept(p, 1);
    } else if (!Accepts(target) && IsWindowVisible(p->nativeWindow)) {
        FocusOnly(p);
    }
}

}  // namespace

uint32_t TKRgEditFilterEvent(TKcRgEditProxy* p, TKEventRecord* e)
{
    uint32_t result = 0;
    bool consumed = false;
    if (p->client->Pointing()) {
        const bool focused = TKRgEditFocused(p);
        if (IsMouse(e->kind)) e->modifiers &= ~kTKModCtrl;
        if (e->message && e->kind <= kTKEventChar &&
            (e->message->message == WM_SYSKEYDOWN || e->message->message == WM_SYSKEYUP ||
             e->message->message == WM_SYSCHAR))
            e->key.keyCode = KeypadKey((uint32_t(e->message->lParam) >> 16) & 0xFF, e->key.keyCode);
        if (e->kind == kTKEventChar) {
            consumed = CharWhilePointing(p, e, focused, &result);
        } else if (e->kind == kTKEventMouseDown) {
            if (e->target == p) {
                p->EndPoint(1, TKRgEditOwnerItem(p), 0);
                consumed = true;
            } else if (Accepts(e->target)) {
                p->stateWord |= kTKRgEscapeOwned;
            } else if (IsWindowVisible(p->nativeWindow)) {
                FocusOnly(p);
                consumed = true;
            }
        } else if (e->kind == kTKEventMouseMove && (p->stateWord & kTKRgEscapeOwned)) {
            const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
            if (GetKeyState(button) >= 0) p->stateWord &= ~kTKRgEscapeOwned;
        }
        if (consumed) return 1;
        if (p->client->Pointing() && ClientKeys(p, e, focused)) return 1;
    }
    const bool pointing = p->client->Pointing();
    const uint32_t routed = DefaultRoute(p, e);
    if (e->kind == kTKEventMouseUp && pointing) AfterRelease(p, e);
    return result ? result : routed;
}

uint32_t TKcRgEditProxy::OnKeyDown(TKEventRecord* e) { return TKRgEditFilterEvent(this, e); }
uint32_t TKcRgEditProxy::OnKeyUp(TKEventRecord* e) { return TKRgEditFilterEvent(this, e); }
uint32_t TKcRgEditProxy::OnKey(TKEventRecord* e) { return TKRgEditFilterEvent(this, e); }
uint32_t TKcRgEditProxy::OnMouseDown(TKEventRecord* e) { return TKRgEditFilterEvent(this, e); }
uint32_t TKcRgEditProxy::OnMouseUp(TKEventRecord* e) { return TKRgEditFilterEvent(this, e); }
uint32_t TKcRgEditProxy::OnMouseMove(TKEventRecord* e) { return TKRgEditFilterEvent(this, e); }
uint32_t TKcRgEditProxy::OnDoubleClick(TKEventRecord* e) { return TKRgEditFilterEvent(this, e); }
