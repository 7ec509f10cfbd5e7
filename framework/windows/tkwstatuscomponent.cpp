// The status-bar component (component 0, "DEKRA84.DLL") built into the library: a native
// control that lays its sections out from left to right, each in a sunken box with its text,
// greyed while disabled, and answers the status bar's entries by ordinal.
#include "framework/windows/tkwstatusbar.h"

#include "platform/win32/w32shim.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* kClassName = "VynStatusControl";
constexpr int32_t kHeight = 22;
constexpr int32_t kGap = 2;
constexpr uint32_t kStyleFill = 0x80000;  // a section that takes the room the others leave

// A node owned by its control. Its address is the handle callers hold, so it is allocated once and
// only the pointers move within the vector.
struct Section {
    uintptr_t parent;  // the control, or the outer section
    uint16_t id;
    int32_t width;
    uint32_t style;
    std::string text;
    uint32_t state = 0;
    bool enabled = true;
    uint32_t bitmap = 0;
    intptr_t value = 0;
    RECT box{};
};

// The callbacks are held by pointer, not copied, so the table passed to Create must outlive the
// control.
struct Control {
    HWND window;
    const TKStatusCallbacks* callbacks;
    std::vector<Section*> sections;  // in order; inner sections follow their outer one
};

// The live controls. Every handle or window that comes in is looked up here rather than
// dereferenced, so one that matches nothing makes an entry do nothing or return zero.
std::vector<Control*> gControls;

Control* ControlOf(uintptr_t handle)
{
    for (Control* c : gControls)
        if (reinterpret_cast<uintptr_t>(c) == handle) return c;
    return nullptr;
}

Control* ControlOfWindow(HWND hwnd)
{
    for (Control* c : gControls)
        if (c->window == hwnd) return c;
    return nullptr;
}

// Searches the sections of all controls, inner ones included. The owner is written only when the
// section is found, so callers start it at null.
Section* SectionOf(uintptr_t handle, Control** owner = nullptr)
{
    for (Control* c : gControls)
        for (Section* s : c->sections)
            if (reinterpret_cast<uintptr_t>(s) == handle) {
                if (owner) *owner = c;
                return s;
            }
    return nullptr;
}

int32_t Width(const Control* c)
{
    RECT r{};
    GetClientRect(c->window, &r);
    return r.right - r.left;
}

// Places the top sections left to right (a filling one takes what the others leave) and
// the inner sections at the left of their outer one.
void Layout(Control* c)
{
    RECT outer{};
    GetClientRect(GetParent(c->window), &outer);
    // Moved before the widths are worked out, because Width reads the new client area. No repaint
    // is asked for here; the invalidation at the end covers it.
    MoveWindow(c->window, 0, 0, outer.right - outer.left, kHeight, FALSE);
    // Each fixed section counts with the gap after it. With a client width of 400 and fixed
    // sections of 60 and 80, fixed is 62 + 82 = 144 and a filling section gets 400 - 144 - 4 =
    // 252, which leaves a gap of 2 at the right edge.
    int32_t fixed = 0;
    for (Section* s : c->sections)
        if (s->parent == reinterpret_cast<uintptr_t>(c) && !(s->style & kStyleFill)) fixed += s->width + kGap;
    int32_t x = kGap;
    for (Section* s : c->sections) {
        if (s->parent == reinterpret_cast<uintptr_t>(c)) {
            int32_t w = (s->style & kStyleFill) ? std::max(0, Width(c) - fixed - 2 * kGap) : s->width;
            s->box = {x, 2, x + w, kHeight - 2};
            x += w + kGap;
        } else if (Section* outer = SectionOf(s->parent)) {
            // Reads the outer box set earlier in this same pass, so an inner section must come
            // after its outer one in the vector. NewSection keeps that order.
            s->box = {outer->box.left, outer->box.top, outer->box.left + s->width, outer->box.bottom};
        }
    }
    InvalidateRect(c->window, nullptr, TRUE);
}

void Paint(Control* c)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(c->window, &ps);
    RECT all{0, 0, Width(c), kHeight};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    // Only top sections get a sunken edge, dark at the top and left and light at the bottom and
    // right. Inner ones share the box of their outer section.
    for (Section* s : c->sections) {
        if (s->parent != reinterpret_cast<uintptr_t>(c)) continue;
        RECT b = s->box;
        RECT top{b.left, b.top, b.right, b.top + 1}, left{b.left, b.top, b.left + 1, b.bottom};
        RECT bottom{b.left, b.bottom - 1, b.right, b.bottom}, right{b.right - 1, b.top, b.right, b.bottom};
        FillRect(dc, &top, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(dc, &left, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        FillRect(dc, &right, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    }
    // The second pass takes inner sections too, so their text lands on top of the frames already
    // drawn.
    for (Section* s : c->sections) {
        if (s->text.empty()) continue;
        RECT t{s->box.left + 3, s->box.top, s->box.right - 2, s->box.bottom};
        SetTextColor(dc, GetSysColor(s->enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        DrawTextA(dc, s->text.c_str(), INT(s->text.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    EndPaint(c->window, &ps);
}

LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null while CreateWindowExA is still running, since the control joins the list only
    // afterwards. Those early messages take the default handling.
    Control* c = ControlOfWindow(hwnd);
    if (c && message == WM_PAINT) {
        Paint(c);
        return 0;
    }
    if (c && message == WM_LBUTTONDOWN) {
        // The casts to 16 bits keep the sign of the coordinates. Only x is compared, so the whole
        // height of a section counts, and a click in a gap between sections runs nothing.
        POINT p{int16_t(lParam & 0xFFFF), int16_t((lParam >> 16) & 0xFFFF)};
        for (Section* s : c->sections)
            if (s->enabled && p.x >= s->box.left && p.x < s->box.right &&
                s->parent == reinterpret_cast<uintptr_t>(c))
                c->callbacks->run(s->id, c->callbacks->bar);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

uintptr_t Create(HWND parent, const TKStatusCallbacks* callbacks)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = ControlProc;
    wc.lpszClassName = kClassName;
    // The class is registered once per process, so a second control finds it already there, which
    // is not a failure.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    // The width of 100 is provisional; Layout stretches the control to its parent's client width.
    HWND hwnd =
        CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, kHeight, parent, 0, 0, nullptr);
    if (!hwnd) return 0;
    auto* c = new Control{hwnd, callbacks, {}};
    gControls.push_back(c);
    return reinterpret_cast<uintptr_t>(c);
}

void DestroyControl(Control* c)
{
    for (Section* s : c->sections) delete s;
    DestroyWindow(c->window);
    gControls.erase(std::find(gControls.begin(), gControls.end(), c));
    delete c;
}

// The library's exit entry: the controls of a bar go.
void Exit(uintptr_t control)
{
    if (Control* c = ControlOf(control)) DestroyControl(c);
}

// Fills in the width, the height, the room the fixed sections use and the room left for a filling
// one, by the same sums as Layout. An unknown control gives four zeros.
void Metrics(uintptr_t control, int32_t out[4])
{
    Control* c = ControlOf(control);
    out[0] = out[1] = out[2] = out[3] = 0;
    if (!c) return;
    int32_t used = 0;
    for (Section* s : c->sections)
        if (s->parent == control && !(s->style & kStyleFill)) used += s->width + kGap;
    out[0] = Width(c);
    out[1] = kHeight;
    out[2] = used;
    out[3] = std::max(0, Width(c) - used - 2 * kGap);
}

void Relayout(uintptr_t control)
{
    if (Control* c = ControlOf(control)) Layout(c);
}

int32_t TextWidth(uintptr_t control, const char* text)
{
    Control* c = ControlOf(control);
    if (!c || !text) return 0;
    HDC dc = GetDC(c->window);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, INT(std::strlen(text)), &size);
    ReleaseDC(c->window, dc);
    // Paint insets the text by 3 on the left and 2 on the right, so 6 leaves one pixel to spare:
    // text 40 wide asks for a section of 46.
    return size.cx + 6;
}

int32_t Height(uintptr_t) { return kHeight; }

// The parent may be a control or a section. Under a section, the new one goes directly behind it
// and the before handle is ignored.
uintptr_t NewSection(uintptr_t parent, uintptr_t before, int32_t width, uint16_t id, uint32_t style)
{
    Control* c = ControlOf(parent);
    Section* outer = c ? nullptr : SectionOf(parent, &c);
    if (!c) return 0;
    auto* s = new Section{parent, id, width, style, {}};
    // The handle is only compared, so zero or an unknown one finds the end and the section is
    // appended.
    auto at = std::find(c->sections.begin(), c->sections.end(), reinterpret_cast<Section*>(before));
    if (outer) at = std::next(std::find(c->sections.begin(), c->sections.end(), outer));
    c->sections.insert(at, s);
    Layout(c);
    return reinterpret_cast<uintptr_t>(s);
}

void Invalidate(uintptr_t section)
{
    Control* c = nullptr;
    if (SectionOf(section, &c)) InvalidateRect(c->window, nullptr, TRUE);
}

void SetState(uintptr_t section, uint32_t state)
{
    if (Section* s = SectionOf(section)) s->state = state;
    Invalidate(section);
}

// Null clears the text. The width stays as it was, so longer text is cut off at the box when
// drawn.
void SetText(uintptr_t section, const char* text)
{
    if (Section* s = SectionOf(section)) s->text = text ? text : "";
    Invalidate(section);
}

void DestroySection(uintptr_t section)
{
    Control* c = nullptr;
    Section* s = SectionOf(section, &c);
    if (!s) return;
    // Its inner sections go with it.
    std::vector<Section*> gone{s};
    // Collected first and erased afterwards, because erasing inside this loop would invalidate its
    // iterator.
    for (Section* other : c->sections)
        if (other->parent == section) gone.push_back(other);
    for (Section* g : gone) {
        c->sections.erase(std::find(c->sections.begin(), c->sections.end(), g));
        delete g;
    }
    Layout(c);
}

// The argument works in reverse: nonzero disables, which greys the text and makes clicks pass the
// section by.
void Enable(uintptr_t section, uint32_t disabled)
{
    if (Section* s = SectionOf(section)) s->enabled = !disabled;
    Invalidate(section);
}

void SetBitmap(uintptr_t section, uint32_t bitmap)
{
    if (Section* s = SectionOf(section)) s->bitmap = bitmap;
    Invalidate(section);
}

// The size includes the terminator: ten characters into a buffer of 8 copy 7 and return 7. For an
// unknown section or a size of zero the buffer is left untouched.
uint32_t GetText(uintptr_t section, char* buffer, uint32_t size)
{
    Section* s = SectionOf(section);
    if (!s || !size) return 0;
    size_t n = std::min<size_t>(s->text.size(), size - 1);
    std::memcpy(buffer, s->text.data(), n);
    buffer[n] = '\0';
    return uint32_t(n);
}

// Only the section handle is read from the record. The answer is in the control's client
// coordinates, and on a return of 0 the rectangle is unchanged.
uint32_t Rect(TKStatusRectRecord* record)
{
    Section* s = SectionOf(record->section);
    if (!s) return 0;
    record->rect[0] = s->box.left;
    record->rect[1] = s->box.top;
    record->rect[2] = s->box.right;
    record->rect[3] = s->box.bottom;
    return 1;
}

void SetValue(uintptr_t section, intptr_t value)
{
    if (Section* s = SectionOf(section)) s->value = value;
    Invalidate(section);
}

void Notify(uintptr_t control) { Relayout(control); }

// The cast drops the signature, so a caller must cast the entry back to exactly the type of the
// function here; the compiler cannot check it.
template <typename F>
FARPROC Proc(F f)
{
    return reinterpret_cast<FARPROC>(f);
}

// Callers find entries by ordinal, so each ordinal must stay paired with its function.
const W32ModuleEntry kEntries[] = {
    {"StatusExit", kTKStatusExit, Proc(Exit)},
    {"StatusCreate", kTKStatusCreate, Proc(Create)},
    {"StatusMetrics", kTKStatusMetrics, Proc(Metrics)},
    {"StatusLayout", kTKStatusLayout, Proc(Relayout)},
    {"StatusTextWidth", kTKStatusTextWidth, Proc(TextWidth)},
    {"StatusHeight", kTKStatusHeight, Proc(Height)},
    {"StatusNewSection", kTKStatusNewSection, Proc(NewSection)},
    {"StatusSetState", kTKStatusSetState, Proc(SetState)},
    {"StatusSetText", kTKStatusSetText, Proc(SetText)},
    {"StatusDestroySection", kTKStatusDestroySection, Proc(DestroySection)},
    {"StatusEnable", kTKStatusEnable, Proc(Enable)},
    {"StatusSetBitmap", kTKStatusSetBitmap, Proc(SetBitmap)},
    {"StatusGetText", kTKStatusGetText, Proc(GetText)},
    {"StatusRect", kTKStatusRect, Proc(Rect)},
    {"StatusSetValue", kTKStatusSetValue, Proc(SetValue)},
    {"StatusNotify", kTKStatusNotify, Proc(Notify)},
};

}  // namespace

void TKStatusComponentRegister() { W32RegisterModule("DEKRA84.DLL", kEntries, std::size(kEntries)); }
