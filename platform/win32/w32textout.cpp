// Text output and measuring: ExtTextOut with its alignment and backgrounds, text extents and
// font metrics.
#include "platform/win32/w32text_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Draws and measures text by turning characters into device-pixel advances and turning the results
// back into logical units. The A and W calls decode their text into a W32Chars and hand it to
// W32TextOut or W32TextExtent, which take their advances from W32Advances unless W32TextOut is
// given widths. ToLogical is the way back: it divides by the scale without its sign and rounds to
// the nearest unit, so 7 pixels at scale 2 give 4, and a zero scale counts as 1.
LONG ToLogical(LONG device, double scale)
{
    double s = std::abs(scale);
    return static_cast<LONG>(std::lround(device / (s > 0 ? s : 1.0)));
}

}  // namespace

// Paints from back to front: the opaque rectangle, the background of the text, then the glyphs.
// The current position moves last, as the reference point is read from it. An empty text still
// fills the rectangle and answers TRUE.
BOOL W32TextOut(HDC handle, INT x, INT y, UINT options, const RECT* rect, const W32Chars& chars,
                const INT* widths)
{
    auto dc = W32DcGet(handle);
    if (!dc) return FALSE;
    auto font = W32RealFontOf(*dc);
    const W32DcState& s = dc->state;
    double sx = std::abs(W32DcScaleX(s));
    std::vector<LONG> advances;
    if (widths) {
        // Advances from the caller's logical positions, mapped as sums so they do not drift.
        advances.resize(chars.cps.size());
        double sum = 0;
        LONG placed = 0;
        for (size_t i = 0; i < chars.cps.size(); ++i) {
            int end = i + 1 < chars.cps.size() ? chars.unitOf[i + 1] : chars.units;
            // A character may span several code units and widths has an entry for each unit, so
            // all of them go into its one advance.
            for (int u = chars.unitOf[i]; u < end; ++u) sum += widths[u];
            // Widths 3, 3, 3 at scale 1.5 sum to 4.5, 9 and 13.5, which round to 5, 9 and 14 and
            // give advances 5, 4 and 5. Rounding each width alone would make the text 15 wide
            // instead of 14.
            LONG next = std::lround(sum * sx);
            advances[i] = next - placed;
            placed = next;
        }
    } else {
        advances = W32Advances(*dc, *font, chars);
    }
    LONG width = 0;
    for (LONG a : advances) width += a;
    bool updateCp = (s.textAlign & TA_UPDATECP) != 0;
    POINT ref = W32LpToDp(s, updateCp ? s.position : POINT{x, y});
    // TA_CENTER and TA_BASELINE serve as masks here, since their bits include those of TA_RIGHT
    // and TA_BOTTOM. A masked value that matches neither constant means left or top.
    UINT horizontal = s.textAlign & TA_CENTER;
    UINT vertical = s.textAlign & TA_BASELINE;
    LONG left = horizontal == TA_CENTER ? ref.x - width / 2 : horizontal == TA_RIGHT ? ref.x - width : ref.x;
    // Glyphs are placed by their baseline: with ascent 12 and descent 4, a reference y of 100
    // gives 100 for TA_BASELINE, 96 for TA_BOTTOM and 112 for top.
    LONG baseline = vertical == TA_BASELINE ? ref.y
                    : vertical == TA_BOTTOM ? ref.y - font->descent
                                            : ref.y + font->ascent;
    std::optional<RECT> box;
    if (rect) box = W32LpToDpRect(s, *rect);
    if ((options & ETO_OPAQUE) && box) W32FillDeviceRect(*dc, *box, W32ResolveColor(*dc, s.bkColor));
    const RECT* clip = (options & ETO_CLIPPED) && box ? &*box : nullptr;
    // Text well inside the rectangle needs no clip of its own (glyphs may reach a little past
    // their advances).
    LONG reach = font->em / 4 + 1;
    RECT ink{left - reach, baseline - font->ascent, left + width + reach, baseline + font->descent};
    // The ink box assumes a level baseline, so a font with an escapement keeps its clip.
    if (clip && font->escapement == 0 && W32RectContains(*clip, ink)) clip = nullptr;
    if (s.bkMode == OPAQUE && !chars.cps.empty()) {
        RECT back{left, baseline - font->ascent, left + width, baseline + font->descent};
        if (clip) back = W32RectIntersect(back, *clip);
        if (!W32RectEmpty(back)) W32FillDeviceRect(*dc, back, W32ResolveColor(*dc, s.bkColor));
    }
    if (!chars.cps.empty()) W32DrawGlyphs(*dc, *font, chars, advances, left, baseline, s.textColor, clip);
    if (updateCp) {
        LONG logical = ToLogical(width, sx);
        // Right-aligned text moves the position back by its width, and centred text leaves it
        // alone.
        dc->state.position.x += horizontal == TA_RIGHT ? -logical : horizontal == TA_CENTER ? 0 : logical;
    }
    return TRUE;
}

// Converts each running total rather than each advance, so rounding errors do not add up. fit,
// extents and size may each be null. fit counts code units, not characters, and extents needs room
// for every unit, even those past maxExtent.
bool W32TextExtent(HDC handle, const W32Chars& chars, INT maxExtent, INT* fit, INT* extents, SIZE* size)
{
    auto dc = W32DcGet(handle);
    if (!dc) return false;
    auto font = W32RealFontOf(*dc);
    std::vector<LONG> advances = W32Advances(*dc, *font, chars);
    double sx = W32DcScaleX(dc->state);
    LONG device = 0;
    INT fitted = 0;
    bool fitting = true;
    for (size_t i = 0; i < chars.cps.size(); ++i) {
        device += advances[i];
        INT logical = ToLogical(device, sx);
        int end = i + 1 < chars.cps.size() ? chars.unitOf[i + 1] : chars.units;
        // The first character past the limit ends the count for good: with ends at 8, 16 and 24
        // and a maxExtent of 20, fitted stops after the second.
        if (fitting && logical <= maxExtent) {
            fitted = end;
        } else {
            fitting = false;
        }
        if (extents) {
            for (int u = chars.unitOf[i]; u < end; ++u) extents[u] = logical;
        }
    }
    if (fit) *fit = fitted;
    if (size) {
        size->cx = ToLogical(device, sx);
        size->cy = ToLogical(font->ascent + font->descent, W32DcScaleY(dc->state));
    }
    return true;
}

BOOL TextOutA(HDC dc, INT x, INT y, LPCSTR text, INT count)
{
    W32Chars chars;
    W32DecodeA(text, count, &chars);
    return W32TextOut(dc, x, y, 0, nullptr, chars, nullptr);
}

BOOL ExtTextOutA(HDC dc, INT x, INT y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* widths)
{
    W32Chars chars;
    // A null text counts as empty whatever count says, so the call can still be used just to fill
    // the rectangle.
    W32DecodeA(text, text ? static_cast<int>(count) : 0, &chars);
    return W32TextOut(dc, x, y, options, rect, chars, widths);
}

BOOL ExtTextOutW(HDC dc, INT x, INT y, UINT options, const RECT* rect, const char16_t* text, UINT count,
                 const INT* widths)
{
    W32Chars chars;
    W32DecodeW(text, text ? static_cast<int>(count) : 0, &chars);
    return W32TextOut(dc, x, y, options, rect, chars, widths);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, INT count, LPSIZE size)
{
    if (!size || count < 0) return FALSE;
    W32Chars chars;
    W32DecodeA(text, count, &chars);
    return W32TextExtent(dc, chars, 0x7FFFFFFF, nullptr, nullptr, size) ? TRUE : FALSE;
}

BOOL GetTextExtentPoint32W(HDC dc, const char16_t* text, INT count, LPSIZE size)
{
    if (!size || count < 0) return FALSE;
    W32Chars chars;
    W32DecodeW(text, count, &chars);
    return W32TextExtent(dc, chars, 0x7FFFFFFF, nullptr, nullptr, size) ? TRUE : FALSE;
}

BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, INT count, INT maxExtent, INT* fit, INT* extents, LPSIZE size)
{
    if (count < 0) return FALSE;
    W32Chars chars;
    W32DecodeA(text, count, &chars);
    return W32TextExtent(dc, chars, maxExtent, fit, extents, size) ? TRUE : FALSE;
}

BOOL GetTextExtentExPointW(HDC dc, const char16_t* text, INT count, INT maxExtent, INT* fit, INT* extents,
                           LPSIZE size)
{
    if (count < 0) return FALSE;
    W32Chars chars;
    W32DecodeW(text, count, &chars);
    return W32TextExtent(dc, chars, maxExtent, fit, extents, size) ? TRUE : FALSE;
}

BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths)
{
    if (!widths || last < first) return FALSE;
    for (UINT c = first; c <= last; ++c) {
        // Codes above 0xFF are measured as two bytes, high byte first: 0x8140 becomes 0x81, 0x40.
        // Smaller codes use the second byte alone.
        char bytes[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
        bool pair = c > 0xFF;
        SIZE size{};
        if (!GetTextExtentPoint32A(dc, pair ? bytes : bytes + 1, pair ? 2 : 1, &size)) return FALSE;
        widths[c - first] = size.cx;
    }
    return TRUE;
}

BOOL GetTextMetricsA(HDC handle, TEXTMETRICA* tm)
{
    auto dc = W32DcGet(handle);
    if (!dc || !tm) return FALSE;
    auto f = W32RealFontOf(*dc);
    double sx = W32DcScaleX(dc->state), sy = W32DcScaleY(dc->state);
    *tm = TEXTMETRICA{};
    tm->tmAscent = ToLogical(f->ascent, sy);
    tm->tmDescent = ToLogical(f->descent, sy);
    tm->tmHeight = ToLogical(f->ascent + f->descent, sy);
    tm->tmInternalLeading = ToLogical(f->internalLeading, sy);
    tm->tmExternalLeading = 0;
    tm->tmAveCharWidth = ToLogical(f->aveWidth, sx);
    tm->tmMaxCharWidth = ToLogical(f->maxWidth, sx);
    tm->tmWeight = f->weight;
    tm->tmDigitizedAspectX = dc->info.logPixelsX;
    tm->tmDigitizedAspectY = dc->info.logPixelsY;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = f->italic;
    tm->tmUnderlined = f->underline;
    tm->tmStruckOut = f->strikeOut;
    // TMPF_FIXED_PITCH means the reverse of its name in Win32: the bit is set for fonts of
    // variable pitch.
    tm->tmPitchAndFamily =
        static_cast<BYTE>(f->family | TMPF_VECTOR | TMPF_TRUETYPE | (f->fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = f->charSet;
    return TRUE;
}

INT GetTextFaceA(HDC handle, INT size, LPSTR face)
{
    auto dc = W32DcGet(handle);
    if (!dc) return 0;
    auto f = W32RealFontOf(*dc);
    INT length = static_cast<INT>(f->face.size());
    if (!face) return length + 1;
    if (size <= 0) return 0;
    // Leaves room for the closing zero: a face of 9 characters and a size of 8 copy 7 and answer
    // 7.
    INT n = std::min(length, size - 1);
    std::memcpy(face, f->face.data(), static_cast<size_t>(n));
    face[n] = 0;
    return n;
}
