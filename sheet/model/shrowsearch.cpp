// The searches along a row of the cell store for the nearest occupied cell, from and back into a
// file-qualified address: only columns up to the sheet's highest in use are visited, each
// through its column block.
#include "sheet/model/shrowsearch.h"

#include "core/cellmgr/cellmgr.h"

namespace {

// The cell of the row in a column that holds cells, with its kind byte; 0 when blank.
uint32_t CellAt(uint32_t column, uint32_t row, uint32_t sheet, void** cell)
{
    CMCellAddr a = CMAddrMake(column, row, sheet);
    uint8_t type = CMCellTypeByte(a);
    if (!type) return 0;
    *cell = CMCellRecord(a);
    return type;
}

// The global address of the record, with the sheet made current for the column lookups.
bool Global(const CEFileCellAddr* address, CMCellAddr* global)
{
    return CEAddrToGlobal(*address, global) == 0 && CMSheetSelectCurrent(CMAddrSheet(*global));
}

// The caller's record keeps its row, sheet and file; only the column becomes the hit's.
void TakeColumn(CEFileCellAddr* address, uint32_t column)
{
    address->address = (address->address & 0x00FFFFFF) | (column << 24);
}

}  // namespace

uint32_t CMNextCellInRow(CEFileCellAddr* address, uint32_t limitColumn, void** cell)
{
    CMCellAddr global;
    if (!Global(address, &global)) return 0;
    uint32_t row = CMAddrRow(global), sheet = CMAddrSheet(global);
    for (uint32_t column = CMAddrColumn(global); column <= limitColumn; ++column) {
        if (!CMNextUsedColumn(&column, limitColumn, sheet)) return 0;
        if (uint32_t kind = CellAt(column, row, sheet, cell)) {
            TakeColumn(address, column);
            return kind;
        }
    }
    return 0;
}

uint32_t CMPrevCellInRow(CEFileCellAddr* address, void** cell)
{
    CMCellAddr global;
    if (!Global(address, &global)) return 0;
    uint32_t row = CMAddrRow(global), sheet = CMAddrSheet(global);
    for (int32_t column = int32_t(CMAddrColumn(global)); column >= 0; --column) {
        uint32_t c = uint32_t(column);
        if (!CMPrevUsedColumn(&c, 0, sheet)) return 0;
        if (uint32_t kind = CellAt(c, row, sheet, cell)) {
            TakeColumn(address, c);
            return kind;
        }
        column = int32_t(c);
    }
    return 0;
}
