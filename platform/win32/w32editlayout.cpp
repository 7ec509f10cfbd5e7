// The edit control's lines: breaking and wrapping, positions and points, scrolling.
#include "platform/win32/w32edit_internal.h"

#include "platform/win32/w32scrollbar.h"

#include <algorithm>

namespace {

// Turns the field's text into a table of lines and maps between text positions, client points and
// scroll offsets. W32EditLayout rebuilds e.lines from the text, styles, font and format rectangle;
// the position, point and scrolling functions read that table, so it has to run again after any of
// these change. It leaves at least one line, even for empty text, and the indexing elsewhere
// relies on that. The scrolling functions only move firstLine and scrollX and report whether they
// did, leaving the repaint to the caller.
constexpr INT kMargin = 1;  // blank pixels left and right of the text

// Measures the characters as shown, so a password field is laid out by its mask and not by the
// hidden text.
INT Width(const W32EditState& e, size_t start, size_t end)
{
    return end > start ? W32MeasureText(e.font, W32EditShown(e, start, end)) : 0;
}

// Kept at 1 or more so that a collapsed rectangle still gives wrapping and scrolling a usable
// width.
INT FormatWidth(const W32EditState& e) { return std::max<INT>(e.format.right - e.format.left, 1); }

// Where the text of a line begins within the format rectangle, before scrolling.
INT AlignOffset(const W32EditState& e, const W32EditLine& line)
{
    INT room = FormatWidth(e) - Width(e, line.start, line.end);
    // Text wider than the field starts at the left edge whatever the alignment, as a negative
    // offset would put its beginning out of reach of scrollX. With 100 pixels of room and 60 of
    // text, the offset is 40 right-aligned and 20 centred.
    if (room <= 0) return 0;
    return e.align == 1 ? room : e.align == 2 ? room / 2 : 0;
}

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Adds the lines of [start, end) wrapped to the format width; the last one ends at end.
void Wrap(W32EditState& e, size_t start, size_t end, size_t next)
{
    INT room = FormatWidth(e);
    size_t i = start;
    while (i < end) {
        INT width = 0;
        size_t j = i;
        while (j < end) {
            INT w = Width(e, j, j + 1);
            // The test j > i lets a line take one character even when it is wider than the room;
            // without it i would never advance and the loop would not end.
            if (width + w > room && j > i) break;
            width += w;
            ++j;
        }
        if (j == end) break;
        // Break after the last blank within the line, else where the room ran out.
        size_t cut = j;
        // Searches backwards for the last blank that fitted. For "hello world" with room for eight
        // characters, j is 8 and the blank at 5 gives cut = 6, so "world" moves down whole.
        for (size_t k = j; k > i; --k) {
            if (e.text[k - 1] == u' ') {
                cut = k;
                break;
            }
        }
        while (cut < end && e.text[cut] == u' ') ++cut;  // blanks stay at the end of the line
        e.lines.push_back({i, cut, cut});
        i = cut;
    }
    // Takes the remainder that fits, and carries the position after the line break in next. An
    // empty paragraph skips the loop and still gets its one empty line here.
    e.lines.push_back({i, end, next});
}

}  // namespace

std::u16string W32EditShown(const W32EditState& e, size_t start, size_t end)
{
    // Clamping first keeps substr within the text; a start at or past the end gives an empty
    // string.
    end = std::min(end, e.text.size());
    if (start >= end) return {};
    if (e.password) return std::u16string(end - start, e.password);
    return e.text.substr(start, end - start);
}

// At least 1, because other functions divide by it.
INT W32EditLineHeight(const W32EditState& e) { return std::max<INT>(W32MeasureFont(e.font).height, 1); }

void W32EditLayout(W32EditState& e)
{
    if (!e.ownFormat) {
        RECT c{};
        GetClientRect(e.hwnd, &c);
        e.format = RECT{c.left + kMargin, c.top, std::max(c.right - kMargin, c.left + kMargin), c.bottom};
    }
    e.lines.clear();
    size_t n = e.text.size();
    if (!e.Multi()) {
        e.lines.push_back({0, n, n});
        return;
    }
    bool wrap = !(e.Style() & ES_AUTOHSCROLL);
    size_t i = 0;
    for (;;) {
        size_t eol = i;
        while (eol < n && !IsBreak(e.text[eol])) ++eol;
        size_t next = eol;
        // A CR LF pair counts as one break: "ab\r\ncd" gives the lines {0, 2, 4} and {4, 6, 6}. A
        // lone CR or LF also ends a line.
        if (next < n) next += (e.text[eol] == u'\r' && eol + 1 < n && e.text[eol + 1] == u'\n') ? 2 : 1;
        if (wrap) {
            Wrap(e, i, eol, next);
        } else {
            e.lines.push_back({i, eol, next});
        }
        // Tested after the line is added, so text ending in a break gets a final empty line for
        // the caret: "ab\n" gives {0, 2, 3} and {3, 3, 3}.
        if (eol == n) break;
        i = next;
    }
    // Shortened text may have fewer lines than were scrolled past.
    e.firstLine = std::min(e.firstLine, e.lines.size() - 1);
}

size_t W32EditLineOf(const W32EditState& e, size_t pos)
{
    // Searching from the end finds the last line starting at or before pos. A position where a
    // line wraps therefore belongs to the lower line, and one inside a CR LF pair to the line it
    // ends.
    for (size_t l = e.lines.size(); l-- > 0;) {
        if (e.lines[l].start <= pos) return l;
    }
    return 0;
}

size_t W32EditVisibleLines(const W32EditState& e)
{
    return static_cast<size_t>(std::max<INT>((e.format.bottom - e.format.top) / W32EditLineHeight(e), 1));
}

POINT W32EditPointOf(const W32EditState& e, size_t pos)
{
    size_t l = W32EditLineOf(e, pos);
    const W32EditLine& line = e.lines[l];
    INT x = e.format.left + AlignOffset(e, line) + Width(e, line.start, std::min(pos, line.end)) - e.scrollX;
    // The casts come before the subtraction so that lines above the view get a negative offset
    // instead of a wrapped unsigned value.
    INT y = e.format.top + (static_cast<INT>(l) - static_cast<INT>(e.firstLine)) * W32EditLineHeight(e);
    return POINT{x, y};
}

size_t W32EditPosAt(const W32EditState& e, POINT p)
{
    INT h = W32EditLineHeight(e);
    // A point above the rectangle counts as the row before the first one shown; plain division
    // would round a small negative distance to row 0.
    INT row = p.y < e.format.top ? -1 : (p.y - e.format.top) / h;
    INT l = std::clamp<INT>(static_cast<INT>(e.firstLine) + row, 0, static_cast<INT>(e.lines.size()) - 1);
    const W32EditLine& line = e.lines[static_cast<size_t>(l)];
    INT x = p.x - e.format.left - AlignOffset(e, line) + e.scrollX;
    INT at = 0;
    for (size_t i = line.start; i < line.end; ++i) {
        INT w = Width(e, i, i + 1);
        // The nearer edge wins: in a cell 7 pixels wide, offsets 0 to 3 give the position before
        // the character and 4 to 6 the one after.
        if (x < at + (w + 1) / 2) return i;
        at += w;
    }
    return line.end;
}

bool W32EditScrollToCaret(W32EditState& e)
{
    bool moved = false;
    size_t l = W32EditLineOf(e, e.caret);
    if (e.Multi()) {
        size_t visible = W32EditVisibleLines(e);
        if (l < e.firstLine) {
            e.firstLine = l;
            moved = true;
        } else if (l >= e.firstLine + visible) {
            e.firstLine = l - visible + 1;
            moved = true;
        }
    }
    // Horizontally only where lines do not wrap: a single line, or one that scrolls.
    if (e.Multi() && !(e.Style() & ES_AUTOHSCROLL)) return moved;
    const W32EditLine& line = e.lines[l];
    INT x = AlignOffset(e, line) + Width(e, line.start, std::min(e.caret, line.end));
    INT room = FormatWidth(e);
    INT old = e.scrollX;
    if (x - e.scrollX > room - 1) {
        // Jumps so the caret lands three quarters across, or a quarter across when moving left, so
        // that typing on does not scroll at each character. With room 100 and x 150, scrollX
        // becomes 75.
        e.scrollX = x - room * 3 / 4;
    } else if (x < e.scrollX) {
        e.scrollX = std::max(0, x - room / 4);
    }
    return moved || old != e.scrollX;
}

bool W32EditScrollLines(W32EditState& e, INT lines)
{
    size_t visible = W32EditVisibleLines(e);
    // The furthest top line still fills the view: 10 lines with 4 visible stop at 6.
    INT last = std::max<INT>(static_cast<INT>(e.lines.size()) - static_cast<INT>(visible), 0);
    INT first = std::clamp<INT>(static_cast<INT>(e.firstLine) + lines, 0, last);
    if (static_cast<size_t>(first) == e.firstLine) return false;
    e.firstLine = static_cast<size_t>(first);
    return true;
}

void W32EditSyncScrollBars(W32EditState& e)
{
    DWORD style = e.Style();
    if (style & WS_VSCROLL) {
        // The range is inclusive, so its maximum is the last line's index. With the page size set,
        // the bar stops at maximum - page + 1, the same limit W32EditScrollLines keeps.
        SCROLLINFO si{sizeof si,
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      std::max<INT>(static_cast<INT>(e.lines.size()) - 1, 0),
                      static_cast<UINT>(W32EditVisibleLines(e)),
                      static_cast<INT>(e.firstLine),
                      0};
        SetScrollInfo(e.hwnd, SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL) {
        INT widest = 0;
        // Measures every line on each call, so the cost grows with the text.
        for (const W32EditLine& line : e.lines) widest = std::max(widest, Width(e, line.start, line.end));
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS,    0,
                      widest,    static_cast<UINT>(FormatWidth(e)), e.scrollX,
                      0};
        SetScrollInfo(e.hwnd, SB_HORZ, &si, TRUE);
    }
}
