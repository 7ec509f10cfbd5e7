// The MDI client's procedure and the default frame and child procedures.
#include "platform/win32/w32mdi.h"

#include "platform/win32/w32menu.h"
#include "platform/win32/w32window_internal.h"

#include <algorithm>
#include <string>

namespace {

// Runs the document windows of an MDI client. W32MdiClientProc turns the WM_MDI messages into
// calls on the helpers before it; DefFrameProcA, DefMDIChildProcA and TranslateMDISysAccel work
// mostly by sending messages that end there. The shared state sits in the client's W32Window: the
// active child, the first child id, the window menu, the frame menu and the frame's own title.
// WM_CREATE must come first, because it sets the mdiClient mark that the frame and key handling
// test. Activate records, raises and focuses a new active child, after which the window menu and
// the frame title are rebuilt from that state.
constexpr DWORD kChildStyles = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_CAPTION |
                               WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Offset between cascaded windows, used both for new children with a default position and by
// Cascade.
constexpr INT kCascadeStep = 24;

constexpr UINT kWindowMenuEntries = 0x100;  // ids from the first child id that the window menu lists

// The client's document windows, top of the stack first.
std::vector<HWND> Children(const std::shared_ptr<W32Window>& client)
{
    std::vector<HWND> out;
    for (HWND c : client->children) {
        // A child in the middle of its destruction is left out, so it is neither counted, listed
        // in the window menu nor chosen as the next active one.
        auto w = W32WindowGet(c);
        if (w && (w->exStyle & WS_EX_MDICHILD) && !w->destroying) out.push_back(c);
    }
    return out;
}

// The size of the client's own client area.
POINT ClientSize(const std::shared_ptr<W32Window>& client)
{
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    RECT r{};
    GetClientRect(client->hwnd, &r);
    return POINT{r.right, r.bottom};
}

// The window menu lists the document windows after a separator: "&1 title" with the
// child's id, the active one checked.
// Takes the document entries and the separator before them out of the window menu.
void RemoveDocumentEntries(const std::shared_ptr<W32Window>& client)
{
    HMENU menu = client->mdiWindowMenu;
    // Covers both a client that was given no window menu and a menu destroyed since.
    if (!IsMenu(menu)) return;
    UINT first = client->mdiFirstChildId;
    // Runs from the last position down, because removing an item shifts those after it and would
    // make an upward loop skip entries. With a first id of 5000, the ids 5000 to 5255 count as
    // document entries.
    for (INT i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
        UINT id = GetMenuItemID(menu, i);
        if (id >= first && id < first + kWindowMenuEntries)
            RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    INT n = GetMenuItemCount(menu);
    if (n > 0 && (GetMenuState(menu, static_cast<UINT>(n - 1), MF_BYPOSITION) & MF_SEPARATOR))
        RemoveMenu(menu, static_cast<UINT>(n - 1), MF_BYPOSITION);
}

// Rebuilds the document part of the menu from nothing, so it can be called after any change to the
// children, their titles or the active one.
void RefreshWindowMenu(const std::shared_ptr<W32Window>& client)
{
    HMENU menu = client->mdiWindowMenu;
    if (!IsMenu(menu)) return;
    RemoveDocumentEntries(client);
    std::vector<HWND> kids = Children(client);
    // Sorted by id because the stacking order changes with each activation; an entry's number
    // would otherwise jump about as the user switches windows.
    std::sort(kids.begin(), kids.end(), [](HWND a, HWND b) { return GetDlgCtrlID(a) < GetDlgCtrlID(b); });
    // Without documents the menu ends up with no separator either.
    if (kids.empty()) return;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    INT number = 1;
    for (HWND k : kids) {
        char title[256] = {};
        GetWindowTextA(k, title, sizeof title);
        // The first nine entries get a mnemonic, as in "&3 Notes"; from the tenth on the number is
        // plain, since a mnemonic is a single character.
        std::string text =
            (number < 10 ? "&" + std::to_string(number) : std::to_string(number)) + " " + title;
        UINT state = k == client->mdiActive ? MF_CHECKED : MF_UNCHECKED;
        AppendMenuA(menu, MF_STRING | state, static_cast<UINT_PTR>(GetDlgCtrlID(k)), text.c_str());
        ++number;
    }
}

// The frame's title: its own, with " - [title]" of the active child after it while that
// child is maximised, as the native frame shows it. Set without the frame's procedure, which
// would take it for the frame's own.
void ShowFrameTitle(const std::shared_ptr<W32Window>& client)
{
    auto frame = W32WindowGet(client->parent);
    if (!frame) return;
    // The frame's text is taken as its own title just once. Reading it again later could pick up a
    // title already extended with a child's name and extend it a second time.
    if (!client->mdiFrameTitleKept) {
        client->mdiFrameTitle = frame->text;
        client->mdiFrameTitleKept = true;
    }
    std::string title = client->mdiFrameTitle;
    auto active = client->mdiActive ? W32WindowGet(client->mdiActive) : nullptr;
    // With the frame title "Editor" and a maximised child "a.txt" the result is "Editor -
    // [a.txt]"; a child without text adds nothing.
    if (active && !active->destroying && (active->style & WS_MAXIMIZE) && !active->text.empty())
        title += " - [" + active->text + "]";
    if (title != frame->text)
        DefWindowProcA(frame->hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

// Moves the activation from the old child to the new one; child 0 just deactivates. In that case
// it returns before the menu and the title are refreshed, so the caller has to do that, as Destroy
// does.
void Activate(const std::shared_ptr<W32Window>& client, HWND child)
{
    HWND old = client->mdiActive;
    // Activating the active child again only brings the focus back to it; no WM_MDIACTIVATE is
    // sent.
    if (old == child) {
        if (child) SetFocus(child);
        return;
    }
    // Read before any window changes: the maximised state belongs to the active place and passes
    // from the old child to the new one.
    bool keepMaximized = old && IsZoomed(old);
    // Recorded before any message goes out. The focus change below makes the child ask its client
    // who is active, and it must find itself there or it would request activation again.
    client->mdiActive = child;
    // The old handle may name a window that is already gone.
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_MDIACTIVATE, old, static_cast<LPARAM>(child));
        // Restores the old child without activating it, so that only the new one is maximised.
        if (keepMaximized && child) ShowWindow(old, SW_SHOWNOACTIVATE);
    }
    if (!child) return;
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (keepMaximized) ShowWindow(child, SW_MAXIMIZE);
    SendMessageA(child, WM_MDIACTIVATE, old, static_cast<LPARAM>(child));
    SetFocus(child);
    RefreshWindowMenu(client);
    ShowFrameTitle(client);
}

// The child after (or before) `from` in the stack that can be activated.
HWND Next(const std::shared_ptr<W32Window>& client, HWND from, bool previous)
{
    std::vector<HWND> kids = Children(client);
    // The starting child stays in the list even when hidden or disabled, since its place is needed
    // to find its neighbour.
    std::erase_if(kids, [from](HWND h) { return h != from && (!IsWindowVisible(h) || !IsWindowEnabled(h)); });
    // Answers the starting child itself when there is nothing to switch to; Destroy reads that as
    // "no other child".
    if (kids.size() < 2) return from;
    auto it = std::find(kids.begin(), kids.end(), from);
    // With no active child to start from, the topmost candidate is taken.
    if (it == kids.end()) return kids.front();
    // The stack holds the active child on top: "next" is the one at the bottom.
    if (previous) return it + 1 == kids.end() ? kids.front() : *(it + 1);
    // For a stack A, B, C with A active, next gives C and previous gives B. Once C is raised the
    // stack is C, A, B and next gives B, so repeated steps visit every child.
    return it == kids.begin() ? kids.back() : *(it - 1);
}

// Makes the child hidden, shows it in the state its style asks for and then activates it. Answers
// 0 when the window could not be made or did not survive being shown and activated.
HWND Create(const std::shared_ptr<W32Window>& client, const MDICREATESTRUCTA* mc)
{
    if (!mc) return 0;
    // Document windows overlap by design: whatever styles the client lets its children choose,
    // each is clipped by those in front of it, or the one behind paints over the active one.
    DWORD style = (client->style & MDIS_ALLCHILDSTYLES) ? (mc->style | WS_CHILD | WS_CLIPSIBLINGS)
                                                        : (mc->style | kChildStyles);
    style |= WS_VISIBLE;
    INT x = mc->x, y = mc->y, cx = mc->cx, cy = mc->cy;
    LONG cw = ClientSize(client).x;
    LONG ch = ClientSize(client).y;
    INT n = static_cast<INT>(Children(client).size());
    // A default x sets y as well. With three children present the new one goes to 72,72; with
    // eight the steps start again at 0,0.
    if (x == CW_USEDEFAULT) x = y = (n % 8) * kCascadeStep;
    // A default width replaces the height too: a client of 800 by 600 gives 600 by 450. The lower
    // bound of 1 keeps the size positive in an empty client.
    if (cx == CW_USEDEFAULT) {
        cx = std::max<INT>(cw * 3 / 4, 1);
        cy = std::max<INT>(ch * 3 / 4, 1);
    }
    UINT id = client->mdiFirstChildId + static_cast<UINT>(n);
    HWND child = CreateWindowExA(WS_EX_MDICHILD, mc->szClass, mc->szTitle, style & ~WS_VISIBLE, x, y, cx, cy,
                                 client->hwnd, id, mc->hOwner, const_cast<MDICREATESTRUCTA*>(mc));
    if (!child) return 0;
    ShowWindow(child, (style & WS_MINIMIZE)   ? SW_SHOWMINNOACTIVE
                      : (style & WS_MAXIMIZE) ? SW_MAXIMIZE
                                              : SW_SHOWNA);
    // Showing the window runs its procedure, which may destroy it, hence the checks here and at
    // the return.
    if (IsWindow(child)) Activate(client, child);
    return IsWindow(child) ? child : 0;
}

// Hands the activation on before the window goes, so the next child is activated while the old one
// can still receive its WM_MDIACTIVATE.
void Destroy(const std::shared_ptr<W32Window>& client, HWND child)
{
    // A handle that is not inside this client is ignored.
    if (!IsChild(client->hwnd, child)) return;
    if (client->mdiActive == child) {
        HWND next = Next(client, child, false);
        Activate(client, next == child ? 0 : next);
    }
    // Asked before the destruction, because afterwards the child can no longer be found as the
    // focus or as its parent.
    const bool hadFocus = GetFocus() == child || IsChild(child, GetFocus());
    DestroyWindow(child);
    // Keeps a destroyed window's handle from staying behind as the active child.
    if (client->mdiActive == child) client->mdiActive = 0;
    // The last child gone, the frame takes the keys, so its own keys still work.
    if (!client->mdiActive && (hadFocus || !GetFocus())) SetFocus(client->parent);
    // Needed even after Activate: the list has just lost a child, and deactivating without a
    // successor refreshes nothing.
    RefreshWindowMenu(client);
    ShowFrameTitle(client);
}

void Tile(const std::shared_ptr<W32Window>& client, WPARAM how)
{
    std::vector<HWND> kids;
    for (HWND c : Children(client)) {
        // Minimised and hidden windows take no share of the area.
        if (IsIconic(c) || !IsWindowVisible(c)) continue;
        if ((how & MDITILE_SKIPDISABLED) && !IsWindowEnabled(c)) continue;
        kids.push_back(c);
    }
    if (kids.empty()) return;
    LONG cw = ClientSize(client).x;
    LONG ch = ClientSize(client).y;
    INT count = static_cast<INT>(kids.size());
    // Vertical tiling lays windows side by side; horizontal stacks them.
    bool sideBySide = (how & MDITILE_HORIZONTAL) == 0;
    for (INT i = 0; i < count; ++i) {
        // Restored first, so that the tile is given to a normal window and not to a maximised one.
        if (IsZoomed(kids[i])) ShowWindow(kids[i], SW_SHOWNOACTIVATE);
        if (sideBySide) {
            // Each width is the difference of two rounded edges, so the rounding leaves no gap: a
            // client 100 wide with three windows gives edges 0, 33, 66 and 100, and widths 33, 33
            // and 34.
            MoveWindow(kids[i], cw * i / count, 0, cw * (i + 1) / count - cw * i / count, ch, TRUE);
        } else {
            MoveWindow(kids[i], 0, ch * i / count, cw, ch * (i + 1) / count - ch * i / count, TRUE);
        }
    }
}

void Cascade(const std::shared_ptr<W32Window>& client)
{
    std::vector<HWND> kids = Children(client);
    LONG cw = ClientSize(client).x;
    LONG ch = ClientSize(client).y;
    INT i = 0;
    // Bottom of the stack first, so the active window ends up in front.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (IsIconic(*it) || !IsWindowVisible(*it)) continue;
        if (IsZoomed(*it)) ShowWindow(*it, SW_SHOWNOACTIVATE);
        // Counts only the windows actually placed, so skipped ones leave no hole; the eighth goes
        // to 168,168 and the ninth back to 0,0.
        INT off = (i++ % 8) * kCascadeStep;
        MoveWindow(*it, off, off, std::max<LONG>(cw * 3 / 4, 1), std::max<LONG>(ch * 3 / 4, 1), TRUE);
    }
}

void ArrangeIcons(const std::shared_ptr<W32Window>& client)
{
    LONG ch = ClientSize(client).y;
    INT i = 0;
    for (HWND c : Children(client)) {
        if (!IsIconic(c)) continue;
        // Puts the minimised children in a row along the bottom edge, at x 0, 160, 320 and so on,
        // keeping their size and stacking.
        SetWindowPos(c, 0, 160 * i++, ch - 24, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace

void W32MdiChildChanged(const std::shared_ptr<W32Window>& child)
{
    auto client = W32WindowGet(child->parent);
    // The parent may be any window, so only one marked as an MDI client has its frame title
    // redone.
    if (client && client->mdiClient) ShowFrameTitle(client);
}

LRESULT W32MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto client = W32WindowGet(hwnd);
    if (!client) return 0;
    switch (message) {
    case WM_CREATE: {
        auto cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The creation data may be absent; the client then has no window menu and its ids count
        // from 0.
        auto ccs = cs ? static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
        client->mdiClient = true;
        client->mdiFirstChildId = ccs ? ccs->idFirstChild : 0;
        client->mdiWindowMenu = ccs ? ccs->hWindowMenu : 0;
        return 0;
    }
    case WM_MDICREATE:
        return static_cast<LRESULT>(Create(client, reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
    case WM_MDIDESTROY:
        Destroy(client, static_cast<HWND>(wParam));
        return 0;
    case WM_MDIACTIVATE:
        if (IsChild(hwnd, static_cast<HWND>(wParam))) Activate(client, static_cast<HWND>(wParam));
        return 0;
    case WM_MDIGETACTIVE:
        // The maximised state is stored only if the caller passed somewhere to put it.
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = client->mdiActive && IsZoomed(client->mdiActive);
        return static_cast<LRESULT>(client->mdiActive);
    case WM_MDINEXT: {
        HWND from = wParam ? static_cast<HWND>(wParam) : client->mdiActive;
        HWND next = Next(client, from, lParam != 0);
        if (next && next != client->mdiActive) Activate(client, next);
        return 0;
    }
    case WM_MDIMAXIMIZE:
        if (IsChild(hwnd, static_cast<HWND>(wParam))) ShowWindow(static_cast<HWND>(wParam), SW_MAXIMIZE);
        return 0;
    case WM_MDIRESTORE:
        if (IsChild(hwnd, static_cast<HWND>(wParam))) ShowWindow(static_cast<HWND>(wParam), SW_RESTORE);
        return 0;
    case WM_MDITILE:
        Tile(client, wParam);
        return TRUE;
    case WM_MDICASCADE:
        Cascade(client);
        return TRUE;
    case WM_MDIICONARRANGE:
        ArrangeIcons(client);
        return 0;
    case WM_MDISETMENU: {
        // The frame takes the new menu bar; the document entries move to the new window menu.
        HWND frame = GetParent(hwnd);
        // Taken before anything is replaced, because it is the answer; until a frame menu has been
        // set here, the frame's present bar stands in.
        HMENU old = client->mdiFrameMenu ? client->mdiFrameMenu : GetMenu(frame);
        if (lParam && static_cast<HMENU>(lParam) != client->mdiWindowMenu) {
            // Must run before the window menu is replaced, as it works on the menu that the client
            // still holds.
            RemoveDocumentEntries(client);
            client->mdiWindowMenu = static_cast<HMENU>(lParam);
        }
        if (wParam) {
            client->mdiFrameMenu = static_cast<HMENU>(wParam);
            // SetMenu refuses child windows, so a frame that is itself a child gets no bar, though
            // the menu is still remembered.
            if (frame && !(GetWindowLongA(frame, GWL_STYLE) & WS_CHILD)) SetMenu(frame, client->mdiFrameMenu);
        }
        RefreshWindowMenu(client);
        return static_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU:
        RefreshWindowMenu(client);
        return static_cast<LRESULT>(client->mdiFrameMenu ? client->mdiFrameMenu : GetMenu(GetParent(hwnd)));
    case WM_SETFOCUS:
        // The client does not keep the focus while it has an active child; this is the second step
        // of the way from the frame to the document.
        if (client->mdiActive && IsWindow(client->mdiActive)) SetFocus(client->mdiActive);
        return 0;
    case WM_SIZE:
        // A maximised child has to follow the client's size; others keep their place.
        if (client->mdiActive && IsZoomed(client->mdiActive)) {
            MoveWindow(client->mdiActive, 0, 0, LOWORD(static_cast<uintptr_t>(lParam)),
                       HIWORD(static_cast<uintptr_t>(lParam)), TRUE);
        }
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto c = client ? W32WindowGet(client) : nullptr;
    if (c && c->mdiClient) {
        switch (message) {
        case WM_COMMAND: {
            UINT id = LOWORD(wParam);
            auto kids = Children(c);
            for (HWND k : kids) {
                // Only a command that matches a living child's id is taken; others go on to the
                // default procedure.
                if (GetDlgCtrlID(k) == static_cast<INT>(id) && id >= c->mdiFirstChildId) {
                    SendMessageA(client, WM_MDIACTIVATE, k, 0);
                    return 0;
                }
            }
            break;
        }
        case WM_SETFOCUS:
            if (c->mdiActive) SetFocus(client);
            return 0;
        case WM_SETTEXT: {
            // The frame's own title, shown with a maximised child's after it.
            auto text = reinterpret_cast<LPCSTR>(lParam);
            c->mdiFrameTitle = text ? text : "";
            c->mdiFrameTitleKept = true;
            // The text is not set directly: it becomes the base title, and the shown one is
            // composed from it.
            ShowFrameTitle(c);
            return TRUE;
        }
        case WM_SIZE:
            // The client fills the frame, and its own WM_SIZE then refits a maximised child.
            MoveWindow(client, 0, 0, LOWORD(static_cast<uintptr_t>(lParam)),
                       HIWORD(static_cast<uintptr_t>(lParam)), TRUE);
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcA(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND client = GetParent(child);
    switch (message) {
    case WM_CLOSE:
        // Goes through the client rather than destroying the window here, so that another child is
        // activated and the menu updated.
        SendMessageA(client, WM_MDIDESTROY, child, 0);
        return 0;
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE:
        // The test ends the loop between focus and activation: Activate focuses the child, which
        // arrives here already active and sends nothing more.
        if (SendMessageA(client, WM_MDIGETACTIVE, 0, 0) != static_cast<LRESULT>(child)) {
            SendMessageA(client, WM_MDIACTIVATE, child, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a WM_SYSCOMMAND parameter are used by the system and must be masked
        // off before comparing.
        switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
            SendMessageA(client, WM_MDINEXT, child, 0);
            return 0;
        case SC_PREVWINDOW:
            SendMessageA(client, WM_MDINEXT, child, 1);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(child, message, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND client, LPMSG msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // The high bit of the key state means that the key is down.
    if (!(GetKeyState(VK_CONTROL) & 0x8000)) return FALSE;
    auto c = W32WindowGet(client);
    if (!c || !c->mdiClient || !c->mdiActive) return FALSE;
    WPARAM command = 0;
    if (msg->wParam == static_cast<WPARAM>(VK_F4)) {
        command = SC_CLOSE;
    } else if (msg->wParam == static_cast<WPARAM>(VK_F6)) {
        command = (GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW;
    } else {
        return FALSE;
    }
    // Sent to the child and not handled here, so its own procedure sees the command first;
    // DefMDIChildProcA turns the window switches into WM_MDINEXT.
    SendMessageA(c->mdiActive, WM_SYSCOMMAND, command, 0);
    return TRUE;
}
