// The dialog component's controls: made from a dialog resource inside the host's window,
// filled from the host's items, their keys, and the presses that store items and end dialogs.
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwqcomponent_internal.h"

#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwrgfield.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32resource.h"
#include "platform/win32/w32window.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

inline constexpr uint32_t kFirstCapacity = 512;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

// The host's character cell, for dialog units: a quarter of its width, an eighth of its height.
void Cell(TKDlgClient* client, int32_t* w, int32_t* h)
{
    auto* dialog = dynamic_cast<TKcNewDialog*>(client->part->HostWindow());
    *w = dialog && dialog->cellWidth ? dialog->cellWidth : LOWORD(GetDialogBaseUnits());
    *h = dialog && dialog->cellHeight ? dialog->cellHeight : HIWORD(GetDialogBaseUnits());
}

TKQControl* Find(TKDlgClient* client, HWND window)
{
    for (TKQControl& c : client->controls)
        if (c.window == window) return &c;
    return nullptr;
}

void FocusNext(TKDlgClient* client, HWND from, bool backwards)
{
    auto& list = client->controls;
    int n = int(list.size()), at = -1;
    for (int i = 0; i < n; ++i)
        if (list[size_t(i)].window == from) at = i;
    for (int step = 1; step <= n; ++step) {
        int i = ((at + (backwards ? -step : step)) % n + n) % n;
        if (list[size_t(i)].tabStop && IsWindowEnabled(list[size_t(i)].window)) {
            SetFocus(list[size_t(i)].window);
            return;
        }
    }
}

// The item request of a control with its current content.
void ReadControl(const TKQControl& c, TKQItem* item)
{
    if (c.kind == kTKCtlText) {
        int n = GetWindowTextLengthA(c.window);
        item->buffer.assign(size_t(n) + 1, '\0');
        GetWindowTextA(c.window, item->buffer.data(), n + 1);
    } else if (c.kind == kTKCtlNumber) {
        item->integer = SendMessageA(c.window, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    } else if (c.kind == kTKCtlList) {
        const LRESULT chosen = SendMessageA(c.window, LB_GETCURSEL, 0, 0);
        item->integer = chosen < 0 ? -1 : intptr_t(SendMessageA(c.window, LB_GETITEMDATA, WPARAM(chosen), 0));
        item->list = std::make_unique<TKDlgComponentList>();
        const LRESULT count = SendMessageA(c.window, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::string text(
                size_t(std::max<LRESULT>(SendMessageA(c.window, LB_GETTEXTLEN, WPARAM(i), 0), 0)) + 1, '\0');
            SendMessageA(c.window, LB_GETTEXT, WPARAM(i), LPARAM(text.data()));
            text.resize(std::strlen(text.c_str()));
            const bool selected = SendMessageA(c.window, LB_GETSEL, WPARAM(i), 0) > 0;
            item->list->entries.push_back({text,
                                           intptr_t(SendMessageA(c.window, LB_GETITEMDATA, WPARAM(i), 0)),
                                           selected ? uint32_t(kTKItemSelected) : 0u,
                                           {}});
        }
    }
}

// A list control shows the component list it was given; selected entries are selected.
void ShowList(const TKQControl& c, const TKDlgComponentList& list)
{
    SendMessageA(c.window, LB_RESETCONTENT, 0, 0);
    for (const TKDlgListEntry& e : list.entries) {
        const LRESULT at = SendMessageA(c.window, LB_ADDSTRING, 0, LPARAM(e.text.c_str()));
        if (at < 0) continue;
        SendMessageA(c.window, LB_SETITEMDATA, WPARAM(at), LPARAM(e.value));
        if (e.flags & (kTKItemSelected | kTKItemExpanded))
            SendMessageA(c.window, LB_SETCURSEL, WPARAM(at), 0);
    }
}

// The drop of a drag from the list onto the point (screen): handed to the host when it lands on
// another list, the lists shown again unless the host showed the change itself.
void DropEntry(TKDlgClient* client, HWND from, POINT point)
{
    const TKQControl* source = Find(client, from);
    const TKQControl* target = Find(client, WindowFromPoint(point));
    if (!source || !target || target->kind != kTKCtlList || target == source) return;
    ScreenToClient(target->window, &point);
    TKDlgMoveRecord record{source->id, target->id, source->window, target->window, 0, kTKDlgNoDropEntry, 0};
    const LRESULT at =
        SendMessageA(target->window, LB_ITEMFROMPOINT, 0, LPARAM(MAKELONG(WORD(point.x), WORD(point.y))));
    if (HIWORD(at) == 0) {
        RECT entry{};
        SendMessageA(target->window, LB_GETITEMRECT, WPARAM(LOWORD(at)), LPARAM(&entry));
        record.dropValue = int32_t(SendMessageA(target->window, LB_GETITEMDATA, WPARAM(LOWORD(at)), 0));
        record.before = point.y < (entry.top + entry.bottom) / 2 ? 1 : 0;
    }
    const TKQControl shownSource = *source, shownTarget = *target;
    if (client->part->MoveEntry(&record) == 0) return;
    for (const TKQControl& c : {shownSource, shownTarget}) TKQFillControl(client, c);
}

// A press on an entry of a list starts dragging it; outside the list the held button leaves
// its selection alone, and the release hands the drop on. True when the message was taken.
bool ListDrag(TKDlgClient* client, const TKQControl& c, UINT message, WPARAM wParam, LPARAM lParam,
              LRESULT* result)
{
    HWND list = c.window;
    const WNDPROC previous = c.previous;
    POINT point{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
    RECT inside{};
    GetClientRect(list, &inside);
    const bool within = point.x >= 0 && point.y >= 0 && point.x < inside.right && point.y < inside.bottom;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second press starts a drag as well
        client->dragFrom = 0;
        *result = CallWindowProcA(previous, list, message, wParam, lParam);
        client->dragFrom = SendMessageA(list, LB_GETCURSEL, 0, 0) >= 0 ? list : 0;
        return true;
    case WM_MOUSEMOVE:
        if (client->dragFrom != list || within) return false;
        *result = 0;
        return true;
    case WM_LBUTTONUP: {
        // The source holds the mouse while it tracks; when showing its list again ended that,
        // the release comes to the list under the mouse.
        HWND from = client->dragFrom;
        client->dragFrom = 0;
        if (!from || (from == list && within)) return false;
        ClientToScreen(list, &point);
        *result = CallWindowProcA(previous, list, message, wParam, lParam);
        // A source that did not see the release still tracks the mouse: it ends there too.
        if (const TKQControl* source = from != list ? Find(client, from) : nullptr) {
            POINT there = point;
            ScreenToClient(from, &there);
            CallWindowProcA(source->previous, from, message, wParam,
                            LPARAM(MAKELONG(WORD(there.x), WORD(there.y))));
        }
        DropEntry(client, from, point);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

TKQItem::TKQItem(const TKQControl& control, uint32_t capacity) : buffer(capacity, '\0'), control_(control) {}

bool TKQMakeControls(TKDlgClient* client)
{
    HMODULE module = HMODULE(client->module ? client->module : TKGetMainModule());
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(client->dialogId), MAKEINTRESOURCEA(RT_DIALOG));
    if (!found) return false;
    auto* base = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    TKQTemplate dialog;
    if (!base || !TKQReadTemplate(base, SizeofResource(module, found), &dialog)) return false;
    const DLGTEMPLATE& head = dialog.header;
    client->title = dialog.title;
    int32_t cw = 0, ch = 0;
    Cell(client, &cw, &ch);
    TKcWindow* host = client->ownsHost ? nullptr : client->part->HostWindow();
    if (head.cx > 0 && head.cy > 0 && client->ownsHost) {
        SetWindowPos(client->host, 0, 0, 0, head.cx * cw / 4, head.cy * ch / 8, SWP_NOMOVE | SWP_NOZORDER);
    } else if (host && head.cx > 0 && head.cy > 0) {
        // Sized once to learn the frame around the client area, then to fit the client area.
        int32_t w = head.cx * cw / 4, h = head.cy * ch / 8;
        host->Resize(w, h, 0);
        RECT outer{}, inner{};
        GetWindowRect(client->host, &outer);
        GetClientRect(client->host, &inner);
        host->Resize((outer.right - outer.left) - inner.right + w,
                     (outer.bottom - outer.top) - inner.bottom + h, 0);
    }
    for (const TKQTemplateItem& t : dialog.items) {
        const DLGITEMTEMPLATE& item = t.header;
        const bool rangeField = !t.classOrdinal && t.className == kTKRangeFieldClass;
        const char* cls = t.classOrdinal ? TKQClassOfOrdinal(t.classOrdinal) : t.className.c_str();
        if (rangeField) cls = "EDIT";
        if (!cls) continue;
        DWORD style = (item.style | WS_CHILD) & ~DWORD(WS_POPUP);
        HWND window = CreateWindowExA(item.dwExtendedStyle, cls, t.title.c_str(), style, item.x * cw / 4,
                                      item.y * ch / 8, item.cx * cw / 4, item.cy * ch / 8, client->host,
                                      HMENU(uintptr_t(item.id)), 0, nullptr);
        if (!window) continue;
        uint32_t kind = 0;
        bool push = false;
        if (!strcasecmp(cls, "EDIT")) {
            kind = kTKCtlText;
        } else if (!strcasecmp(cls, "LISTBOX")) {
            kind = kTKCtlList;
        } else if (!strcasecmp(cls, "BUTTON")) {
            DWORD type = item.style & BS_TYPEMASK;
            push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
            if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX) kind = kTKCtlNumber;
        }
        TKQControl c{window, t.bound, kind, push, (item.style & WS_TABSTOP) != 0, nullptr};
        c.previous = W32ProcFromLong(SetWindowLongA(window, GWL_WNDPROC, W32ProcToLong(TKQControlProc)));
        if (rangeField) {
            // The range edit window sees the field's messages before the component does.
            TKDlgControlRecord made{0, nullptr, window, nullptr, kTKQRangeFieldKind, item.id, t.bound};
            TKDlgCreateControl(client->part, &made);
            c.range = made.proxy;
        }
        client->controls.push_back(c);
    }
    return true;
}

void TKQFillControl(TKDlgClient* client, const TKQControl& c)
{
    if (!c.kind) return;
    TKQItem item(c, kFirstCapacity);
    client->part->ItemNotify(&item);
    if (item.needed > item.Capacity()) {
        TKQItem larger(c, item.needed);
        client->part->ItemNotify(&larger);
        item.buffer.swap(larger.buffer);
        item.integer = larger.integer;
        item.integerGiven = larger.integerGiven;
        item.declined = larger.declined;
        item.noData = larger.noData;
    }
    if (item.declined || item.noData) return;
    if (c.kind == kTKCtlList) {
        if (item.list) {
            ShowList(c, *item.list);
        } else {
            // A host that answers the list with its selection: its entries come as a list buffer.
            TKQItem entries(c, kFirstCapacity);
            entries.wantsList = true;
            client->part->ItemNotify(&entries);
            if (entries.needed > entries.Capacity()) {
                entries.buffer.assign(entries.needed, '\0');
                client->part->ItemNotify(&entries);
            }
            if (entries.declined || entries.noData || entries.needed > entries.Capacity()) return;
            ShowList(c, TKQListFromBuffer(entries.buffer.data(), entries.buffer.size()));
            // The selection as the host has it now that the list is made.
            TKQItem chosen(c, kFirstCapacity);
            client->part->ItemNotify(&chosen);
            const LRESULT count = SendMessageA(c.window, LB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i)
                if (SendMessageA(c.window, LB_GETITEMDATA, WPARAM(i), 0) == LRESULT(chosen.integer))
                    SendMessageA(c.window, LB_SETCURSEL, WPARAM(i), 0);
        }
    } else if (c.kind == kTKCtlText) {
        const bool digits = item.integerGiven && !item.buffer[0];
        SetWindowTextA(c.window, digits ? std::to_string(item.integer).c_str() : item.buffer.data());
    } else
        SendMessageA(c.window, BM_SETCHECK, item.integer ? BST_CHECKED : 0, 0);
}

TKDlgComponentList TKQListFromBuffer(const char* buffer, size_t size)
{
    TKDlgComponentList list;
    auto word = [](const char* at) {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w |= uint32_t(uint8_t(at[i])) << (8 * i);
        return w;
    };
    if (!buffer || size < kTKDlgListHeaderBytes) return list;
    const char* at = buffer + kTKDlgListHeaderBytes;
    const char* end = buffer + size;
    const uint32_t count = word(buffer + 8);
    for (uint32_t i = 0; i < count && at < end; ++i) {
        const size_t n = strnlen(at, size_t(end - at));
        if (at + n + 1 + 28 > end) break;
        std::string text(at, n);
        at += n + 1;
        const int32_t display[4] = {int32_t(word(at + 4)), int32_t(word(at + 12)), int32_t(word(at + 8)),
                                    int32_t(word(at + 16))};
        list.entries.push_back({text,
                                intptr_t(int32_t(word(at))),
                                word(at + 24),
                                {display[0], display[1], display[2], display[3]}});
        at += 28;
    }
    return list;
}

void TKQListChanged(TKDlgClient* client, HWND control)
{
    for (const TKQControl& c : client->controls)
        if (c.window == control && c.kind == kTKCtlList) {
            TKQItem item(c, 0);
            ReadControl(c, &item);
            client->part->ItemCommand(&item);
            return;
        }
}

void TKQStoreControl(TKDlgClient* client, const TKQControl& c)
{
    TKQItem item(c, 0);
    ReadControl(c, &item);
    const HWND host = client->host;
    client->part->ItemCommand(&item);
    // The change may have shown another object's pages: only a page still there is read again.
    if (TKDlgClient* still = TKQClientOfWindow(host)) TKQFillControls(still);
}

void TKQFillControls(TKDlgClient* client)
{
    for (const TKQControl& c : client->controls) TKQFillControl(client, c);
    client->filled = true;
}

void TKQFocusFirst(TKDlgClient* client)
{
    for (const TKQControl& c : client->controls)
        if (c.tabStop && c.kind == kTKCtlText) {
            SetFocus(c.window);
            SendMessageA(c.window, EM_SETSEL, 0, 0xFFFF);
            return;
        }
}

void TKQPress(TKDlgClient* client, uint32_t id)
{
    TKcDialogIface* part = client->part;
    if (id == kOk) {
        for (const TKQControl& c : client->controls) {
            if (!c.kind) continue;
            TKQItem item(c, 0);
            ReadControl(c, &item);
            part->ItemCommand(&item);
        }
        part->SetEndCode(kOk);
        part->ShowHost(0);
    } else if (id == kCancel) {
        part->SetEndCode(kCancel);
        part->ShowHost(0);
    } else {
        TKQControl button{0, id, kTKCtlNumber, true, false, nullptr};
        TKQItem item(button, 0);
        item.integer = 1;
        part->ItemCommand(&item);
    }
}

LRESULT TKQControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TKDlgClient* client = TKQClientOfWindow(GetParent(hwnd));
    TKQControl* c = client ? Find(client, hwnd) : nullptr;
    if (!c) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (LRESULT taken = 0; c->kind == kTKCtlList && ListDrag(client, *c, message, wParam, lParam, &taken))
        return taken;
    WNDPROC previous = c->previous;
    bool dialogKey = wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB;
    if (message == WM_KEYDOWN && dialogKey && client->storesAtOnce && c->kind == kTKCtlText &&
        wParam != VK_ESCAPE && SendMessageA(hwnd, EM_GETMODIFY, 0, 0)) {
        const TKQControl stored = *c;
        TKQStoreControl(client, stored);
        if (wParam == VK_RETURN) return 0;
        client = TKQClientOfWindow(GetParent(hwnd));
        if (!client) return 0;
    }
    if (message == WM_KEYDOWN && dialogKey) {
        if (wParam == VK_TAB) {
            FocusNext(client, hwnd, GetKeyState(VK_SHIFT) < 0);
        } else {
            uint32_t id = wParam == VK_RETURN ? kOk : kCancel;
            for (const TKQControl& b : client->controls)
                if (b.pushButton && b.id == id) {
                    TKQPress(client, id);
                    break;
                }
        }
        return 0;
    }
    if (message == WM_CHAR && (wParam == '\r' || wParam == 27 || wParam == '\t')) return 0;
    return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}
