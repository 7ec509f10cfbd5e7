// Row fitting: band by band, each row as high as the fonts of its cells' styles and the texts
// of its wrapping or turned cells need, unless it keeps its height.
#include "cellengine/cecellvalue.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxtext.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Fits row heights sheet by sheet. SHFitRowHeights measures the sheet's default style into a
// SheetFit, and FitSheet then walks the rows in bands that share their style runs and height
// flags, asking MeasureCell for texts that wrap or are turned. Two sizes are kept per row, its
// height and the line height of its tallest font. Measuring uses the font last applied to the
// graphics port, so a style must be applied before its texts are measured. Line heights stay in
// logical units until just before they are compared and written in graphic units.
constexpr uint32_t kFitMask = kSHDimOwnSize | kSHDimOwnSecond;
constexpr uint32_t kFormatSpans = 0x1000;  // text aligned over the following columns
constexpr int32_t kLogToGruY = 10;  // WGLMapGRULogRel: vertical logical units to graphic units

// Texts are measured only where they can need more than the font's height: wrapped or turned
// (every orientation but the graphics library's 0, across).
bool Measured(const WSMTEXTATTRS& a) { return a.wrap == 1 || a.orientation != 0; }

// A size read from a damaged stream may be any word: worked out in 64 bits, then clamped by the
// row units.
int32_t PointsOf(const WSMTEXTATTRS& a)
{
    // The 16 rounds the division by 32 to the nearest point. A size of 320 gives 32000 / 83 = 385,
    // then 401 >> 5 = 12 points.
    const int64_t points = (int64_t(a.size) * 100 / 83 + 16) >> 5;
    return int32_t(std::clamp<int64_t>(points, INT32_MIN, INT32_MAX));
}

// The height a font needs: its size's table height, raised to its measured line (logical
// units) where the face's line is taller, so that a line of its text fits in the row.
int32_t FontHeight(WGLHCTX context, const WSMTEXTATTRS& a, int32_t line)
{
    // For 12 points the table gives round(14.4) = 14 units, which is 14 x 1740 / 100 = 243 graphic
    // units; a taller measured line wins over that.
    return std::max(SHRowUnitsToGru(SHFontRowUnits(PointsOf(a))), WGLMapGRULogRel(context, line, kLogToGruY));
}

// The row list shows hidden entries while rows are fitted, and its old word comes back on every
// way out.
struct UpdateModeScope {
    explicit UpdateModeScope(SHDimensionList* list) : list(list), saved(list->showHidden)
    {
        list->showHidden = 1;
    }
    ~UpdateModeScope() { list->showHidden = saved; }
    UpdateModeScope(const UpdateModeScope&) = delete;
    UpdateModeScope& operator=(const UpdateModeScope&) = delete;
    SHDimensionList* list;
    uint32_t saved;
};

struct CollectorDelete {
    void operator()(SHcCadbRunCollector* c) const { delete c; }
};

// The last used row of a sheet of the range's file, -1 for an empty sheet.
int32_t LastUsedRow(const CEDocument* doc, uint16_t sheet, uint16_t firstColumn, uint16_t lastColumn)
{
    int32_t last = -1;
    for (uint32_t c = firstColumn; c <= lastColumn; ++c) {
        CEFileCellAddr cell;
        const uint16_t triple[3] = {uint16_t(c), 0, sheet};
        CEAddrFromTriple(doc, triple, &cell);
        CMCellAddr cursor = 0;
        // A column whose address cannot be resolved is passed over and does not count towards the
        // last row.
        if (CEAddrToGlobal(cell, &cursor) != 0) continue;
        void* record = nullptr;
        while (CMCursorNextUsed(&cursor, &record, 0)) {
            last = std::max(last, int32_t(CMAddrRow(cursor)));
            // The row is the low 16 bits of the cursor. Stopping at the last row keeps the step
            // below from carrying past the end of the column.
            if (CMAddrRow(cursor) == kSHLastRow) break;
            cursor = (cursor & 0xFFFF0000u) | (CMAddrRow(cursor) + 1);
        }
    }
    return last;
}

// What FitSheet and MeasureCell share while one sheet is fitted. It is filled by position, so the
// order of the fields must match the initializer in SHFitRowHeights, which sets the remaining
// values before FitSheet runs.
struct SheetFit {
    SHcMVDS* ws;
    TDcRange* range;
    SHcCADB* cadb;
    SHDimensionList* rows;
    WSMHANDLE port;
    WGLHCTX context;
    uint16_t sheet;
    WSMID defaultStyle;
    bool defaultWraps;
    int32_t defaultRow;
    // Both come from the default style and are the starting values of a band: h0 is its font's
    // height in graphic units, d0 its line height in logical units.
    int32_t h0, d0;
    // -1 for an empty sheet, which makes FitSheet skip the measuring of cells in every row.
    int32_t lastUsedRow;
    // The width of the digit 9 in the default style's font, the basis of the least height given to
    // a turned number.
    int32_t w9;
};

// The height the text of one cell needs (graphic units) and its line height, or false.
bool MeasureCell(SheetFit& f, uint16_t column, uint16_t row, const WSMTEXTATTRS& attrs, int32_t* needed,
                 int32_t* line)
{
    CECellValue value{};
    CEGetCellValueRecord(f.range->Record(), row, column, f.sheet, nullptr, &value, 0);
    uint8_t kind = value.kind & ~kCEValueFromFormula;
    bool numeric = kind == kCEValueNumber || kind == kCEValuePacked;
    // A number in a wrapping cell asks for no more than its font's height, which FitSheet has
    // already counted.
    if (numeric && attrs.wrap == 1) return false;
    char text[kSHDisplayTextRoom];
    uint32_t length = SHCellDisplayText(f.range, f.sheet, column, row, &value, text, 514);
    // The appended digit makes the measured width one character longer. The length test leaves
    // room for both the digit and the new NUL.
    if (numeric && attrs.orientation == 6 && text[0] != '(' && length + 1 < sizeof text) {
        text[length++] = '9';
        text[length] = '\0';
    }
    int32_t width = SHColumnWidth(f.ws, f.context, column);
    if (attrs.wrap == 1) {
        auto* cell =
            static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(f.cadb->formatLayer, f.sheet, column, row));
        if (SHCellFormatCode(f.cadb->formatLayer, cell, f.sheet) & kFormatSpans) {
            // A text aligned over following columns wraps at their joint width. With widths 600,
            // 400 and 400 and the next two cells blank and flagged, it wraps at 1400; the first
            // cell that is filled or lacks the flag ends the span.
            for (uint32_t next = column + 1; next <= kSHLastColumn; ++next) {
                auto* n =
                    static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(f.cadb->formatLayer, f.sheet, next, row));
                CECellValue v{};
                CEGetCellValueRecord(f.range->Record(), row, uint16_t(next), f.sheet, nullptr, &v, 0);
                if (!(SHCellFormatCode(f.cadb->formatLayer, n, f.sheet) & kFormatSpans) ||
                    v.kind != kCEValueBlank)
                    break;
                width += SHColumnWidth(f.ws, f.context, next);
            }
        }
    }
    // An empty text or a column of no width asks for nothing; the outputs are left untouched.
    if (length == 0 || width == 0) return false;
    int32_t w = 0, h = 0, lh = 0;
    WGLGetTextDimensions(f.context, text, int32_t(length), numeric ? 0 : width, &w, &h, &lh);
    if (numeric) {
        // A turned number takes its row height from the width of its text, not from its line. The
        // bound is a floor under the measured width: with a digit width of 70 and five characters,
        // orientation 5 gives 380, orientation 6 gives 70 and the others give 420.
        int32_t bound = attrs.orientation == 5   ? f.w9 * int32_t(length) + 30
                        : attrs.orientation == 6 ? f.w9
                                                 : f.w9 * int32_t(length + 1);
        *needed = WGLMapGRULogRel(f.context, std::max(w, bound), kLogToGruY);
    } else {
        *needed = WGLMapGRULogRel(f.context, h, kLogToGruY);
    }
    *line = lh;
    return true;
}

// Fits the rows firstRow to lastRow band by band and tells whether anything was written. Styles
// are collected only over the columns of the sheet's own range.
bool FitSheet(SheetFit& f, uint32_t firstRow, uint32_t lastRow, uint32_t force)
{
    const SHCellRange& own = f.ws->ownRange;
    std::unique_ptr<SHcCadbRunCollector, CollectorDelete> runs(new (kTKAllocUnmanaged, kTKGeneralPool)
                                                                   SHcCadbRunCollector(0));
    const int32_t maxHeight = SHRowUnitsToGru(kSHMaxRowUnits);
    bool changed = false;
    uint32_t r = firstRow;
    while (r <= lastRow) {
        SHDimEntry* entry = f.rows->EntryAt(f.sheet, r);
        // An explicit height is kept, but rounded to whole units: 250 becomes 14 units, hence 243,
        // and 243 stays 243 when fitted again.
        bool keep = entry && (entry->flags & kSHDimExplicit);
        int32_t height =
            keep ? SHRowUnitsToGru(SHGruToRowUnits(SHDimEntrySize(entry, f.defaultRow, 1, 0))) : f.h0;
        int32_t second = f.d0;
        SHCadbCollectRuns(f.cadb->styleLayer, f.sheet, r, own.firstColumn, own.lastColumn, runs.get(), true);
        uint32_t end = std::min(runs->lastRow, lastRow);
        uint32_t next = 0;
        // Rows that keep their height must also agree in size to share a band, because one height
        // is written to the whole band. The run's end is the first row after it, hence the minus
        // one.
        if (f.rows->RunEnd(f.sheet, r, keep ? kSHDimExplicit | kSHDimOwnSize : kSHDimExplicit, &next))
            end = std::min(end, next - 1);
        bool measured = false;
        for (uint32_t i = 0; i < runs->count; ++i) {
            const SHCollectedRun& run = runs->records[i];
            auto* styleRun = static_cast<const SHcCadbStyleEntry*>(run.run);
            WSMID style = styleRun->Style();
            // The default style's font is already counted through h0 and d0, so it is looked at
            // again only when it wraps.
            if (style == f.defaultStyle && !f.defaultWraps) continue;
            WSMTEXTATTRS attrs{};
            WSMApplyTextID(f.port, style, &attrs);
            int32_t w = 0, h = 0, lh = 0;
            WGLGetTextDimensions(f.context, "9", 1, 0, &w, &h, &lh);
            if (!keep) height = std::max(height, FontHeight(f.context, attrs, lh));
            // The line height is raised even for rows that keep their height; only the height
            // itself is protected.
            second = std::max(second, lh);
            if (!Measured(attrs) || int32_t(r) > f.lastUsedRow) continue;
            for (uint32_t c = run.first; c <= run.last; ++c) {
                int32_t needed = 0, line = 0;
                if (!MeasureCell(f, uint16_t(c), uint16_t(r), attrs, &needed, &line)) continue;
                measured = true;
                if (!keep) height = std::max(height, needed);
                second = std::max(second, line);
            }
        }
        if (measured) end = r;
        height = std::min(height, maxHeight);
        // A row that does not keep its height is never made lower than the sheet's default row.
        if (!keep) height = std::max(height, f.defaultRow);
        second = WGLMapGRULogRel(f.context, second, kLogToGruY);
        bool heightChanged = false, secondChanged = false;
        for (uint32_t i = r; i <= end; ++i) {
            SHDimEntry* e = f.rows->EntryAt(f.sheet, i);
            if (SHDimEntrySize(e, f.defaultRow, 1, 0) != height) heightChanged = true;
            // A row without a line height of its own is compared with the sheet's default, so a
            // row that already shows the right value is not written for lack of an entry.
            int32_t own2 = e && (e->flags & kSHDimOwnSecond) ? e->second : f.rows->SecondDefault(f.sheet);
            if (own2 != second) secondChanged = true;
        }
        if (heightChanged || secondChanged || force) {
            // The explicit flag is not in the mask, so a fitted height does not count as one to
            // keep at the next fitting.
            f.rows->BandApply(f.sheet, r, f.sheet, end, {kFitMask, kFitMask, height, second}, true);
            changed = true;
        }
        r = end + 1;
    }
    return changed;
}

}  // namespace

void SHFitRowHeights(TDcRange* range, const uint16_t* block, uint32_t force)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws || !ws->cadb->styleLayer) return;
    SHcCADB* cadb = ws->cadb;
    SHDimensionList* rows = cadb->rowList;
    WSMHANDLE port = SHGetGraphicsPort(ws);
    WGLHCTX context = WGLGetSysContext(port);
    uint16_t e[6];
    if (block)
        std::copy(block, block + 6, e);
    else if (SHGetRangeExtent(range, e) != 0)
        return;

    rows->BandNotice(kSHBandSheets, e[2], e[1], e[5], e[4], 0, 0, kTKUndoMode, true);
    bool changed = false;
    {
        // The scope ends before the closing notice, so the list has its own hidden-entries word
        // back when that notice goes out.
        UpdateModeScope mode(rows);
        for (uint32_t s = e[2]; s <= e[5]; ++s) {
            SHcMVDS* sheetWs = SHWorksheetOfSheet(range->Record(), s);
            if (!sheetWs) break;
            SheetFit f{sheetWs, range, cadb, rows, port, context, uint16_t(s), 0, false, 0, 0, 0, -1, 0};
            f.lastUsedRow = LastUsedRow(range->Record(), uint16_t(s), uint16_t(sheetWs->ownRange.firstColumn),
                                        uint16_t(sheetWs->ownRange.lastColumn));
            f.defaultStyle = cadb->styleLayer->SheetDefaultStyle(s);
            f.defaultRow = rows->DefaultSize(s);
            WSMTEXTATTRS attrs{};
            // The default style has to be on the port here, before FitSheet applies others, since
            // h0, d0 and w9 are all taken from this measurement.
            WSMApplyTextID(port, f.defaultStyle, &attrs);
            f.defaultWraps = attrs.wrap == 1;
            int32_t w = 0, h = 0, lh = 0;
            WGLGetTextDimensions(context, "9", 1, 0, &w, &h, &lh);
            f.h0 = FontHeight(context, attrs, lh);
            const SHSheetInfoRecord* info = SHGetSheetInfo(cadb->displayContext, s);
            // On sheets with this flag the default row follows the font: a default of 209 with a
            // font height of 243 becomes 243, and that is then the floor for the fitted rows.
            if (info && (info->sheetFlags & kSHSheetRowHeightFromFont))
                f.defaultRow = std::max(f.h0, f.defaultRow);
            f.d0 = lh;
            f.w9 = w;
            if (FitSheet(f, e[1], e[4], force)) changed = true;
        }
    }
    // The closing notice is sent even when no row was written, to pair with the opening one, and
    // carries whether something changed.
    rows->BandNotice(kSHBandSheets, e[2], e[1], e[5], e[4], 1, 0, kTKUndoMode, changed);
    if (changed) VRDNotifyPropertyChanged(kSHPropRangeRowHeight);
}
