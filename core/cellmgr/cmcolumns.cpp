// Column tables of a sheet: the entry of a column, widening the table and its pointer arrays.
#include "core/cellmgr/cmstore_internal.h"

#include "core/system/cmpool.h"

#include <cstring>

namespace {

uint32_t GlobalSheet(uint32_t sheet)
{
    CMStoreState& s = CMStore();
    return uint32_t(s.window - s.table) + sheet;
}

TKPoolId PoolForSheet(uint32_t sheet)
{
    CMStoreState& s = CMStore();
    return s.alt ? s.altPool : CMSheetHeap(GlobalSheet(sheet));
}

// Widens the table (made when null) to last column newLast; false when memory runs out,
// with the table as it was.
bool Widen(CMSheetEntry* entry, uint32_t sheet, int32_t newLast)
{
    CMColumnTable* t = entry->columns;
    bool fresh = !t;
    TKPoolId pool = fresh ? PoolForSheet(sheet) : t->pool;
    if (!pool) return false;
    if (fresh) {
        t = static_cast<CMColumnTable*>(CMHeapAlloc(pool, sizeof(CMColumnTable)));
        if (!t) return false;
        t->lastColumn = -1;
        t->pool = pool;
    }
    uint32_t oldColumns = uint32_t(t->lastColumn + 1), newColumns = uint32_t(newLast + 1);
    auto* columns = static_cast<CMColumnEntry*>(CMPoolReallocZero(
        pool, t->columns, oldColumns * sizeof(CMColumnEntry), newColumns * sizeof(CMColumnEntry)));
    if (!columns) {
        if (fresh) CMPoolFree(pool, t, sizeof(CMColumnTable));
        return false;
    }
    t->columns = columns;
    auto* groups = static_cast<CMMarkGroup*>(CMPoolReallocZero(
        pool, t->groups, oldColumns / 8 * sizeof(CMMarkGroup), newColumns / 8 * sizeof(CMMarkGroup)));
    if (!groups) {
        // The wider column array stays allocated; its new entries lie past the last column.
        if (fresh) {
            CMPoolFree(pool, columns, newColumns * sizeof(CMColumnEntry));
            CMPoolFree(pool, t, sizeof(CMColumnTable));
        }
        return false;
    }
    t->groups = groups;
    for (uint32_t c = oldColumns; c < newColumns; ++c) {
        columns[c].shift = uint8_t(kCMSpanShift);
        columns[c].count = 1;
    }
    t->lastColumn = newLast;
    entry->columns = t;
    return true;
}

}  // namespace

CMColumnEntry* CMColumnFor(CMCellAddr a)
{
    CMStoreState& s = CMStore();
    uint32_t sheet = CMAddrSheet(a);
    if ((s.curSheet != int32_t(sheet) || !s.curTable) && !CMSheetSelectCurrent(sheet)) return nullptr;
    uint32_t column = CMAddrColumn(a);
    if (int32_t(column) > s.curTable->lastColumn) return nullptr;
    return &s.curTable->columns[column];
}

CMColumnEntry* CMColumnEntryAt(uint32_t column, uint32_t sheet)
{
    CMColumnTable* t = CMSheetTable(sheet);
    if (!t || int32_t(column) > t->lastColumn) return nullptr;
    return &t->columns[column];
}

CMColumnEntry* CMColumnReserve(uint32_t column, uint32_t sheet)
{
    CMSheetEntry* entry = CMSheetAt(sheet);
    if (!entry || column > 255) return nullptr;
    if (!entry->columns || int32_t(column) > entry->columns->lastColumn) {
        if (!Widen(entry, sheet, int32_t((column & ~7u) + 7))) return nullptr;
        CMStoreState& s = CMStore();
        s.curSheet = int32_t(sheet);
        s.curTable = entry->columns;
    }
    CMSheetSelectCurrent(sheet);
    return &entry->columns->columns[column];
}

CMColumnTable* CMCurrentTable() { return CMStore().curTable; }

bool CMPointerArrayExtend(CMColumnEntry* column, uint32_t count)
{
    CMStoreState& s = CMStore();
    TKPoolId pool = CMCurrentPool();
    uint32_t old = column->blocks ? column->count : 0;
    auto* blocks = static_cast<CMCellBlock**>(
        CMPoolReallocZero(pool, column->blocks, old * sizeof(CMCellBlock*), count * sizeof(CMCellBlock*)));
    if (!blocks) return false;
    column->blocks = blocks;
    column->count = uint8_t(count);
    // Long loads stay responsive: now and then the message queue is looked at.
    if (++s.extensions % 128 == 0 && CMStoreGetHooks() && CMStoreGetHooks()->peekQueue)
        CMStoreGetHooks()->peekQueue();
    return true;
}

bool CMMarkGroupWiden(CMColumnTable* t, uint32_t column, uint32_t rows, uint32_t count)
{
    CMMarkGroup& g = t->groups[column / 8];
    uint32_t first = rows, end = rows + count;
    if (g.rowCount) {
        if (g.firstRow <= first && g.firstRow + g.rowCount >= end) return true;
        uint32_t oldEnd = g.firstRow + g.rowCount;
        // Widening at least doubles the range at that edge, so that a column filled row by
        // row does not copy its marks over and over.
        if (end > oldEnd) end = end > oldEnd + g.rowCount ? end : oldEnd + g.rowCount;
        if (end > 65536) end = 65536;
        if (first < g.firstRow) {
            uint32_t doubled = g.firstRow > g.rowCount ? g.firstRow - g.rowCount : 0;
            if (doubled < first) first = doubled;
        } else {
            first = g.firstRow;
        }
        if (end < oldEnd) end = oldEnd;
    }
    auto* marks = static_cast<uint8_t*>(CMHeapAlloc(t->pool, end - first));
    if (!marks) return false;
    if (g.rowCount) {
        std::memcpy(marks + (g.firstRow - first), g.marks, g.rowCount);
        CMPoolFree(t->pool, g.marks, g.rowCount);
    }
    g.marks = marks;
    g.firstRow = first;
    g.rowCount = end - first;
    return true;
}
