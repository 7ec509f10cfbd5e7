// Our icon library ("MOKRES65.DLL", component 900), built into the library: the control of
// window class "MgrTVS72_C" that answers the icon bar's messages, reads its icon sets from
// the sets folder, places the shown sets along the sides of the frame's client rectangle in
// windows of their own, draws their buttons with the enabled and checked states, presses
// them and reports clicks, the pointer over a button and the sets it shows and hides through
// the bar's notification callback. The set files are the "*.ICS" files of the sets folder, in
// name order (tkwiconlib_internal.h says what they hold).
#include "framework/windows/tkwiconlib_internal.h"

#include "platform/win32/w32shim.h"
#include "platform/win32/w32timer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kSetClass = "MgrTVS72_S";
constexpr uint32_t kMaxFileBytes = 64 * 1024;
constexpr int32_t kGap = 2;
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverPeriod = 100;  // ms between looks whether the pointer left the set
// Notifications the control sends.
enum : uint16_t {
    kNoteClick = 2,
    kNoteSetAppeared = 4,
    kNoteClientRect = 5,
    kNoteIconSize = 9,
    kNoteGoing = 15,
    kNoteSetShown = 20,
    kNoteOverIcon = 43,
    kNoteOffIcon = 44,
};

using Icon = TKIconFileIcon;

// A set of the control: as its file gives it, with its window and its place.
struct Set : TKIconFileSet {
    bool enabled = true;
    int32_t* block = nullptr;  // the bar's rectangle block of the set
    HWND window = 0;
    RECT rect{};
};

struct Control {
    HWND window = 0;
    const TKIconCallbacks* callbacks = nullptr;
    HWND owner = 0;
    std::string iconDirectory, setsDirectory;
    char language[3] = "EN";
    int32_t button = 24;  // the button's side in pixels, from the size library's name
    bool visible = false;
    bool refreshDue = false;
    bool setUp = false;
    uint32_t setNumber = 0;
    std::vector<Set*> sets;
    size_t walk = 0;  // the current set of the walk
    Set* currentSet = nullptr;
    Icon* currentIcon = nullptr;
    Icon* clicked = nullptr;
    Icon* pressed = nullptr;
    Icon* hover = nullptr;
    HGLOBAL answer = 0;  // the text answered last, in the bar's memory
};

std::vector<Control*> gControls;

Control* ControlOfWindow(HWND hwnd)
{
    for (Control* c : gControls)
        if (c->window == hwnd) return c;
    return nullptr;
}

Set* SetOf(Control* c, uintptr_t handle)
{
    for (Set* s : c->sets)
        if (reinterpret_cast<uintptr_t>(s) == handle) return s;
    return nullptr;
}

Set* SetOfWindow(HWND hwnd, Control** owner)
{
    for (Control* c : gControls)
        for (Set* s : c->sets)
            if (s->window == hwnd) {
                *owner = c;
                return s;
            }
    return nullptr;
}

uintptr_t Handle(Set* s) { return reinterpret_cast<uintptr_t>(s); }

uint32_t Notify(Control* c, uintptr_t value, uintptr_t second, uint16_t code)
{
    return c->callbacks && c->callbacks->notify ? c->callbacks->notify(c->window, value, second, code) : 0;
}

// A text answered to the bar, kept in a block of the bar's memory until the next answer.
LRESULT AnswerText(Control* c, const std::string& text)
{
    if (!c->callbacks) return 0;
    if (c->answer) c->callbacks->release(c->answer);
    c->answer = c->callbacks->allocate(uint32_t(text.size() + 1));
    auto* p = c->answer ? static_cast<char*>(c->callbacks->lock(c->answer)) : nullptr;
    if (!p) return 0;
    std::memcpy(p, text.c_str(), text.size() + 1);
    return reinterpret_cast<LRESULT>(p);
}

// --- Set files ---

// Reads the sets of one file; a file larger than a set file can be is left alone.
void ReadSetFile(const std::string& path, std::vector<Set*>* out, uint16_t* actionId)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD size = GetFileSize(file, nullptr);
    std::string text;
    if (size <= kMaxFileBytes) {
        text.resize(size);
        DWORD read = 0;
        if (!ReadFile(file, text.data(), size, &read, nullptr)) read = 0;
        text.resize(read);
    }
    CloseHandle(file);
    std::vector<TKIconFileSet> read;
    TKIconReadSets(text.data(), text.size(), &read, actionId);
    for (TKIconFileSet& f : read) {
        if (out->size() >= kTKIconMaxSets) break;
        auto* s = new Set;
        static_cast<TKIconFileSet&>(*s) = std::move(f);
        out->push_back(s);
    }
}

void LoadSets(Control* c)
{
    if (c->setsDirectory.empty()) return;
    WIN32_FIND_DATAA found{};
    std::string folder = c->setsDirectory + "\\";
    HANDLE search = FindFirstFileA((folder + "*.ICS").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    uint16_t actionId = kTKIconFirstActionId;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ReadSetFile(folder + found.cFileName, &c->sets, &actionId);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// --- Placing and drawing ---

int32_t Length(Control* c, const Set* s) { return int32_t(s->icons.size()) * (c->button + kGap) + kGap; }
int32_t Thickness(Control* c) { return c->button + 2 * kGap; }

bool Shown(const Control* c, const Set* s) { return c->visible && (s->stateBits & kTKIconSetIsShown); }

// Places the shown sets in rows along their sides of the client rectangle the bar gives (a
// set at the top or bottom follows the one before it in its row while the row has room),
// hands each set's rectangle and side to its block and moves its window there.
void Layout(Control* c)
{
    int32_t client[4] = {};
    // A frame not yet sized has no room to place anything in: the sets wait for it.
    if (!Notify(c, reinterpret_cast<uintptr_t>(client), 0, kNoteClientRect) || client[2] <= client[0]) return;
    int32_t left = client[0], top = client[1], right = client[2], bottom = client[3];
    int32_t floatX = left + 40, floatY = top + 40;
    // Where the next set of the top and of the bottom row goes; none while no row is open.
    std::optional<POINT> topRow, bottomRow;
    for (Set* s : c->sets) {
        if (!Shown(c, s)) {
            if (s->window) ShowWindow(s->window, SW_HIDE);
            continue;
        }
        int32_t t = Thickness(c), n = Length(c, s);
        const RECT was = s->rect;
        switch (s->side) {
        case kTKSideLeft:
            s->rect = {left, top, left + t, top + n};
            left += t;
            break;
        case kTKSideRight:
            s->rect = {right - t, top, right, top + n};
            right -= t;
            break;
        case kTKSideBottom:
            if (!bottomRow || bottomRow->x + n > right) {
                bottomRow = POINT{left, bottom - t};
                bottom -= t;
            }
            s->rect = {bottomRow->x, bottomRow->y, bottomRow->x + n, bottomRow->y + t};
            bottomRow->x += n;
            break;
        case kTKSideTop:
            if (!topRow || topRow->x + n > right) {
                topRow = POINT{left, top};
                top += t;
            }
            s->rect = {topRow->x, topRow->y, topRow->x + n, topRow->y + t};
            topRow->x += n;
            break;
        default:
            s->rect = {floatX, floatY, floatX + n, floatY + t};
            floatY += t + kGap;
            break;
        }
        if (s->block) {
            const int32_t placed[5] = {s->rect.left, s->rect.top, s->rect.right - 1, s->rect.bottom - 1,
                                       s->side};
            std::memcpy(s->block, placed, sizeof placed);
        }
        // Above the frame's other children, which the sets overlap; what a set moved off is
        // painted again.
        if (s->window) {
            if (was.right > was.left && std::memcmp(&was, &s->rect, sizeof was) != 0)
                RedrawWindow(GetParent(s->window), &was, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            SetWindowPos(s->window, HWND_TOP, s->rect.left, s->rect.top, s->rect.right - s->rect.left,
                         s->rect.bottom - s->rect.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
            InvalidateRect(s->window, nullptr, TRUE);
        }
    }
}

RECT ButtonRect(Control* c, const Set* s, size_t i)
{
    int32_t at = kGap + int32_t(i) * (c->button + kGap);
    bool vertical = s->side == kTKSideLeft || s->side == kTKSideRight;
    return vertical ? RECT{kGap, at, kGap + c->button, at + c->button}
                    : RECT{at, kGap, at + c->button, kGap + c->button};
}

Icon* IconAt(Control* c, Set* s, int32_t x, int32_t y)
{
    for (size_t i = 0; i < s->icons.size(); ++i) {
        RECT r = ButtonRect(c, s, i);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return &s->icons[i];
    }
    return nullptr;
}

void Frame(HDC dc, RECT b, int light, int dark)
{
    RECT top{b.left, b.top, b.right, b.top + 1}, left{b.left, b.top, b.left + 1, b.bottom};
    RECT bottom{b.left, b.bottom - 1, b.right, b.bottom}, right{b.right - 1, b.top, b.right, b.bottom};
    FillRect(dc, &top, GetSysColorBrush(light));
    FillRect(dc, &left, GetSysColorBrush(light));
    FillRect(dc, &bottom, GetSysColorBrush(dark));
    FillRect(dc, &right, GetSysColorBrush(dark));
}

COLORREF PictureColour(char code)
{
    for (const TKIconColour& c : kTKIconPalette)
        if (c.code == code) return RGB((c.rgb >> 16) & 0xFF, (c.rgb >> 8) & 0xFF, c.rgb & 0xFF);
    return CLR_INVALID;
}

// An icon's picture, centred in its button at the largest whole scale the button holds; a
// disabled icon's picture is drawn as its shape cut into the face.
void DrawPicture(HDC dc, Control* c, const Icon& icon, int32_t left, int32_t top, bool disabled)
{
    const int32_t side = int32_t(kTKIconPictureSide);
    const int32_t scale = std::max(1, (c->button - 2 * kGap) / side);
    const int32_t x0 = left + (c->button - side * scale) / 2, y0 = top + (c->button - side * scale) / 2;
    auto plot = [&](int32_t offset, COLORREF fixed) {
        for (size_t y = 0; y < icon.picture.size(); ++y)
            for (size_t x = 0; x < icon.picture[y].size(); ++x) {
                COLORREF colour = PictureColour(icon.picture[y][x]);
                if (colour == CLR_INVALID) continue;
                if (fixed != CLR_INVALID) colour = fixed;
                HBRUSH brush = CreateSolidBrush(colour);
                RECT p{x0 + int32_t(x) * scale + offset, y0 + int32_t(y) * scale + offset,
                       x0 + int32_t(x + 1) * scale + offset, y0 + int32_t(y + 1) * scale + offset};
                FillRect(dc, &p, brush);
                DeleteObject(brush);
            }
    };
    if (!disabled) return plot(0, CLR_INVALID);
    plot(1, GetSysColor(COLOR_BTNHIGHLIGHT));
    plot(0, GetSysColor(COLOR_BTNSHADOW));
}

// A button: raised, or sunken while pressed or checked; its picture, or else its label, greyed
// while disabled.
void PaintSet(Control* c, Set* s)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(s->window, &ps);
    RECT all{0, 0, s->rect.right - s->rect.left, s->rect.bottom - s->rect.top};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < s->icons.size(); ++i) {
        Icon& icon = s->icons[i];
        RECT b = ButtonRect(c, s, i);
        bool disabled = (icon.state & kTKIconDisabled) || !s->enabled;
        bool down = (&icon == c->pressed && !disabled) || (icon.state & kTKIconChecked);
        Frame(dc, b, down ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT,
              down ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
        if (!icon.picture.empty()) {
            int32_t shift = down ? 1 : 0;
            DrawPicture(dc, c, icon, b.left + shift, b.top + shift, disabled);
            continue;
        }
        SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        RECT t = b;
        if (down) t = {b.left + 1, b.top + 1, b.right + 1, b.bottom + 1};
        // As much of the label as the button holds.
        INT n = INT(icon.label.size());
        SIZE extent{};
        while (n > 1 && GetTextExtentPoint32A(dc, icon.label.c_str(), n, &extent) &&
               extent.cx > c->button - 4)
            --n;
        DrawTextA(dc, icon.label.c_str(), n, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    EndPaint(s->window, &ps);
}

void Redraw(Set* s)
{
    if (s && s->window) InvalidateRect(s->window, nullptr, TRUE);
}

Set* SetOfIcon(Control* c, const Icon* icon)
{
    for (Set* s : c->sets)
        for (Icon& i : s->icons)
            if (&i == icon) return s;
    return nullptr;
}

// The pointer over the buttons: the bar hears when it comes onto a button and when it leaves.
void Hover(Control* c, Icon* icon)
{
    if (icon == c->hover) return;
    bool was = c->hover != nullptr;
    c->hover = icon;
    if (icon)
        Notify(c, 0, Handle(SetOfIcon(c, icon)), kNoteOverIcon);
    else if (was)
        Notify(c, 0, 0, kNoteOffIcon);
}

LRESULT SetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Control* c = nullptr;
    Set* s = SetOfWindow(hwnd, &c);
    if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
    int32_t x = int16_t(lParam & 0xFFFF), y = int16_t((lParam >> 16) & 0xFFFF);
    switch (message) {
    case WM_PAINT:
        PaintSet(c, s);
        return 0;
    case WM_MOUSEMOVE:
        Hover(c, IconAt(c, s, x, y));
        if (c->hover) SetTimer(hwnd, kHoverTimer, kHoverPeriod, nullptr);
        return 0;
    case WM_TIMER: {
        // No message comes when the pointer leaves the window: look where it is.
        POINT p{};
        GetCursorPos(&p);
        if (WindowFromPoint(p) != hwnd || !c->hover) {
            KillTimer(hwnd, kHoverTimer);
            Hover(c, nullptr);
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        Icon* icon = IconAt(c, s, x, y);
        if (!icon || (icon->state & kTKIconDisabled) || !s->enabled) return 0;
        c->pressed = icon;
        SetCapture(hwnd);
        Redraw(s);
        return 0;
    }
    case WM_LBUTTONUP: {
        Icon* icon = c->pressed;
        c->pressed = nullptr;
        if (GetCapture() == hwnd) ReleaseCapture();
        Redraw(s);
        if (!icon || icon != IconAt(c, s, x, y)) return 0;
        c->clicked = icon;
        c->currentIcon = icon;
        Notify(c, 0, Handle(s), kNoteClick);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void MakeSetWindow(Control* c, Set* s)
{
    if (s->window || !c->owner) return;
    s->window = CreateWindowExA(0, kSetClass, "", WS_CHILD, 0, 0, 0, 0, c->owner, 0, 0, nullptr);
}

// --- Messages ---

Icon* FindIcon(Control* c, uint16_t id)
{
    for (Set* s : c->sets)
        for (Icon& icon : s->icons)
            if (icon.messageId == id) return &icon;
    return nullptr;
}

std::vector<uint16_t> IconIds(Control* c)
{
    std::vector<uint16_t> ids;
    for (Set* s : c->sets)
        for (Icon& icon : s->icons)
            if (std::find(ids.begin(), ids.end(), icon.messageId) == ids.end()) ids.push_back(icon.messageId);
    return ids;
}

// The state of the current icon changes: every set that shows it is drawn again.
void SetIconState(Control* c, uint32_t bit, bool on)
{
    if (!c->currentIcon) return;
    uint16_t id = c->currentIcon->messageId;
    for (Set* s : c->sets)
        for (Icon& icon : s->icons)
            if (icon.messageId == id) {
                icon.state = on ? icon.state | bit : icon.state & ~bit;
                Redraw(s);
            }
}

// Shows or hides a set and tells the bar, which ignores what it changed itself.
void ShowSet(Control* c, Set* s, bool on)
{
    bool was = s->stateBits & kTKIconSetIsShown;
    s->stateBits = on ? s->stateBits | kTKIconSetIsShown : s->stateBits & ~kTKIconSetIsShown;
    MakeSetWindow(c, s);
    Layout(c);
    if (was != on) Notify(c, 0, Handle(s), kNoteSetShown);
}

void EndSetup(Control* c)
{
    if (c->setUp) return;
    c->setUp = true;
    LoadSets(c);
    for (Set* s : c->sets) {
        MakeSetWindow(c, s);
        Notify(c, 0, Handle(s), kNoteSetAppeared);
    }
    Layout(c);
}

// The size library's name gives the buttons' size: the number in its base name, in pixels.
LRESULT LoadSize(Control* c, const char* file)
{
    if (!file) return 0;
    const char* base = std::strrchr(file, '\\');
    base = base ? base + 1 : file;
    const char* digits =
        std::find_if(base, base + std::strlen(base), [](char ch) { return ch >= '0' && ch <= '9'; });
    int32_t size = std::atoi(digits);
    if (size < 8 || size > 64) return 0;
    c->button = size;
    Layout(c);
    return 1;
}

LRESULT ControlMessage(Control* c, UINT message, WPARAM mp1, LPARAM mp2)
{
    Set* set = SetOf(c, uintptr_t(mp1));
    const char* text = reinterpret_cast<const char*>(mp2);
    switch (message) {
    case kTKIconInit:
        c->callbacks = reinterpret_cast<const TKIconCallbacks*>(mp2);
        return 1;
    case kTKIconShowSet:
    case kTKIconHideSet:
        if (set) ShowSet(c, set, message == kTKIconShowSet);
        return set != nullptr;
    case kTKIconSetBlock:
    case kTKIconGiveBlock:
        if (set) set->block = reinterpret_cast<int32_t*>(mp2);
        return set != nullptr;
    case kTKIconSetAdded:
        if (set) Layout(c);
        return set != nullptr;
    case kTKIconLoadSize:
        return LoadSize(c, text);
    case kTKIconRefresh:
        c->refreshDue = false;
        Layout(c);
        for (Set* s : c->sets) Redraw(s);
        return 1;
    case kTKIconDirectory:
    case kTKIconDirectory2:
        c->iconDirectory = text ? text : "";
        return 1;
    case kTKIconSetsDirectory:
        c->setsDirectory = text ? text : "";
        return 1;
    case kTKIconSetSelected:
        return set != nullptr;
    case kTKIconRefreshDue:
        return c->refreshDue;
    case kTKIconState:
        if (!c->currentIcon) return 0;
        return LRESULT((c->currentIcon->action.empty() ? 0u : kTKIconHasAction) | c->currentIcon->state);
    case kTKIconValue:
        return c->currentIcon && c->currentIcon->action.empty() ? c->currentIcon->messageId : 0;
    case kTKIconSelect:
        c->currentIcon = FindIcon(c, uint16_t(mp1));
        return c->currentIcon != nullptr;
    case kTKIconFirstSet:
    case kTKIconNextSet:
        c->walk = message == kTKIconFirstSet ? 0 : c->walk + 1;
        c->currentSet = c->walk < c->sets.size() ? c->sets[c->walk] : nullptr;
        return c->currentSet != nullptr;
    case kTKIconSetName:
        return c->currentSet ? AnswerText(c, c->currentSet->name) : 0;
    case kTKIconSelectSetByName:
        for (size_t i = 0; text && i < c->sets.size(); ++i)
            if (c->sets[i]->name == text) {
                c->walk = i;
                c->currentSet = c->sets[i];
                return 1;
            }
        return 0;
    case kTKIconSetOfClient:
        return LRESULT(c->currentSet ? Handle(c->currentSet) : 0);
    case kTKIconActionText:
        return c->clicked && !c->clicked->action.empty() ? AnswerText(c, c->clicked->action) : 0;
    case kTKIconSetState:
        return set ? LRESULT(set->stateBits) : 0;
    case kTKIconSetSide:
        return set ? set->side : 0;
    case kTKIconEnableSet:
    case kTKIconDisableSet:
        if (set) {
            set->enabled = message == kTKIconEnableSet;
            Redraw(set);
        }
        return set != nullptr;
    case kTKIconSelectSet:
        if (!set) return 0;
        c->currentSet = set;
        c->walk = size_t(std::find(c->sets.begin(), c->sets.end(), set) - c->sets.begin());
        return 1;
    case kTKIconCheck:
    case kTKIconUncheck:
        SetIconState(c, kTKIconChecked, message == kTKIconCheck);
        return 1;
    case kTKIconDisable:
    case kTKIconEnable:
        SetIconState(c, kTKIconDisabled, message == kTKIconDisable);
        return 1;
    case kTKIconBarVisible:
    case kTKIconBarHidden:
        c->visible = message == kTKIconBarVisible;
        Layout(c);
        return 1;
    case kTKIconIsVisible:
        return c->visible;
    case kTKIconOwner:
        c->owner = HWND(mp2);
        return 1;
    case kTKIconSetNumber:
        c->setNumber = uint32_t(mp1);
        return 1;
    case kTKIconBarRect: {
        auto* r = reinterpret_cast<int32_t*>(mp2);
        if (!r) return 0;
        RECT all{};
        bool any = false;
        for (Set* s : c->sets) {
            if (!Shown(c, s)) continue;
            const RECT& r = s->rect;
            all = any ? RECT{std::min(all.left, r.left), std::min(all.top, r.top),
                             std::max(all.right, r.right), std::max(all.bottom, r.bottom)}
                      : r;
            any = true;
        }
        const int32_t out[4] = {all.left, all.top, all.right, all.bottom};
        std::memcpy(r, out, sizeof out);
        return 1;
    }
    case kTKIconCount:
        return LRESULT(IconIds(c).size());
    case kTKIconIds: {
        std::vector<uint16_t> ids = IconIds(c);
        auto* out = reinterpret_cast<uint16_t*>(mp2);
        size_t n = std::min<size_t>(ids.size(), size_t(mp1));
        if (out) std::copy_n(ids.begin(), n, out);
        return LRESULT(n);
    }
    case kTKIconSetShownState:
        return set != nullptr;
    case kTKIconLanguage:
        std::snprintf(c->language, sizeof c->language, "%s", text ? text : "");
        return 1;
    case kTKIconBarHiding:
        Hover(c, nullptr);
        return 1;
    case kTKIconSetNumberOf:
        return set ? LRESULT(set->number) : 0;
    case kTKIconSetupEnd:
        EndSetup(c);
        return 1;
    case kTKIconSetup:
    case kTKIconSetup1:
    case kTKIconSetup2:
    case kTKIconSetup3:
    case kTKIconSetup4:
        return 1;
    default:
        return -1;
    }
}

void DestroyControl(Control* c)
{
    Notify(c, 0, 0, kNoteGoing);
    // The set windows hear of their end after their sets left the control.
    std::vector<Set*> sets;
    sets.swap(c->sets);
    for (Set* s : sets) {
        if (s->window) DestroyWindow(s->window);
        delete s;
    }
    if (c->answer && c->callbacks) c->callbacks->release(c->answer);
    gControls.erase(std::find(gControls.begin(), gControls.end(), c));
    delete c;
}

LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto* c = new Control;
        c->window = hwnd;
        gControls.push_back(c);
        return 0;
    }
    Control* c = ControlOfWindow(hwnd);
    if (c && message == WM_DESTROY) {
        DestroyControl(c);
        return 0;
    }
    if (c && message >= kTKIconInit && message <= kTKIconSetup3) {
        LRESULT answer = ControlMessage(c, message, wParam, lParam);
        if (answer != -1) return answer;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Entry 100: the requests of the bar about the library and its control.
uint16_t Entry100(uintptr_t, TKIconEntryRecord* record)
{
    if (!record) return 0;
    Control* c = ControlOfWindow(record->control);
    switch (record->request) {
    case kTKIconRequestVersion:
        record->answer = 1;
        return 1;
    case kTKIconRequestCount:
        record->answer = c ? uint32_t(IconIds(c).size()) : 0;
        return c != nullptr;
    default:
        return 0;
    }
}

void RegisterClass(const char* name, WNDPROC proc)
{
    WNDCLASSA wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

const W32ModuleEntry kEntries[] = {
    {"IconLibraryEntry", kTKIconEntry, reinterpret_cast<FARPROC>(Entry100)},
};

}  // namespace

void TKIconLibraryRegister()
{
    W32RegisterModule("MOKRES65.DLL", kEntries, std::size(kEntries));
    RegisterClass(kTKIconControlClass, ControlProc);
    RegisterClass(kSetClass, SetProc);
}
