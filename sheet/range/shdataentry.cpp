// Data entry into one cell: protection, the label rules, value parsing with the detected
// format, compiling, the store by kind, the automatic number format and the last entry; the
// contents and display-text properties of a range.
#include "sheet/range/shdataentry.h"

#include "cellengine/ceautoformatctx.h"
#include "cellengine/cecellvalue.h"
#include "cellengine/ceconvert.h"
#include "cellengine/cedocops.h"
#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/ceformulactx.h"
#include "cellengine/celabel.h"
#include "cellengine/ceparse.h"
#include "cellengine/cereport.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktext.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shsheetservices.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "shell/vrdlastentry.h"
#include "udf/ufautoformat.h"

#include <cstring>

namespace {

// An entry starts as a label and becomes a value or a formula only when its text parses to the end
// or compiles.
enum EntryKind : uint32_t { kEntryValue = 1, kEntryFormula = 2, kEntryLabel = 0x10 };

constexpr uint32_t kCatalogue = 0x80000000u;
// A cell whose classic code has these low seven bits takes every entry as a label, with no parsing
// or compiling.
constexpr uint32_t kLabelFormat = 0x7D;
constexpr uint32_t kFraction = 0x80700000u;  // what number/number is detected as
constexpr uint32_t kLastSerial = 2958465;  // 31 December 9999
constexpr uint16_t kElementAlign = 12;

// Kinds of a format code's catalogue entry.
enum : uint32_t { kKindCurrency = 2, kKindIsoCurrency = 3, kKindDate = 4, kKindTime = 5 };

// Keeps bits 4 to 6, so 0x42 gives 0x40. The result means something only for a code that passes
// Classic.
uint32_t ClassicKind(uint32_t code) { return code & 0x70; }
bool Classic(uint32_t code) { return !(code & kCatalogue); }

// The formula context lives on the stack of one entry; every way out releases what it holds.
struct ContextScope {
    ContextScope() { CEFormulaCtxReset(&ctx); }
    ~ContextScope() { CEFormulaCtxDestroy(&ctx, 0); }
    // A copy would destroy the same context a second time.
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
    CEFormulaContext ctx;
};

// Takes the cell as column, row, sheet and hands it on as sheet, column, row, for both corners of
// a one-cell block.
SHCadbBlock CellBlock(const uint16_t cell[3])
{
    return SHBlock(cell[2], cell[0], cell[1], cell[2], cell[0], cell[1]);
}

// A date cell gives its current value as the base of a typed date when it holds a day serial.
bool BaseDate(const CEDocument* doc, const uint16_t cell[3], CECellValue* base)
{
    if (CEGetCellValueRecord(doc, cell[1], cell[0], cell[2], nullptr, base, 0) != 0) return false;
    if ((base->kind & ~kCEValueFromFormula) != kCEValueNumber && base->kind != kCEValuePacked) return false;
    double x = 0;
    CEValuePush(base, &x);
    // The bounds come before the cast because converting a double outside the integer's range is
    // undefined. Such a number becomes 0 and fails the next test, as does 0.75, which truncates to
    // 0.
    int32_t serial = x >= -2147483648.0 && x < 2147483648.0 ? int32_t(x) : 0;
    return serial >= 1 && uint32_t(serial) <= kLastSerial;
}

// The value's detected format replaces the cell's number format unless it says no more than
// the cell's format does.
bool AutomaticFormatApplies(uint32_t cellKind, uint32_t detected)
{
    if (Classic(detected) && ClassicKind(detected) == 0x00) return false;
    uint32_t detectedKind = CEFormatCategoryOfCode(detected);
    if ((cellKind == kKindDate || cellKind == kKindTime) && cellKind == detectedKind) return false;
    if ((cellKind == kKindCurrency || cellKind == kKindIsoCurrency) && Classic(detected) &&
        (ClassicKind(detected) == 0x40 || ClassicKind(detected) == 0x10))
        return false;
    return true;
}

// The mask limits the change to the number format bits, and the two property changes are announced
// after it. Without a renderer nothing is changed or announced.
void ApplyFormat(SHcMVDS* ws, const uint16_t cell[3], uint32_t format)
{
    if (!ws->renderer) return;
    ws->renderer->ApplyBlockFormat(CellBlock(cell), SHFormatChange{kSHNumberFormatMask, format, 0, 0});
    VRDNotifyPropertyChanged(kSHPropFormatNameSBar);
    VRDNotifyPropertyChanged(kSHPropFormatNameQBox);
}

// A value, a formula or a blank entry never keeps the repeat alignment of a label.
void ResetRepeatAlignment(SHcMVDS* ws, const uint16_t cell[3])
{
    SHcCADB* cadb = ws->cadb;
    if (!cadb->styleLayer || !ws->renderer) return;
    // Only the repeat alignment is reset; a cell aligned in another way keeps its setting.
    if (SHCellStyleElement(cadb->styleLayer, cell[2], cell[0], cell[1], kElementAlign) == kCEAlignRepeat)
        ws->renderer->RectOp(CellBlock(cell), kElementAlign, 0);
}

// The format a formula implies, General when the document has no inference.
uint32_t InferredFormat(TDcRange* range, const FMCode* code)
{
    CEAutoFormatCtx* inference = range->document ? CEGetAutoFormatCtx(range->document) : nullptr;
    return inference ? CEAutoFormatOfFormula(inference, code) : kCEFormatGeneral;
}

}  // namespace

// Tries the text as a value, then as a formula, and otherwise stores it as a label. The cell is
// column, row, sheet. Returns 0 or the error code of the compile or the store.
uint32_t SHEnterCellData(TDcRange* range, const char* text, const uint16_t cell[3], uint32_t checkOnly)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws) TKReportError(kSHErrUnresolvable, nullptr, nullptr, nullptr, 0, 0);
    CEDocument* doc = range->Record();
    SHcCADB* cadb = ws->cadb;
    ContextScope scope;
    uint32_t result = 0, detected = 0, errorOffset = 0xFFFFFFFFu, kind = kEntryLabel;
    bool mayCompile = true;
    CECellValue value{};
    // An empty text leaves the cell, the error offset and the last entry as they were.
    if (!text[0]) return 0;
    ws->entryErrorOffset = 0;
    if (SHRangeTestBit80(cadb, cell[2], cell[0], cell[1], cell[2], cell[0], cell[1]))
        TKReportError(kSHErrCellProtected, nullptr, nullptr, nullptr, 0, 0);

    const char* cursor = text;
    TKStrSkipBlanks(&cursor, 1);
    bool allBlank = *cursor == '\0';
    auto* formatCell =
        static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb->formatLayer, cell[2], cell[0], cell[1]));
    uint32_t code = SHCellFormatCode(cadb->formatLayer, formatCell, cell[2]);
    uint32_t cellKind = 0;

    // Classic is tested first because a catalogue code may carry the same low bits by chance.
    bool labelFormat = Classic(code) && (code & 0x7F) == kLabelFormat;
    if (!allBlank && !CELabelPrefixTest(text) && !labelFormat) {
        cellKind = CEFormatCategoryOfCode(code);
        CECellValue base{};
        // Only a cell with a date format offers its present value as the base for the typed date.
        bool haveBase = cellKind == kKindDate && BaseDate(doc, cell, &base);
        // The whole length: a text longer than 65535 bytes is no value, not the value of its start.
        auto length = uint32_t(std::strlen(text));
        uint32_t consumed =
            CEParseValue(text, length, &value, &detected, true, haveBase ? &base : nullptr, &code);
        // A value must use up the whole text: if the parser reads 2 of 5 bytes, the entry is not a
        // value.
        if (consumed == length) {
            // Where dates are separated by a slash, 3/4 typed into a cell without a date format is
            // not taken as a value. It stays a label for now and goes on to the compile below.
            bool fraction =
                detected == kFraction && cellKind != kKindDate && CEIntlSettings()->dateSeparator[0] == '/';
            if (!fraction) kind = kEntryValue;
        } else if (cellKind == kKindDate) {
            CECellValue scratch{};
            uint32_t word = 0;
            // In a date cell, a text that the cell's format can read at least in part is kept as a
            // label and not compiled as arithmetic. The scratch value is discarded.
            if (CEParseByFormat(text, length, &scratch, &word, true, haveBase ? &base : nullptr, &code) > 0)
                mayCompile = false;
        }
        if (kind != kEntryValue && CEIsValueLead(text) && mayCompile) {
            result = CEFormulaCtxCompile(&scope.ctx, text, doc, cell, &errorOffset, 0);
            if (result == 0) {
                kind = kEntryFormula;
            } else {
                const char* first = text;
                uint8_t byte = 0;
                TKStrGetCharAsByte(&first, &byte);
                // A text that starts with a digit and does not compile, such as 2nd quarter, is an
                // ordinary label, so the error is dropped.
                if (byte >= '0' && byte <= '9') {
                    result = 0;
                } else {
                    // The offset is kept in 16 bits, with 0xFFFF for an error without a position.
                    // A check records it too, but does not report the error.
                    ws->entryErrorOffset = errorOffset == 0xFFFFFFFFu ? 0xFFFF : errorOffset & 0xFFFF;
                    if (!checkOnly) TKReportError(kSHErrFormulaSyntax, text, nullptr, nullptr, 0, 0);
                }
            }
        }
    }
    // A check stops here, before the cell, its formats or the last entry are touched.
    if (checkOnly) return result;

    if (allBlank || kind != kEntryLabel) ResetRepeatAlignment(ws, cell);
    switch (kind) {
    case kEntryValue:
        CESetCellValue(doc, &value, cell[0], cell[1], cell[2]);
        if (AutomaticFormatApplies(cellKind, detected)) ApplyFormat(ws, cell, detected);
        break;
    case kEntryFormula: {
        // A format is inferred only for a cell whose low seven bits are General. The compiled code
        // is copied before the store, and the inference reads the copy afterwards.
        bool general = (code & 0x7F) == kCEFormatGeneral;
        FMCode copied[kFMCodeBuffer];
        bool haveCode = general && CEFormulaCtxCopyCode(&scope.ctx, copied) != 0;
        result = CEFormulaCtxStore(&scope.ctx, 0);
        if (result != 0) CEReportError(result);
        if (haveCode) {
            uint32_t format = InferredFormat(range, copied);
            // An inferred format equal to the present one is skipped, which also spares the
            // announcements.
            if (format != (code & kSHNumberFormatMask)) ApplyFormat(ws, cell, format);
        }
        break;
    }
    // Labels and all-blank texts end here; neither changes the cell's number format.
    default:
        CESetLabel(doc, cell, text, true, false);
        break;
    }

    // The text is remembered as typed, whichever kind it was stored as.
    TKValue last;
    TKValueInitRecord(&last);
    TKValueSetString(&last, text, 0);
    VRDApplSetProperty(&last, kVRDAppPropLastCellEntry);
    TKValueClear(&last);
    return result;
}

// Only the first cell of the range receives the text, which must not be null because its first
// byte is read.
uint32_t SHRangeEnterData(TDcRange* range, const char* text, uint32_t checkOnly)
{
    uint16_t e[6];
    SHGetRangeExtent(range, e);
    const uint16_t cell[3] = {e[0], e[1], e[2]};
    const uint32_t result = SHEnterCellData(range, text, cell, checkOnly);
    // The entry's end is told here, once a command's entry is stored: a paste or a replace that
    // enters many cells tells it once itself.
    if (!checkOnly && text[0])
        if (SHcMVDS* ws = SHRangeOwnerSheet(range)) callActiveViewHelper(ws, 0);
    return result;
}

// Rebuilds the text that would be typed to enter the cell: the formula, the number in general
// format, the label with its prefix, or the special value's text. A blank cell gives an empty
// string, as does a formula that does not load. With size 0 the buffer is not touched.
void SHCellEntryText(TDcRange* range, const uint16_t cell[3], char* buffer, uint32_t size)
{
    if (size == 0) return;
    buffer[0] = '\0';
    CEDocument* doc = range->Record();
    CECellValue raw{};
    CEGetCellValue(doc, cell[1], cell[0], cell[2], &raw);
    char text[kSHLastEntryRoom + kCETextRoom] = "";
    switch (raw.kind) {
    case kCEValueFormula: {
        CEFormulaContext ctx;
        CEFormulaCtxReset(&ctx);
        if (CEFormulaCtxLoadCell(&ctx, doc, cell) == 0)
            CEFormulaCtxText(&ctx, text, kSHLastEntryRoom, 0, nullptr);
        CEFormulaCtxDestroy(&ctx, 0);
        break;
    }
    case kCEValueNumber:
    case kCEValuePacked: {
        CECellValue v{};
        CEGetCellValueRecord(doc, cell[1], cell[0], cell[2], nullptr, &v, 0);
        // The cell's own number format plays no part, so 0.125 shown as a percentage still comes
        // back as the plain number.
        CEFormatNumberGeneral(text,
                              v.kind == kCEValuePacked ? FMUnpack32(v.payload.packed) : v.payload.number);
        break;
    }
    case kCEValueString: {
        // The buffer starts zeroed and the copy stops one short of the room, so the text is
        // terminated before the prefix is added in place.
        std::strncpy(text, raw.payload.text, kSHLastEntryRoom - 1);
        CEFileCellAddr address;
        CEAddrFromTriple(doc, cell, &address);
        CELabelWithPrefix(address, text, kSHLastEntryRoom);
        break;
    }
    case kCEValueErr:
    case kCEValueNA:
        CESpecialValueText(text, raw.kind);
        break;
    default:
        break;
    }
    std::strncpy(buffer, text, size - 1);
    // strncpy writes no terminator when the text fills the room: with size 4, 12345 becomes 123.
    buffer[size - 1] = '\0';
}

// Contents can be set and read, while the display text is only read; setting it does nothing. Both
// reads answer for the first cell of the range.
void SHRangeContentsProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode)
{
    uint16_t e[6];
    if (id == kSHPropContents) {
        if (mode == kSHModeSet) {
            const char* text = TKValueText(value);
            // A value without text enters an empty string, which leaves the cell unchanged; the
            // rows are fitted all the same.
            SHRangeEnterData(range, text ? text : "", 0);
            SHFitRowHeights(range, nullptr, 0);
            return;
        }
        SHGetRangeExtent(range, e);
        char text[kSHLastEntryRoom];
        // The extent begins with the first column, row and sheet, so it serves directly as the
        // cell triple.
        SHCellEntryText(range, e, text, sizeof text);
        TKValueSetString(value, text, 0);
    } else if (id == kSHPropDisplayText && mode == kSHModeGet) {
        SHGetRangeExtent(range, e);
        char text[kSHDisplayTextRoom];
        SHCellDisplayTextAt(range, e[2], e[0], e[1], text, sizeof text);
        TKValueSetString(value, text, 0);
    }
}
