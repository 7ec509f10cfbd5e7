// The calculation services of circular references: going to the cell of one, and the cells of
// them as range objects.
#include "cellengine/cecalc.h"

#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "cellengine/cerange.h"
#include "cellengine/cerefholder.h"
#include "cellengine/cereport.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcircular.h"
#include "core/system/cmerror.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkviewiface.h"

#include <memory>

namespace {

// Lets unique_ptr give a range object up through LastRelease instead of delete, also when a
// command raises.
struct Released {
    void operator()(RGcRange* range) const { range->LastRelease(0); }
};

// A range object of the one cell (a global address) in the document of its file, or null when
// no open document holds that file.
RGcRange* CellRange(CMCellAddr cell)
{
    const uint32_t sheet = CMAddrSheet(cell);
    const int32_t file = CMSheetFileIndex(sheet);
    CEDocument* doc = file >= 0 ? CEFindFileByNumber(int16_t(file)) : nullptr;
    CLcFolder* folder = CEFolderOf(doc);
    if (!folder) return nullptr;
    uint16_t at[3];
    CMAddrSplit(cell, at);
    // The packed address counts sheets across all files, the extent within one document: sheet 7
    // in a file whose first sheet is 5 becomes 2.
    at[2] = uint16_t(sheet - uint32_t(CMFileFirstSheet(uint32_t(file))));
    const uint16_t extent[6] = {at[0], at[1], at[2], at[0], at[1], at[2]};
    CEcRefHolder holder;
    holder.SetFromExtent(extent, doc);
    RGcRange* range = CENewRangeObject(folder, &holder);
    if (!range) CEReportError(kCMErrOutOfMemory);
    return range;
}

}  // namespace

void FPcCalc::GoToCircular()
{
    uint32_t circular = 0;
    const CMCellAddr cell = CMCircularInfo(&circular);
    // The flag decides, not the address, whether there is a circular cell.
    if (!circular) return;
    std::unique_ptr<RGcRange, Released> range(CellRange(cell));
    if (!range) return;
    if (TKcNRoot* document = range->GetContainer())
        TKExecuteCommand(document, nullptr, kTKCmdGoto, nullptr, 0, 0, 0);
    TKExecuteCommand(range.get(), nullptr, kTKCmdSelect, nullptr, 0, 0, 0);
}

void FPcCalc::ServicesProperty(TKValue* value, uint32_t id, uint16_t mode)
{
    if (id != kCEPropCircularCells || mode != kCEModeGet || !value) return;
    TKValueClear(value);
    const std::vector<CMCellAddr> cells = CMListCircularCells();
    // The value was cleared above, so without circular cells the caller finds it empty rather than
    // holding an empty collection.
    if (cells.empty()) return;
    auto* ranges = new TKcPtrArray(uint32_t(cells.size()), 0x7FFFFFFF, 4, 0, kTKArrayOwnsEntries, 0);
    try {
        // Cells in files without an open document are skipped, so the collection can be shorter
        // than the list.
        for (CMCellAddr cell : cells)
            if (RGcRange* range = CellRange(cell)) ranges->Append(range, 0);
    } catch (...) {
        // Until the value takes the array over, it belongs to this function. CellRange can raise
        // when memory runs out; the array owns its entries, so the ranges already added go with
        // it.
        delete ranges;
        throw;
    }
    // The pointer is converted to the base class before it becomes an integer, because a reader
    // gets a bare address back. The shift binds before the |, so the owned flag lands in the high
    // byte above the type.
    TKValueSet(value, reinterpret_cast<uintptr_t>(static_cast<TKcPtrArrayBase*>(ranges)),
               uint16_t(kTKValCollection | kTKValOwned << 8));
}
