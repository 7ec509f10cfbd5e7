// The table calls of the current definition: the first table set, the output table read, and
// the table cursor that walks the input tables, ending with the last one.
#include "query/dcl_internal.h"

namespace {

DCLTableEntry* TableAt(DCLQueryDef* q, uint32_t position)
{
    DCLTableEntry* t = q->tables;
    for (uint32_t i = 1; t && i < position; ++i) t = t->next;
    return t;
}

// The table at the cursor's current position: 0, or kDCLEndOfData with the last one.
uint32_t Fetch(DCLContext* c, DCLTableEntry** out)
{
    DCLTableEntry* t = TableAt(c->current, c->findState[1]);
    if (!t) {
        DCLPostError(c, kDCLErrFailed, 0, 0);
        DCLSetLastError(c, 0, 0, 0);
        return 1;
    }
    *out = t;
    return c->findState[1] == c->findState[2] ? uint32_t(kDCLEndOfData) : 0;
}

}  // namespace

uint32_t DCLSetFirstTable(DCLContext* c, const DCLTableEntry* table, DCLTableEntry** out)
{
    if (c->current && c->current->tables) {
        DCLSetLastError(c, 1, 0, kDCLHasTables);
        return 1;
    }
    return DCLAddTable(c, table, out);
}

uint32_t DCLGetOutputTable(DCLContext* c, DCLTableEntry** out)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        if (!q->output) DCLFail(c, kDCLErrNotFound);
        *out = q->output;
    });
}

uint32_t DCLGetTableCount(DCLContext* c, uint32_t* out)
{
    return DCLCall(c, [&] { *out = DCLCurrent(c)->tableCount; });
}

uint32_t DCLFirstTable(DCLContext* c, DCLTableEntry** out)
{
    uint32_t count = 0;
    if (DCLGetTableCount(c, &count) || !count) {
        DCLSetLastError(c, 1, 0, kDCLErrNoTables);
        return 1;
    }
    c->findState[0] = c->findState[1] = 1;
    c->findState[2] = count;
    c->findState[3] = count;
    return Fetch(c, out);
}

uint32_t DCLNextTable(DCLContext* c, DCLTableEntry** out)
{
    if (!c->current || c->findState[1] >= c->findState[2]) return kDCLNoMoreItems;
    ++c->findState[1];
    return Fetch(c, out);
}
