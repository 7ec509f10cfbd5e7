// Scrolling and validating a window through the system, with the rectangles converted.
#include "framework/windows/tkwsysscroll.h"

#include "platform/win32/w32shim.h"

INT TKWindowScroll(HWND hwnd, int32_t dx, int32_t dy, const WGLRECT* scroll, const WGLRECT* clip, HRGN update,
                   WGLRECT* out, UINT flags)
{
    RECT s{}, c{}, o{};
    if (scroll) s = {scroll->x1, scroll->y1, scroll->x2, scroll->y2};
    if (clip) c = {clip->x1, clip->y1, clip->x2, clip->y2};
    INT result = ScrollWindowEx(hwnd, dx, dy, scroll ? &s : nullptr, clip ? &c : nullptr, update, &o, flags);
    if (out) *out = {o.left, o.top, o.right, o.bottom};
    return result;
}

BOOL TKWindowValidate(HWND hwnd, const WGLRECT* rect)
{
    RECT r{};
    if (rect) r = {rect->x1, rect->y1, rect->x2, rect->y2};
    return ValidateRect(hwnd, rect ? &r : nullptr);
}
