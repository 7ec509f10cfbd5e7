// The array transfer of a range object: read into a heap block, write back, free.
#include "cellengine/cerangearray.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cedoc.h"
#include "cellengine/cedocaddr.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformulactx.h"
#include "cellengine/cerange.h"
#include "cellengine/cereport.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"
#include "resources/stringids.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Moves the cells of a range between the cell store and one flat heap block, in both directions.
// Reading and writing each take a Shape from the range's fresh extent and walk the elements
// through Shape::Cell, so the element order is fixed in one place. The read fills the slots
// according to the request kind and writes the header last. The write and the free use that header
// to tell numbers from text pointers, so a block must keep the header it was made with until it is
// freed.
constexpr uint32_t kGeneralCode = 0x71;
constexpr uint32_t kFormulaRoom = 513;

// The corners and sizes of a block of cells; e holds the first column, row and sheet, then the
// last column, row and sheet.
struct Shape {
    uint16_t e[6];
    uint32_t rows, columns, sheets, count;
    // The triple of element k.
    void Cell(uint32_t k, uint16_t triple[3]) const
    {
        // Rows run fastest, then columns, then sheets. With 3 rows, 2 columns and 2 sheets, k = 10
        // gives row offset 10 % 3 = 1, column offset (10 / 3) % 2 = 1 and sheet offset 10 / 6 = 1.
        triple[0] = uint16_t(e[0] + (k / rows) % columns);
        triple[1] = uint16_t(e[1] + k % rows);
        triple[2] = uint16_t(e[2] + k / (rows * columns));
    }
};

// The normalised extent, refreshed; a failure is reported.
Shape ShapeOf(RGcRange* range)
{
    Shape s{};
    if (uint32_t rc = range->holder.GetExtent(s.e, kRGFlagNormalised)) CEReportError(rc);
    std::memcpy(range->extent, s.e, sizeof s.e);
    range->state &= uint16_t(~kRGUnresolved);
    // Both corners belong to the range, hence the + 1: rows 4 to 6 make 3.
    s.rows = uint32_t(s.e[4] - s.e[1] + 1);
    s.columns = uint32_t(s.e[3] - s.e[0] + 1);
    s.sheets = uint32_t(s.e[5] - s.e[2] + 1);
    s.count = s.rows * s.columns * s.sheets;
    return s;
}

uint8_t* Elements(void* block) { return static_cast<uint8_t*>(block) + kRGArrayHeaderSize; }
const uint8_t* Elements(const void* block) { return static_cast<const uint8_t*>(block) + kRGArrayHeaderSize; }

// Frees the texts of the first made slots only; in a half-filled block the later slots hold no
// pointers yet.
void FreeTexts(void* block, uint32_t made)
{
    for (uint32_t k = 0; k < made; ++k) std::free(RGArrayText(block, k));
}

std::string CellText(const CEDocument* doc, const uint16_t t[3])
{
    CECellValue v{};
    // This call takes the row before the column, while the triple has the column first.
    CEGetCellValueRecord(doc, t[1], t[0], t[2], nullptr, &v, 0);
    // The formula bit is masked out, so a formula's result is shown like a constant of the same
    // kind.
    switch (v.kind & ~kCEValueFromFormula) {
    case kCEValueNumber:
    case kCEValuePacked: {
        char text[kCETextRoom];
        CEFormatValueText(text, 0, &v, kGeneralCode, nullptr);
        return text;
    }
    case kCEValueString:
        return v.payload.text ? v.payload.text : "";
    case kCEValueErr:
    case kCEValueNA: {
        const char* text = CELoadString((v.kind & kCEValueErr) ? kStrErrText : kStrNAText);
        // The string is copied before the resource is released, since text must not be read
        // afterwards.
        std::string out = text ? text : "";
        TKResourceRelease(text);
        return out;
    }
    default:
        return "";
    }
}

// The formula text of the cell, whole however long it is; the empty text for other cells.
std::string FormulaText(const CEDocument* doc, const uint16_t t[3], uint32_t* status)
{
    if (CECellValueKind(CEFileCellAddr{CMAddrMake(t[0], t[1], t[2]), uint16_t(doc->fileId)}) !=
        kCEValueFormula)
        return "";
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    std::string out;
    if (int32_t rc = CEFormulaCtxLoadCell(&ctx, doc, t)) {
        *status = uint32_t(rc);
    } else {
        std::string text(kFormulaRoom, '\0');
        uint32_t needed = 0;
        CEFormulaCtxText(&ctx, text.data(), uint32_t(text.size()), 0, &needed);
        // needed leaves out the terminator: 512 characters just fit the first 513 bytes, while 600
        // lead to a second pass with 601.
        if (needed >= text.size()) {
            text.assign(needed + 1, '\0');
            CEFormulaCtxText(&ctx, text.data(), uint32_t(text.size()), 0, &needed);
        }
        out = text.c_str();
    }
    CEFormulaCtxDestroy(&ctx, 0);
    return out;
}

}  // namespace

double RGArrayNumber(const void* block, uint32_t k)
{
    double x;
    // Elements start 20 bytes into the block, so they are not aligned to 8 bytes; the copy avoids
    // a misaligned read.
    std::memcpy(&x, Elements(block) + size_t(k) * 8, sizeof x);
    return x;
}

char* RGArrayText(const void* block, uint32_t k)
{
    char* text;
    std::memcpy(&text, Elements(block) + size_t(k) * 8, sizeof text);
    return text;
}

void RGRangeReadArray(RGcRange* range, TKValue* args)
{
    uint32_t kind = uint32_t(args[0].payload);
    if (kind != kRGArrayTexts && kind != kRGArrayFormulas && kind != kRGArrayNumbers) return;
    Shape s = ShapeOf(range);
    const CEDocument* doc = range->Record();
    void* block = std::malloc(kRGArrayHeaderSize + size_t(s.count) * 8);
    if (!block) CEReportError(kCMErrOutOfMemory);
    for (uint32_t k = 0; k < s.count; ++k) {
        uint16_t t[3];
        s.Cell(k, t);
        uint8_t* slot = Elements(block) + size_t(k) * 8;
        if (kind == kRGArrayNumbers) {
            CECellValue v{};
            CEGetCellValueRecord(doc, t[1], t[0], t[2], nullptr, &v, 0);
            double x = 0;
            CEValuePush(&v, &x);
            std::memcpy(slot, &x, sizeof x);
            continue;
        }
        uint32_t status = 0;
        std::string text = kind == kRGArrayTexts ? CellText(doc, t) : FormulaText(doc, t, &status);
        char* copy = status ? nullptr : static_cast<char*>(std::malloc(text.size() + 1));
        if (!copy) {
            // Slots 0 to k - 1 hold texts here, so exactly those are freed with the block before
            // the error is raised. A formula that failed to load arrives here too, with copy left
            // null.
            FreeTexts(block, k);
            std::free(block);
            CEReportError(status ? status : kCMErrOutOfMemory);
        }
        std::memcpy(copy, text.c_str(), text.size() + 1);
        std::memcpy(slot, &copy, sizeof copy);
    }
    RGArrayHeader h{
        kRGArrayHeaderSize, uint16_t(kind == kRGArrayNumbers), s.count, s.rows, s.columns, s.sheets};
    std::memcpy(block, &h, sizeof h);
    args[1].payload = reinterpret_cast<uintptr_t>(block);
    args[1].type = kTKValLong;
    args[1].flags = 0;
}

void RGRangeWriteArray(RGcRange* range, void*, TKValue* args)
{
    const void* block = reinterpret_cast<const void*>(args[0].payload);
    if (!block) return;
    RGArrayHeader h;
    std::memcpy(&h, block, sizeof h);
    Shape s = ShapeOf(range);
    // Only the count is compared, not the shape. A block read from 2 rows by 3 columns also fits 3
    // rows by 2 columns, where its element 2 lands in the third row of the first column.
    if (h.headerSize != kRGArrayHeaderSize || h.count != s.count) return;
    const CEDocument* doc = range->Record();
    for (uint32_t k = 0; k < s.count; ++k) {
        uint16_t t[3];
        s.Cell(k, t);
        if (h.numbers) {
            CECellValue v = CENumberValue(RGArrayNumber(block, k));
            CESetCellValue(doc, &v, t[0], t[1], t[2]);
            continue;
        }
        const char* text = RGArrayText(block, k);
        if (!text) continue;
        CEFileCellAddr cell;
        CEAddrFromTriple(doc, t, &cell);
        // A refusal leaves the cells before this one as already written.
        if (uint32_t rc = CEEnterTextAt(text, cell)) TKThrow(rc);
    }
}

void RGRangeFreeArray(void*, void*, TKValue* args)
{
    void* block = reinterpret_cast<void*>(args[0].payload);
    if (!block) return;
    RGArrayHeader h;
    std::memcpy(&h, block, sizeof h);
    // Number elements are not pointers, so only a text block has its elements freed.
    if (!h.numbers) FreeTexts(block, h.count);
    std::free(block);
}
