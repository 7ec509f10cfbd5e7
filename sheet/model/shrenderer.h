// The cell renderer: how a cell becomes drawable text. For a band of cells of one row of one
// sheet it fetches each cell's value (through the cell engine), format code and text style
// (from the layers' runs collected once for the band), knows the nearest cells with contents
// left and right of the band, and lays a cell's text into a layout of the graphics library:
// a formatted number (a row of asterisks when it does not fit), a label, the error or
// not-available text, a formula's text under the text format, or the zero text. Painting,
// printing and fitting sizes to text share it; the worksheet keeps one with its zero display.
#pragma once

#include "cellengine/cedoc.h"
#include "core/formula/fmcellvalue.h"
#include "platform/gfx/gfx.h"
#include "sheet/model/shcollector.h"

#include <cstdint>
#include <string>
#include <vector>

class SHcCADB;
struct SHFormatChange;
class SHcCadbFormatLayer;
class SHcCadbStyleLayer;
class SHDimensionList;
struct SHStream;

inline constexpr uint16_t kSHNoCell = 0xFFFF;  // no neighbour with contents
inline constexpr uint32_t kSHStyleCacheNone = 0xFFFC;
inline constexpr uint32_t kSHMaxAsterisks = 512;
inline constexpr uint32_t kSHZeroTextBytes = 187;
inline constexpr uint32_t kSHMeasuredStyles = 4;

// What laying out a number needs of a text style on a layout, measured once per style.
struct SHStyleMeasures {
    uint32_t style = kSHStyleCacheNone;
    WGLHLAYOUT layout = 0;
    int32_t width9 = 0, widthParen = 0, widthDecimal = 0, widthThousands = 0, widthSlash = 0;
    uint32_t align = 0, color = 0;
};

// Layout options of the library's WGLPopulateLayout as the renderer hands them on.
enum : uint32_t {
    kSHLayoutLabel = 33,
    kSHLayoutNumber = 82,
    kSHLayoutPlain = 18,
    kSHLayoutFormula = 97,
};
// Colours of texts drawn for their format.
enum : uint32_t { kSHColorNegative = 129, kSHColorUnprotected = 152 };

// A run of equal sizes around the row or column asked last (the worksheet's caches).
struct SHSizeCache {
    bool valid = false;
    uint32_t first = 0, last = 0;
    int32_t size = 0;
};

class SHCellRenderer {
public:
    SHCellRenderer(SHcCADB* cadb, const CEDocument* doc);
    ~SHCellRenderer();
    SHCellRenderer(const SHCellRenderer&) = delete;
    SHCellRenderer& operator=(const SHCellRenderer&) = delete;

    // SHRendererPrepareBand: the band's runs collected and its values fetched.
    void PrepareBand(uint32_t row, uint32_t firstColumn, uint32_t lastColumn, uint32_t sheet);
    // SHRendererFetchBand: the values of the band's columns into records (from its first
    // cell with contents on), and the nearest cells with contents left and right of it; the
    // count of cells with contents.
    uint32_t FetchBand(uint32_t row, uint32_t firstColumn, uint32_t lastColumn, uint32_t sheet);
    // SHCellDisplayData: a cell's shown format code, text style (0x5001 for a default cell)
    // and value, from the band when the cell lies in it.
    void CellDisplayData(uint32_t column, uint32_t row, uint32_t* code, uint32_t* style, CECellValue* value);
    // SHRendererLayoutCell: the cell's text laid into the layout in rect; false for an empty
    // cell or one that shows nothing.
    bool LayoutCell(uint32_t column, uint32_t row, const WGLRECT& rect, WGLHLAYOUT layout);
    // SHRendererTextHeight: the text height of a row of the current sheet, in the context's
    // logical units, cached for the run of rows of equal text height.
    int32_t TextHeight(WGLHCTX context, uint32_t row);
    // SHMeasureCharWidths: the widths of "9", ")", the separators and "/" in the layout's style.
    void MeasureCharWidths(WGLHLAYOUT layout);
    // The layout's style changed or its styles were edited: the next cell sets its style again
    // and measures it afresh.
    void ForgetLaidStyles();
    // A text's width as the layout's style sets it.
    static int32_t TextWidth(WGLHLAYOUT layout, const char* text);
    // What a number's right end keeps free for the closing parenthesis of a negative one, which
    // may reach one unit beyond the text's box.
    int32_t ParenRoom() const { return widthParen - 1; }
    // SHNumberTextWidth: a number's width from its digit count and its punctuation.
    int32_t NumberTextWidth(const char* text, int32_t digits) const;
    // SHFitNumberText: lays a formatted number into rect, asterisks when it does not fit.
    void FitNumberText(const char* text, int32_t length, int32_t available, WGLRECT rect, WGLHLAYOUT layout,
                       bool measure);
    // SHLayoutFixedWidth: the cell's text as a field of last - first characters for text
    // output; code -1 keeps the cell's format, font (or null) replaces the style's face.
    void LayoutFixedWidth(uint32_t row, uint32_t column, int64_t code, const char* font, int32_t first,
                          int32_t last, bool sheetFormat, WGLHCTX output, std::string* out);

    // --- Formats of the current sheet and of blocks (blocks as first sheet, first column,
    // first row, last sheet, last column, last row) ---
    // SHSetDefaultStyleElement: an element of the current sheet's default text style (the face
    // element takes a name, which the style keeps a copy of).
    void SetDefaultStyleElement(uint16_t element, intptr_t value);
    // SHSetDefaultFormatBits: the current sheet's default code under the mask.
    void SetDefaultFormatBits(uint32_t mask, uint32_t value);
    // SHBlockFormatCode: the block's first shown code; true when the whole block shows it.
    bool BlockFormatCode(const SHCadbBlock& block, uint32_t* code);
    // SHCadbRectOp: one style element over the block (with undo and both notices).
    void RectOp(const SHCadbBlock& block, uint16_t element, intptr_t value);
    // SHResetBlockFormat: the block's cells back to the default code, keeping each sheet's
    // parentheses and coloured-negatives bits; SHApplyBlockFormat: a format change over it.
    void ResetBlockFormat(const SHCadbBlock& block);
    void ApplyBlockFormat(const SHCadbBlock& block, const SHFormatChange& change);

    // --- Catalogue formats, through the application's number-format services (false, -1 or
    // nothing while none are registered or the entry is unknown). A format index is the
    // entry's catalogue number minus 1. ---
    // SHSetDefaultFormat: the current sheet's default code takes the format (UFMapFormatCode;
    // kUFMapDecimalsOnly changes the decimals alone).
    bool SetDefaultFormat(int mode, uint32_t index, uint32_t decimals);
    // SHApplyBlockFormatNumber: the same over the block (sheet group, undo and both notices).
    bool ApplyBlockFormatNumber(int mode, const SHCadbBlock& block, uint32_t index, uint32_t decimals);
    int32_t DefaultFormatIndex();  // SHDefaultFormatIndex
    // SHDefaultFormatDecimals: the default code's decimals when its format takes them, else -2.
    int32_t DefaultFormatDecimals();
    bool DefaultFormatFreqUsed();  // SHDefaultFormatFreqUsed
    // SHSetDefaultFormatFreqUsed: the default code's format into the frequently used list or out.
    void SetDefaultFormatFreqUsed(bool on);
    // SHDefaultFormatTextKind and SHDefaultFormatText: the position of the replaceable symbol of
    // the default code's format (kUFSymbolBefore, kUFSymbolAfter, 0 for none) and its text.
    uint32_t DefaultFormatTextKind();
    const char* DefaultFormatText();
    // SHCellFormatTextKind, SHCellFormatText: the same for a cell's shown code.
    uint32_t CellFormatTextKind(uint32_t sheet, uint32_t column, uint32_t row);
    const char* CellFormatText(uint32_t sheet, uint32_t column, uint32_t row);
    // SHCellFormatCategory: the category of the format of a cell's shown code (0 for none).
    uint32_t CellFormatCategory(uint32_t sheet, uint32_t column, uint32_t row);
    // SHSetCellFormatFreqUsed: as SetDefaultFormatFreqUsed for the block's first shown code.
    void SetCellFormatFreqUsed(const SHCadbBlock& block, bool on);
    // SHBlockFormatIndex, SHBlockFormatFreqUsed: of the block's first shown code; true when the
    // whole block shows that code.
    bool BlockFormatIndex(const SHCadbBlock& block, int32_t* index);
    bool BlockFormatFreqUsed(const SHCadbBlock& block, bool* on);
    // SHDefaultFormatCategory: the category of the default code's format (0 when it is
    // frequently used), which with select becomes the services' current category.
    uint32_t DefaultFormatCategory(bool select);
    // SHBlockFormatCategory: the same of the block's first shown code, selected only when the
    // whole block shows that code; true then.
    bool BlockFormatCategory(const SHCadbBlock& block, uint32_t* category);
    void SelectFormatCategory(uint32_t category);  // SHSelectFormatCategory
    // SHFormatDecimalsFor: the decimals to give the current sheet with the format of index.
    // False, out untouched, when that format takes no decimals. When the current format takes
    // none: the chosen currency format's own decimals, else the settings' default; true. Else
    // a currency format's own decimals and true, or false with out the current decimals.
    bool FormatDecimalsFor(uint32_t index, int32_t* decimals);

    // --- Zero display ---
    void ZeroTextSet(const char* text, bool undo);  // SHZeroTextSet: the replacement of zeros
    const char* ZeroText() const;  // SHZeroText: null when zeros are not shown
    // SHRendererTextVariant: 1 the replacement converted for the device, 2 the error text,
    // 3 the not-available text; each kept after its first use.
    const char* TextVariant(uint32_t kind);
    void ZeroTextSave(SHStream& s);  // record 647
    void ZeroTextLoad(SHStream& s, bool sheetInGroup);

    SHcCADB* cadb;
    SHcCadbFormatLayer* formatLayer;
    SHcCadbStyleLayer* styleLayer;
    const CEDocument* document;
    uint32_t currentSheet = 0;  // the first sheet of the worksheet's range
    SHcCadbRunCollector formatRuns;
    SHcCadbRunCollector styleRuns;
    uint32_t formatCursor = 0, styleCursor = 0;
    // The band.
    uint32_t sheet = 0, row = 0, firstColumn = 0, lastColumn = 0;
    bool bandValid = false;
    std::vector<CECellValue> values;
    uint16_t leftColumn = kSHNoCell, rightColumn = kSHNoCell;
    CECellValue leftValue{}, rightValue{};
    uint32_t nonEmpty = 0;
    // What was laid out last.
    uint32_t cachedStyle = kSHStyleCacheNone;
    WGLHLAYOUT cachedLayout = 0;
    uint8_t lastKind = 0;
    uint32_t drawnUnprotected = 0, drawnNegative = 0;
    uint32_t lines = 0;  // lines the layout took for the last cell
    int32_t width9 = 0, widthParen = 0, widthDecimal = 0, widthThousands = 0, widthSlash = 0;
    // Of the style on the layout; the measures of the styles of the current row are kept, since
    // neighbouring cells take turns between a few styles.
    uint32_t layoutAlign = 0;
    SHStyleMeasures measured[kSHMeasuredStyles];
    uint32_t measuredCount = 0, measuredNext = 0;
    uint32_t fixedWidth = 0;  // characters of the field in fixed-width output
    // Zero display.
    uint32_t showZeros = 1;
    uint32_t replaceZeros = 0;
    char* replacement = nullptr;  // general pool
    uint32_t replacementAlign = 4;  // 1 left, 2 right, 3 centred, 4 general, 5 repeated
    char defaultZero[kSHZeroTextBytes] = "0";
    std::string deviceReplacement, errorText, naText;
    bool haveDevice = false, haveError = false, haveNA = false;
    SHSizeCache textHeights;
    WGLHLAYOUT fixedLayout = 0;  // the layout of fixed-width output, made on first use

private:
    void ClassicNumber(const CECellValue& value, uint32_t code, int32_t available, const WGLRECT& rect,
                       WGLHLAYOUT layout);
    void FillAsterisks(const WGLRECT& rect, WGLHLAYOUT layout);
    uint32_t PopulateText(const char* text, int32_t length, const WGLRECT& rect, WGLHLAYOUT layout,
                          bool plain);
    uint32_t PopulateConverted(WGLHLAYOUT layout, const char* text, int32_t length, const WGLRECT& rect,
                               uint32_t options);
    void LayoutFormulaText(uint32_t column, uint32_t row, const WGLRECT& rect, WGLHLAYOUT layout);
    void LayoutZeroText(uint32_t style, const WGLRECT& rect, WGLHLAYOUT layout);
    void UseStyleMeasures(uint32_t style, WGLHLAYOUT layout);
    bool forcedFormat_ = false;  // LayoutFixedWidth forces a code for the cell
    uint32_t forcedCode_ = 0;
    uint32_t forcedStyle_ = 0;  // and a style (0: the cell's)
};

// SHRowHeightCached and SHColumnWidthCached: a row's or column's effective size on a sheet,
// cached for the run of equal sizes around it.
int32_t SHSizeCached(SHSizeCache* cache, SHDimensionList* list, uint32_t sheet, uint32_t index);
// Relative units and points: 120 units a point; below one unit answers 0.
inline int32_t SHUnitsToPoints(int32_t value) { return value < 1 ? 0 : value / 120; }
inline int32_t SHPointsToUnits(int32_t value) { return value * 120; }
