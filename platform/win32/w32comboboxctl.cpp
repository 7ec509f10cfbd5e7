// The combo box ("COMBOBOX"): its field, its list (dropped or always shown), keys and mouse.
#include "platform/win32/w32combobox_internal.h"

#include "platform/win32/w32dialog.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32listbox.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr INT kButtonWidth = 16;
constexpr INT kEdge = 2;  // the sunken edge around the field and its button

// GetKeyState sets the top bit of its short result while the key is down, which makes the value
// negative.
bool Down(int key) { return GetKeyState(key) < 0; }

// Callers hold the shared pointer while they work, so the state can still be read after a message
// has led to the window's destruction.
std::shared_ptr<W32ComboBoxState> StateOf(HWND combo) { return W32ControlStateOf<W32ComboBoxState>(combo); }

// The list holds the items and the current selection. The box asks it whenever it needs them and
// keeps only the indices it has to compare later.
LRESULT ToList(const W32ComboBoxState& c, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageA(c.list, message, wParam, lParam);
}

INT Selected(const W32ComboBoxState& c) { return static_cast<INT>(ToList(c, LB_GETCURSEL)); }

std::string ItemText(const W32ComboBoxState& c, INT index)
{
    // A negative length means there is no such item and gives an empty text. Otherwise the buffer
    // has room for the text, a pointer-sized value and the terminator: 5 characters take 5 + 8 + 1
    // = 14 bytes on a 64-bit system.
    LRESULT n = ToList(c, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (n < 0) return {};
    std::vector<char> buffer(static_cast<size_t>(n) + sizeof(uintptr_t) + 1);
    ToList(c, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
}

// The field shows the selected item: the edit's text, selected whole.
void ShowSelection(W32ComboBoxState& c)
{
    INT sel = Selected(c);
    if (c.edit) {
        std::string text = sel >= 0 ? ItemText(c, sel) : std::string();
        // Setting the text makes the edit field send its change notices back through WM_COMMAND
        // before the call returns. The flag keeps the box from passing them on as if the user had
        // typed.
        c.settingField = true;
        SetWindowTextA(c.edit, text.c_str());
        c.settingField = false;
        SendMessageA(c.edit, EM_SETSEL, 0, -1);
    }
    // Remembered as the item last shown, against which CloseUp decides whether the parent still
    // has to hear of a change.
    c.fieldSelection = sel;
    W32ControlInvalidate(c.hwnd);
}

// The parent's code runs inside this call and may destroy the box, so callers that go on working
// with the window check IsWindow afterwards.
void Notify(const W32ComboBoxState& c, WORD code) { W32NotifyParent(c.hwnd, code); }

// Puts the popup right under the box in screen coordinates, at least as wide as the box and at
// least one line of text high.
void PlaceList(W32ComboBoxState& c)
{
    RECT r{};
    GetWindowRect(c.hwnd, &r);
    INT width = std::max<INT>(c.droppedWidth, r.right - r.left);
    SetWindowPos(c.list, HWND_TOP, r.left, r.bottom, width,
                 std::max(c.listHeight, W32MeasureFont(c.font).height + 2), SWP_NOACTIVATE);
}

void Drop(W32ComboBoxState& c, bool byPress)
{
    if (c.dropped || c.Kind() == CBS_SIMPLE) return;
    // Sent before the selection is read and the list is placed, so a parent may fill the list in
    // answer to it.
    Notify(c, CBN_DROPDOWN);
    if (!IsWindow(c.hwnd)) return;
    c.dropped = true;
    c.dropPress = byPress;
    // Kept so that a cancel can put this selection back, whatever the pointer or the arrow keys
    // have marked meanwhile.
    c.selectionOnDrop = Selected(c);
    c.fieldSelection = c.selectionOnDrop;
    PlaceList(c);
    // Shown without activation, so the box's top-level window stays the active one. The capture
    // then brings mouse presses outside the list to the list as well, which is how it can notice a
    // click elsewhere.
    ShowWindow(c.list, SW_SHOWNA);
    SetCapture(c.list);
    W32ControlInvalidate(c.hwnd);
}

// Closes the dropped list; ok says whether the item under it was chosen.
void CloseUp(W32ComboBoxState& c, bool ok)
{
    if (!c.dropped) return;
    // Cleared before the capture is released and the window hidden, so a nested call caused by
    // either returns at the first test.
    c.dropped = false;
    c.dropPress = false;
    if (GetCapture() == c.list) ReleaseCapture();
    ShowWindow(c.list, SW_HIDE);
    W32ControlInvalidate(c.hwnd);
    // A cancel restores the selection from before the drop; an index of -1 clears it again.
    if (!ok && Selected(c) != c.selectionOnDrop)
        ToList(c, LB_SETCURSEL, static_cast<WPARAM>(c.selectionOnDrop));
    // The parent hears the item the box ends with when it is not the one the field showed.
    if (Selected(c) != c.fieldSelection) {
        // If the field shows item 2 and item 5 is clicked, the selections differ and the parent
        // hears CBN_SELCHANGE before CBN_SELENDOK. If an arrow key had already moved the field to
        // 3 and Escape restores 2, the parent hears the change back to 2.
        ShowSelection(c);
        Notify(c, CBN_SELCHANGE);
        if (!IsWindow(c.hwnd)) return;
    }
    Notify(c, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(c.hwnd)) Notify(c, CBN_CLOSEUP);
}

// A user change of the selection: the field follows and the parent hears it.
void UserSelect(W32ComboBoxState& c, INT index)
{
    INT count = static_cast<INT>(ToList(c, LB_GETCOUNT));
    if (count == 0) return;
    // Clamping lets the key handler pass indices beyond the ends. Up on item 0 asks for -1, gets
    // 0, equals the selection and so sends no notice.
    index = std::clamp(index, 0, count - 1);
    if (index == Selected(c)) return;
    ToList(c, LB_SETCURSEL, static_cast<WPARAM>(index));
    ShowSelection(c);
    Notify(c, CBN_SELCHANGE);
}

// The keys the box handles itself, from the box or from its edit field; true when taken.
bool OnKey(W32ComboBoxState& c, WPARAM key)
{
    bool alt = Down(VK_MENU);
    // F4 and Alt with an arrow toggle the list, and closing it this way counts as choosing. With
    // the extended interface a plain Down also drops a closed list, but moves the selection once
    // the list is open.
    if (key == VK_F4 || ((key == VK_DOWN || key == VK_UP) && alt) ||
        (key == VK_DOWN && c.extendedUi && !c.dropped)) {
        // The list of a simple box is always shown, so the key is taken without effect.
        if (c.Kind() == CBS_SIMPLE) return true;
        if (c.dropped) {
            CloseUp(c, true);
        } else {
            Drop(c, false);
        }
        return true;
    }
    // Enter and Escape are taken only while the list is down. Otherwise they fall through to the
    // default case and stay with the edit field or the default handling.
    if (c.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        CloseUp(c, key == VK_RETURN);
        return true;
    }
    INT sel = Selected(c);
    INT count = static_cast<INT>(ToList(c, LB_GETCOUNT));
    switch (key) {
    case VK_UP:
        // Without a selection Up picks the first item; Down does the same by itself, since -1 + 1
        // is 0.
        UserSelect(c, sel < 0 ? 0 : sel - 1);
        return true;
    case VK_DOWN:
        UserSelect(c, sel + 1);
        return true;
    case VK_PRIOR:
    case VK_NEXT: {
        RECT r{};
        GetClientRect(c.list, &r);
        // A page is one less than the rows that fit, so one row stays in view: 100 pixels with
        // rows of 16 give 6 - 1 = 5. The inner limit prevents a division by zero and the outer one
        // keeps the step at 1 or more.
        INT page =
            std::max<INT>(r.bottom / std::max<INT>(static_cast<INT>(ToList(c, LB_GETITEMHEIGHT)), 1) - 1, 1);
        UserSelect(c, key == VK_PRIOR ? sel - page : sel + page);
        return true;
    }
    case VK_HOME:
    case VK_END:
        if (c.edit) return false;  // the edit field's own
        UserSelect(c, key == VK_HOME ? 0 : count - 1);
        return true;
    default:
        return false;
    }
}

// The combo box's edit field: the box takes its selection keys first.
LRESULT EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs in place of the edit class's procedure. What the box does not take goes on to the saved
    // editProc, without which the field could not edit or paint itself.
    HWND combo = GetParent(edit);
    auto c = StateOf(combo);
    if (!c || !c->editProc) return DefWindowProcA(edit, message, wParam, lParam);
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKey(*c, wParam)) return 0;
        break;
    case WM_CHAR:
        if (c->dropped && (wParam == '\r' || wParam == 0x1B)) return 0;
        break;
    case WM_MOUSEWHEEL:
        // The focus stays in the edit field while the list is down, so the wheel has to be handed
        // to the list from here.
        if (c->dropped) return SendMessageA(c->list, message, wParam, lParam);
        break;
    case WM_GETDLGCODE:
        // While the list is down, Enter and Escape belong to the box.
        return CallWindowProcA(c->editProc, edit, message, wParam, lParam) |
               (c->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The box hears the focus changes of its field as its own, with the other window in
        // wParam. The edit field still gets the message afterwards for its caret.
        SendMessageA(combo, message == WM_SETFOCUS ? WM_SETFOCUS : WM_KILLFOCUS, wParam, 0);
        break;
    default:
        break;
    }
    return CallWindowProcA(c->editProc, edit, message, wParam, lParam);
}

// The field inside the box's sunken edge, left of the drop button.
RECT FieldRect(const W32ComboBoxState& c)
{
    RECT r{};
    GetClientRect(c.hwnd, &r);
    // With a client width of 100 and a field height of 22 this is {2, 2, 98, 20}; taking off the
    // button makes the right edge 82, exactly where W32ComboButtonRect begins.
    r = RECT{kEdge, kEdge, r.right - kEdge, std::min<LONG>(r.bottom, c.fieldHeight) - kEdge};
    if (c.Kind() != CBS_SIMPLE) r.right -= kButtonWidth;
    return r;
}

// Makes the list and, except for the drop-down list kind, the edit field. A false result makes
// WM_CREATE answer -1, which ends the creation of the box.
bool Create(W32ComboBoxState* c, const CREATESTRUCTA* cs)
{
    HWND hwnd = c->hwnd;
    DWORD style = static_cast<DWORD>(cs->style);
    DWORD kind = style & 0x3;
    c->fieldHeight = W32MeasureFont(0).height + 6;
    // The height asked for covers the field and the list together: 120 with a field of 20 leaves
    // 100 for the list. It is kept here because a drop-down box is soon shrunk to its field.
    c->listHeight = std::max(cs->cy - c->fieldHeight, 0);
    // The list gets its own counterparts of the combo styles. LBS_NOTIFY is always set, so that it
    // reports what the user does.
    DWORD listStyle = WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                      ((style & CBS_SORT) ? LBS_SORT : 0) | ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0) |
                      ((style & CBS_OWNERDRAWFIXED) ? LBS_OWNERDRAWFIXED : 0) |
                      ((style & CBS_OWNERDRAWVARIABLE) ? LBS_OWNERDRAWVARIABLE : 0) |
                      ((style & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0);
    // Travels as the creation parameter, so the list can learn which box it belongs to while it is
    // being created.
    LPVOID self = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(hwnd));
    if (kind == CBS_SIMPLE) {
        c->list = CreateWindowExA(0, W32_COMBO_LIST_CLASS, nullptr, WS_CHILD | WS_VISIBLE | listStyle, 0,
                                  c->fieldHeight, cs->cx, c->listHeight, hwnd, W32_COMBO_LIST_ID,
                                  cs->hInstance, self);
    } else {
        // A popup has the box as its owner, not its parent, so it is not cut off at the box's
        // edges. Without WS_VISIBLE it stays hidden until Drop shows it.
        c->list = CreateWindowExA(0, W32_COMBO_LIST_CLASS, nullptr, WS_POPUP | listStyle, 0, 0, cs->cx,
                                  c->listHeight, hwnd, 0, cs->hInstance, self);
    }
    if (!c->list) return false;
    if (kind != CBS_DROPDOWNLIST) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                          ((style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) |
                          ((style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
        INT width = cs->cx - (kind == CBS_SIMPLE ? 0 : kButtonWidth);
        // The size here is provisional; WM_SIZE moves the field inside the sunken edge.
        c->edit = CreateWindowExA(0, "EDIT", nullptr, editStyle, 0, 0, std::max(width, 0), c->fieldHeight,
                                  hwnd, W32_COMBO_EDIT_ID, cs->hInstance, nullptr);
        if (!c->edit) return false;
        // Puts EditProc over the field's own procedure and keeps the old one for the calls passed
        // through.
        c->editProc = W32ProcFromLong(SetWindowLongA(c->edit, GWL_WNDPROC, W32ProcToLong(EditProc)));
    }
    return true;
}

// The text of the field: the edit's, or the item it shows.
LRESULT GetText(const W32ComboBoxState& c, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (c.edit) return SendMessageA(c.edit, message, wParam, lParam);
    // While the list is down its selection may be just the item under the pointer, so the text
    // comes from the item the field still shows.
    INT sel = c.dropped ? c.fieldSelection : Selected(c);
    std::string text = sel >= 0 ? ItemText(c, sel) : std::string();
    if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
    auto out = reinterpret_cast<LPSTR>(lParam);
    if (!out || wParam == 0) return 0;
    // wParam counts the terminator: a text of 5 characters with room for 4 copies 3, ends it with
    // a zero and answers 3.
    size_t n = std::min<size_t>(text.size(), wParam - 1);
    text.copy(out, n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

// The CB_ messages that are the list's LB_ messages.
UINT ListMessageOf(UINT message)
{
    // These messages pass to the list with their parameters unchanged. CB_SETCURSEL,
    // CB_SELECTSTRING and CB_RESETCONTENT are left out because the field must follow them. A
    // result of 0 means no counterpart.
    switch (message) {
    case CB_ADDSTRING:
        return LB_ADDSTRING;
    case CB_DELETESTRING:
        return LB_DELETESTRING;
    case CB_GETCOUNT:
        return LB_GETCOUNT;
    case CB_GETCURSEL:
        return LB_GETCURSEL;
    case CB_GETLBTEXT:
        return LB_GETTEXT;
    case CB_GETLBTEXTLEN:
        return LB_GETTEXTLEN;
    case CB_INSERTSTRING:
        return LB_INSERTSTRING;
    case CB_FINDSTRING:
        return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT:
        return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA:
        return LB_GETITEMDATA;
    case CB_SETITEMDATA:
        return LB_SETITEMDATA;
    case CB_GETITEMHEIGHT:
        return LB_GETITEMHEIGHT;
    case CB_SETITEMHEIGHT:
        return LB_SETITEMHEIGHT;
    case CB_GETTOPINDEX:
        return LB_GETTOPINDEX;
    case CB_SETTOPINDEX:
        return LB_SETTOPINDEX;
    default:
        return 0;
    }
}

}  // namespace

RECT W32ComboButtonRect(const W32ComboBoxState& c)
{
    if (c.Kind() == CBS_SIMPLE) return RECT{0, 0, 0, 0};
    RECT r{};
    GetClientRect(c.hwnd, &r);
    return RECT{r.right - kEdge - kButtonWidth, kEdge, r.right - kEdge,
                std::min<LONG>(r.bottom, c.fieldHeight) - kEdge};
}

RECT W32ComboFieldRect(const W32ComboBoxState& c) { return FieldRect(c); }

bool W32ComboDroppedList(HWND combo)
{
    auto c = StateOf(combo);
    return c && c->dropped;
}

// Called for what happens in the list; the box turns it into a change of its field, notices to the
// parent or the closing of the list.
void W32ComboListEvent(HWND combo, W32ComboListChange change, INT index)
{
    auto c = StateOf(combo);
    if (!c) return;
    switch (change) {
    case W32ComboListChange::Selected:
        // Over the dropped list the pointer only marks an item; choosing it sets the field.
        if (c->dropped) break;
        ShowSelection(*c);
        Notify(*c, CBN_SELCHANGE);
        break;
    case W32ComboListChange::Chosen:
        // The button release that ends the opening press chooses only if it lies on an item. With
        // index -1 and dropPress still set, the list stays open.
        if (index >= 0 || !c->dropPress) CloseUp(*c, true);
        break;
    case W32ComboListChange::DoubleClicked:
        if (c->Kind() == CBS_SIMPLE) {
            Notify(*c, CBN_DBLCLK);
        } else {
            CloseUp(*c, true);
        }
        break;
    case W32ComboListChange::Cancelled:
        // The release of the press that dropped the list keeps it open.
        if (c->dropPress) {
            // Only this first release is forgiven; a later cancel closes the list.
            c->dropPress = false;
            break;
        }
        CloseUp(*c, false);
        break;
    }
}

LRESULT W32ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // The state is made with the first creation message, so later handlers find it. If that
        // fails, FALSE stops the creation.
        auto c = W32ControlStateMake<W32ComboBoxState>(hwnd);
        if (!c) return FALSE;
        c->hwnd = hwnd;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    auto c = StateOf(hwnd);
    if (!c) return DefWindowProcA(hwnd, message, wParam, lParam);
    // Handled before the switch, so no forwarded message needs a case of its own.
    if (UINT lb = ListMessageOf(message)) {
        LRESULT r = ToList(*c, lb, wParam, lParam);
        if (message == CB_DELETESTRING || message == CB_INSERTSTRING || message == CB_ADDSTRING)
            W32ControlInvalidate(hwnd);
        return r;
    }
    switch (message) {
    case WM_CREATE: {
        if (!Create(c.get(), reinterpret_cast<const CREATESTRUCTA*>(lParam))) return -1;
        // A drop-down box is as high as its field; the rest of its height is the list's.
        if (c->Kind() != CBS_SIMPLE) {
            RECT r{};
            GetWindowRect(hwnd, &r);
            // This resize comes after Create, so the WM_SIZE it causes finds the edit field and
            // can place it.
            SetWindowPos(hwnd, 0, 0, 0, r.right - r.left, c->fieldHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_DESTROY:
        // A popup list is not a child and is destroyed here; the child list of a simple box goes
        // with the box's other children.
        if (c->list && !(GetWindowLongA(c->list, GWL_STYLE) & WS_CHILD)) DestroyWindow(c->list);
        return 0;
    case WM_SIZE: {
        RECT field = FieldRect(*c);
        if (c->edit)
            MoveWindow(c->edit, field.left, field.top, field.right - field.left, field.bottom - field.top,
                       TRUE);
        if (c->Kind() == CBS_SIMPLE) {
            INT h = HIWORD(static_cast<uintptr_t>(lParam));
            MoveWindow(c->list, 0, c->fieldHeight, LOWORD(static_cast<uintptr_t>(lParam)),
                       std::max(h - c->fieldHeight, 0), TRUE);
        }
        return 0;
    }
    case WM_SETFONT:
        c->font = static_cast<HFONT>(wParam);
        if (c->edit) SendMessageA(c->edit, WM_SETFONT, wParam, lParam);
        SendMessageA(c->list, WM_SETFONT, wParam, lParam);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(c->font);
    case WM_SETFOCUS:
        // A box with an edit field hands the focus on to it. The tests keep it from doing so when
        // the field already has the focus, as when EditProc forwards the field's own WM_SETFOCUS.
        if (c->edit && GetFocus() != c->edit && wParam != static_cast<WPARAM>(c->edit)) {
            SetFocus(c->edit);
            SendMessageA(c->edit, EM_SETSEL, 0, -1);
        }
        // Passing the focus to the field can bring this message twice, once for the box and once
        // forwarded, but the parent should hear CBN_SETFOCUS once.
        if (!c->focused) {
            c->focused = true;
            W32ControlInvalidate(hwnd);
            Notify(*c, CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS: {
        HWND to = static_cast<HWND>(wParam);
        if (to == hwnd || to == c->edit || to == c->list) return 0;
        // Losing the focus cancels a dropped list, so the old selection comes back and the closing
        // notices go out ahead of CBN_KILLFOCUS.
        if (c->dropped) CloseUp(*c, false);
        if (c->focused) {
            c->focused = false;
            W32ControlInvalidate(hwnd);
            Notify(*c, CBN_KILLFOCUS);
        }
        return 0;
    }
    case WM_COMMAND:
        // From the edit field: its changes are the box's.
        if (static_cast<HWND>(lParam) == c->edit && !c->settingField) {
            WORD code = HIWORD(wParam);
            if (code == EN_CHANGE) Notify(*c, CBN_EDITCHANGE);
            if (code == EN_UPDATE) Notify(*c, CBN_EDITUPDATE);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The halves are signed: 0xFFFF means -1, a point just outside the client area, not 65535.
        POINT p{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
                static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))};
        RECT button = W32ComboButtonRect(*c);
        bool onButton = p.x >= button.left && p.x < button.right && p.y >= button.top && p.y < button.bottom;
        if (GetFocus() != hwnd && GetFocus() != c->edit) SetFocus(hwnd);
        if (c->dropped) {
            CloseUp(*c, true);
        } else if (onButton || c->Kind() == CBS_DROPDOWNLIST) {
            // Marked as dropped by a press, so that the release of this same press does not close
            // the list again.
            Drop(*c, true);
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKey(*c, wParam)) return 0;
        // Alt combinations the box does not use go on to the default handling, which the system
        // keys depend on.
        return message == WM_SYSKEYDOWN ? DefWindowProcA(hwnd, message, wParam, lParam) : 0;
    case WM_CHAR:
        // A drop-down list selects the next item that begins with the character.
        if (!c->edit && wParam >= 0x20) {
            // The search starts after the current selection and wraps round, so typing the same
            // letter again steps through the items that begin with it.
            INT found = static_cast<INT>(
                ToList(*c, LB_FINDSTRING, static_cast<WPARAM>(Selected(*c)),
                       reinterpret_cast<LPARAM>(std::string(1, static_cast<char>(wParam)).c_str())));
            if (found >= 0) UserSelect(*c, found);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | (c->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_MOUSEWHEEL:
        // The wheel scrolls the dropped list; it chooses nothing.
        if (c->dropped) return SendMessageA(c->list, message, wParam, lParam);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return GetText(*c, message, wParam, lParam);
    case WM_SETTEXT:
        if (c->edit) return SendMessageA(c->edit, WM_SETTEXT, wParam, lParam);
        {
            // Starting at -1 searches from the first item. Without an edit field only the text of
            // an existing item can be set, and the parent gets no CBN_SELCHANGE for it, as the
            // change comes from the program.
            INT found = static_cast<INT>(ToList(*c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
            if (found < 0) return CB_ERR;
            ToList(*c, LB_SETCURSEL, static_cast<WPARAM>(found));
            ShowSelection(*c);
            return TRUE;
        }
    case WM_ENABLE:
        if (c->edit) EnableWindow(c->edit, static_cast<BOOL>(wParam));
        EnableWindow(c->list, static_cast<BOOL>(wParam));
        W32ControlInvalidate(hwnd);
        return 0;
    case CB_SETCURSEL: {
        LRESULT r = ToList(*c, LB_SETCURSEL, wParam, lParam);
        // Done whatever the list answers: an index of -1 clears the selection yet reports an
        // error, and the field must be emptied then too.
        ShowSelection(*c);
        return r;
    }
    case CB_SELECTSTRING: {
        LRESULT r = ToList(*c, LB_SELECTSTRING, wParam, lParam);
        if (r >= 0) ShowSelection(*c);
        return r;
    }
    case CB_RESETCONTENT:
        ToList(*c, LB_RESETCONTENT);
        if (c->edit) SetWindowTextA(c->edit, "");
        W32ControlInvalidate(hwnd);
        return CB_OKAY;
    case CB_GETEDITSEL:
        return c->edit ? SendMessageA(c->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!c->edit) return CB_ERR;
        // The combo message packs start and end into lParam, while EM_SETSEL wants them apart. The
        // sign matters: an end of 0xFFFF becomes -1, which selects to the end of the text.
        SendMessageA(c->edit, EM_SETSEL,
                     static_cast<WPARAM>(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)))),
                     static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam))));
        return TRUE;
    case CB_LIMITTEXT:
        if (!c->edit) return CB_ERR;
        SendMessageA(c->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_SHOWDROPDOWN:
        if (wParam) {
            // A drop by the program has no button release to wait for, so dropPress stays false.
            // Hiding the list by message counts as a cancel.
            Drop(*c, false);
        } else {
            CloseUp(*c, false);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->dropped ? TRUE : FALSE;
    // Answers the box and its list together in screen coordinates, whether or not the list is
    // down. A box at (10, 10), 100 wide, with a field of 20 and a list of 100 gives {10, 10, 110,
    // 130}.
    case CB_GETDROPPEDCONTROLRECT: {
        auto out = reinterpret_cast<RECT*>(lParam);
        if (!out) return CB_ERR;
        RECT r{};
        GetWindowRect(hwnd, &r);
        *out = RECT{r.left, r.top, r.left + std::max<INT>(c->droppedWidth, r.right - r.left),
                    r.top + c->fieldHeight + c->listHeight};
        return CB_OKAY;
    }
    case CB_SETEXTENDEDUI:
        c->extendedUi = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return c->extendedUi ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH:
        // This is a minimum: a value below the box's width, such as the initial 0, leaves the list
        // as wide as the box.
        c->droppedWidth = static_cast<INT>(wParam);
        return c->droppedWidth;
    case CB_GETDROPPEDWIDTH: {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return std::max<INT>(c->droppedWidth, r.right - r.left);
    }
    case WM_PAINT:
        W32ComboBoxPaint(*c);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done and leaves the background to WM_PAINT, which avoids flicker.
        return TRUE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
