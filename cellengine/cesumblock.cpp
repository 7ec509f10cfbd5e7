// The source block of an automatic sum, cut after the sums that stand in it.
#include "cellengine/cesumblock.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/ceformulactx.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktextsearch.h"

#include <string>

namespace {

// Shortens the block of an automatic sum by searching the text of its formulas for the sum
// function's opening. CESumBlockAdjust walks back from the cell before the last one, asks HoldsSum
// about each, and cuts the block after the first hit.
constexpr uint32_t kStrSumName = 0x000C0331;
constexpr uint32_t kStrSumOpening = 0x000C0CC9;
constexpr uint32_t kTextRoom = 513;

std::string Text(uint32_t id)
{
    const char* text = TKLoadString(id, nullptr);
    return text ? std::string(text) : std::string();
}

// Only formula cells are turned into text. The buffer starts empty, so a context that fails to
// load leaves nothing to match, and the context is destroyed either way.
bool HoldsSum(const CEDocument* doc, const uint16_t cell[3], const std::string& sum)
{
    CECellValue raw{};
    if (CEGetCellValue(doc, cell[1], cell[0], cell[2], &raw) != 0 || raw.kind != kCEValueFormula)
        return false;
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    char text[kTextRoom] = "";
    if (CEFormulaCtxLoadCell(&ctx, doc, cell) == 0) CEFormulaCtxText(&ctx, text, sizeof text, 0, nullptr);
    CEFormulaCtxDestroy(&ctx, 0);
    const char* cursor = text;
    return TKStrFind(&cursor, -1, sum.c_str(), -1, kTKFoldKeepAccents, 1) == kTKTextDone;
}

}  // namespace

uint32_t CESumBlockAdjust(const CEDocument* doc, uint16_t first[3], uint16_t last[3])
{
    if (first[2] != last[2]) return 0;
    int axis;
    if (first[0] == last[0])
        axis = 1;
    else if (first[1] == last[1])
        axis = 0;
    else
        return 0;
    // A single cell matches the column case above and ends here, because its two rows are equal.
    if (first[axis] >= last[axis]) return 0;
    const std::string sum = "@" + Text(kStrSumName) + Text(kStrSumOpening);
    uint16_t cell[3] = {last[0], last[1], last[2]};
    // The decrement follows the comparison, so the last cell is skipped and a first index of 0
    // ends the loop properly. With rows 2 to 6 the cells 5, 4, 3, 2 are tried; a sum in row 4
    // moves the first corner to row 5.
    for (uint32_t at = last[axis]; at-- > first[axis];) {
        cell[axis] = uint16_t(at);
        if (HoldsSum(doc, cell, sum)) {
            first[axis] = uint16_t(at + 1);
            return 1;
        }
    }
    return 0;
}
