// The range edit window: the field's text, resolving it to a range, pointing begun and ended
// with the owner told, the message pre-filter of the field, and the selection following.
#include "framework/windows/tkwrgedit.h"
#include "framework/windows/tkwrgedit_internal.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32window.h"

#include <algorithm>
#include <cstring>

namespace {

const TKRangeFieldServices* gServices = nullptr;
TKRangeSelectClientMaker gMaker = nullptr;
uint32_t gNesting = 0;

inline constexpr uint32_t kPointingState = 0x80000000;
inline constexpr uint8_t kFrameModeRangeText = 23;
inline constexpr uint32_t kNamesListDialog = 6657;

void CopyCut(char* out, uint32_t size, const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    if (n >= size) n = size - 1;
    std::memcpy(out, text ? text : "", n);
    out[n] = '\0';
}

// Switching on enables the top-level window while its disabled bit stays, counting; switching
// off disables it as often as counted.
void EnableTop(TKcRgEditProxy* p, bool on)
{
    if (!p->topLevel) return;
    if (on) {
        if (p->topLevel->Disabled()) {
            p->topLevel->Enable(1);
            ++p->reenabled;
        }
        // A modal dialog also disables the document window it stands over, where the user
        // points.
        TKcWindow* child = TKObjectActiveChild(p->topLevel);
        if (!p->reenabledChild && child && child != p->topLevel && child->Disabled()) {
            child->Enable(1);
            p->reenabledChild = child;
        }
    } else {
        for (; p->reenabled; --p->reenabled) p->topLevel->Enable(0);
        if (p->reenabledChild) p->reenabledChild->Enable(0);
        p->reenabledChild = nullptr;
    }
}

void ReleaseCell(TKcRgEditProxy* p)
{
    if (p->rangeCell) p->rangeCell->Release(0);
    p->rangeCell = nullptr;
}

// Sets mode bit 0x04 for the proxy's own changes; answers whether it was clear.
bool HoldAuto(TKcRgEditProxy* p)
{
    bool clear = !(p->mode & kTKRgNoAutoPoint);
    p->mode |= kTKRgNoAutoPoint;
    return clear;
}
void ReleaseAuto(TKcRgEditProxy* p, bool setHere)
{
    if (setHere) p->mode &= ~kTKRgNoAutoPoint;
}

LRESULT FieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct Subclass {
    HWND field;
    TKcRgEditProxy* proxy;
    WNDPROC previous;
};
std::vector<Subclass> gFields;

Subclass* FindField(HWND hwnd)
{
    for (Subclass& s : gFields)
        if (s.field == hwnd) return &s;
    return nullptr;
}

LRESULT FieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Subclass* s = FindField(hwnd);
    if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
    WNDPROC previous = s->previous;
    TKMessageRecord record{hwnd, message, wParam, lParam};
    s->proxy->NativeMessage(&record);
    if (record.handled) return 0;  // the proxy swallowed it
    return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

}  // namespace

bool TKRgEditFocused(const TKcRgEditProxy* p) { return GetFocus() == p->nativeWindow; }

void TKRgEditFocusAndSelect(TKcRgEditProxy* p)
{
    TKSetFocusIfActive(p->nativeWindow);
    SendMessageA(p->nativeWindow, EM_SETSEL, 0, 0xFFFF);
}

TKcWindow* TKRgEditOwnerWindow(TKcRgEditProxy* p) { return p->owner ? p->owner->HostWindow() : nullptr; }

uint32_t TKRgEditOwnerItem(TKcRgEditProxy* p)
{
    uint32_t item = p->owner ? p->owner->currentItem : 0;
    return item ? item : p->itemId;
}

void TKSetRangeFieldServices(const TKRangeFieldServices* services) { gServices = services; }
const TKRangeFieldServices* TKGetRangeFieldServices() { return gServices; }
void TKSetRangeSelectClientMaker(TKRangeSelectClientMaker maker) { gMaker = maker; }

void TKcRangeSelectClient::BeginPointing(uint32_t, uint32_t item, uint32_t, TKcObject*)
{
    state[0] = state[1] = 1;
    itemId = item;
}

void TKcRangeSelectClient::EndPointing(uint32_t, uint32_t) { state[0] = state[1] = 0; }

void TKcRangeSelectClient::RestartPointing() { state[0] = state[1] = 1; }

TKcRgEditProxy::TKcRgEditProxy(TKcDialogIface* part, HWND field, uint32_t control, uint32_t item,
                               uint32_t modeWord)
    : TKcAdoptWindow(field, kTKModeBase), owner(part), controlId(control), itemId(item), mode(modeWord)
{
    classTag = "RgEd";
    client = gMaker ? gMaker(this) : new TKcRangeSelectClient(this);
    if (TKcWindow* host = part ? part->HostWindow() : nullptr) topLevel = TKGetTopLevelOf(host);
    style = (style | kTKStyleVisible) & ~kTKStyleDisabled;
    acceptance |= kPointingState;  // its own events go on while it points
    gFields.push_back(
        {field, this, W32ProcFromLong(SetWindowLongA(field, GWL_WNDPROC, W32ProcToLong(FieldProc)))});
    TKConstructed(this, 0);
}

TKcRgEditProxy::~TKcRgEditProxy()
{
    stateWord |= kTKRgDestroying;
    if (client->Pointing()) EndPoint(1, TKRgEditOwnerItem(this), 0);
    ReleaseCell(this);
    for (auto it = gFields.begin(); it != gFields.end(); ++it)
        if (it->proxy == this) {
            if (IsWindow(it->field)) SetWindowLongA(it->field, GWL_WNDPROC, W32ProcToLong(it->previous));
            gFields.erase(it);
            break;
        }
    delete client;
}

void* TKcRgEditProxy::CastTo(TKClassId id)
{
    if (id == kTKcRgEditProxyId) return this;
    return TKcAdoptWindow::CastTo(id);
}

void TKcRgEditProxy::EndPoint(uint32_t commit, uint32_t item, uint32_t result)
{
    stateWord |= kTKRgEnding;
    bool wasAuto = HoldAuto(this);
    if (commit && link.dialog) TKDlgSetTarget(&link.dialog->iface, nullptr);
    link.Finish();
    if (commit) {
        char text[kTKRangeTextBytes];
        TKRgEditGetRangeText(this, text, sizeof text);
        if (std::strcmp(text, currentText) != 0 && (!wasAuto || *text)) {
            CopyCut(currentText, sizeof currentText, text);
            if (owner) owner->TextChanged(this);
        }
    }
    client->EndPointing(commit, item);
    if (owner) owner->PointingEnded(this, result);
    if (TKRgEditFocused(this)) {
        SendMessageA(nativeWindow, EM_SETSEL, 0, 0xFFFF);
        if (wasAuto) TKFrameStatesSetMode(kFrameModeRangeText, true);
    }
    ReleaseAuto(this, wasAuto);
    stateWord = 0;
    if (!TKRgEditFocused(this)) EnableTop(this, false);
    TKAppEndState(kPointingState);
}

TKcRgEditProxy* TKRgEditCreate(TKcDialogIface* owner, HWND field, uint32_t controlId, uint32_t itemId,
                               uint32_t mode)
{
    auto* proxy =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcRgEditProxy(owner, field, controlId, itemId, mode);
    owner->proxies.push_back(proxy);
    return proxy;
}

TKcRgEditProxy* TKRgEditFindByItemId(TKcDialogIface* owner, uint32_t itemId)
{
    for (void* p : owner->proxies)
        if (p && static_cast<TKcRgEditProxy*>(p)->itemId == itemId) return static_cast<TKcRgEditProxy*>(p);
    return nullptr;
}

TKcRgEditProxy* TKRgEditFindByControlId(TKcDialogIface* owner, uint32_t controlId)
{
    for (void* p : owner->proxies)
        if (p && static_cast<TKcRgEditProxy*>(p)->controlId == controlId)
            return static_cast<TKcRgEditProxy*>(p);
    return nullptr;
}

void TKRgEditRemove(TKcDialogIface* owner, TKcRgEditProxy* proxy)
{
    auto& list = owner->proxies;
    auto it = std::find(list.begin(), list.end(), proxy);
    if (it != list.end()) list.erase(it);
}

UIMScDialog* TKRgEditGetDialog(TKcDialogIface* owner)
{
    auto* dialog = owner ? static_cast<UIMScDialog*>(owner->Cast(kUIMScDialogId)) : nullptr;
    return dialog && dialog->iface.dialogId == kTKCollapsedRangeDialog ? dialog : nullptr;
}

void TKRgEditReadField(TKcRgEditProxy* p, char* out, uint32_t size)
{
    int n = GetWindowTextLengthA(p->nativeWindow);
    if (n <= 0) {
        out[0] = '\0';
        return;
    }
    std::vector<char> buffer(size_t(n) + 1);
    GetWindowTextA(p->nativeWindow, buffer.data(), n + 1);
    CopyCut(out, size, buffer.data());
}

void TKRgEditWriteField(TKcRgEditProxy* p, const char* text)
{
    bool setHere = HoldAuto(p);
    SetWindowTextA(p->nativeWindow, text ? text : "");
    if (TKRgEditFocused(p)) SendMessageA(p->nativeWindow, EM_SETSEL, 0, 0xFFFF);
    ReleaseAuto(p, setHere);
}

TKcRefCountObj* TKRgEditTextToRange(TKcRgEditProxy*, const char* text)
{
    if (!text || !*text || !gServices || !gServices->resolve) return nullptr;
    TKcRefCountObj* range = nullptr;
    TKErrorReportHook previous = TKSetErrorReportHook(TKQuietReportHook);
    TKCatch([&] { range = gServices->resolve(text); });
    TKSetErrorReportHook(previous);
    if (range && !range->CastTo(kSHTraitRange)) {
        range->Release(0);
        range = nullptr;
    }
    return range;
}

TKcRefCountObj* TKRgEditResolve(TKcRgEditProxy* p)
{
    TKRgEditReadField(p, p->currentText, sizeof p->currentText);
    TKcRefCountObj* range = TKRgEditTextToRange(p, p->currentText);
    if (!range) TKReportError(kTKErrNotARange, p->currentText, nullptr, nullptr, 0, 1);
    return range;
}

TKcObject* TKRgEditCurrentRange(TKcRgEditProxy* p)
{
    if (!p->rangeCell && gServices && gServices->current) p->rangeCell = gServices->current();
    return p->rangeCell;
}

void TKRgEditGetRangeText(TKcRgEditProxy* p, char* out, uint32_t size)
{
    TKcRefCountObj* selection = gServices && gServices->current ? gServices->current() : nullptr;
    bool written = selection && gServices->text(selection, out, size, (p->mode & kTKRgAbsolute) != 0);
    if (selection) selection->Release(0);
    if (!written) TKRgEditReadField(p, out, size);
}

TKcObject* TKRgEditBeginPoint(TKcRgEditProxy* p, uint32_t flags, uint32_t itemId, uint32_t kind,
                              TKcObject* range, uint32_t options)
{
    if (!IsWindowEnabled(p->nativeWindow)) return nullptr;
    if (p->client->Pointing()) {
        if (IsWindowVisible(p->nativeWindow)) TKRgEditFocusAndSelect(p);
        if (options & kTKRgOpenDialog) p->link.OpenRangeDialog(TKRgEditOwnerWindow(p));
        return TKRgEditCurrentRange(p);
    }
    TKAppBeginState(kPointingState);
    p->stateWord = options | 0x04;
    bool setHere = HoldAuto(p);
    p->startText[0] = p->currentText[0] = '\0';
    EnableTop(p, true);
    char text[kTKRangeTextBytes];
    TKRgEditReadField(p, text, sizeof text);
    TKcRefCountObj* resolved = nullptr;
    if (kind != 2 && (resolved = TKRgEditTextToRange(p, text))) {
        kind = 2;
        range = resolved;
        CopyCut(p->startText, sizeof p->startText, text);
    }
    if (options & kTKRgOpenDialog) p->link.OpenRangeDialog(TKRgEditOwnerWindow(p));
    if (p->owner) p->owner->PointingStarted(p, options);
    p->link.SetObject(range);
    uint32_t collapsed = TKRgEditGetDialog(p->owner) ? 0x03 : 0;
    p->client->BeginPointing(flags | collapsed, itemId | 0x80, kind, range);
    if (resolved) resolved->Release(0);
    if (!(options & kTKRgOpenDialog)) TKRgEditFocusAndSelect(p);
    ReleaseCell(p);
    TKcObject* current = TKRgEditCurrentRange(p);
    ReleaseAuto(p, setHere);
    return current;
}

void TKRgEditEndPoint(TKcRgEditProxy* p, uint32_t commit, uint32_t itemId, uint32_t result)
{
    p->EndPoint(commit, itemId, result);
}

void TKRgEditAccept(TKcRgEditProxy* p, uint32_t commit)
{
    p->stateWord |= kTKRgAccepting;
    bool setHere = HoldAuto(p);
    if (commit && p->link.dialog) TKDlgSetTarget(&p->link.dialog->iface, nullptr);
    p->link.Finish();
    if (commit) {
        char text[kTKRangeTextBytes];
        TKRgEditGetRangeText(p, text, sizeof text);
        if (std::strcmp(text, p->currentText) != 0) {
            CopyCut(p->currentText, sizeof p->currentText, text);
            if (p->owner) p->owner->TextChanged(p);
        }
    }
    p->client->RestartPointing();
    TKRgEditFocusAndSelect(p);
    ReleaseAuto(p, setHere);
    p->stateWord &= ~kTKRgAccepting;
}

void TKRgEditSelectionChanged(TKcRgEditProxy* p)
{
    if (p->link.dialog) {
        TKCollapsedDialogNotify(&p->link);
        return;
    }
    char text[kTKRangeTextBytes];
    TKRgEditGetRangeText(p, text, sizeof text);
    TKRgEditWriteField(p, text);
    if (p->client->Pointing() && !(p->stateWord & kTKRgEscapeOwned) && p->owner && p->owner->TextChanged(p)) {
        CopyCut(p->currentText, sizeof p->currentText, text);
        if (TKRgEditFocused(p)) SendMessageA(p->nativeWindow, EM_SETSEL, 0, 0xFFFF);
    }
}

void TKRgEditNamesList(TKcRgEditProxy* p)
{
    if (p->mode & kTKRgNoNamesList) return;
    uint32_t item = TKRgEditOwnerItem(p);
    if (p->client->Pointing()) p->EndPoint(1, item, 0);
    TKRgEditReadField(p, p->currentText, sizeof p->currentText);
    bool wasSet = !HoldAuto(p);
    TKCatch([&] {
        if (TKcAppl* app = TKGetApp()) {
            TKValue args[4];
            for (TKValue& a : args) TKValueInitRecord(&a);
            TKValueSet(&args[0], kNamesListDialog, kTKValLong);
            TKcWindow* window = p->owner ? p->owner->HostWindow() : nullptr;
            TKValueSet(&args[1], window ? uintptr_t(window->nativeWindow) : 0, kTKValLong);
            app->ExecuteCommand(app, nullptr, kTKCmdShowDialog, args, 4, 0);
            for (TKValue& a : args) TKValueClear(&a);
        }
    });
    char text[kTKRangeTextBytes];
    TKRgEditReadField(p, text, sizeof text);
    if (std::strcmp(text, p->currentText) != 0) {
        CopyCut(p->currentText, sizeof p->currentText, text);
        if (p->owner) p->owner->TextChanged(p);
    }
    if (wasSet) {
        TKRgEditFocusAndSelect(p);
        return;
    }
    p->mode &= ~kTKRgNoAutoPoint;
    if (TKcRefCountObj* range = TKRgEditTextToRange(p, text)) {
        TKRgEditBeginPoint(p, 0, item, 0, nullptr, 0);
        range->Release(0);
    }
}

namespace {

bool WholeTextSelected(HWND field, int length)
{
    DWORD start = 0, end = 0;
    SendMessageA(field, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return int(end) - int(start) >= 1 && int(end - start) == length;
}

// Delete or Backspace over the whole text: pointing with the current range, the field emptied.
bool PointWithCurrent(TKcRgEditProxy* p, uint32_t item)
{
    TKcObject* range = TKRgEditCurrentRange(p);
    if (!range) return false;
    if (p->client->Pointing()) {
        p->client->RestartPointing();
        TKRgEditGetRangeText(p, p->currentText, sizeof p->currentText);
    } else {
        TKRgEditBeginPoint(p, 0, item, 2, range, 0);
    }
    return true;
}

}  // namespace

uint32_t TKcRgEditProxy::NativeMessage(TKMessageRecord* r)
{
    // Focus, keys and characters concern the field, and while it points its other input too.
    const bool input = (r->message >= WM_KEYFIRST && r->message <= WM_KEYLAST) ||
                       (r->message >= WM_MOUSEFIRST && r->message <= WM_MOUSELAST);
    if (r->message != WM_SETFOCUS && r->message != WM_KILLFOCUS && r->message != WM_KEYDOWN &&
        r->message != WM_CHAR && !(input && client->Pointing()))
        return 0;
    ++gNesting;
    bool consumed = false;
    bool autoPoint = !(mode & kTKRgNoAutoPoint);
    const uint32_t item = TKRgEditOwnerItem(this);
    TKCaught caught = TKCatch([&] {
        if (r->message == WM_SETFOCUS) {
            EnableTop(this, true);
            // The field's window is the framework's focus window while it holds the focus, so
            // that its keys reach it as events.
            if (TKGetFocus() != this) TKSetFocus(this, kTKFocusNoEvents);
        }
        int length = GetWindowTextLengthA(nativeWindow);
        if (autoPoint) {
            if (r->message == WM_KILLFOCUS) {
                // Activating another window takes the focus to nowhere before that window's
                // framework gives it on: the focus counts as going to that window.
                HWND gaining = HWND(r->wParam);
                if (!gaining && GetActiveWindow() && !IsChild(GetActiveWindow(), nativeWindow))
                    gaining = GetActiveWindow();
                TKcWindow* to = TKWindowFromHandle(gaining);
                if (to && to != this && !client->Pointing() && gNesting == 1) {
                    TKRgEditBeginPoint(this, 0, item, 0, nullptr, 0);
                } else if (!to && client->Pointing() && !(stateWord & kTKRgKeepOnFocusLoss)) {
                    EndPoint(1, item, 0);
                }
                consumed = true;
            } else if (r->message == WM_KEYDOWN && r->wParam == VK_BACK) {
                consumed = true;
            } else if (r->message == WM_KEYDOWN && r->wParam == VK_DELETE) {
                DWORD start = 0;
                SendMessageA(nativeWindow, EM_GETSEL, WPARAM(&start), 0);
                if (WholeTextSelected(nativeWindow, length) || (length == 1 && start == 0)) {
                    if (PointWithCurrent(this, item)) {
                        TKRgEditWriteField(this, "");
                        SendMessageA(nativeWindow, EM_SETMODIFY, 1, 0);
                    }
                }
                r->handled = 1;
                consumed = true;
            } else if (r->message == WM_CHAR && r->wParam == 8) {
                DWORD start = 0;
                SendMessageA(nativeWindow, EM_GETSEL, WPARAM(&start), 0);
                if (length == 0 || WholeTextSelected(nativeWindow, length)) {
                    if (PointWithCurrent(this, item) && client->Pointing())
                        TKRgEditWriteField(this, currentText);
                    r->handled = 1;
                    consumed = true;
                } else if (length == 1 && start == 1) {
                    TKcObject* range = TKRgEditCurrentRange(this);
                    TKRgEditBeginPoint(this, 0, item, range ? 2 : 0, range, 0);
                    TKRgEditWriteField(this, "");
                    SendMessageA(nativeWindow, EM_SETMODIFY, 1, 0);
                    r->handled = 1;
                    consumed = true;
                }
            } else if (r->message == WM_SETFOCUS) {
                char text[kTKRangeTextBytes];
                TKRgEditReadField(this, text, sizeof text);
                TKcRefCountObj* range = TKRgEditTextToRange(this, text);
                if (*text && !range)
                    TKFrameStatesSetMode(kFrameModeRangeText, true);
                else
                    TKRgEditBeginPoint(this, 0, item, 0, nullptr, 0);
                if (range) range->Release(0);
                PostMessageA(nativeWindow, EM_SETSEL, 0, 0xFFFF);
                consumed = true;
            }
        }
        if (!consumed && r->message == WM_KEYDOWN && r->wParam == VK_F3) {
            if (GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0)
                TKRgEditNamesList(this);
            r->handled = 1;
            consumed = true;
        }
        if (!consumed && r->message == WM_CHAR && r->wParam == 13) {
            if (UIMScDialog* dialog = TKRgEditGetDialog(owner)) {
                if (client->Pointing()) EndPoint(1, item, 0);
                TKcRefCountObj* range = TKRgEditResolve(this);
                TKDlgSetTarget(&dialog->iface, range);
                if (range) range->Release(0);
                mode |= kTKRgNoAutoPoint;
                r->handled = 1;
                consumed = true;
                dialog->EndDialog(0);
            }
        }
        // While pointing, the field's other messages become events through the application's
        // input state machine, with the field as their window.
        if (!consumed && client->Pointing() && !Closing()) {
            TKWindowApp* app = TKGetWindowApp();
            if (app && app->input) {
                TKMessageRecord copy = *r;
                copy.window = this;
                uintptr_t result = 0;
                if (TKStateMachineDispatch(app->input, int32_t(r->message), &copy, nullptr, &result, 0) == 1)
                    r->handled = 1;
                consumed = true;
            }
        }
        if (r->message == WM_KILLFOCUS && !client->Pointing()) EnableTop(this, false);
    });
    --gNesting;
    if (caught) TKReportError(caught.code, nullptr, nullptr, nullptr, 0, 1);
    return consumed ? 1 : 0;
}

void TKcRgEditProxy::Link::EndOfEdit()
{
    Release();
    TKcRgEditProxy* p = proxy;
    if (p->owner) p->owner->EndOfEdit(1);
    if (p->stateWord & (kTKRgEnding | kTKRgAccepting)) return;
    if (p->mode & kTKRgNoAutoPoint) {
        p->EndPoint(1, TKRgEditOwnerItem(p), 0);
        return;
    }
    if (p->stateWord & kTKRgReportAtEnd) {
        TKRgEditGetRangeText(p, p->currentText, sizeof p->currentText);
        if (p->owner) p->owner->TextChanged(p);
        p->stateWord &= ~kTKRgReportAtEnd;
    }
    TKRgEditFocusAndSelect(p);
}

void TKcRgEditProxy::Link::OpenRangeDialog(TKcWindow* window)
{
    TKcRgEditProxy* p = proxy;
    if (TKRgEditGetDialog(p->owner)) {
        TKcWindow* top = TKGetTopLevelOf(p->owner->HostWindow());
        if (TKcWindow* child = top ? TKObjectActiveChild(top) : nullptr) TKSetFocus(child, 0);
        return;
    }
    TKErrorReportHook previous = TKSetErrorReportHook(TKQuietReportHook);
    TKCatch([&] {
        if (!GetWindowTextLengthA(p->nativeWindow) && IsWindowVisible(p->nativeWindow) &&
            IsWindowEnabled(p->nativeWindow))
            TKSetFocusIfActive(p->nativeWindow);
        if (p->owner) p->owner->EndOfEdit(0);
        TKShowRangeDialog(this, window);
    });
    TKSetErrorReportHook(previous);
}

TKcObject* TKcRgEditProxy::Link::DocumentView()
{
    return proxy->owner ? proxy->owner->DocumentView() : nullptr;
}
