// DrawText: formatted text in a rectangle: prefixes, tabs, line and word breaks, ellipses,
// alignment and measuring.
#include "platform/win32/w32text_internal.h"

#include <algorithm>
#include <cmath>

namespace {

// Lays out and draws text in a rectangle for DrawTextA and DrawTextW, which decode their input and
// share W32DrawText. There the text passes through fixed stages: Prefixed strips the "&" marks and
// notes where underlines go, Lines cuts the result into lines, Ellipsize may shorten them, and
// then they are either measured or drawn one by one. Marks are indexes into the stripped text, so
// Prefixed has to run before Lines. Breaking, cutting, aligning and drawing all rest on Width, so
// a change there moves them together.
constexpr char32_t kEllipsis[] = {'.', '.', '.'};

// One line to draw: its characters and where the prefix underline goes (-1: none).
struct Line {
    W32Chars chars;
    int underline = -1;
};

// The characters with "&" prefixes resolved: "&&" is "&", "&x" marks x.
W32Chars Prefixed(const W32Chars& in, UINT format, std::vector<int>* marked)
{
    if (format & DT_NOPREFIX) return in;
    W32Chars out;
    out.units = in.units;
    for (size_t i = 0; i < in.cps.size(); ++i) {
        // An "&" with a character after it is dropped and that character kept. "a&bc" becomes
        // "abc" with mark 1, an index into the output. "&&" keeps one "&" without a mark, and an
        // "&" at the very end disappears.
        if (in.cps[i] == '&' && i + 1 < in.cps.size()) {
            ++i;
            if (in.cps[i] != '&' && !(format & DT_HIDEPREFIX))
                marked->push_back(static_cast<int>(out.cps.size()));
        } else if (in.cps[i] == '&') {
            continue;
        }
        out.cps.push_back(in.cps[i]);
        out.unitOf.push_back(static_cast<int>(out.cps.size()) - 1);
    }
    out.units = static_cast<int>(out.cps.size());
    return out;
}

// Copies the half-open range [from, to) and numbers its units from 0 again, so that a piece can be
// measured and drawn like a whole text. The caller keeps from <= to <= the length.
W32Chars Slice(const W32Chars& c, size_t from, size_t to)
{
    W32Chars out;
    out.cps.assign(c.cps.begin() + static_cast<ptrdiff_t>(from), c.cps.begin() + static_cast<ptrdiff_t>(to));
    for (size_t i = 0; i < out.cps.size(); ++i) out.unitOf.push_back(static_cast<int>(i));
    out.units = static_cast<int>(out.cps.size());
    return out;
}

// Holds the metrics, the font and a copy of the rectangle for one call. The record is kept as a
// plain pointer, so a Formatter must not outlive it.
class Formatter {
public:
    Formatter(HDC dc, W32Dc& record, UINT format, const RECT& rect) : dc_(dc), format_(format), rect_(rect)
    {
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        lineHeight_ = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
        // At least 1, because tabWidth_ is a multiple of it and Width and Draw divide by
        // tabWidth_.
        aveWidth_ = std::max<LONG>(1, tm.tmAveCharWidth);
        font_ = W32RealFontOf(record);
        record_ = &record;
        // DT_TABSTOP brings the characters per stop in bits 8 to 15 of the format. With an average
        // width of 7, a 4 there gives stops every 28 units; without the flag they are 56 apart.
        tabWidth_ = aveWidth_ * ((format & DT_TABSTOP) ? std::max<UINT>(1, (format >> 8) & 0xFF) : 8);
    }

    LONG LineHeight() const { return lineHeight_; }

    // Logical width of characters, with tabs expanded from the line's start.
    LONG Width(const W32Chars& c) const
    {
        W32Chars plain = c;
        LONG x = 0;
        std::vector<LONG> adv = Advances(plain);
        for (size_t i = 0; i < plain.cps.size(); ++i) {
            if (plain.cps[i] == '\t' && (format_ & DT_EXPANDTABS)) {
                // Goes to the next stop strictly after x: with stops every 56, both 10 and 55 go
                // to 56, and 56 goes on to 112.
                x = (x / tabWidth_ + 1) * tabWidth_;
            } else {
                x += adv[i];
            }
        }
        return x;
    }

    // Splits the text into the lines it is drawn as.
    std::vector<Line> Lines(const W32Chars& text, const std::vector<int>& marks) const
    {
        std::vector<Line> lines;
        LONG width = rect_.right - rect_.left;
        size_t start = 0;
        size_t n = text.cps.size();
        // The stored index is relative to the line: mark 7 in a line that starts at 5 becomes 2.
        // If several marks fall into one line, the last one wins.
        auto push = [&](size_t from, size_t to) {
            Line line;
            line.chars = Slice(text, from, to);
            for (int m : marks) {
                if (static_cast<size_t>(m) >= from && static_cast<size_t>(m) < to)
                    line.underline = m - static_cast<int>(from);
            }
            lines.push_back(std::move(line));
        };
        bool single = (format_ & DT_SINGLELINE) != 0;
        // The bound is <= so that empty text still gives one empty line and thus the height of a
        // line.
        while (start <= n) {
            size_t end = start;
            while (end < n && (single || (text.cps[end] != '\n' && text.cps[end] != '\r'))) ++end;
            if (!single && (format_ & DT_WORDBREAK)) {
                size_t at = start;
                while (true) {
                    size_t breakAt = Fit(text, at, end, width);
                    if (breakAt >= end) break;
                    push(at, breakAt);
                    at = breakAt;
                    while (at < end && text.cps[at] == ' ') ++at;
                }
                push(at, end);
            } else {
                push(start, end);
            }
            if (end >= n) break;
            size_t next = end + 1;
            if (text.cps[end] == '\r' && next < n && text.cps[next] == '\n') ++next;
            start = next;
            // A break at the very end opens no further line: "a\n" is one line.
            if (start == n) break;
        }
        return lines;
    }

    // Cuts a line that is too wide and ends it with "...".
    void Ellipsize(Line& line) const
    {
        LONG width = rect_.right - rect_.left;
        if (Width(line.chars) <= width) return;
        W32Chars dots;
        dots.cps.assign(std::begin(kEllipsis), std::end(kEllipsis));
        dots.unitOf = {0, 1, 2};
        dots.units = 3;
        // Can be negative in a narrow rectangle; the loops below then stop at keep 0 and nothing
        // is left in front of the dots.
        LONG room = width - Width(dots);
        W32Chars& c = line.chars;
        if (format_ & DT_PATH_ELLIPSIS) {
            // Keeps the last part of a path and shortens what comes before it.
            size_t slash = c.cps.size();
            for (size_t i = c.cps.size(); i-- > 0;) {
                if (c.cps[i] == '\\' || c.cps[i] == '/') {
                    slash = i;
                    break;
                }
            }
            if (slash < c.cps.size()) {
                // The tail from the last separator on stays whole, even if it is wider than the
                // room, and only the head shrinks: "C:\dir\file.txt" may become "C:\...\file.txt".
                // Text without a separator falls through to the cut at the end.
                W32Chars tail = Slice(c, slash, c.cps.size());
                size_t keep = slash;
                while (keep > 0 && Width(Slice(c, 0, keep)) > room - Width(tail)) --keep;
                W32Chars out = Slice(c, 0, keep);
                out.cps.insert(out.cps.end(), std::begin(kEllipsis), std::end(kEllipsis));
                out.cps.insert(out.cps.end(), tail.cps.begin(), tail.cps.end());
                c = Slice(out, 0, out.cps.size());
                return;
            }
        }
        size_t keep = c.cps.size();
        while (keep > 0 && Width(Slice(c, 0, keep)) > room) --keep;
        if (format_ & DT_WORD_ELLIPSIS) {
            // Moves the cut back to just after the last kept space: "open fi" becomes "open ...".
            // A first word that is too long has no such space and stays cut inside.
            size_t word = keep;
            while (word > 0 && c.cps[word - 1] != ' ') --word;
            if (word > 0) keep = word;
        }
        W32Chars out = Slice(c, 0, keep);
        out.cps.insert(out.cps.end(), std::begin(kEllipsis), std::end(kEllipsis));
        c = Slice(out, 0, out.cps.size());
        // The marked character was cut off, and its index now points at the dots or past them.
        if (line.underline >= static_cast<int>(keep)) line.underline = -1;
    }

    void Draw(const Line& line, LONG x, LONG y)
    {
        W32Chars parts = line.chars;
        // Tabs are drawn as the gaps they leave.
        LONG pen = x;
        size_t from = 0;
        auto flush = [&](size_t to) {
            if (to <= from) return;
            W32Chars piece = Slice(parts, from, to);
            RECT clip = rect_;
            W32TextOut(dc_, pen, y, (format_ & DT_NOCLIP) ? 0 : ETO_CLIPPED, &clip, piece, nullptr);
            pen += Width(piece);
        };
        for (size_t i = 0; i < parts.cps.size(); ++i) {
            if (parts.cps[i] == '\t' && (format_ & DT_EXPANDTABS)) {
                flush(i);
                // The rule of Width, with the stops counted from the line's own x, so that
                // measured and drawn tabs agree.
                pen = x + ((pen - x) / tabWidth_ + 1) * tabWidth_;
                from = i + 1;
            }
        }
        flush(parts.cps.size());
        if (line.underline >= 0) {
            LONG ux = x + Width(Slice(parts, 0, static_cast<size_t>(line.underline)));
            LONG uw = Width(
                Slice(parts, static_cast<size_t>(line.underline), static_cast<size_t>(line.underline) + 1));
            TEXTMETRICA tm{};
            GetTextMetricsA(dc_, &tm);
            RECT under{ux, y + tm.tmAscent + 1, ux + uw, y + tm.tmAscent + 2};
            RECT device = W32LpToDpRect(record_->state, under);
            W32FillDeviceRect(*record_, device, W32ResolveColor(*record_, record_->state.textColor));
        }
    }

private:
    std::vector<LONG> Advances(const W32Chars& c) const
    {
        std::vector<LONG> device = W32Advances(*record_, *font_, c);
        double sx = std::abs(W32DcScaleX(record_->state));
        std::vector<LONG> out(device.size());
        // Rounds the running total and not each advance, so that errors do not add up. At a scale
        // of 1.5, three advances of 10 give totals of 6.67, 13.33 and 20, rounded to 7, 13 and 20,
        // hence advances of 7, 6 and 7. Rounded one by one they would sum to 21.
        LONG sum = 0, placed = 0;
        for (size_t i = 0; i < device.size(); ++i) {
            sum += device[i];
            LONG logical = std::lround(sum / (sx > 0 ? sx : 1.0));
            out[i] = logical - placed;
            placed = logical;
        }
        return out;
    }

    // The end of the longest run from `from` that fits the width, broken after a space when
    // it can be (a word longer than the width is broken where it stops fitting).
    size_t Fit(const W32Chars& text, size_t from, size_t end, LONG width) const
    {
        if (Width(Slice(text, from, end)) <= width) return end;
        // Holds the index of a space, which Lines then skips. In "ab cd ef" with 10 units a
        // character and a width of 55, the spaces at 2 and 5 end runs of 20 and 50, so the result
        // is 5.
        size_t lastBreak = from;
        for (size_t i = from; i < end; ++i) {
            if (text.cps[i] == ' ') {
                if (Width(Slice(text, from, i)) > width) break;
                lastBreak = i;
            }
        }
        if (lastBreak > from) return lastBreak;
        // Takes at least one character however small the width is; the loop in Lines needs this
        // progress to end.
        size_t i = from + 1;
        while (i < end && Width(Slice(text, from, i + 1)) <= width) ++i;
        return i;
    }

    HDC dc_;
    W32Dc* record_ = nullptr;
    UINT format_;
    RECT rect_;
    LONG lineHeight_ = 0;
    LONG aveWidth_ = 1;
    LONG tabWidth_ = 8;
    std::shared_ptr<W32RealFont> font_;
};

}  // namespace

INT W32DrawText(HDC handle, const W32Chars& text, LPRECT rect, UINT format)
{
    auto dc = W32DcGet(handle);
    if (!dc || !rect) return 0;
    std::vector<int> marks;
    W32Chars plain = Prefixed(text, format, &marks);
    Formatter f(handle, *dc, format, *rect);
    std::vector<Line> lines = f.Lines(plain, marks);
    bool ellipsis = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
    if (ellipsis) {
        for (Line& line : lines) f.Ellipsize(line);
    }
    LONG height = f.LineHeight() * static_cast<LONG>(lines.size());
    if (format & DT_CALCRECT) {
        LONG widest = 0;
        for (const Line& line : lines) widest = std::max(widest, f.Width(line.chars));
        // Only measures: left and top stay. The lines were broken at the width the caller passed
        // in, which is replaced here.
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    LONG top = rect->top;
    // In a rectangle 40 high with a line height of 16, DT_VCENTER starts 12 below the top and
    // DT_BOTTOM 24. With both flags DT_BOTTOM wins, being tested last.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - f.LineHeight()) / 2;
        if (format & DT_BOTTOM) top = rect->bottom - f.LineHeight();
    }
    UINT savedAlign = dc->state.textAlign;
    // Draw gets the left top corner of each line, so the caller's alignment must not shift the
    // text a second time. It is put back after the last line.
    dc->state.textAlign = TA_LEFT | TA_TOP;
    LONG y = top;
    for (const Line& line : lines) {
        LONG w = f.Width(line.chars);
        LONG x = (format & DT_CENTER)  ? rect->left + (rect->right - rect->left - w) / 2
                 : (format & DT_RIGHT) ? rect->right - w
                                       : rect->left;
        f.Draw(line, x, y);
        y += f.LineHeight();
    }
    dc->state.textAlign = savedAlign;
    // For a single line placed by DT_VCENTER or DT_BOTTOM this is the distance from the
    // rectangle's top to the text's bottom: 12 + 16 = 28 for a line of 16 centred in 40.
    return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? y - rect->top : height;
}

INT DrawTextA(HDC dc, LPCSTR text, INT count, LPRECT rect, UINT format)
{
    W32Chars chars;
    W32DecodeA(text, count, &chars);
    return W32DrawText(dc, chars, rect, format);
}

INT DrawTextW(HDC dc, const char16_t* text, INT count, LPRECT rect, UINT format)
{
    W32Chars chars;
    W32DecodeW(text, count, &chars);
    return W32DrawText(dc, chars, rect, format);
}
