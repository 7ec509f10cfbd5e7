// Between the files of the criteria matrices: the matrix header and its slot array, cell
// records, the handle table and the pool the matrices live in.
#pragma once

#include "core/dbase/dqc/dqc.h"
#include "framework/kernel/tkmemory.h"

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kDQCSignature = 0x4E54424D;  // "MBTN"
inline constexpr uint32_t kDQCSignature2 = 0x44510000;
inline constexpr uint32_t kDQCCellSignature = 0x414D7654;  // "TvMA"

struct DQCCellRecord {
    uint32_t signature;
    uint32_t type;
    uint32_t length;
    alignas(8) uint8_t data[1];  // length bytes (one more for a text), aligned for an entry
};
inline constexpr uint32_t kDQCCellHead = offsetof(DQCCellRecord, data);

struct DQCMatrix {
    uint32_t signature, signature2;
    TKPoolId pool;
    DQCCellRecord** slots;  // row by row
    uint32_t rowCapacity, rows;
    uint32_t columnCapacity, columns;
    uint32_t tag;
};

// The matrix of a handle when it is valid (signatures, counts within capacities), else null.
DQCMatrix* DQCValidateMatrix(uint32_t handle);
// 0, kDQCBadRow or kDQCBadColumn (the row checked first).
uint32_t DQCCheckPlace(const DQCMatrix* m, uint32_t row, uint32_t column);
DQCCellRecord*& DQCSlot(DQCMatrix* m, uint32_t row, uint32_t column);
void* DQCAlloc(const DQCMatrix* m, uint32_t size);  // zeroed, or null
uint32_t DQCDeleteAnyCell(uint32_t handle, uint32_t row, uint32_t column);
