// Painting of static controls: text, filled rectangles, frames, etched lines and images.
#include "platform/win32/w32static_internal.h"

#include "platform/win32/w32button.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint.h"

#include <string>
#include <vector>

namespace {

// Paints a static control between one BeginPaint and EndPaint, choosing the drawing by the type
// bits of its style. W32StaticPaint first selects the font and gets the background brush; text and
// image kinds fill the client area with that brush before the helpers draw on it. Rectangles,
// frames and etched lines use system colours instead, and owner-drawn controls leave the drawing
// to the parent.
void Text(W32StaticState& s, HDC dc, RECT r, DWORD style, bool enabled)
{
    // One byte more for the terminator, so an empty text still has a valid buffer.
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(s.hwnd)) + 1);
    GetWindowTextA(s.hwnd, text.data(), static_cast<INT>(text.size()));
    DWORD kind = style & SS_TYPEMASK;
    UINT format = kind == SS_CENTER ? DT_CENTER : kind == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) {
        format |= DT_SINGLELINE;
    } else {
        format |= DT_WORDBREAK;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // DT_VCENTER works on single lines only, so DT_SINGLELINE is added even where DT_WORDBREAK was
    // chosen above.
    if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
    SetBkMode(dc, TRANSPARENT);
    // Runs after W32ControlBrush has been given the DC, so grey replaces a text colour set there.
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.data(), -1, &r, format);
}

void Image(W32StaticState& s, HDC dc, RECT r, DWORD style)
{
    // A resource the template named is loaded the first time it is shown.
    if (!s.image && s.imageId) {
        s.image = LoadBitmapA(s.instance, MAKEINTRESOURCEA(s.imageId));
        // Cleared whether or not the load succeeded, so a missing resource is not looked up again
        // at every paint.
        s.imageId = 0;
    }
    W32DrawBitmap(dc, s.image, r, (style & SS_CENTERIMAGE) != 0);
}

}  // namespace

void W32StaticPaint(W32StaticState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(s.hwnd, &ps);
    if (!dc) return;
    RECT r{};
    GetClientRect(s.hwnd, &r);
    DWORD style = static_cast<DWORD>(GetWindowLongA(s.hwnd, GWL_STYLE));
    DWORD kind = style & SS_TYPEMASK;
    bool enabled = IsWindowEnabled(s.hwnd) != FALSE;
    HGDIOBJ oldFont = SelectObject(dc, W32ControlFont(s.font));
    HBRUSH background = W32ControlBrush(s.hwnd, dc, WM_CTLCOLORSTATIC);
    switch (kind) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
        W32FillColour(dc, r,
                      GetSysColor(kind == SS_BLACKRECT  ? COLOR_WINDOWFRAME
                                  : kind == SS_GRAYRECT ? COLOR_BTNSHADOW
                                                        : COLOR_WINDOW));
        break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        // FrameRect draws the border alone; the inside keeps the pixels it had.
        FrameRect(dc, &r,
                  GetSysColorBrush(kind == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                                   : kind == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                          : COLOR_WINDOW));
        break;
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME: {
        // In a client area of 100 by 40 the horizontal line covers {0, 0, 100, 2}, the vertical
        // one {0, 0, 2, 40}, and the frame the whole area.
        RECT line = kind == SS_ETCHEDHORZ   ? RECT{r.left, r.top, r.right, r.top + 2}
                    : kind == SS_ETCHEDVERT ? RECT{r.left, r.top, r.left + 2, r.bottom}
                                            : r;
        W32DrawEdge3D(dc, line, true, false);
        break;
    }
    case SS_OWNERDRAW: {
        // A static has no items, so the item number and item data are 0. The DC is only lent: the
        // parent must finish drawing before SendMessageA returns, because EndPaint follows.
        DRAWITEMSTRUCT di{ODT_STATIC,
                          static_cast<UINT>(GetDlgCtrlID(s.hwnd)),
                          0,
                          ODA_DRAWENTIRE,
                          enabled ? 0u : ODS_DISABLED,
                          s.hwnd,
                          dc,
                          r,
                          0};
        SendMessageA(GetParent(s.hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
        break;
    }
    case SS_ICON:
    case SS_BITMAP:
        FillRect(dc, &r, background);
        Image(s, dc, r, style);
        break;
    default:
        FillRect(dc, &r, background);
        Text(s, dc, r, style, enabled);
        break;
    }
    // Drawn after the contents, which would otherwise cover the edge.
    if (style & SS_SUNKEN) W32DrawEdge3D(dc, r, true, false);
    // The DC gets its former font back before EndPaint releases it.
    SelectObject(dc, oldFont);
    EndPaint(s.hwnd, &ps);
}
