// Laying out one cell: its style and colours on the layout, then by the value's kind a number
// formatted by its code (asterisks when it does not fit), the zero text, a label, the error
// or not-available text, or a formula's text under the text format.
#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformulactx.h"
#include "framework/kernel/tkcodepage.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shcelldisplay.h"
#include "sheet/model/shrenderer.h"

#include <algorithm>
#include <cstring>

namespace {

// LayoutCell drives the work: it fetches a cell's code, style and value, brings the layout's style
// and colours up to date, and picks a path by the value's kind. Numbers are turned into text first
// and then pass through FitNumberText, which lays them out or fills the cell with asterisks. The
// character widths and layoutAlign that the fitting reads are set by UseStyleMeasures, so it has
// to run for a style before any text is fitted. The cached style, layout and colour flags carry
// over from cell to cell and must match what the layout really holds.
constexpr uint32_t kAlignRepeat = 5;
constexpr uint32_t kDeviceTextBytes = 1540;
constexpr uint32_t kFormulaTextBytes = 513;
constexpr int32_t kPrinterLabelInset = 40;  // relative units
constexpr uint32_t kFormatHidden = 0x2000;
constexpr uint32_t kFormatNegativeColor = 0x100;
constexpr uint32_t kFormatProtected = 0x80;
constexpr uint32_t kTextFormat = 0x75;

bool PaperDevice(WGLHLAYOUT layout)
{
    uint32_t type = WGLGetType(WGLGetLayoutContext(layout));
    return type == 258 || type == 513;
}

// The formula flag is masked off first, so a formula's numeric result counts like a typed number.
bool Numeric(uint8_t kind)
{
    uint8_t k = kind & ~kCEValueFromFormula;
    return k == kCEValueNumber || k == kCEValuePacked || kind == (kCEValueNumber | kCEValueFromFormula);
}

// The cast matters where char is signed: a byte such as 0xE9 would otherwise compare as negative
// and pass for plain text.
bool NeedsConversion(const char* text, int32_t length)
{
    for (int32_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return true;
    return false;
}

// The general form of a number shortened until its text fits the room: fewer decimals, then the
// exponential form with fewer digits; empty when no form fits.
std::string GeneralThatFits(const CECellValue& value, int32_t room, WGLHLAYOUT layout)
{
    char buffer[kCETextRoom];
    auto fits = [&](const char* text) { return SHCellRenderer::TextWidth(layout, text) <= room; };
    // The ordinary general form wins if it fits; the loops below run only when it fails or is too
    // wide.
    if (UFFormatGeneral(buffer, &value) && fits(buffer)) return buffer;
    int exponent = CEDecimalExponent(&value);
    for (int decimals = 14; decimals >= 0; --decimals) {
        char sign;
        CEDigitLayout digits;
        digits.decimals = decimals;
        // Fixed decimals stop once they could no longer show the leading digit. With exponent -3
        // the counts 14 down to 3 are tried, and at 2 the test -3 < -2 ends the loop and leaves
        // the number to the exponential form.
        if (exponent >= 15 || exponent < -decimals) break;
        if (!CELayOutDigits(&value, buffer, sizeof buffer, digits, &sign)) continue;
        if (fits(buffer)) return buffer;
    }
    for (int decimals = 14; decimals >= 0; --decimals) {
        // A failed exponential conversion ends the search, whereas a failed fixed layout above
        // just moves on to fewer decimals.
        if (!CEFormatExponential(buffer, &value, uint32_t(decimals))) break;
        if (fits(buffer)) return buffer;
    }
    return {};
}

}  // namespace

uint32_t SHCellRenderer::PopulateText(const char* text, int32_t length, const WGLRECT& rect,
                                      WGLHLAYOUT layout, bool plain)
{
    return WGLPopulateLayout(layout, text, length, &rect, plain ? kSHLayoutPlain : kSHLayoutNumber, nullptr);
}

uint32_t SHCellRenderer::PopulateConverted(WGLHLAYOUT layout, const char* text, int32_t length,
                                           const WGLRECT& rect, uint32_t options)
{
    if (!NeedsConversion(text, length))
        return WGLPopulateLayout(layout, text, length, &rect, options, nullptr);
    // The copy supplies the terminator that the conversion needs, since text is bounded by length.
    // That length belongs to the source, so it is not passed on with the converted text.
    std::string source(text, size_t(length));
    char converted[kDeviceTextBytes];
    TKStrToSecondCodePage(source.c_str(), converted, sizeof converted);
    return WGLPopulateLayout(layout, converted, -1, &rect, options, nullptr);
}

void SHCellRenderer::FillAsterisks(const WGLRECT& rect, WGLHLAYOUT layout) { SHDrawOverflow(&rect, layout); }

void SHCellRenderer::FitNumberText(const char* text, int32_t length, int32_t available, WGLRECT rect,
                                   WGLHLAYOUT layout, bool measure)
{
    // Unless the text repeats across the cell, a number without a parenthesis gives up room at the
    // right, so that the digits of 12 and (12) can end at the same place. With 60 available and a
    // parenthesis 4 wide, 12 is measured against 56 and (12) against the full 60.
    if (layoutAlign != kAlignRepeat) {
        if (length > 0 && text[0] == '(') {
            rect.x2 += 1;
        } else {
            rect.x2 -= ParenRoom();
            available -= widthParen;
        }
    }
    // The available width counts only when measure is set; other callers rely on the layout call
    // below to report a text that does not fit.
    if (measure && NumberTextWidth(std::string(text, size_t(length)).c_str(), length) > available) {
        FillAsterisks(rect, layout);
        return;
    }
    // Empty text and a layout result of 0 both end in asterisks, so a number is never silently
    // left out.
    if (length <= 0 || PopulateText(text, length, rect, layout, false) == 0) FillAsterisks(rect, layout);
}

void SHCellRenderer::ClassicNumber(const CECellValue& value, uint32_t code, int32_t available,
                                   const WGLRECT& rect, WGLHLAYOUT layout)
{
    char buffer[kCETextRoom];
    uint32_t low = code & 0x7F;
    std::string text;
    // These codes can shorten the number to suit the width, so asterisks appear only when no
    // shortened form fits.
    if (low == kCEFmtGeneral || low == kCEFmtText || low == kCEFmtAutomatic || low == kCEFmtGeneral2) {
        // The room the text gets in the layout, as FitNumberText gives it.
        text =
            GeneralThatFits(value, layoutAlign == kAlignRepeat ? available : available - ParenRoom(), layout);
        if (text.empty()) {
            FillAsterisks(rect, layout);
            return;
        }
    } else {
        // The formatter takes its room in characters: 70 units with digits 8 wide give 8. The
        // inner limit prevents division by zero, and the outer one keeps a negative room from
        // turning into a huge unsigned count.
        uint16_t n =
            UFFormatByCode(buffer, uint32_t(std::max(0, available / std::max(1, width9))), &value, code);
        if (n == 0) {
            FillAsterisks(rect, layout);
            return;
        }
        text.assign(buffer, n);
    }
    // Conversion waits until the number is formatted, and text takes the converted length before
    // it is laid out.
    if (NeedsConversion(text.data(), int32_t(text.size()))) {
        char converted[kDeviceTextBytes];
        TKStrToSecondCodePage(text.c_str(), converted, sizeof converted);
        text = converted;
    }
    FitNumberText(text.data(), int32_t(text.size()), available, rect, layout, false);
}

void SHCellRenderer::LayoutFormulaText(uint32_t column, uint32_t r, const WGLRECT& rect, WGLHLAYOUT layout)
{
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    // The loader takes the address in the order column, row, sheet, each cut to 16 bits.
    const uint16_t triple[3] = {uint16_t(column), uint16_t(r), uint16_t(sheet)};
    char text[kFormulaTextBytes] = {};
    // Without a document, or when loading fails, lines keeps the 0 that LayoutCell gave it and the
    // cell counts as having no text. The context is destroyed on these paths too.
    if (document && CEFormulaCtxLoadCell(&ctx, document, triple) == 0) {
        int32_t n = CEFormulaCtxText(&ctx, text, sizeof text, 0, nullptr);
        lines =
            n > 1 ? PopulateConverted(layout, text, int32_t(std::strlen(text)), rect, kSHLayoutFormula) : 0;
    }
    CEFormulaCtxDestroy(&ctx, 0);
}

void SHCellRenderer::LayoutZeroText(uint32_t style, const WGLRECT& rect, WGLHLAYOUT layout)
{
    const char* zero = TextVariant(1);
    WSMHANDLE manager = WGLGetStyleMgr(WGLGetLayoutContext(layout));
    auto align = uint32_t(WSMElemQuery(manager, WSMID(style), kWsmAlign));
    // Zero means that no separate style was made, and the cleanup at the end depends on it.
    WSMID aligned = 0;
    // Only alignments 0 and 4 give way to the replacement's; any other alignment in the cell's
    // style stays.
    if ((align == 0 || align == 4) && align != replacementAlign) {
        // A style of its own for this cell, aligned as the zero text's prefix says.
        aligned = WSMID(style);
        WSMElemSet(manager, &aligned, kWsmAlign, intptr_t(replacementAlign), 0);
        WSMSubscribe(manager, aligned, 1);
        WGLSetLayoutStyle(layout, aligned);
        // FitNumberText reads layoutAlign, so it has to follow the style just put on the layout.
        layoutAlign = replacementAlign;
    }
    FitNumberText(zero, int32_t(std::strlen(zero)), WGLCalcAvailableDistance(layout, &rect), rect, layout,
                  true);
    // The subscription is held until the text is laid out. Clearing cachedStyle then makes the
    // next cell set its style again; otherwise a neighbour of the same style would match the cache
    // and inherit the zero text's alignment.
    if (aligned) {
        WSMUnsubscribe(manager, aligned, 1);
        cachedStyle = kSHStyleCacheNone;
    }
    lines = 1;
}

// Widths, alignment and colour are remembered per pair of style and layout, so going back to a
// recent style needs no new measuring. The style must already be on the layout, because a miss
// reads the attributes from there.
void SHCellRenderer::UseStyleMeasures(uint32_t style, WGLHLAYOUT layout)
{
    const SHStyleMeasures* m = nullptr;
    for (uint32_t i = 0; i < measuredCount && !m; ++i)
        if (measured[i].style == style && measured[i].layout == layout) m = &measured[i];
    if (!m) {
        MeasureCharWidths(layout);
        WGLLAYOUTATTRS attrs{};
        WGLGetLayoutAttributes(layout, &attrs);
        // Free slots are filled first; once the table is full, older entries are overwritten in
        // turn.
        SHStyleMeasures& slot = measured[measuredCount < kSHMeasuredStyles ? measuredCount++ : measuredNext];
        if (measuredCount == kSHMeasuredStyles) measuredNext = (measuredNext + 1) % kSHMeasuredStyles;
        slot = {style,
                layout,
                width9,
                widthParen,
                widthDecimal,
                widthThousands,
                widthSlash,
                uint32_t(attrs.word[WGL_LA_ALIGN]),
                uint32_t(attrs.word[WGL_LA_COLOR])};
        m = &slot;
    }
    width9 = m->width9;
    widthParen = m->widthParen;
    widthDecimal = m->widthDecimal;
    widthThousands = m->widthThousands;
    widthSlash = m->widthSlash;
    layoutAlign = m->align;
    // This runs on a cache hit as well, because setting the style has just brought its own colour
    // back. The slot keeps the colour read before the switch, so the test still holds next time.
    if (PaperDevice(layout) && m->color == WGL_COLOR_WINDOWTEXT) WGLSetLayoutTxtClr(layout, WGL_COLOR_AUTO);
}

// True means that something was laid out, be it text or asterisks; false leaves the caller nothing
// to draw for the cell's contents.
bool SHCellRenderer::LayoutCell(uint32_t column, uint32_t r, const WGLRECT& rect, WGLHLAYOUT layout)
{
    uint32_t code = 0, style = 0;
    CECellValue value{};
    CellDisplayData(column, r, &code, &style, &value);
    lines = 0;
    if (value.kind == kCEValueBlank) return false;
    bool unprotected = !(code & kFormatProtected);
    bool negative = Numeric(value.kind) && CEValueSign(&value) < 0 && (code & kFormatNegativeColor);
    // A colour set for an earlier cell is undone by setting the style again. After a negative
    // cell, a positive one of the same style finds drawnNegative set and negative false, so the
    // style is reapplied and both flags are cleared.
    bool lost = (drawnUnprotected && !unprotected) || (drawnNegative && !negative);
    if (style != cachedStyle || layout != cachedLayout || lost) {
        WGLSetLayoutStyle(layout, style);
        UseStyleMeasures(style, layout);
        cachedStyle = style;
        cachedLayout = layout;
        drawnUnprotected = drawnNegative = 0;
    }
    if (negative && !drawnNegative) {
        WGLSetLayoutTxtClr(layout, kSHColorNegative);
        drawnNegative = 1;
    } else if (unprotected && !drawnUnprotected && !PaperDevice(layout)) {
        auto text =
            uint32_t(WSMElemQuery(WGLGetStyleMgr(WGLGetLayoutContext(layout)), WSMID(style), kWsmTextColor));
        // Only 0xFFFF and the colours from WGL_COLOR_FACE to WGL_COLOR_WINDOWTEXT give way to the
        // unprotected colour; a text colour outside these stays as the style has it.
        if (text == 0xFFFF || (text >= WGL_COLOR_FACE && text <= WGL_COLOR_WINDOWTEXT)) {
            WGLSetLayoutTxtClr(layout, kSHColorUnprotected);
            drawnUnprotected = 1;
        }
    }
    // Hidden cells leave after the colour work, so the cached style and flags still describe the
    // layout for the next cell.
    if (code & kFormatHidden) return false;
    lastKind = value.kind;
    bool classic = !(code & kCEFmtCatalogue);
    // The low seven bits are compared with the text format only when the catalogue bit is clear.
    if ((value.kind & kCEValueFromFormula) && classic && (code & 0x7F) == kTextFormat) {
        LayoutFormulaText(column, r, rect, layout);
        return lines > 0;
    }
    uint8_t kind = value.kind & ~kCEValueFromFormula;
    if (Numeric(value.kind)) {
        if (CEValueSign(&value) == 0) {
            // A zero is either left out, replaced by its text, or, with neither setting in force,
            // formatted like any other number.
            if (!showZeros) return false;
            if (replaceZeros && replacement) {
                LayoutZeroText(style, rect, layout);
                return true;
            }
        }
        // A fixed width is counted in digits: 10 with digits 7 wide gives 70 units, whatever the
        // cell's rectangle.
        int32_t available =
            fixedWidth ? int32_t(fixedWidth) * width9 : WGLCalcAvailableDistance(layout, &rect);
        if (classic) {
            ClassicNumber(value, code, available, rect, layout);
        } else {
            char buffer[kCETextRoom];
            // This formatter is not told the room, so a text that is too wide shows up only when
            // FitNumberText lays it out.
            uint32_t n = CEFormatValueText(buffer, kCETextRoom, &value, code, nullptr);
            if (n == 0)
                FillAsterisks(rect, layout);
            else
                FitNumberText(buffer, int32_t(n), available, rect, layout, false);
        }
        // Asterisks count as a line too, so a number that does not fit is still reported as laid
        // out.
        lines = 1;
        return true;
    }
    if (kind == kCEValueString) {
        const char* text = value.payload.text;
        if (!text || !*text) return false;
        // The inset for paper goes into a copy, since the caller's rectangle is constant.
        WGLRECT box = rect;
        if (PaperDevice(layout))
            box.x1 += WGLMapGRULogRel(WGLGetLayoutContext(layout), kPrinterLabelInset, 5);
        lines = PopulateConverted(layout, text, int32_t(std::strlen(text)), box, kSHLayoutLabel);
        return lines > 0;
    }
    if (kind == kCEValueErr || kind == kCEValueNA) {
        // Variant 2 is the error text and 3 the not-available text; variant 1 is the zero text
        // used above.
        const char* text = TextVariant(kind == kCEValueErr ? 2 : 3);
        FitNumberText(text, int32_t(std::strlen(text)), WGLCalcAvailableDistance(layout, &rect), rect, layout,
                      false);
        lines = 1;
        return true;
    }
    return false;
}
