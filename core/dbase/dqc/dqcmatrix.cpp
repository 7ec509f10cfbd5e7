// Criteria matrices: their headers and slot arrays in the pool "DQAOtherHeap", which lives
// while a matrix does, and 32-bit handles whose generation makes a handle of a deleted matrix
// invalid for good.
#include "core/dbase/dqc/dqc_internal.h"

#include <vector>

namespace {

// One entry of the handle table; a null matrix marks it free for reuse. A handle carries the
// entry's index plus 1 in its low 16 bits and the generation in the high 16.
struct Handle {
    DQCMatrix* matrix;
    uint16_t generation;
};
// Entries are reused but never removed, so the index inside a handle keeps its meaning.
std::vector<Handle> gHandles;
TKPoolId gPool = 0;
uint32_t gPoolUses = 0;

// Creates the pool on first use and counts one use for each successful call, which ReleasePool
// must balance.
TKPoolId GetPool()
{
    if (!gPool) gPool = TKPoolCreate(0, 0, "DQAOtherHeap", kTKCleanupNone);
    if (gPool) ++gPoolUses;
    return gPool;
}

void ReleasePool()
{
    if (gPoolUses && --gPoolUses == 0) {
        TKPoolDestroy(gPool);
        gPool = 0;
    }
}

uint32_t NewHandle(DQCMatrix* m)
{
    for (size_t i = 0; i < gHandles.size(); ++i)
        if (!gHandles[i].matrix) {
            gHandles[i].matrix = m;
            // The first matrix gets 0x00010001; once it is deleted, the next one in the same entry
            // gets 0x00020001, and the old handle no longer matches.
            return uint32_t(i + 1) | uint32_t(gHandles[i].generation) << 16;
        }
    // The index has 16 bits and 0 means no handle, so the table stops at 65535 entries.
    if (gHandles.size() >= 0xFFFF) return 0;
    gHandles.push_back({m, 1});
    return uint32_t(gHandles.size()) | 1u << 16;
}

}  // namespace

void DQAReleaseMatrices()
{
    // The entries are detached without visiting the matrices, whose headers, slots and cells all
    // lie in the pool destroyed below.
    for (Handle& h : gHandles)
        if (h.matrix) {
            h.matrix = nullptr;
            h.generation = uint16_t(h.generation + 1 ? h.generation + 1 : 1);
        }
    if (gPool) TKPoolDestroy(gPool);
    gPool = 0;
    // The count restarts with the pool; a leftover use would keep a later pool alive after its
    // last matrix.
    gPoolUses = 0;
}

DQCMatrix* DQCValidateMatrix(uint32_t handle)
{
    uint32_t index = handle & 0xFFFF;
    if (!index || index > gHandles.size()) return nullptr;
    const Handle& h = gHandles[index - 1];
    DQCMatrix* m = h.matrix;
    // The generation is compared before the matrix is read, so an old handle to a reused entry is
    // turned away.
    if (!m || h.generation != handle >> 16) return nullptr;
    if (m->signature != kDQCSignature || m->signature2 != kDQCSignature2) return nullptr;
    if (m->rows > m->rowCapacity || m->columns > m->columnCapacity) return nullptr;
    return m;
}

uint32_t DQCCheckPlace(const DQCMatrix* m, uint32_t row, uint32_t column)
{
    if (row == 0 || row > m->rows) return kDQCBadRow;
    if (column == 0 || column > m->columns) return kDQCBadColumn;
    return 0;
}

DQCCellRecord*& DQCSlot(DQCMatrix* m, uint32_t row, uint32_t column)
{
    // Rows are spaced by the capacity and not by the columns in use, so adding a column moves no
    // cell. With a capacity of 20, row 2 and column 3 are slot 22. The place must have passed
    // DQCCheckPlace, or row 0 would wrap.
    return m->slots[(row - 1) * m->columnCapacity + (column - 1)];
}

void* DQCAlloc(const DQCMatrix* m, uint32_t size)
{
    return TKMemAlloc(m->pool, size ? size : 1, kTKMemZeroFill, kTKCleanupNone);
}

// The new matrix has capacity but no rows or columns in use, so every place is refused until
// DQC_AddRow and DQC_AddColumn have been called.
uint32_t DQC_CreateMatrix(uint32_t tag, uint32_t* handle, uint32_t rows, uint32_t columns)
{
    if (!handle) return kDQCNoMemory;
    if (!rows) rows = 10;
    if (!columns) columns = 20;
    TKPoolId pool = GetPool();
    if (!pool) return kDQCNoMemory;
    auto* m = static_cast<DQCMatrix*>(TKMemAlloc(pool, sizeof(DQCMatrix), kTKMemZeroFill, kTKCleanupNone));
    uint64_t slots = uint64_t(rows) * columns * sizeof(DQCCellRecord*);
    void* array = m && slots <= 0x7FFFFFFF ? TKMemAlloc(pool, uint32_t(slots), kTKMemZeroFill, kTKCleanupNone)
                                           : nullptr;
    uint32_t h = array ? NewHandle(m) : 0;
    // No header, no slot array and a full handle table all end here; ReleasePool gives back the
    // use counted by GetPool, and the pool goes if no other matrix lives in it.
    if (!h) {
        TKMemFree(array);
        TKMemFree(m);
        ReleasePool();
        return kDQCNoMemory;
    }
    *m = {kDQCSignature, kDQCSignature2, pool, static_cast<DQCCellRecord**>(array), rows, 0, columns, 0, tag};
    *handle = h;
    return 0;
}

uint32_t DQC_DeleteMatrix(uint32_t* handle)
{
    DQCMatrix* m = handle ? DQCValidateMatrix(*handle) : nullptr;
    if (!m) return kDQCBadHandle;
    uint32_t result = 0;
    // The cells go while the handle is still valid, because DQCDeleteAnyCell looks the matrix up
    // again. A failing cell does not keep the matrix from being freed.
    for (uint32_t r = 1; r <= m->rows; ++r)
        for (uint32_t c = 1; c <= m->columns; ++c)
            if (DQCSlot(m, r, c)) result = DQCDeleteAnyCell(*handle, r, c);
    m->signature = 0;
    TKMemFree(m->slots);
    TKMemFree(m);
    Handle& h = gHandles[(*handle & 0xFFFF) - 1];
    h.matrix = nullptr;
    h.generation = uint16_t(h.generation + 1 ? h.generation + 1 : 1);
    // This comes last, as it may destroy the pool the matrix was in.
    ReleasePool();
    *handle = 0;
    return result;
}

uint32_t DQC_GetMatrixInfo(uint32_t handle, uint32_t* tag, uint32_t* rows, uint32_t* columns,
                           uint32_t* rowCapacity, uint32_t* columnCapacity)
{
    const DQCMatrix* m = DQCValidateMatrix(handle);
    if (!m) return kDQCBadHandle;
    if (tag) *tag = m->tag;
    if (rows) *rows = m->rows;
    if (columns) *columns = m->columns;
    if (rowCapacity) *rowCapacity = m->rowCapacity;
    if (columnCapacity) *columnCapacity = m->columnCapacity;
    return 0;
}

uint32_t DQC_AddRow(uint32_t handle, uint32_t position)
{
    if (position) return kDQCCannotAdd;
    DQCMatrix* m = DQCValidateMatrix(handle);
    if (!m) return kDQCBadHandle;
    if (m->rows >= m->rowCapacity) return kDQCCannotAdd;
    // Only the count grows: the slots exist, empty, since the matrix was created, so nothing is
    // allocated or moved.
    ++m->rows;
    return 0;
}

uint32_t DQC_AddColumn(uint32_t handle, uint32_t position)
{
    if (position) return kDQCCannotAdd;
    DQCMatrix* m = DQCValidateMatrix(handle);
    if (!m) return kDQCBadHandle;
    // The capacity is fixed at creation, so a full matrix refuses the column and does not grow.
    if (m->columns >= m->columnCapacity) return kDQCCannotAdd;
    ++m->columns;
    return 0;
}

uint32_t DQC_DeleteRow(uint32_t handle)
{
    return DQCValidateMatrix(handle) ? kDQCNotSupported : kDQCBadHandle;
}
uint32_t DQC_DeleteColumn(uint32_t handle)
{
    return DQCValidateMatrix(handle) ? kDQCNotSupported : kDQCBadHandle;
}
