// Painting of buttons: push buttons, check boxes, radio buttons, group boxes, owner-drawn.
#include "platform/win32/w32button_internal.h"

#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// W32ButtonPaint prepares the device context, then hands the client rectangle to one of Push,
// Check, Group or OwnerDraw according to the kind in the window style. The helpers read pushed,
// focused, check and the images from W32ButtonState and change none of them, so a repaint can come
// at any time. The font is selected once, ahead of the choice, so measuring and drawing text use
// the same one.
constexpr INT kBox = 13;  // the check box and the radio circle

DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

std::string TextOf(HWND hwnd)
{
    // One more than the length, for the terminating zero; an empty title still gives a valid
    // one-byte buffer.
    std::vector<char> text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1);
    GetWindowTextA(hwnd, text.data(), static_cast<INT>(text.size()));
    return text.data();
}

void Label(HDC dc, HWND hwnd, RECT r, UINT format, bool enabled)
{
    std::string text = TextOf(hwnd);
    if (text.empty()) return;
    SetBkMode(dc, TRANSPARENT);
    // Replaces whatever text colour the caller set, so callers set theirs before calling Label.
    // When enabled, the colour already in the device context stays.
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), -1, &r, format);
}

void Push(W32ButtonState& b, HDC dc, RECT r, bool enabled)
{
    bool isDefault = Kind(b.hwnd) == BS_DEFPUSHBUTTON;
    W32FillColour(dc, r, GetSysColor(COLOR_BTNFACE));
    if (isDefault) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        // The default frame takes one pixel on each side and the rest is drawn inside it: 0, 0,
        // 75, 23 becomes 1, 1, 74, 22.
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (b.pushed) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        W32DrawEdge3D(dc, r, false, true);
    }
    // A pressed button moves its label or image one pixel right and down; the focus rectangle
    // below still uses r and stays put.
    RECT text = b.pushed ? RECT{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1} : r;
    DWORD style = static_cast<DWORD>(GetWindowLongA(b.hwnd, GWL_STYLE));
    // BS_BITMAP wins when both styles are set. The text is drawn whenever W32DrawBitmap answers
    // false.
    HANDLE image = (style & BS_BITMAP) ? b.bitmap : (style & BS_ICON) ? b.icon : 0;
    if (!W32DrawBitmap(dc, image, text, true)) {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        Label(dc, b.hwnd, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
    }
    if (b.focused) {
        RECT focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
        DrawFocusRect(dc, &focus);
    }
}

void Check(W32ButtonState& b, HDC dc, RECT r, bool radio, bool enabled)
{
    DWORD style = static_cast<DWORD>(GetWindowLongA(b.hwnd, GWL_STYLE));
    bool leftText = (style & BS_LEFTTEXT) != 0;
    // Centres the box vertically: in a client area 21 high, (21 - 13) / 2 = 4, so it covers rows 4
    // to 16.
    INT top = r.top + (r.bottom - r.top - kBox) / 2;
    INT left = leftText ? r.right - kBox : r.left;
    RECT box{left, top, left + kBox, top + kBox};
    // A pressed or disabled box takes the face colour, which is the only sign of a press on these
    // kinds.
    COLORREF inside = GetSysColor(b.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
    COLORREF mark = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (radio) {
        HBRUSH brush = CreateSolidBrush(inside);
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ ob = SelectObject(dc, brush), op = SelectObject(dc, pen);
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        // The old brush and pen go back first, because a GDI object must not be deleted while it
        // is selected.
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(brush);
        DeleteObject(pen);
        if (b.check) {
            // Four pixels in on each side of 13 leaves a dot of 5.
            RECT dot{box.left + 4, box.top + 4, box.right - 4, box.bottom - 4};
            HBRUSH d = CreateSolidBrush(mark);
            HGDIOBJ od = SelectObject(dc, d);
            HGDIOBJ np = SelectObject(dc, GetStockObject(NULL_PEN));
            // Without a pen the ellipse comes out one pixel short at the right and bottom, hence
            // the + 1.
            Ellipse(dc, dot.left, dot.top, dot.right + 1, dot.bottom + 1);
            SelectObject(dc, od);
            SelectObject(dc, np);
            DeleteObject(d);
        }
    } else {
        W32FillColour(dc, box, inside);
        W32DrawEdge3D(dc, box, true, true);
        if (b.check == BST_INDETERMINATE) {
            RECT in{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
            W32FillColour(dc, in, GetSysColor(COLOR_BTNSHADOW));
        } else if (b.check == BST_CHECKED) {
            HPEN pen = CreatePen(PS_SOLID, 1, mark);
            HGDIOBJ op = SelectObject(dc, pen);
            for (INT k = 0; k < 3; ++k) {  // a tick three pixels thick
                // LineTo leaves out its end point, so the second stroke draws the corner. For k =
                // 0 the pixels run (3,5), (4,6), (5,7), then up to (9,3), relative to the box.
                MoveToEx(dc, box.left + 3, box.top + 5 + k, nullptr);
                LineTo(dc, box.left + 5, box.top + 7 + k);
                LineTo(dc, box.left + 10, box.top + 2 + k);
            }
            SelectObject(dc, op);
            DeleteObject(pen);
        }
    }
    // Leaves four pixels between box and text: with r from 0 to 100 the text spans 17 to 100, or 0
    // to 83 with BS_LEFTTEXT.
    RECT text = leftText ? RECT{r.left, r.top, box.left - 4, r.bottom}
                         : RECT{box.right + 4, r.top, r.right, r.bottom};
    Label(dc, b.hwnd, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
    if (b.focused) {
        RECT focus = text;
        // DT_CALCRECT only measures, shrinking the rectangle to the text, so the focus frame
        // surrounds the label and not the whole row.
        DrawTextA(dc, TextOf(b.hwnd).c_str(), -1, &focus, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        INT h = focus.bottom - focus.top;
        // DT_CALCRECT measures from the top, so the centring is redone by hand with a pixel to
        // spare. For a height of 21 and text of 15, top is 3 - 1 = 2 and bottom 2 + 15 + 2 = 19.
        focus.top = r.top + (r.bottom - r.top - h) / 2 - 1;
        focus.bottom = focus.top + h + 2;
        focus.left -= 1;
        focus.right += 1;
        DrawFocusRect(dc, &focus);
    }
}

void Group(W32ButtonState& b, HDC dc, RECT r, bool enabled)
{
    std::string text = TextOf(b.hwnd);
    SIZE extent{0, 0};
    if (!text.empty()) GetTextExtentPoint32A(dc, text.c_str(), static_cast<INT>(text.size()), &extent);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // The top edge runs through the middle of the caption line: a font 16 high puts it 8 pixels
    // down.
    RECT frame{r.left, r.top + tm.tmHeight / 2, r.right, r.bottom};
    // An etched frame: shadow, then highlight one pixel in.
    RECT outer{frame.left, frame.top, frame.right - 1, frame.bottom - 1};
    RECT inner{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
    // Highlight first, so that the shadow stays on top where the two frames cross.
    FrameRect(dc, &inner, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    FrameRect(dc, &outer, GetSysColorBrush(COLOR_BTNSHADOW));
    if (text.empty()) return;
    // Covers the frame behind the caption, with two pixels to spare on each side: a text 40 wide
    // clears 8 to 52 and is drawn from 10 to 50.
    RECT label{r.left + 8, r.top, r.left + 8 + extent.cx + 4, r.top + tm.tmHeight};
    W32FillColour(dc, label, GetBkColor(dc));
    label.left += 2;
    Label(dc, b.hwnd, label, DT_LEFT | DT_SINGLELINE, enabled);
}

void OwnerDraw(W32ButtonState& b, HDC dc, RECT r, bool enabled)
{
    UINT state = (b.pushed ? ODS_SELECTED : 0) | (b.focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    // Lives on the stack, so the parent must finish with it, and with the device context, before
    // SendMessageA returns. The check state is not passed on; itemState carries only pushed,
    // focused and disabled.
    DRAWITEMSTRUCT di{
        ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID(b.hwnd)), 0, ODA_DRAWENTIRE, state, b.hwnd, dc, r, 0};
    SendMessageA(GetParent(b.hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}

}  // namespace

void W32ButtonPaint(W32ButtonState& b)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(b.hwnd, &ps);
    if (!dc) return;
    RECT r{};
    GetClientRect(b.hwnd, &r);
    bool enabled = IsWindowEnabled(b.hwnd) != FALSE;
    DWORD kind = Kind(b.hwnd);
    HGDIOBJ oldFont = SelectObject(dc, W32ControlFont(b.font));
    if (kind == BS_OWNERDRAW) {
        OwnerDraw(b, dc, r, enabled);
    } else if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON) {
        // The returned brush is not used, since Push fills its own face.
        W32ControlBrush(b.hwnd, dc, WM_CTLCOLORBTN);
        Push(b, dc, r, enabled);
    } else {
        HBRUSH background = W32ControlBrush(b.hwnd, dc, WM_CTLCOLORSTATIC);
        // A group box leaves its inside unfilled, so that it does not paint over the controls it
        // frames.
        if (kind != BS_GROUPBOX) FillRect(dc, &r, background);
        if (kind == BS_GROUPBOX) {
            Group(b, dc, r, enabled);
        } else {
            Check(b, dc, r, kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON, enabled);
        }
    }
    // The device context must not keep the button's font once EndPaint releases it.
    SelectObject(dc, oldFont);
    EndPaint(b.hwnd, &ps);
}
