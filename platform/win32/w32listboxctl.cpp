// The list box ("LISTBOX", and "COMBOLBOX", the list of a combo box): items, selection
// by mouse and keys, scrolling.
#include "platform/win32/w32listbox_internal.h"

#include "platform/win32/w32button.h"
#include "platform/win32/w32combobox_internal.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32scrollbar.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr INT kWheelItems = 3;  // the items one notch of the wheel scrolls

// The sign bit of GetKeyState means down. It gives the state that goes with the messages taken so
// far, which fits the key message being handled.
bool Down(int key) { return GetKeyState(key) < 0; }

// Orders byte by byte without regard to case; when one text begins the other, the shorter comes
// first ("ab" before "abc"). The unsigned casts are needed because tolower is undefined for
// negative values other than EOF.
int Compare(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// An empty prefix matches every text, so a search for "" finds the item it starts at.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && Compare(text.substr(0, prefix.size()), prefix) == 0;
}

// Tells the parent (or the combo box the list belongs to).
void Notify(W32ListBoxState& l, WORD code)
{
    // A combo box's list reports to the combo box only, and only these two codes; focus changes
    // are dropped here.
    if (l.combo) {
        if (code == LBN_SELCHANGE) W32ComboListEvent(l.combo, W32ComboListChange::Selected, l.current);
        if (code == LBN_DBLCLK) W32ComboListEvent(l.combo, W32ComboListChange::DoubleClicked, l.current);
        return;
    }
    if (l.Style() & LBS_NOTIFY) W32NotifyParent(l.hwnd, code);
}

// Does nothing while WM_SETREDRAW has drawing off; turning it on again repaints the whole list, so
// skipped calls are made up for.
void Redraw(W32ListBoxState& l)
{
    if (l.redraw) W32ControlInvalidate(l.hwnd);
}

// The range is 0 to count - 1 with the visible items as the page: 10 items with 4 visible give 0
// to 9 and page 4, so the thumb stops at 6, the same limit that SetTop uses.
void SyncScrollBar(W32ListBoxState& l)
{
    if (!l.scrolls) return;
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(l.Count() - 1, 0),
                  static_cast<UINT>(W32ListVisibleItems(l)),
                  l.top,
                  0};
    if (l.Style() & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(l.hwnd, SB_VERT, &si, l.redraw);
}

// Takes any number and clamps it so that the last page stays full: with 10 items and 4 visible,
// top goes no higher than 6. An unchanged top returns early, without touching the bar or
// repainting, so callers that need either must do it themselves.
void SetTop(W32ListBoxState& l, INT top)
{
    INT last = std::max(l.Count() - W32ListVisibleItems(l), 0);
    top = std::clamp(top, 0, last);
    if (top == l.top) return;
    l.top = top;
    SyncScrollBar(l);
    Redraw(l);
}

// The height is filled with the font's height beforehand, so a parent that ignores WM_MEASUREITEM
// leaves a usable value. For a combo box's list the question goes to the combo box's parent, as
// ODT_COMBOBOX.
UINT MeasureItem(W32ListBoxState& l, INT index, uintptr_t data)
{
    MEASUREITEMSTRUCT mi{
        ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(l.hwnd)),          static_cast<UINT>(index),
        0,           static_cast<UINT>(W32MeasureFont(l.font).height), data};
    HWND parent = l.combo ? GetParent(l.combo) : GetParent(l.hwnd);
    if (l.combo) mi.CtlType = ODT_COMBOBOX;
    SendMessageA(parent, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
    return mi.itemHeight;
}

// Where an item goes in a sorted list: after the items that do not sort above it.
INT SortedPlace(W32ListBoxState& l, const W32ListItem& item)
{
    // Relies on the list being in order already. Equal items keep the order in which they were
    // added: "b" put into a, b, c goes to index 2.
    INT i = 0;
    for (; i < l.Count(); ++i) {
        int order = 0;
        if (l.HasStrings()) {
            order = Compare(item.text, l.items[static_cast<size_t>(i)].text);
        } else {
            // The new item has no index yet, so -1 stands for it; the parent has to decide by the
            // two values.
            COMPAREITEMSTRUCT ci{ODT_LISTBOX,
                                 static_cast<UINT>(GetDlgCtrlID(l.hwnd)),
                                 l.hwnd,
                                 static_cast<UINT>(-1),
                                 item.data,
                                 static_cast<UINT>(i),
                                 l.items[static_cast<size_t>(i)].data};
            order = static_cast<int>(
                SendMessageA(GetParent(l.hwnd), WM_COMPAREITEM, ci.CtlID, reinterpret_cast<LPARAM>(&ci)));
        }
        if (order < 0) break;
    }
    return i;
}

// Adds an item and answers its index. With texts lParam points to the string, a null one counting
// as empty; without texts lParam is the item's value itself.
LRESULT Insert(W32ListBoxState& l, INT at, LPARAM lParam, bool sorted)
{
    W32ListItem item;
    if (l.HasStrings()) {
        item.text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    } else {
        item.data = static_cast<uintptr_t>(lParam);
    }
    if (sorted) at = SortedPlace(l, item);
    // An index of -1 or one past the end appends.
    if (at < 0 || at > l.Count()) at = l.Count();
    // Measured before the item enters the list, but with the index it will have.
    if (l.Style() & LBS_OWNERDRAWVARIABLE) item.height = static_cast<INT>(MeasureItem(l, at, item.data));
    l.items.insert(l.items.begin() + at, std::move(item));
    // The selection stays on the same item: with item 2 selected, an insertion at 1 makes it 3.
    // With none selected (-1) the test fails, as `at` is never negative here.
    if (l.current >= at) ++l.current;
    // The count check keeps the caret at 0 when the very first item arrives.
    if (l.caret >= at && l.Count() > 1) ++l.caret;
    SyncScrollBar(l);
    Redraw(l);
    return at;
}

// Answers the number of items left, or LB_ERR for a bad index. Losing the selected item clears the
// selection without telling the parent.
LRESULT Delete(W32ListBoxState& l, INT index)
{
    if (index < 0 || index >= l.Count()) return LB_ERR;
    if (l.Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
        struct {
            UINT CtlType, CtlID, itemID;
            HWND hwndItem;
            uintptr_t itemData;
        } di{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(l.hwnd)), static_cast<UINT>(index), l.hwnd,
             l.items[static_cast<size_t>(index)].data};
        // Sent while the item is still in the list, so the parent can release what the item's
        // value refers to.
        SendMessageA(GetParent(l.hwnd), WM_DELETEITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    }
    l.items.erase(l.items.begin() + index);
    if (l.current == index) {
        l.current = -1;
    } else if (l.current > index) {
        --l.current;
    }
    // The caret stays on its item: caret 5 becomes 4 when item 2 goes. When the last item goes
    // from under it, it moves to the new last one, and in an empty list it rests at 0.
    l.caret = std::clamp(l.caret > index ? l.caret - 1 : l.caret, 0, std::max(l.Count() - 1, 0));
    l.anchor = std::min(l.anchor, std::max(l.Count() - 1, 0));
    // Pulls the view back so that a shorter list leaves no empty rows at the end while items are
    // hidden above.
    l.top = std::min(l.top, std::max(l.Count() - W32ListVisibleItems(l), 0));
    SyncScrollBar(l);
    Redraw(l);
    return l.Count();
}

// Deletes one at a time from the end instead of clearing the vector, because Delete sends
// WM_DELETEITEM for each owner-drawn item.
void Reset(W32ListBoxState& l)
{
    while (!l.items.empty()) Delete(l, l.Count() - 1);
    l.current = -1;
    l.caret = l.anchor = l.top = 0;
}

// The selection of a range list: [from, to] set to on (others left alone unless clear).
void SelectRange(W32ListBoxState& l, INT from, INT to, bool on, bool clearOthers)
{
    // The ends may come in either order, as a range can be drawn upwards from the anchor. Both
    // ends are included.
    if (from > to) std::swap(from, to);
    for (INT i = 0; i < l.Count(); ++i) {
        bool inside = i >= from && i <= to;
        if (inside) {
            l.items[static_cast<size_t>(i)].selected = on;
        } else if (clearOthers) {
            l.items[static_cast<size_t>(i)].selected = false;
        }
    }
}

// A snapshot, so that UserSelect can tell whether the selection really changed.
std::vector<bool> Selection(const W32ListBoxState& l)
{
    std::vector<bool> s;
    for (const W32ListItem& i : l.items) s.push_back(i.selected);
    return s;
}

// The user moved to an item by key or mouse: the selection follows as the style says.
void UserSelect(W32ListBoxState& l, INT index, bool shift, bool control, bool toggle)
{
    if (l.Count() == 0 || (l.Style() & LBS_NOSEL)) return;
    // Callers pass raw targets and rely on this clamp: Up on the first item asks for -1 and lands
    // on 0 again, which counts as no change.
    index = std::clamp(index, 0, l.Count() - 1);
    INT oldCurrent = l.current;
    std::vector<bool> before = Selection(l);
    DWORD style = l.Style();
    l.caret = index;
    if (style & LBS_EXTENDEDSEL) {
        if (shift) {
            // The anchor is not moved, so successive Shift moves grow or shrink one range: from
            // anchor 3, going to 6 selects 3 to 6, then going to 4 leaves 3 to 4. With Control the
            // items outside the range keep their state.
            SelectRange(l, l.anchor, index, true, !control);
        } else if (control) {
            // Control without Shift touches this one item only and starts the next range from it.
            if (toggle)
                l.items[static_cast<size_t>(index)].selected = !l.items[static_cast<size_t>(index)].selected;
            l.anchor = index;
        } else {
            SelectRange(l, index, index, true, true);
            l.anchor = index;
        }
    } else if (style & LBS_MULTIPLESEL) {
        // Without toggle, only the caret and the anchor move in this kind of list.
        if (toggle)
            l.items[static_cast<size_t>(index)].selected = !l.items[static_cast<size_t>(index)].selected;
        l.anchor = index;
    } else {
        l.current = index;
    }
    W32ListShow(l, index);
    Redraw(l);
    bool changed = l.Multiple() ? Selection(l) != before : l.current != oldCurrent;
    // Comes last, when caret, selection and view are settled, because the parent may ask or change
    // the list from inside the notification.
    if (changed) Notify(l, LBN_SELCHANGE);
}

void OnKey(W32ListBoxState& l, WPARAM key)
{
    // The parent sees the key first. It answers -2 when it did everything itself, an index of 0 or
    // more to have that item selected, or -1 for the usual handling below.
    if (l.Style() & LBS_WANTKEYBOARDINPUT) {
        LRESULT r = SendMessageA(GetParent(l.hwnd), WM_VKEYTOITEM,
                                 MAKELONG(static_cast<WORD>(key), static_cast<WORD>(l.caret)),
                                 static_cast<LPARAM>(l.hwnd));
        if (r == -2) return;
        if (r >= 0) {
            UserSelect(l, static_cast<INT>(r), false, false, false);
            return;
        }
    }
    // With nothing selected in a single-selection list the start is -1, so Down goes to item 0.
    INT from = l.Multiple() ? l.caret : (l.current < 0 ? -1 : l.current);
    // One item less than fits, so a page move keeps one item in sight: 4 visible give a step of 3.
    // The lower bound keeps the key working in a list one item high.
    INT page = std::max(W32ListVisibleItems(l) - 1, 1);
    INT to;
    switch (key) {
    case VK_UP:
        to = from - 1;
        break;
    case VK_DOWN:
        to = from + 1;
        break;
    case VK_PRIOR:
        to = from - page;
        break;
    case VK_NEXT:
        to = from + page;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = l.Count() - 1;
        break;
    case VK_SPACE:
        // Passed as if Control were held, so Space changes the item at the caret without clearing
        // the others. With Shift a range list selects from the anchor to the caret instead.
        if (l.Multiple()) UserSelect(l, l.caret, Down(VK_SHIFT), true, true);
        return;
    case VK_RETURN:
        if (l.combo) W32ComboListEvent(l.combo, W32ComboListChange::Chosen, l.current);
        return;
    default:
        return;
    }
    bool shift = Down(VK_SHIFT);
    bool control = Down(VK_CONTROL);
    if (l.Style() & LBS_MULTIPLESEL) {
        // Arrows move only the focus rectangle; Space toggles.
        l.caret = std::clamp(to, 0, std::max(l.Count() - 1, 0));
        W32ListShow(l, l.caret);
        Redraw(l);
        return;
    }
    // Control with an arrow moves only the caret in a range list, so that Space can then pick
    // items that are not next to each other.
    if ((l.Style() & LBS_EXTENDEDSEL) && control && !shift) {
        l.caret = std::clamp(to, 0, std::max(l.Count() - 1, 0));
        W32ListShow(l, l.caret);
        Redraw(l);
        return;
    }
    UserSelect(l, to, shift, false, false);
}

void OnChar(W32ListBoxState& l, WPARAM ch)
{
    if (l.Style() & LBS_WANTKEYBOARDINPUT) {
        LRESULT r = SendMessageA(GetParent(l.hwnd), WM_CHARTOITEM,
                                 MAKELONG(static_cast<WORD>(ch), static_cast<WORD>(l.caret)),
                                 static_cast<LPARAM>(l.hwnd));
        if (r == -2) return;
        if (r >= 0) {
            UserSelect(l, static_cast<INT>(r), false, false, false);
            return;
        }
    }
    if (ch < 0x20 || !l.HasStrings()) return;
    // Starting behind the present item makes a repeated letter step through the matches: in Ann,
    // Amy, Bob with Ann selected, "a" goes to Amy and the next "a" wraps round to Ann.
    INT from = (l.Multiple() ? l.caret : l.current) + 1;
    INT found = W32ListFind(l, from, std::string(1, static_cast<char>(ch)), false);
    if (found >= 0) UserSelect(l, found, false, false, false);
}

// The words are sign-extended because captured mouse messages can lie left of or above the list:
// 0xFFFB must be read as -5.
POINT PointOf(LPARAM lParam)
{
    return POINT{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
                 static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))};
}

// The item nearest to a point, scrolling when the point is above or below the list.
INT TrackedItem(W32ListBoxState& l, POINT p)
{
    RECT c{};
    GetClientRect(l.hwnd, &c);
    // Scrolls one item per mouse message, so a drag held still outside the list does not go on
    // scrolling.
    if (p.y < 0) {
        SetTop(l, l.top - 1);
        return l.top;
    }
    if (p.y >= c.bottom) {
        SetTop(l, l.top + 1);
        return std::min(l.top + W32ListVisibleItems(l) - 1, l.Count() - 1);
    }
    INT at = W32ListItemAt(l, p);
    // Below the last item the drag sticks to that item. In an empty list this is -1, which OnMouse
    // ignores.
    return at < 0 ? l.Count() - 1 : at;
}

void OnMouse(W32ListBoxState& l, UINT message, WPARAM keys, LPARAM lParam)
{
    POINT p = PointOf(lParam);
    switch (message) {
    case WM_LBUTTONDOWN: {
        // A combo box's list leaves the focus where it is.
        if (!l.combo && GetFocus() != l.hwnd) SetFocus(l.hwnd);
        INT at = W32ListItemAt(l, p);
        if (at < 0) return;
        l.tracking = true;
        // With the capture, moves and the release reach the list even outside it, which
        // TrackedItem needs in order to scroll.
        SetCapture(l.hwnd);
        UserSelect(l, at, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, true);
        return;
    }
    case WM_MOUSEMOVE: {
        // In a dropped combo list the selection follows the pointer with no button down.
        bool hover = l.combo && W32ComboDroppedList(l.combo);
        if (!l.tracking && !hover) return;
        INT at = l.tracking ? TrackedItem(l, p) : W32ListItemAt(l, p);
        if (at < 0 || (l.Style() & LBS_MULTIPLESEL)) return;
        // Acts only when the pointer reaches another item, so small moves within one item notify
        // nobody. A range list is told that Shift is held, so dragging extends from the anchor
        // that the click set.
        if (at != (l.Multiple() ? l.caret : l.current))
            UserSelect(l, at, (l.Style() & LBS_EXTENDEDSEL) != 0, false, false);
        return;
    }
    case WM_LBUTTONUP:
        if (l.tracking) {
            l.tracking = false;
            ReleaseCapture();
        }
        if (l.combo && W32ComboDroppedList(l.combo)) {
            RECT c{};
            GetClientRect(l.hwnd, &c);
            // Tests the list's whole client area and not the items, so a release on blank space
            // below the last item still chooses the current selection.
            bool inside = p.x >= 0 && p.y >= 0 && p.x < c.right && p.y < c.bottom;
            W32ComboListEvent(l.combo, inside ? W32ComboListChange::Chosen : W32ComboListChange::Cancelled,
                              l.current);
        }
        return;
    case WM_LBUTTONDBLCLK:
        if (W32ListItemAt(l, p) >= 0) Notify(l, LBN_DBLCLK);
        return;
    default:
        return;
    }
}

// Answers the length without the NUL, so the buffer needs one byte more than LB_GETTEXTLEN says.
// Without a buffer only the length is given. A list without texts copies the item's value instead.
LRESULT CopyText(const W32ListBoxState& l, INT index, LPARAM buffer)
{
    if (index < 0 || index >= l.Count()) return LB_ERR;
    const W32ListItem& item = l.items[static_cast<size_t>(index)];
    if (!l.HasStrings()) {
        if (buffer) std::memcpy(reinterpret_cast<void*>(buffer), &item.data, sizeof item.data);
        return sizeof item.data;
    }
    if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), item.text.c_str(), item.text.size() + 1);
    return static_cast<LRESULT>(item.text.size());
}

// Owner-drawn lists without texts are searched by the items' values.
LRESULT FindData(const W32ListBoxState& l, INT start, uintptr_t data)
{
    for (INT k = 0; k < l.Count(); ++k) {
        // Wraps past the end. In an empty list the loop body never runs, so the remainder is never
        // taken by zero.
        INT i = (std::max(start, 0) + k) % l.Count();
        if (l.items[static_cast<size_t>(i)].data == data) return i;
    }
    return LB_ERR;
}

// Handles the LB_ messages. Since 0 is a proper answer for many of them, `handled` and not the
// result tells the window procedure whether to go on.
LRESULT OnListMessage(W32ListBoxState& l, UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    // What wParam means depends on the message: an item for most, but the room in the caller's
    // array for LB_GETSELITEMS and a flag for LB_SETSEL.
    INT index = static_cast<INT>(wParam);
    bool sorted = (l.Style() & LBS_SORT) != 0;
    switch (message) {
    case LB_ADDSTRING:
        return Insert(l, l.Count(), lParam, sorted);
    case LB_INSERTSTRING:
        // Goes to the place asked for even in a list with LBS_SORT.
        return Insert(l, index, lParam, false);
    case LB_DELETESTRING:
        return Delete(l, index);
    case LB_RESETCONTENT:
        Reset(l);
        return 0;
    case LB_GETCOUNT:
        return l.Count();
    case LB_GETTEXT:
        return CopyText(l, index, lParam);
    case LB_GETTEXTLEN:
        if (index < 0 || index >= l.Count()) return LB_ERR;
        return l.HasStrings() ? static_cast<LRESULT>(l.items[static_cast<size_t>(index)].text.size())
                              : static_cast<LRESULT>(sizeof(uintptr_t));
    case LB_GETITEMDATA:
        if (index < 0 || index >= l.Count()) return LB_ERR;
        return static_cast<LRESULT>(l.items[static_cast<size_t>(index)].data);
    case LB_SETITEMDATA:
        if (index < 0 || index >= l.Count()) return LB_ERR;
        l.items[static_cast<size_t>(index)].data = static_cast<uintptr_t>(lParam);
        return LB_OKAY;
    case LB_SETCURSEL:
        if (l.Multiple()) return LB_ERR;
        // An index of -1 is a valid request to clear the selection; its answer is -1 as well, the
        // same value as LB_ERR.
        if (index < -1 || index >= l.Count()) {
            W32ListSelect(l, -1);
            return LB_ERR;
        }
        W32ListSelect(l, index);
        return index;
    case LB_GETCURSEL:
        return l.Multiple() ? l.caret : l.current;
    case LB_SETSEL: {
        if (!l.Multiple()) return LB_ERR;
        INT item = static_cast<INT>(lParam);
        if (item < -1 || item >= l.Count()) return LB_ERR;
        // Item -1 sets or clears the whole list and leaves the caret alone. Like the other
        // selection messages here, this does not notify the parent.
        if (item == -1) {
            SelectRange(l, 0, l.Count() - 1, wParam != 0, false);
        } else {
            l.items[static_cast<size_t>(item)].selected = wParam != 0;
            l.caret = item;
        }
        Redraw(l);
        return LB_OKAY;
    }
    case LB_GETSEL:
        if (index < 0 || index >= l.Count()) return LB_ERR;
        return l.Multiple() ? (l.items[static_cast<size_t>(index)].selected ? 1 : 0)
                            : (index == l.current ? 1 : 0);
    case LB_GETSELCOUNT: {
        if (!l.Multiple()) return LB_ERR;
        return std::count_if(l.items.begin(), l.items.end(), [](const W32ListItem& i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
        if (!l.Multiple()) return LB_ERR;
        auto out = reinterpret_cast<INT*>(lParam);
        INT n = 0;
        // Stops when the caller's array is full, so the answer can be less than LB_GETSELCOUNT
        // gives.
        for (INT i = 0; i < l.Count() && n < index; ++i) {
            if (l.items[static_cast<size_t>(i)].selected) out[n++] = i;
        }
        return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!l.Multiple()) return LB_ERR;
        INT from = message == LB_SELITEMRANGE ? LOWORD(static_cast<uintptr_t>(lParam)) : index;
        INT to =
            message == LB_SELITEMRANGE ? HIWORD(static_cast<uintptr_t>(lParam)) : static_cast<INT>(lParam);
        // LB_SELITEMRANGEEX tells selecting from clearing by the order of its ends: 2 and 5 select
        // items 2 to 5, 5 and 2 clear them.
        bool on = message == LB_SELITEMRANGE ? wParam != 0 : from <= to;
        SelectRange(l, std::clamp(from, 0, l.Count() - 1), std::clamp(to, 0, l.Count() - 1), on, false);
        Redraw(l);
        return LB_OKAY;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        // The search begins behind the given item, so -1 starts at the first and a found index can
        // be passed back to get the next match.
        if (!l.HasStrings()) return FindData(l, index + 1, static_cast<uintptr_t>(lParam));
        return W32ListFind(l, index + 1, lParam ? reinterpret_cast<LPCSTR>(lParam) : "",
                           message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        INT found = W32ListFind(l, index + 1, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false);
        if (found < 0) return LB_ERR;
        if (l.Multiple()) {
            l.items[static_cast<size_t>(found)].selected = true;
            l.caret = found;
            W32ListShow(l, found);
            Redraw(l);
        } else {
            W32ListSelect(l, found);
        }
        return found;
    }
    case LB_GETTOPINDEX:
        return l.top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted in an empty list too.
        if (index < 0 || index >= std::max(l.Count(), 1)) return LB_ERR;
        SetTop(l, index);
        return LB_OKAY;
    case LB_GETITEMRECT: {
        if (index < 0 || index >= std::max(l.Count(), 1)) return LB_ERR;
        if (lParam) *reinterpret_cast<RECT*>(lParam) = W32ListItemRect(l, index);
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
        INT at = W32ListItemAt(l, PointOf(lParam));
        // A 1 in the high word marks a point on no item, with the last item in the low word: 10
        // items give 0x00010009.
        return at < 0 ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::max(l.Count() - 1, 0)), 1)) : at;
    }
    case LB_SETANCHORINDEX:
        if (index < 0 || index >= l.Count()) return LB_ERR;
        l.anchor = index;
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return l.anchor;
    case LB_SETCARETINDEX:
        if (index < 0 || index >= l.Count()) return LB_ERR;
        l.caret = index;
        W32ListShow(l, index);
        Redraw(l);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return l.caret;
    case LB_SETITEMHEIGHT:
        if (LOWORD(static_cast<uintptr_t>(lParam)) == 0 || LOWORD(static_cast<uintptr_t>(lParam)) > 255)
            return LB_ERR;
        // With variable heights a valid index sets that one item; otherwise the value becomes the
        // common height, which W32ListVisibleItems also counts with.
        if ((l.Style() & LBS_OWNERDRAWVARIABLE) && index >= 0 && index < l.Count()) {
            l.items[static_cast<size_t>(index)].height = LOWORD(static_cast<uintptr_t>(lParam));
        } else {
            l.itemHeight = LOWORD(static_cast<uintptr_t>(lParam));
        }
        SyncScrollBar(l);
        Redraw(l);
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        if ((l.Style() & LBS_OWNERDRAWVARIABLE) && index >= 0 && index < l.Count())
            return l.items[static_cast<size_t>(index)].height;
        return l.itemHeight;
    default:
        *handled = false;
        return 0;
    }
}

}  // namespace

// Counts whole rows only: a client height of 100 with items of 16 gives 6. The answer is at least
// 1, so paging and scrolling can move even in a very low list.
INT W32ListVisibleItems(const W32ListBoxState& l)
{
    RECT c{};
    GetClientRect(l.hwnd, &c);
    return std::max<INT>(c.bottom / std::max(l.itemHeight, 1), 1);
}

RECT W32ListItemRect(const W32ListBoxState& l, INT index)
{
    RECT c{};
    GetClientRect(l.hwnd, &c);
    INT y = 0;
    if (l.Style() & LBS_OWNERDRAWVARIABLE) {
        // Variable heights have to be added up from the first item shown, so the cost grows with
        // the distance from the top.
        for (INT i = l.top; i < index && i < l.Count(); ++i) y += l.items[static_cast<size_t>(i)].height;
        if (index < l.top) return RECT{0, 0, 0, 0};
        INT h = index < l.Count() ? l.items[static_cast<size_t>(index)].height : l.itemHeight;
        return RECT{0, y, c.right, y + h};
    }
    // With top 2 and height 16, item 5 lies from y 48 to 64.
    y = (index - l.top) * l.itemHeight;
    return RECT{0, y, c.right, y + l.itemHeight};
}

INT W32ListItemAt(const W32ListBoxState& l, POINT p)
{
    RECT c{};
    GetClientRect(l.hwnd, &c);
    if (p.x < 0 || p.x >= c.right || p.y < 0 || p.y >= c.bottom) return -1;
    for (INT i = l.top; i < l.Count(); ++i) {
        RECT r = W32ListItemRect(l, i);
        // Items are walked downwards from the top, so the first one that starts below the window
        // ends the search. An item only partly in view can still be hit.
        if (r.top >= c.bottom) break;
        if (p.y >= r.top && p.y < r.bottom) return i;
    }
    return -1;
}

// Scrolls no further than needed: an item above becomes the first shown, one below the last. With
// 4 visible and top 0, item 9 gives top 6. An index of -1 leaves the view alone.
void W32ListShow(W32ListBoxState& l, INT index)
{
    if (index < 0) return;
    INT visible = W32ListVisibleItems(l);
    if (index < l.top) {
        SetTop(l, index);
    } else if (index >= l.top + visible) {
        SetTop(l, index - visible + 1);
    }
}

// Takes the index as it is, so callers check it first, and does not notify the parent. The caret
// keeps its place when the selection is cleared.
void W32ListSelect(W32ListBoxState& l, INT index)
{
    l.current = index;
    if (index >= 0) {
        l.caret = index;
        W32ListShow(l, index);
    }
    Redraw(l);
}

INT W32ListFind(const W32ListBoxState& l, INT start, const std::string& text, bool exact)
{
    INT n = l.Count();
    if (n == 0 || !l.HasStrings()) return LB_ERR;
    // A start past the end goes back to the first item, which lets callers pass the last index
    // plus one.
    if (start < 0 || start >= n) start = 0;
    for (INT k = 0; k < n; ++k) {
        INT i = (start + k) % n;
        const W32ListItem& item = l.items[static_cast<size_t>(i)];
        if (exact ? Compare(item.text, text) == 0 : StartsWith(item.text, text)) return i;
    }
    return LB_ERR;
}

LRESULT W32ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state is made with the window's first creation step. Messages that come while there is
    // none go to the default procedure.
    if (message == WM_NCCREATE) {
        auto l = W32ControlStateMake<W32ListBoxState>(hwnd);
        if (!l) return FALSE;
        l->hwnd = hwnd;
        auto cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The creation parameter carries the combo box's handle when the list belongs to one.
        l->combo =
            cs->lpCreateParams ? static_cast<HWND>(reinterpret_cast<uintptr_t>(cs->lpCreateParams)) : 0;
        l->scrolls = (static_cast<DWORD>(cs->style) & WS_VSCROLL) != 0;
        l->itemHeight = W32MeasureFont(0).height;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    auto l = W32ControlStateOf<W32ListBoxState>(hwnd);
    if (!l) return DefWindowProcA(hwnd, message, wParam, lParam);
    bool handled = false;
    LRESULT result = OnListMessage(*l, message, wParam, lParam, &handled);
    if (handled) return result;
    switch (message) {
    case WM_CREATE:
        // Fixed-height owner-drawn lists ask their parent once, here, for the height that all
        // items share.
        if (l->Style() & LBS_OWNERDRAWFIXED) l->itemHeight = static_cast<INT>(MeasureItem(*l, 0, 0));
        SyncScrollBar(*l);
        return 0;
    case WM_SIZE:
        // A larger window shows more items and may lower the highest allowed top, so the present
        // one is clamped again. The bar and the painting follow separately because SetTop does
        // nothing when top stays the same.
        SetTop(*l, l->top);
        SyncScrollBar(*l);
        Redraw(*l);
        return 0;
    case WM_SETFONT:
        l->font = static_cast<HFONT>(wParam);
        // Owner-drawn lists keep the height that the parent gave.
        if (!(l->Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
            l->itemHeight = W32MeasureFont(l->font).height;
        SyncScrollBar(*l);
        if (LOWORD(static_cast<uintptr_t>(lParam))) Redraw(*l);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(l->font);
    case WM_SETREDRAW:
        l->redraw = wParam != 0;
        // Brings the bar and the picture up to date with what changed while drawing was off.
        if (l->redraw) {
            SyncScrollBar(*l);
            Redraw(*l);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        l->focused = message == WM_SETFOCUS;
        // Losing the focus in the middle of a drag ends it, since the button's release may then go
        // elsewhere.
        if (l->tracking && !l->focused) {
            l->tracking = false;
            ReleaseCapture();
        }
        Redraw(*l);
        Notify(*l, l->focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        Redraw(*l);
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog to leave arrows and characters to the list instead of using them to move
        // between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        OnKey(*l, wParam);
        return 0;
    case WM_CHAR:
        OnChar(*l, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        OnMouse(*l, message, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL: {
        // Three items a notch away from the user scroll up; the selection stays.
        const INT notches = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(wParam))) / WHEEL_DELTA;
        // A delta of -240 is -2 notches and moves the top 6 items down; SetTop stops it at either
        // end.
        SetTop(*l, l->top - notches * kWheelItems);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // The dropped list of a combo box never takes activation from the dialog.
        return l->combo ? MA_NOACTIVATE : DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_VSCROLL: {
        WORD code = LOWORD(wParam);
        INT page = std::max(W32ListVisibleItems(*l) - 1, 1);
        // The targets may lie out of range, such as the count for SB_BOTTOM or -1 for a line up at
        // the start; SetTop clamps them. Codes not listed keep the present top.
        INT top = code == SB_LINEUP                                     ? l->top - 1
                  : code == SB_LINEDOWN                                 ? l->top + 1
                  : code == SB_PAGEUP                                   ? l->top - page
                  : code == SB_PAGEDOWN                                 ? l->top + page
                  : (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? HIWORD(wParam)
                  : code == SB_TOP                                      ? 0
                  : code == SB_BOTTOM                                   ? l->Count()
                                                                        : l->top;
        SetTop(*l, top);
        return 0;
    }
    case WM_DESTROY:
        // Empties the list while its window still exists, so the parent gets WM_DELETEITEM for the
        // owner-drawn items that remain.
        Reset(*l);
        return 0;
    case WM_PAINT:
        W32ListBoxPaint(*l);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as done, so there is no separate erase before WM_PAINT.
        return TRUE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
