// The menu loop: an open menu bar or popup followed by keys and mouse until a choice.
#include "platform/win32/w32menu_internal.h"

#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32modal_internal.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32nonclient_internal.h"
#include "platform/win32/w32process.h"

#include <algorithm>
#include <cctype>

namespace {

// Runs a modal message loop around a stack of open menu levels, the bar or first popup at the
// bottom and the innermost submenu on top. Keys act on the top level, while the mouse acts on
// whichever level lies under the pointer. Both end in shared steps that highlight an item, open
// its submenu or choose it. A choice or a cancel only sets a flag; the loop then ends, closes the
// levels, restores the capture and posts the command. Messages sent to the owner can change or end
// things midway, so state is checked again after them.
struct Level {
    HMENU menu = 0;
    HWND window = 0;  // the popup's window; 0 for the bar
    POINT origin{0, 0};  // the screen point that the item rectangles are relative to
    std::vector<RECT> rects;
};

class Tracker;
// The innermost running tracker of this thread, or null. Run saves the previous one, so a menu
// opened from within a menu's message handler nests.
thread_local Tracker* current = nullptr;

class Tracker {
public:
    // TPM_NONOTIFY silences Notify and also the posting of the chosen command, but not the
    // messages sent to the owner directly.
    explicit Tracker(const W32MenuStart& s) : s_(s), owner_(s.owner), notify_(!(s.flags & TPM_NONOTIFY)) {}

    UINT_PTR Run();
    void End() { done_ = true; }
    HMENU Innermost() const { return levels_.empty() ? 0 : levels_.back().menu; }

private:
    bool Bar() const { return s_.bar; }
    // The level must be open. The result is null once the menu behind it has been destroyed.
    std::shared_ptr<W32Menu> MenuAt(size_t level) const { return W32MenuGet(levels_[level].menu); }
    bool IsSystem(HMENU menu) const
    {
        auto w = W32WindowGet(owner_);
        return w && w->systemMenu == menu;
    }
    void Notify(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (notify_ && IsWindow(owner_)) SendMessageA(owner_, message, wParam, lParam);
    }
    void Redraw(size_t level)
    {
        // The bar has no window of its own: it is part of the owner's non-client area.
        if (levels_[level].window) {
            W32ControlInvalidate(levels_[level].window);
        } else {
            W32NonClientInvalidate(owner_);
        }
    }

    void Hilite(size_t level, INT index, bool byMouse);
    void Open(size_t level, INT index, bool selectFirst);
    void CloseFrom(size_t level);
    void Choose(size_t level, INT index, bool byKey);
    INT Step(size_t level, INT from, INT delta) const;
    bool HitTest(POINT screen, size_t* level, INT* index) const;
    void ShowPopup(HMENU menu, POINT at, bool alignToPoint, RECT exclude);
    void Key(MSG& m);
    void Mnemonic(size_t level, WPARAM ch);
    void Mouse(const MSG& m);
    bool Begin();

    W32MenuStart s_;
    HWND owner_;
    bool notify_;
    // Never empty while the loop handles input. In bar mode level 0 is the bar and popups start at
    // level 1; otherwise level 0 is the first popup.
    std::vector<Level> levels_;
    bool done_ = false;
    UINT_PTR chosen_ = 0;
    // Noted at the time of the choice, since the levels are gone when the command is posted.
    bool chosenSystem_ = false;
};

// Walks at most once round the items and wraps at both ends: with 5 items, 4 forward gives (4 + 1
// + 5) % 5 = 0 and 0 backward gives 4. A negative start means no item yet, so the walk begins at
// the first or last one. It answers -1 when nothing is selectable.
INT Tracker::Step(size_t level, INT from, INT delta) const
{
    auto m = MenuAt(level);
    INT n = static_cast<INT>(m->items.size());
    if (n == 0) return -1;
    INT i = from;
    for (INT k = 0; k < n; ++k) {
        i = i < 0 ? (delta > 0 ? 0 : n - 1) : (i + delta + n) % n;
        if (W32MenuSelectable(m->items[static_cast<size_t>(i)])) return i;
    }
    return -1;
}

void Tracker::Hilite(size_t level, INT index, bool byMouse)
{
    auto m = MenuAt(level);
    if (!m || m->hilite == index) return;
    // Stored in the shared menu record, where the painting code reads it.
    m->hilite = index;
    Redraw(level);
    // Removing the highlight redraws the level but sends no WM_MENUSELECT.
    if (index < 0) return;
    const W32MenuItem& item = m->items[static_cast<size_t>(index)];
    UINT flags = (item.flags & ~MF_HILITE) | MF_HILITE | (byMouse ? MF_MOUSESELECT : 0) |
                 (IsSystem(levels_[level].menu) ? MF_SYSMENU : 0) | (item.popup ? MF_POPUP : 0);
    // WM_MENUSELECT names a submenu by its position and a command by its id.
    WORD idOrPos = item.popup ? static_cast<WORD>(index) : static_cast<WORD>(item.id);
    Notify(WM_MENUSELECT, MAKELONG(idOrPos, static_cast<WORD>(flags)),
           static_cast<LPARAM>(levels_[level].menu));
}

// Closes from the innermost level down until `level` levels remain, so CloseFrom(1) keeps the bar
// and CloseFrom(0) closes everything.
void Tracker::CloseFrom(size_t level)
{
    while (levels_.size() > level) {
        Level& l = levels_.back();
        // The menu record outlives its window; without this the old highlight would show at the
        // next opening.
        if (auto m = W32MenuGet(l.menu)) m->hilite = -1;
        if (l.window) {
            DestroyWindow(l.window);
        } else {
            W32NonClientInvalidate(owner_);
        }
        levels_.pop_back();
    }
}

void Tracker::ShowPopup(HMENU menu, POINT at, bool alignToPoint, RECT exclude)
{
    auto m = W32MenuGet(menu);
    if (!m) return;
    INT width = 0, height = 0;
    std::vector<RECT> rects = W32MenuPopupLayout(*m, &width, &height);
    INT w = width + 2 * GetSystemMetrics(SM_CXBORDER), h = height + 2 * GetSystemMetrics(SM_CXBORDER);
    if (alignToPoint) {
        if (s_.flags & TPM_CENTERALIGN) at.x -= w / 2;
        if (s_.flags & TPM_RIGHTALIGN) at.x -= w;
        if (s_.flags & TPM_VCENTERALIGN) at.y -= h / 2;
        if (s_.flags & TPM_BOTTOMALIGN) at.y -= h;
    }
    // Kept on the screen and clear of the rectangle to avoid: flipped to its other side.
    RECT screen{};
    GetWindowRect(GetDesktopWindow(), &screen);
    if (at.y + h > screen.bottom)
        at.y = std::max<LONG>(exclude.bottom > exclude.top ? exclude.top - h : screen.bottom - h, 0);
    if (at.x + w > screen.right)
        at.x = std::max<LONG>(exclude.right > exclude.left ? exclude.left - w : screen.right - w, 0);
    // The menu handle travels as the creation parameter, which tells the new window what to show.
    HWND window = CreateWindowExA(WS_EX_TOPMOST, W32_MENU_CLASS, "", WS_POPUP | WS_BORDER, at.x, at.y, w, h,
                                  owner_, 0, 0, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(menu)));
    // No level is added on failure; callers notice this by the size of levels_.
    if (!window) return;
    // Shown without activation, so the owner remains the active window.
    ShowWindow(window, SW_SHOWNA);
    Level l;
    l.menu = menu;
    l.window = window;
    l.origin = POINT{0, 0};
    // The item rectangles start at the client area, which lies inside the border, so the window's
    // own corner would be off by the border width.
    ClientToScreen(window, &l.origin);
    l.rects = std::move(rects);
    levels_.push_back(std::move(l));
}

void Tracker::Open(size_t level, INT index, bool selectFirst)
{
    // Runs before the checks below, so moving to an item without a submenu still closes the deeper
    // levels.
    CloseFrom(level + 1);
    auto m = MenuAt(level);
    if (!m || index < 0) return;
    const W32MenuItem& item = m->items[static_cast<size_t>(index)];
    if (!item.popup || !IsMenu(item.popup) || (item.flags & (MF_GRAYED | MF_DISABLED))) return;
    // Copied out, because the owner may alter the items during the notification and leave `item`
    // dangling.
    HMENU popup = item.popup;
    bool system = IsSystem(popup);
    if (system) W32SystemMenuStates(owner_, popup);
    // Sent before the layout is computed, so that items the owner adds or changes now are measured
    // and shown.
    Notify(WM_INITMENUPOPUP, static_cast<WPARAM>(popup), MAKELONG(static_cast<WORD>(index), system ? 1 : 0));
    // The handler may have called EndMenu or destroyed the owner.
    if (done_ || !IsWindow(owner_)) return;
    // Must not be used after ShowPopup, which appends to levels_ and may move its elements.
    const Level& parent = levels_[level];
    RECT r = parent.rects[static_cast<size_t>(index)];
    RECT onScreen{r.left + parent.origin.x, r.top + parent.origin.y, r.right + parent.origin.x,
                  r.bottom + parent.origin.y};
    // Below a bar item; to the right of a popup item.
    POINT at = parent.window ? POINT{onScreen.right, onScreen.top - GetSystemMetrics(SM_CXBORDER)}
                             : POINT{onScreen.left, onScreen.bottom};
    ShowPopup(popup, at, false, onScreen);
    // The size shows whether the popup really opened: from level 0 there must now be 2 levels.
    if (selectFirst && levels_.size() == level + 2) Hilite(level + 1, Step(level + 1, -1, 1), false);
}

// Opens a submenu or records a command and ends the loop. Separators and grayed commands are
// ignored and leave the menu open. With byKey the submenu starts with its first selectable item
// highlighted.
void Tracker::Choose(size_t level, INT index, bool byKey)
{
    auto m = MenuAt(level);
    if (!m || index < 0) return;
    const W32MenuItem& item = m->items[static_cast<size_t>(index)];
    if (item.flags & MF_SEPARATOR) return;
    if (item.popup) {
        Open(level, index, byKey);
        return;
    }
    if (item.flags & (MF_GRAYED | MF_DISABLED)) return;
    chosen_ = item.id;
    chosenSystem_ = IsSystem(levels_[level].menu);
    done_ = true;
}

// Searches from the innermost level outwards, because a submenu may overlap its parent. A point on
// a popup but on no item is a hit with index -1; the bar counts only where an item lies. The
// outputs mean something only when the answer is true.
bool Tracker::HitTest(POINT screen, size_t* level, INT* index) const
{
    for (size_t k = levels_.size(); k-- > 0;) {
        const Level& l = levels_[k];
        if (l.window) {
            RECT w{};
            GetWindowRect(l.window, &w);
            if (!W32InRect(w, screen)) continue;
        }
        POINT p{screen.x - l.origin.x, screen.y - l.origin.y};
        *level = k;
        *index = -1;
        for (size_t i = 0; i < l.rects.size(); ++i) {
            if (W32InRect(l.rects[i], p)) *index = static_cast<INT>(i);
        }
        if (l.window || *index >= 0) return true;
    }
    return false;
}

void Tracker::Mnemonic(size_t level, WPARAM ch)
{
    auto m = MenuAt(level);
    int key = std::tolower(static_cast<int>(ch & 0xFF));
    std::vector<INT> matches;
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (W32MenuMnemonic(m->items[i].text) == key) matches.push_back(static_cast<INT>(i));
    }
    if (matches.size() == 1) {
        Hilite(level, matches[0], false);
        Choose(level, matches[0], true);
        return;
    }
    if (matches.size() > 1) {
        // The matches are in ascending order, as upper_bound needs. With matches 1 and 4, a
        // highlight on 1 moves to 4 and one on 4 wraps to 1.
        auto next = std::upper_bound(matches.begin(), matches.end(), m->hilite);
        Hilite(level, next == matches.end() ? matches[0] : *next, false);
        return;
    }
    WORD kind = static_cast<WORD>((levels_[level].window ? MF_POPUP : 0) |
                                  (IsSystem(levels_[level].menu) ? MF_SYSMENU : 0));
    // No item matches, so the owner decides through the high word of its answer.
    LRESULT answer = IsWindow(owner_)
                         ? SendMessageA(owner_, WM_MENUCHAR, MAKELONG(static_cast<WORD>(ch), kind),
                                        static_cast<LPARAM>(levels_[level].menu))
                         : 0;
    switch (HIWORD(static_cast<uintptr_t>(answer))) {
    case MNC_EXECUTE:
        Hilite(level, LOWORD(static_cast<uintptr_t>(answer)), false);
        Choose(level, LOWORD(static_cast<uintptr_t>(answer)), true);
        break;
    case MNC_CLOSE:
        done_ = true;
        break;
    default:
        MessageBeep(0);
        break;
    }
}

void Tracker::Key(MSG& m)
{
    size_t deepest = levels_.size() - 1;
    auto menu = MenuAt(deepest);
    if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
        // Control characters such as those of Enter and Escape are dropped here; their key-down
        // messages have already been handled.
        if (m.wParam >= 0x20) Mnemonic(deepest, m.wParam);
        return;
    }
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return;
    // Produces the character message that later reaches Mnemonic.
    TranslateMessage(&m);
    bool inBar = Bar() && deepest == 0;
    size_t first = Bar() ? 1 : 0;  // the first popup level
    switch (m.wParam) {
    case VK_MENU:
    case VK_F10:
        done_ = true;
        break;
    case VK_ESCAPE:
        // In bar mode a submenu at level 2 closes first, then the popup at level 1, and a third
        // Escape on the bar ends the loop. A lone popup at level 0 ends it at once.
        if (deepest > first) {
            CloseFrom(deepest);
        } else if (Bar() && deepest == 1) {
            CloseFrom(1);  // back to the bar, still in the menu
        } else {
            done_ = true;
        }
        break;
    case VK_UP:
    case VK_DOWN:
        if (inBar) {
            Open(0, menu->hilite, true);
        } else {
            Hilite(deepest, Step(deepest, menu->hilite, m.wParam == VK_DOWN ? 1 : -1), false);
        }
        break;
    case VK_HOME:
    case VK_END:
        // Starting from -1 makes Step begin at the first or last item.
        if (!inBar) Hilite(deepest, Step(deepest, -1, m.wParam == VK_HOME ? 1 : -1), false);
        break;
    case VK_LEFT:
    case VK_RIGHT: {
        bool right = m.wParam == VK_RIGHT;
        if (!inBar && right && menu->hilite >= 0 && menu->items[static_cast<size_t>(menu->hilite)].popup) {
            Open(deepest, menu->hilite, true);
            break;
        }
        if (!inBar && !right && deepest > first) {
            CloseFrom(deepest);
            break;
        }
        if (!Bar()) break;
        // Read before CloseFrom(1) hides the answer: the neighbouring bar item opens only if a
        // popup was open already.
        bool wasOpen = levels_.size() > 1;
        CloseFrom(1);
        Hilite(0, Step(0, MenuAt(0)->hilite, right ? 1 : -1), false);
        if (wasOpen) Open(0, MenuAt(0)->hilite, true);
        break;
    }
    case VK_RETURN:
        Choose(deepest, menu->hilite, true);
        break;
    default:
        break;
    }
}

void Tracker::Mouse(const MSG& m)
{
    bool nonClient = m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK;
    // Both mouse ranges have the same order, so one offset maps them: WM_NCLBUTTONDOWN, 0xA1,
    // becomes 0xA1 - 0xA0 + 0x200 = 0x201, WM_LBUTTONDOWN.
    UINT kind = nonClient ? m.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE : m.message;
    // Sign-extended, since points left of or above the primary screen are negative: 0xFFF6 means
    // -10.
    POINT screen{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(m.lParam))),
                 static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(m.lParam)))};
    // Client messages carry client coordinates, non-client ones already hold screen coordinates.
    if (!nonClient && m.hwnd) ClientToScreen(m.hwnd, &screen);
    size_t level = 0;
    INT index = -1;
    bool hit = HitTest(screen, &level, &index);
    bool inBar = hit && Bar() && level == 0;
    bool right = (s_.flags & TPM_RIGHTBUTTON) != 0;
    bool press = kind == WM_LBUTTONDOWN || kind == WM_LBUTTONDBLCLK ||
                 (right && (kind == WM_RBUTTONDOWN || kind == WM_RBUTTONDBLCLK));
    bool release = kind == WM_LBUTTONUP || (right && kind == WM_RBUTTONUP);
    if (kind == WM_MOUSEMOVE) {
        if (!hit || index < 0) return;
        if (inBar) {
            // Hovering switches bar items only while a popup is open.
            if (levels_.size() > 1 && index != MenuAt(0)->hilite) {
                Hilite(0, index, true);
                Open(0, index, false);
            }
            return;
        }
        Hilite(level, index, true);
        const W32MenuItem& item = MenuAt(level)->items[static_cast<size_t>(index)];
        if (item.popup) {
            // Leaves a submenu that is already open alone; otherwise each small movement would
            // close and reopen it.
            if (levels_.size() <= level + 1 || levels_[level + 1].menu != item.popup)
                Open(level, index, false);
        } else {
            CloseFrom(level + 1);
        }
        return;
    }
    if (press) {
        if (!hit) {
            done_ = true;  // a press elsewhere closes the menu
            return;
        }
        if (inBar) {
            // A press on the bar item whose popup is open closes the popup but stays in the menu.
            if (index == MenuAt(0)->hilite && levels_.size() > 1) {
                CloseFrom(1);
            } else if (index >= 0) {
                Hilite(0, index, true);
                Open(0, index, false);
            }
        } else if (index >= 0) {
            Hilite(level, index, true);
        }
        return;
    }
    // Releases over the bar are ignored, so letting go after the opening click keeps the popup
    // open.
    if (release && hit && !inBar && index >= 0) Choose(level, index, false);
}

// Tells the owner, then shows the first level. False means there is nothing to track; Run still
// does its closing work, so the enter and exit messages stay paired while the owner lives.
bool Tracker::Begin()
{
    SendMessageA(owner_, WM_ENTERMENULOOP, s_.popup ? TRUE : FALSE, 0);
    if (s_.popup) {
        Notify(WM_INITMENU, static_cast<WPARAM>(s_.popup), 0);
        Notify(WM_INITMENUPOPUP, static_cast<WPARAM>(s_.popup), 0);
        ShowPopup(s_.popup, s_.at, true, s_.exclude);
        return !levels_.empty();
    }
    auto w = W32WindowGet(owner_);
    if (!w) return false;
    if (s_.system) {
        HMENU sys = GetSystemMenu(owner_, FALSE);
        Notify(WM_INITMENU, static_cast<WPARAM>(sys), 0);
        // States are set before the notification, so the owner can still override them.
        W32SystemMenuStates(owner_, sys);
        Notify(WM_INITMENUPOPUP, static_cast<WPARAM>(sys), MAKELONG(0, 1));
        W32NonClientLayout nc = W32LayoutNonClient(*w);
        POINT o = W32WindowOrigin(w);
        RECT box = W32RectEmpty(nc.systemBox) ? RECT{0, 0, 0, 0} : nc.systemBox;
        ShowPopup(sys, POINT{o.x + box.left, o.y + box.bottom}, false, RECT{0, 0, 0, 0});
        if (levels_.empty()) return false;
        if (!s_.byMouse) Hilite(0, Step(0, -1, 1), false);
        return true;
    }
    Notify(WM_INITMENU, static_cast<WPARAM>(w->menu), 0);
    // Checks w->menu again, since the owner may have replaced or destroyed its menu while handling
    // WM_INITMENU.
    if (done_ || !IsWindow(owner_) || !IsMenu(w->menu)) return false;
    Level bar;
    bar.menu = w->menu;
    bar.origin = W32WindowOrigin(w);
    bar.rects = W32MenuBarLayout(*W32MenuGet(w->menu), W32LayoutNonClient(*w).menuBar);
    levels_.push_back(std::move(bar));
    if (s_.byMouse) {
        size_t level = 0;
        INT index = -1;
        if (!HitTest(s_.at, &level, &index) || index < 0) return false;
        Hilite(0, index, true);
        Open(0, index, false);
    } else if (s_.key) {
        // Goes through unsigned char so that a character above 127 does not become negative.
        Mnemonic(0, static_cast<WPARAM>(static_cast<unsigned char>(s_.key)));
        if (levels_.size() < 2 && !done_) return false;  // no item has that mnemonic
    } else {
        Hilite(0, Step(0, -1, 1), false);
    }
    return true;
}

UINT_PTR Tracker::Run()
{
    Tracker* outer = current;
    current = this;
    HWND oldCapture = GetCapture();
    bool started = Begin();
    // With the capture set, presses outside the menu also reach this loop and can close it.
    if (started && !levels_.empty()) SetCapture(levels_.back().window ? levels_.back().window : owner_);
    while (started && !done_ && IsWindow(owner_)) {
        MSG m;
        W32ModalTake take = W32ModalTakeMessage(&m, owner_, true);
        if (take == W32ModalTake::Again) continue;
        if (take == W32ModalTake::NoInput) W32ReportUnexpectedPrompt("a menu waited for input");
        // Any other answer ends the loop with nothing chosen.
        if (take != W32ModalTake::Message) break;
        bool key = m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST;
        bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                     (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK);
        if (key) {
            Key(m);
        } else if (mouse) {
            Mouse(m);
        } else {
            // Other messages are dispatched as usual, so painting and timers go on while the menu
            // is open.
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    CloseFrom(0);
    if (GetCapture() != oldCapture) {
        ReleaseCapture();
        if (oldCapture) SetCapture(oldCapture);
    }
    current = outer;
    // Without an owner there is nobody to notify, and even a recorded choice is dropped.
    if (!IsWindow(owner_)) return 0;
    // Flags of 0xFFFF with a null menu are the signal that the menu has closed.
    Notify(WM_MENUSELECT, MAKELONG(0, 0xFFFF), 0);
    SendMessageA(owner_, WM_EXITMENULOOP, s_.popup ? TRUE : FALSE, 0);
    if (chosen_ && !(s_.flags & TPM_RETURNCMD) && notify_) {
        if (chosenSystem_) {
            POINT p{};
            GetCursorPos(&p);
            // Posted rather than sent, so the command is handled after tracking has finished.
            PostMessageA(owner_, WM_SYSCOMMAND, chosen_,
                         MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        } else {
            PostMessageA(owner_, WM_COMMAND, MAKELONG(static_cast<WORD>(chosen_), 0), 0);
        }
    }
    return chosen_;
}

}  // namespace

UINT_PTR W32MenuTrack(const W32MenuStart& start)
{
    if (!IsWindow(start.owner)) return 0;
    Tracker t(start);
    return t.Run();
}

BOOL EndMenu()
{
    if (!current) return FALSE;
    current->End();
    // Wakes the loop if it is waiting for a message, so that it sees the flag.
    PostMessageA(0, WM_NULL, 0, 0);
    return TRUE;
}

HMENU W32TrackedMenu() { return current ? current->Innermost() : 0; }

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, INT x, INT y, HWND owner, const TPMPARAMS* params)
{
    if (!IsMenu(menu) || !W32WindowOwn(owner)) {
        // The menu is judged first, so its error wins when both handles are invalid.
        SetLastError(IsMenu(menu) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    W32MenuStart s;
    s.owner = owner;
    s.popup = menu;
    s.at = POINT{x, y};
    s.flags = flags;
    if (params) s.exclude = params->rcExclude;
    UINT_PTR chosen = W32MenuTrack(s);
    // With TPM_RETURNCMD the answer is the command id; otherwise it only tells whether something
    // was chosen.
    return (flags & TPM_RETURNCMD) ? static_cast<BOOL>(chosen) : chosen ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, INT x, INT y, INT, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
