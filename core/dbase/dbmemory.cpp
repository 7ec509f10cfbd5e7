// The engine's memory: its own pool "db" made on first use, the pools of operations, lists in
// them, and the table of field-operand handles that record formulas carry.
#include "core/dbase/dbase_internal.h"

#include "framework/kernel/tkframe.h"

#include <cstring>

// Serves memory from an engine-wide pool, created on first request and used whenever a caller
// passes pool 0, and hands out the numeric handles by which formula code refers to a field or a
// transfer element. The handles index one growing table in that same pool, so a caller takes a
// mark, adds handles and later releases back to the mark, as with a stack. Once no operation or
// find needs them, table and pool go together.
DBRunState gDBRun;

namespace {

TKPoolId gEnginePool = 0;

struct Operand {
    DBOperandKind kind;
    void* target;
};
Operand* gOperands = nullptr;
uint32_t gOperandCount = 0, gOperandRoom = 0;

}  // namespace

TKPoolId DBEnginePool()
{
    if (!gEnginePool) gEnginePool = TKPoolCreate(0, 0, "db", kTKCleanupKeep);
    return gEnginePool;
}

TKPoolId DBNewPool() { return TKPoolCreate(0, 0, "db", kTKCleanupKeep); }

void* DBAlloc(TKPoolId pool, uint32_t size)
{
    return TKMemAlloc(pool ? pool : DBEnginePool(), size ? size : 1, kTKMemZeroFill, kTKCleanupKeep);
}

char* DBStrDup(TKPoolId pool, const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    auto* copy = static_cast<char*>(DBAlloc(pool, uint32_t(n + 1)));
    // The terminator comes from the zero fill in DBAlloc, so null text yields an empty string.
    if (n) std::memcpy(copy, text, n);
    return copy;
}

TKChunkList* DBNewList(uint32_t size, uint32_t perChunk, TKPoolId pool)
{
    return TKFixedPoolCreate(uint16_t(size), uint16_t(perChunk ? perChunk : 8), pool ? pool : DBEnginePool());
}

void* DBAt(TKChunkList* list, uint32_t index)
{
    if (!list || index >= TKChunkListCount(list)) return nullptr;
    TKChunkIter it;
    DBChunkIterBegin(list, &it);
    TKChunkIterSeek(&it, index);
    return TKChunkIterCurrent(&it);
}

void DBPush(TKChunkList* list, const void* pointer) { TKChunkListAppendCopy(list, &pointer); }

void* DBPointerAt(TKChunkList* list, uint32_t index)
{
    void** at = static_cast<void**>(DBAt(list, index));
    return at ? *at : nullptr;
}

uint32_t DBOperandHandle(DBOperandKind kind, void* target)
{
    if (gOperandCount == gOperandRoom) {
        // The table doubles from 64: the 65th handle moves the entries to a block of 128. Handles
        // are positions, not addresses, so they survive the move.
        uint32_t room = gOperandRoom ? gOperandRoom * 2 : 64;
        auto* grown = static_cast<Operand*>(DBAlloc(0, room * sizeof(Operand)));
        if (gOperandCount) std::memcpy(grown, gOperands, gOperandCount * sizeof(Operand));
        TKMemFree(gOperands);
        gOperands = grown;
        gOperandRoom = room;
    }
    gOperands[gOperandCount++] = {kind, target};
    // One more than the index, which leaves 0 free to mean no operand.
    return gOperandCount;
}

DBOperandKind DBOperandOf(uint32_t handle, void** target)
{
    // Leaves *target untouched, so callers preset it.
    if (handle == 0 || handle > gOperandCount) return DBOperandKind(0);
    *target = gOperands[handle - 1].target;
    return gOperands[handle - 1].kind;
}

const DBFieldRef* DBOperandField(const FMCode* p)
{
    void* target = nullptr;
    switch (DBOperandOf(FMGet32(p + 1), &target)) {
    case kDBOperandField:
        return static_cast<DBFieldRef*>(target);
    case kDBOperandElem:
        return static_cast<DBXElem*>(target)->source;
    }
    return nullptr;
}

uint32_t DBOperandMark() { return gOperandCount; }

void DBOperandRelease(uint32_t mark)
{
    if (mark < gOperandCount) gOperandCount = mark;
}

void DBEngineRelease()
{
    // An open find still reads through its handles after its operation has returned.
    if (gDBRun.functionDepth || gDBRun.running || DBFindActive()) return;
    TKMemFree(gOperands);
    gOperands = nullptr;
    gOperandCount = gOperandRoom = 0;
    if (gEnginePool) TKPoolDestroy(gEnginePool);
    gEnginePool = 0;
}
