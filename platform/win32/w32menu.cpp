// Menu handles and their items: creating, changing, asking and destroying.
#include "platform/win32/w32menu_internal.h"

#include "platform/win32/w32handles.h"
#include "platform/win32/w32nonclient_internal.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Odd handles from 0x20001 on: never a window's, which are even.
W32HandleTable<W32Menu>& Menus()
{
    // Built on the first call, so it is ready even when a static initialiser elsewhere makes a
    // menu.
    static W32HandleTable<W32Menu> table(0x00020001, 2);
    return table;
}

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
// Together with the state bits these are the flags an item stores. Addressing flags such as
// MF_BYPOSITION belong to the call and are dropped.
constexpr UINT kTypeBits = MF_SEPARATOR | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP;

HMENU Make(bool bar)
{
    auto m = std::make_shared<W32Menu>();
    m->bar = bar;
    return Menus().Add(std::move(m));
}

// Builds an item from the arguments of the insert and modify calls, where id is a popup's handle
// under MF_POPUP and a command id otherwise. A separator keeps neither id nor text. Flags of
// 0x0408 (checked, by position) are stored as 0x0008.
W32MenuItem ItemOf(UINT flags, UINT_PTR id, LPCSTR text)
{
    W32MenuItem item;
    item.flags = flags & (kStateBits | kTypeBits);
    if (flags & MF_POPUP) {
        item.popup = static_cast<HMENU>(id);
    } else if (!(flags & MF_SEPARATOR)) {
        item.id = id;
    }
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    return item;
}

// By position it looks at the given menu only. By command it searches depth first in item order,
// so the first match wins and owner may be a nested popup. Owner and index are written only on
// success.
bool FindIn(HMENU menu, UINT position, UINT flags, HMENU* owner, size_t* index, int depth)
{
    auto m = Menus().Get(menu);
    // The depth limit ends the search when a popup contains itself, directly or through others;
    // insertion does not prevent such a loop.
    if (!m || depth > 32) return false;
    if (flags & MF_BYPOSITION) {
        if (position >= m->items.size()) return false;
        *owner = menu;
        *index = position;
        return true;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        const W32MenuItem& item = m->items[i];
        if (item.popup) {
            // A popup item has no command id of its own, so it is found by the handle of the menu
            // it opens.
            if (item.popup == position) {
                *owner = menu;
                *index = i;
                return true;
            }
            if (FindIn(item.popup, position, flags, owner, index, depth + 1)) return true;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == position) {
            *owner = menu;
            *index = i;
            return true;
        }
    }
    return false;
}

void Destroy(HMENU menu, int depth)
{
    auto m = Menus().Get(menu);
    if (!m || depth > 32) return;
    // Removed from the table before its popups are visited, so a menu reachable from itself is not
    // found a second time. The shared pointer keeps the items alive for the loop.
    Menus().Remove(menu);
    for (const W32MenuItem& item : m->items) {
        if (item.popup) Destroy(item.popup, depth + 1);
    }
}

// A window whose menu bar changed repaints it; the client area may change with it.
void BarChanged(HMENU menu)
{
    for (HWND top : W32TopLevelWindows()) {
        auto w = W32WindowGet(top);
        // Matches only the bar itself; a change inside a popup repaints no window.
        if (w && w->menu == menu) W32NonClientInvalidate(top);
    }
}

}  // namespace

std::shared_ptr<W32Menu> W32MenuGet(HMENU menu)
{
    auto m = Menus().Get(menu);
    // Sets the last error, unlike IsMenu, which asks the table directly and leaves it alone.
    if (!m) SetLastError(ERROR_INVALID_MENU_HANDLE);
    return m;
}

bool W32MenuFind(HMENU menu, UINT position, UINT flags, HMENU* owner, size_t* index)
{
    if (FindIn(menu, position, flags, owner, index, 0)) return true;
    // Tells a bad menu handle from a valid menu without such an item.
    SetLastError(Menus().Get(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return false;
}

// Answers the lower-case character after the first single "&", or 0 for none: "&File" gives 'f'
// and "A && &B" gives 'b', since a doubled mark is skipped as a pair.
int W32MenuMnemonic(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        // The cast is needed because std::tolower is undefined for negative char values other than
        // EOF.
        return std::tolower(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

namespace {

std::string WithoutMarks(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;  // "&x" shows x, "&&" shows "&"
        // A lone mark at the very end is dropped: "Save &" becomes "Save ".
        if (text[i] != '&' || (i > 0 && text[i - 1] == '&')) out.push_back(text[i]);
    }
    return out;
}

}  // namespace

// The part before the tab: "&Open\tCtrl+O" gives "Open" here and "Ctrl+O" as the shortcut. Without
// a tab the whole text is the label.
std::string W32MenuLabel(const std::string& text) { return WithoutMarks(text.substr(0, text.find('\t'))); }

std::string W32MenuShortcut(const std::string& text)
{
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : WithoutMarks(text.substr(tab + 1));
}

// Grayed and disabled items count as selectable too; only separators do not.
bool W32MenuSelectable(const W32MenuItem& item) { return !(item.flags & MF_SEPARATOR); }

HMENU CreateMenu() { return Make(true); }

HMENU CreatePopupMenu() { return Make(false); }

BOOL DestroyMenu(HMENU menu)
{
    if (!W32MenuGet(menu)) return FALSE;
    Destroy(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return Menus().Get(menu) ? TRUE : FALSE; }

BOOL SetMenuContextHelpId(HMENU menu, DWORD helpId)
{
    auto m = W32MenuGet(menu);
    if (!m) return FALSE;
    m->helpId = helpId;
    return TRUE;
}

DWORD GetMenuContextHelpId(HMENU menu)
{
    auto m = W32MenuGet(menu);
    return m ? m->helpId : 0;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR newItem)
{
    auto m = W32MenuGet(menu);
    if (!m) return FALSE;
    // Checked before anything is inserted, so a bad popup handle leaves the menu unchanged.
    if ((flags & MF_POPUP) && !IsMenu(static_cast<HMENU>(id))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    HMENU target = menu;
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        // A position past the end appends. In a menu of three items, position 1 pushes the old
        // second item to third place, and 10 inserts at index 3.
        at = std::min<size_t>(position, m->items.size());
    } else if (position != static_cast<UINT>(-1) &&
               !W32MenuFind(menu, position, MF_BYCOMMAND, &target, &at)) {
        return FALSE;
    }
    auto t = W32MenuGet(target);
    t->items.insert(t->items.begin() + static_cast<long>(at), ItemOf(flags, id, newItem));
    BarChanged(target);
    return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR newItem)
{
    // The largest position is clamped to the item count by InsertMenuA, so no id is searched for.
    return InsertMenuA(menu, static_cast<UINT>(-1), (flags & ~MF_BYPOSITION) | MF_BYPOSITION, id, newItem);
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR newItem)
{
    HMENU owner = 0;
    size_t index = 0;
    if (!W32MenuFind(menu, position, flags & MF_BYPOSITION, &owner, &index)) return FALSE;
    if ((flags & MF_POPUP) && !IsMenu(static_cast<HMENU>(id))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    auto m = W32MenuGet(owner);
    W32MenuItem& item = m->items[index];
    // A popup that the new item does not open any more goes with it.
    HMENU old = item.popup;
    // Replaces the whole item, state included: a check mark or graying is lost unless the new
    // flags repeat it.
    item = ItemOf(flags, id, newItem);
    // An item may be modified while keeping the same popup, which must then survive.
    if (old && old != item.popup) DestroyMenu(old);
    BarChanged(owner);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    HMENU owner = 0;
    size_t index = 0;
    if (!W32MenuFind(menu, position, flags & MF_BYPOSITION, &owner, &index)) return FALSE;
    auto m = W32MenuGet(owner);
    m->items.erase(m->items.begin() + static_cast<long>(index));
    // The highlight is an index. With four items and the last highlighted, removing one leaves
    // three, and 3 is no longer valid.
    if (m->hilite >= static_cast<INT>(m->items.size())) m->hilite = -1;
    BarChanged(owner);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    HMENU owner = 0;
    size_t index = 0;
    if (!W32MenuFind(menu, position, flags & MF_BYPOSITION, &owner, &index)) return FALSE;
    // Read before the removal, after which the item is gone.
    HMENU popup = W32MenuGet(owner)->items[index].popup;
    // Uses the owner and position just found, so the search by id is not repeated.
    RemoveMenu(owner, static_cast<UINT>(index), MF_BYPOSITION);
    if (popup) DestroyMenu(popup);
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT id, UINT enable)
{
    HMENU owner = 0;
    size_t index = 0;
    if (!W32MenuFind(menu, id, enable & MF_BYPOSITION, &owner, &index)) return static_cast<UINT>(-1);
    // The reference outlives the temporary pointer because the handle table also holds the menu.
    W32MenuItem& item = W32MenuGet(owner)->items[index];
    UINT old = item.flags & (MF_GRAYED | MF_DISABLED);
    // Only these two bits change; the check mark and the item type stay.
    item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    BarChanged(owner);
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check)
{
    HMENU owner = 0;
    size_t index = 0;
    if (!W32MenuFind(menu, id, check & MF_BYPOSITION, &owner, &index)) return static_cast<DWORD>(-1);
    W32MenuItem& item = W32MenuGet(owner)->items[index];
    DWORD old = item.flags & MF_CHECKED;
    item.flags = (item.flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

INT GetMenuItemCount(HMENU menu)
{
    auto m = W32MenuGet(menu);
    return m ? static_cast<INT>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, INT position)
{
    auto m = W32MenuGet(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
    const W32MenuItem& item = m->items[static_cast<size_t>(position)];
    // The id of a separator is 0, as ItemOf stores none for it.
    return item.popup ? static_cast<UINT>(-1) : static_cast<UINT>(item.id);
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags)
{
    HMENU owner = 0;
    size_t index = 0;
    if (!W32MenuFind(menu, id, flags & MF_BYPOSITION, &owner, &index)) return static_cast<UINT>(-1);
    auto m = W32MenuGet(owner);
    const W32MenuItem& item = m->items[index];
    UINT state = item.flags & ~MF_HILITE;
    // The highlight comes from the menu's index and not from the flag stored in the item.
    if (m->hilite == static_cast<INT>(index)) state |= MF_HILITE;
    if (item.popup) {
        INT count = GetMenuItemCount(item.popup);
        // A popup keeps only its low flag byte: with three items and no other state it answers
        // 0x0310. A popup handle that is no longer valid counts as empty.
        state = (state & 0xFF) | (static_cast<UINT>(std::max(count, 0)) << 8);
    }
    return state;
}

INT GetMenuStringA(HMENU menu, UINT id, LPSTR buffer, INT size, UINT flags)
{
    HMENU owner = 0;
    size_t index = 0;
    if (!W32MenuFind(menu, id, flags & MF_BYPOSITION, &owner, &index)) return 0;
    const std::string& text = W32MenuGet(owner)->items[index].text;
    if (!buffer) return static_cast<INT>(text.size());
    // Must precede the subtraction below, which would turn a size of 0 into a huge length.
    if (size <= 0) return 0;
    // One byte is kept for the terminator: "Open" in a buffer of 4 becomes "Ope", and the answer
    // is 3.
    size_t n = std::min<size_t>(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<INT>(n);
}

HMENU GetSubMenu(HMENU menu, INT position)
{
    auto m = W32MenuGet(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0;
    return m->items[static_cast<size_t>(position)].popup;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return FALSE;
    // Menu 0 is allowed and takes the bar away.
    if ((w->style & WS_CHILD) || (menu && !IsMenu(menu))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (w->menu == menu) return TRUE;
    // The previous menu is not destroyed; it stays with whoever holds its handle.
    w->menu = menu;
    W32NonClientChanged(hwnd);
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    // Child windows have no menu bar, so the answer for them is 0.
    return w && !(w->style & WS_CHILD) ? w->menu : 0;
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!IsWindow(hwnd)) return FALSE;
    W32NonClientInvalidate(hwnd);
    return TRUE;
}
