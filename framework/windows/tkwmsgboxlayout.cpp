// The layout of a message box: its text wrapped to half the screen width, the icon, the text
// and the row of buttons, and the box placed on the screen.
#include "framework/kernel/tktext.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwmsgbox.h"
#include "platform/win32/w32shim.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Pixels left around the content, between icon and text, between the content and the button row,
// and between two buttons.
constexpr int32_t kMargin = 15;

// Measures in whatever font is selected into dc, so the record's font has to be selected before
// any wrapping starts.
int32_t Width(HDC dc, const std::string& text, size_t from, size_t to)
{
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data() + from, INT(to - from), &size);
    return size.cx;
}

// The bytes of the character at position in the platform's code page (1 when unknown).
size_t CharBytes(const std::string& text, size_t position)
{
    const char* next = text.data() + position;
    uint32_t n = TKStrAdvanceChar(&next, 2);
    // The count is held to the bytes that remain, so a lead byte at the very end cannot carry a
    // cut past the string.
    return n ? std::min<size_t>(n, text.size() - position) : 1;
}

int32_t Height(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r.bottom - r.top;
}

int32_t WidthOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r.right - r.left;
}

}  // namespace

// Fills lines word by word: start is where the line begins, i the end of what fits so far. With
// characters 10 pixels wide and a limit of 100, "aaaa bbbb cccc" gives a line of 90, since the
// third word would make it 140, then one of 40: width 90, two lines. A break between words is only
// counted; a break inside a word is also written into the text.
void TKMessageBoxWrapText(HDC dc, char* text, size_t capacity, int32_t limit, int32_t* width, int32_t* height)
{
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    int32_t lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    std::string s;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '\r' && p[1] == '\n') continue;  // a CR LF pair is one line feed
        s += *p;
    }
    int32_t widest = 0;
    int32_t lines = 0;
    size_t start = 0;  // of the line being filled
    size_t i = 0;
    // Runs one step past the last character, so that the end of the text closes the last line as a
    // line end does. Empty text therefore counts as one line.
    while (i <= s.size()) {
        if (i < s.size() && s[i] != '\n' && s[i] != '\r') {
            // The next word and the blanks before it.
            size_t end = i;
            while (end < s.size() && s[end] == ' ') ++end;
            while (end < s.size() && s[end] != ' ' && s[end] != '\n' && s[end] != '\r') ++end;
            if (Width(dc, s, start, end) < limit) {
                i = end;
                continue;
            }
            if (i > start) {  // the word starts the next line
                widest = std::max(widest, Width(dc, s, start, i));
                ++lines;
                start = i;
                while (start < s.size() && s[start] == ' ') ++start;
                i = start;
                continue;
            }
            // A first word as wide as the limit: broken after the last character that fits.
            size_t cut = start;
            // At 10 pixels a character and a limit of 100, nine characters pass and the tenth,
            // reaching exactly 100, ends the loop.
            while (cut < end) {
                size_t next = cut + CharBytes(s, cut);
                if (Width(dc, s, start, next) >= limit) break;
                cut = next;
            }
            // One character is taken even if it alone is too wide, otherwise the outer loop would
            // never advance.
            if (cut == start) cut = start + CharBytes(s, start);
            widest = std::max(widest, Width(dc, s, start, cut));
            ++lines;
            // The line end needs a byte besides the closing zero; with the buffer full the line is
            // counted but nothing is inserted.
            if (s.size() + 1 < capacity) {
                s.insert(cut, 1, '\n');
                start = i = cut + 1;
            } else {
                start = i = cut;
            }
            continue;
        }
        widest = std::max(widest, Width(dc, s, start, i));
        ++lines;
        start = i = i + 1;
    }
    std::strncpy(text, s.c_str(), capacity - 1);
    text[capacity - 1] = 0;
    *width = widest;
    *height = lines * lineHeight;
}

void TKMessageBoxLayout(HWND box, TKMessageBoxRecord* r)
{
    HDC screen = GetDC(0);
    r->screenWidth = GetDeviceCaps(screen, HORZRES);
    r->screenHeight = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(0, screen);
    RECT iconRect{};
    // A client rectangle starts at 0, 0, so right and bottom are the icon's size; without an icon
    // both stay zero.
    if (r->icon) GetClientRect(r->icon, &iconRect);
    int32_t iconWidth = iconRect.right, iconHeight = iconRect.bottom;
    int32_t buttonWidth = 0, buttonHeight = 0;
    for (uint32_t i = 0; i < r->listed; ++i) {
        buttonWidth = std::max(buttonWidth, WidthOf(r->buttons[i]));
        buttonHeight = std::max(buttonHeight, Height(r->buttons[i]));
    }
    HDC dc = GetDC(r->textControl);
    HGDIOBJ old = SelectObject(dc, r->font);
    int32_t textWidth = 0, textHeight = 0;
    // Wrapping changes the record's text in place, which is why the control receives it only
    // afterwards.
    TKMessageBoxWrapText(dc, r->text, sizeof r->text, r->screenWidth / 2, &textWidth, &textHeight);
    SelectObject(dc, old);
    ReleaseDC(r->textControl, dc);
    SetWindowTextA(r->textControl, r->text);

    int32_t n = int32_t(r->listed);
    // Two buttons of 80 take 2 * 95 - 15 = 175 pixels: the gap after the last one is taken off
    // again.
    int32_t rowWidth = n ? n * (buttonWidth + kMargin) - kMargin : 0;
    int32_t contentWidth = iconWidth + textWidth + kMargin;
    int32_t boxWidth = std::max(rowWidth, contentWidth) + 2 * kMargin;
    int32_t boxHeight =
        std::max(textHeight, iconHeight) + GetSystemMetrics(SM_CYCAPTION) + buttonHeight + 3 * kMargin;
    // The lower of icon and text is centred against the higher: text of 80 beside an icon of 32
    // puts the icon at 48 / 2 + 15 = 39.
    int32_t iconY = textHeight > iconHeight ? (textHeight - iconHeight) / 2 + kMargin : kMargin;
    int32_t textY = iconHeight > textHeight ? (iconHeight - textHeight) / 2 + kMargin : kMargin;
    if (r->icon) MoveWindow(r->icon, kMargin, iconY, iconWidth, iconHeight, TRUE);
    MoveWindow(r->textControl, kMargin + iconWidth + kMargin, textY, textWidth, textHeight, TRUE);

    RECT place{r->x, r->y, 0, 0};
    if (r->x == -1) place.left = (r->screenWidth - boxWidth) / 2;
    // A third of the free height goes above the box: 1080 less 180 gives a top of 300.
    if (r->y == -1) place.top = (r->screenHeight - boxHeight) / 3;
    place.right = place.left + boxWidth;
    place.bottom = place.top + boxHeight;
    // The hook gets the rectangle by pointer, and the box goes wherever it stands after the call.
    if (TKWindowApp* app = TKGetWindowApp(); app && app->moveForHelp) app->moveForHelp(&place);
    MoveWindow(box, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);

    // Read after the move, because the button row is centred in the client width the box really
    // got.
    RECT client{};
    GetClientRect(box, &client);
    int32_t rowX = (client.right - rowWidth) / 2;
    int32_t rowY = std::max(iconY + iconHeight, textY + textHeight) + kMargin;
    for (uint32_t i = 0; i < r->listed; ++i)
        MoveWindow(r->buttons[i], rowX + int32_t(i) * (buttonWidth + kMargin), rowY, buttonWidth,
                   buttonHeight, TRUE);
    if (HWND button = GetDlgItem(box, INT(r->defaultId))) {
        SendMessageA(box, DM_SETDEFID, r->defaultId, 0);
        SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        TKSetFocusIfActive(button);
    }
}
