// The cell renderer's band: the runs of both layers collected once, the values of the band's
// cells and of their nearest neighbours with contents, a cell's display data, the row's text
// height, the character widths of the layout's style, and the size caches of rows and columns.
#include "sheet/model/shrenderer.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/ceformatintl.h"
#include "framework/kernel/tkmemory.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shstylelayer.h"

#include <algorithm>

namespace {

// Columns run from 0 to 255; the count itself also serves as a search limit that is never reached,
// meaning up to the sheet's right edge.
constexpr uint32_t kColumns = 256;

}  // namespace

// The layer pointers are copied from the display database once, so the renderer keeps using these
// two layers for as long as it lives.
SHCellRenderer::SHCellRenderer(SHcCADB* c, const CEDocument* doc)
    : cadb(c),
      formatLayer(c->formatLayer),
      styleLayer(c->styleLayer),
      document(doc),
      formatRuns(kTKModeNotNew),
      styleRuns(kTKModeNotNew)
{
}

// The replacement text comes from the kernel's pool and goes back there, not to delete; the
// fixed-width layout exists only if such output was made.
SHCellRenderer::~SHCellRenderer()
{
    formatRuns.Watch(nullptr);
    styleRuns.Watch(nullptr);
    TKMemFree(replacement);
    if (fixedLayout) WGLDestroyLayout(fixedLayout);
}

namespace {

CECellValue ValueOf(const CEDocument* doc, uint32_t column, uint32_t row, uint32_t sheet)
{
    // Without a document the zeroed record is the answer, so callers need no check of their own.
    CECellValue v{};
    if (doc) CEGetCellValueRecord(doc, uint16_t(row), uint16_t(column), uint16_t(sheet), nullptr, &v, 0);
    return v;
}

// The nearest cell with contents from column on, to the right up to limit or to the left
// down to it; kSHNoCell when there is none.
uint16_t NearestCell(const CEDocument* doc, uint32_t row, int32_t column, int32_t limit, uint32_t sheet,
                     CECellValue* out)
{
    // The limit alone decides the direction. A start outside 0 to 255 skips the loop and finds
    // nothing.
    int32_t step = limit >= column ? 1 : -1;
    for (int32_t c = column; c >= 0 && c < int32_t(kColumns); c += step) {
        CECellValue v = ValueOf(doc, uint32_t(c), row, sheet);
        if (v.kind != kCEValueBlank) {
            *out = v;
            return uint16_t(c);
        }
        // Tested after the cell was looked at, which makes the limit column itself part of the
        // search.
        if (c == limit) break;
    }
    *out = CECellValue{};
    return kSHNoCell;
}

}  // namespace

// One search from the first column to the sheet's edge serves two purposes: it finds where the
// band's contents begin and, if the band is empty, its right neighbour. For a band 2 to 5 with the
// next contents in column 9, the count is 0 and column 9 becomes the right neighbour without a
// second search.
uint32_t SHCellRenderer::FetchBand(uint32_t r, uint32_t first, uint32_t last, uint32_t s)
{
    CECellValue found{};
    uint16_t at = NearestCell(document, r, int32_t(first), int32_t(kColumns), s, &found);
    uint32_t count = 0;
    values.assign(last - first + 2, CECellValue{});
    if (at != kSHNoCell && at <= last) {
        values[at - first] = found;
        ++count;
        // Columns before the first hit are known to be blank and keep their empty records, so
        // fetching resumes just behind it.
        for (uint32_t c = uint32_t(at) + 1; c <= last; ++c) {
            values[c - first] = ValueOf(document, c, r, s);
            if (values[c - first].kind != kCEValueBlank) ++count;
        }
    }
    leftColumn = rightColumn = kSHNoCell;
    leftValue = rightValue = CECellValue{};
    // The left neighbour is looked up only when the band's first cell is blank; otherwise
    // leftColumn stays kSHNoCell even if there are contents to the left.
    if (first > 0 && (count == 0 || values[0].kind == kCEValueBlank))
        leftColumn = NearestCell(document, r, int32_t(first) - 1, 0, s, &leftValue);
    if (count) {
        if (last + 1 < kColumns)
            rightColumn = NearestCell(document, r, int32_t(last) + 1, int32_t(kColumns), s, &rightValue);
    } else if (at != kSHNoCell) {
        rightColumn = at;
        rightValue = found;
    }
    return count;
}

void SHCellRenderer::PrepareBand(uint32_t r, uint32_t first, uint32_t last, uint32_t s)
{
    row = r;
    firstColumn = first;
    // Clamped once here, and both run collections and the fetch use the clamped column, so they
    // cover the same cells.
    lastColumn = std::min(last, kColumns - 1);
    sheet = s;
    if (formatLayer) SHCadbCollectRuns(formatLayer, s, r, first, lastColumn, &formatRuns, true);
    if (styleLayer) SHCadbCollectRuns(styleLayer, s, r, first, lastColumn, &styleRuns, true);
    // The cursors are positions in the collected runs, so they start again with every new
    // collection.
    formatCursor = styleCursor = 0;
    measuredCount = 0;  // a style edited behind the renderer's back stays wrong for a row at most
    nonEmpty = FetchBand(r, first, lastColumn, s);
    bandValid = true;
}

// Each output may be null and is then skipped. Cells outside the band are looked up one by one, on
// the band's sheet, since the method takes no sheet of its own.
void SHCellRenderer::CellDisplayData(uint32_t column, uint32_t r, uint32_t* code, uint32_t* style,
                                     CECellValue* value)
{
    bool inBand = bandValid && r == row && column >= firstColumn && column <= lastColumn;
    SHcCadbNode* formatRun = nullptr;
    SHcCadbNode* styleRun = nullptr;
    // Collected runs are used only while both collections are valid; a layer change that
    // invalidates either sends both lookups to the layers below.
    if (inBand && formatRuns.valid && styleRuns.valid) {
        const SHCollectedRun* f = SHCollectedAt(&formatRuns, column, &formatCursor);
        const SHCollectedRun* t = SHCollectedAt(&styleRuns, column, &styleCursor);
        formatRun = f ? f->run : nullptr;
        styleRun = t ? t->run : nullptr;
    }
    if (!formatRun && formatLayer) formatRun = SHCadbCellAt(formatLayer, sheet, column, r);
    if (!styleRun && styleLayer) styleRun = SHCadbCellAt(styleLayer, sheet, column, r);
    if (code) {
        *code = forcedFormat_ ? forcedCode_
                : formatRun
                    ? SHCellFormatCode(formatLayer, static_cast<SHcCadbFormatEntry*>(formatRun), sheet)
                    : 0x71;
    }
    // A forced style of 0 means none, whereas a forced format has its own flag and may therefore
    // be any code, 0 included.
    if (style) {
        *style = forcedStyle_ ? forcedStyle_
                 : styleRun   ? static_cast<SHcCadbStyleEntry*>(styleRun)->Style()
                              : WSM_DEFAULT;
    }
    if (!value) return;
    if (inBand)
        *value = values[column - firstColumn];
    else if (bandValid && r == row && column == leftColumn)
        *value = leftValue;
    else if (bandValid && r == row && column == rightColumn)
        *value = rightValue;
    else
        *value = ValueOf(document, column, r, sheet);
}

// The cache is keyed by row alone. It knows neither the sheet nor the context it was filled for,
// so a change of either calls for clearing textHeights.valid.
int32_t SHCellRenderer::TextHeight(WGLHCTX context, uint32_t r)
{
    SHDimensionList* rows = cadb->rowList;
    if (!rows) return 0;
    if (textHeights.valid && r >= textHeights.first && r <= textHeights.last) return textHeights.size;
    uint32_t s = currentSheet;
    SHDimEntry* e = rows->EntryAt(s, r);
    int32_t units = (e->flags & kSHDimOwnSecond) ? e->second : rows->SecondDefault(s);
    // The bounds start as the whole list and shrink when a run border is found. Borders belong to
    // the neighbouring runs: with RunStart giving 2 and RunEnd giving 8, the cached run is 3 to 7.
    uint32_t end = rows->Count(), start = 0;
    if (rows->RunEnd(s, r, kSHDimOwnSecond, &end)) --end;
    if (rows->RunStart(s, r, kSHDimOwnSecond, &start)) ++start;
    textHeights = {true, start, std::min(end, rows->Count() - 1), WGLMapGRULogRel(context, units, 9)};
    return textHeights.size;
}

void SHCellRenderer::MeasureCharWidths(WGLHLAYOUT layout)
{
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    const char* texts[5] = {"9", ")", intl->decimal, intl->thousands, "/"};
    int32_t w[5] = {};
    WGLGetTextWidthEx2(layout, texts, 5, w);
    width9 = w[0];
    widthParen = w[1];
    widthDecimal = w[2];
    widthThousands = w[3];
    widthSlash = w[4];
    // The width fields now describe this layout's present style, which need not be cachedStyle, so
    // that is forgotten.
    cachedStyle = kSHStyleCacheNone;
}

// Resetting the count is enough to drop the kept measures; the entries themselves stay in the
// array until they are overwritten.
void SHCellRenderer::ForgetLaidStyles()
{
    cachedStyle = kSHStyleCacheNone;
    measuredCount = 0;
}

int32_t SHCellRenderer::TextWidth(WGLHLAYOUT layout, const char* text)
{
    int32_t width = 0;
    WGLGetTextWidthEx2(layout, &text, 1, &width);
    return width;
}

// Starts as if every character were a 9 and corrects the punctuation, so digits must count the
// punctuation too. With widths 10 for a 9, 6 for a parenthesis and 5 for a thousands comma,
// "(1,234)" counts 7: 70 - 4 - 5 - 4 = 57. Characters not tested for, such as a minus sign, keep
// the width of a 9.
int32_t SHCellRenderer::NumberTextWidth(const char* text, int32_t digits) const
{
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    int32_t width = digits * width9;
    for (const char* p = text; *p; ++p) {
        if (*p == '(' || *p == ')')
            width += widthParen - width9;
        else if (*p == intl->decimal[0] || *p == ':')
            width += widthDecimal - width9;
        else if (*p == intl->thousands[0])
            width += widthThousands - width9;
        else if (*p == '/')
            width += widthSlash - width9;
    }
    return width;
}

// The cache remembers neither list nor sheet, so rows and columns need a cache each, and a change
// of sheet or sizes has to clear valid.
int32_t SHSizeCached(SHSizeCache* cache, SHDimensionList* list, uint32_t sheet, uint32_t index)
{
    if (cache->valid && index >= cache->first && index <= cache->last) return cache->size;
    uint32_t end = list->Count(), start = 0;
    if (list->RunEnd(sheet, index, kSHDimOwnSize, &end)) --end;
    if (list->RunStart(sheet, index, kSHDimOwnSize, &start)) ++start;
    *cache = {true, start, std::min(end, list->Count() - 1), list->Size(sheet, index)};
    return cache->size;
}
