// Criteria matrices: grids of cells addressed by 1-based row and column, each empty, a typed
// byte string or a criteria entry (one comparison of a left and a right operand), in which
// criteria travel between the database engine, the query tool and the sibling libraries (the
// DQC_ functions, exported by name), and the DQA trace log. Handles are 32-bit; results are 0
// or the small codes below. User-interface thread only.
#pragma once

#include <cstdint>

// X(name, code)  results of the DQC_ functions
#define DQC_RESULT_CODES(X) \
    X(kDQCBadHandle, 0x3020) /* no matrix of that handle, or a cell record without its signature */ \
    X(kDQCNotSupported, 0x3021) /* rows and columns are never deleted */ \
    X(kDQCCannotAdd, 0x3022) /* a position other than 0, or the capacity reached */ \
    X(kDQCBadRow, 0x3023) /* row 0 or above the rows in use */ \
    X(kDQCBadColumn, 0x3024) /* column 0 or above the columns in use */ \
    X(kDQCNotEntry, 0x3025) /* a criteria-entry call on a cell that holds no entry */ \
    X(kDQCNoMemory, 0x800dc116) /* memory or the pool could not be had */

enum DQCResultCode : uint32_t {
#define DQC_RESULT_ENUM(name, code) name = code,
    DQC_RESULT_CODES(DQC_RESULT_ENUM)
#undef DQC_RESULT_ENUM
};

// Cell types with a meaning of their own.
enum : uint32_t { kDQCCellText = 2, kDQCCellEntry = 4 };

// Operand kinds of a criteria entry.
enum : uint8_t {
    kDQANoOperand = 0,
    kDQAFieldHandleOperand = 1,  // the value is a field handle; length 0
    kDQABinaryOperand = 2,  // the value is the address of length bytes
    kDQATextOperand = 3,  // the value is the address of a zero-terminated text
};

// A criteria entry. Its values are pointer-sized: a field handle, or the address of the
// operand's bytes (inside a matrix, of the matrix's own copy).
struct DQACritEntry {
    uint8_t leftKind;
    uint32_t leftLength;
    uintptr_t leftValue;
    char op[4];  // the comparison, zero-terminated, at most three characters
    uint8_t rightKind;
    uint32_t rightLength;
    uintptr_t rightValue;
};

// A capacity of 0 means 10 rows or 20 columns; the handle is stored in *handle.
uint32_t DQC_CreateMatrix(uint32_t tag, uint32_t* handle, uint32_t rows, uint32_t columns);
uint32_t DQC_DeleteMatrix(uint32_t* handle);  // every cell freed; *handle becomes 0
uint32_t DQC_GetMatrixInfo(uint32_t handle, uint32_t* tag, uint32_t* rows, uint32_t* columns,
                           uint32_t* rowCapacity, uint32_t* columnCapacity);
uint32_t DQC_AddRow(uint32_t handle, uint32_t position);  // only position 0: appends a row
uint32_t DQC_AddColumn(uint32_t handle, uint32_t position);
uint32_t DQC_DeleteRow(uint32_t handle);  // kDQCNotSupported
uint32_t DQC_DeleteColumn(uint32_t handle);
// Copies at most size bytes of the cell into buffer; *length is the cell's whole length. An
// empty cell answers type 2 and length 0.
uint32_t DQC_GetCell(uint32_t handle, uint32_t row, uint32_t column, uint32_t size, uint32_t* type,
                     void* buffer, uint32_t* length);
// Replaces the cell by a copy of length bytes of data (type 2 with length 0: the text's length);
// null data leaves it empty.
uint32_t DQC_SetCell(uint32_t handle, uint32_t row, uint32_t column, uint32_t type, const void* data,
                     uint32_t length);
uint32_t DQC_DeleteCell(uint32_t handle, uint32_t row, uint32_t column, uint32_t type);
uint32_t DQC_GetCellInfo(uint32_t handle, uint32_t row, uint32_t column, uint32_t* type, uint32_t* length);
// Criteria entries: stored with copies of their operands; read into the caller's buffers, whose
// addresses and lengths the caller puts into the entry (after DQC_GetDQACellInfo).
uint32_t DQC_SetDQACell(uint32_t handle, uint32_t row, uint32_t column, const DQACritEntry* entry);
uint32_t DQC_GetDQACell(uint32_t handle, uint32_t row, uint32_t column, DQACritEntry* entry);
uint32_t DQC_GetDQACellInfo(uint32_t handle, uint32_t row, uint32_t column, DQACritEntry* entry);
uint32_t DQC_DeleteDQACell(uint32_t handle, uint32_t row, uint32_t column);

// The query tool closing: the matrices' pool destroyed whatever matrices still live in it, and
// every handle given out answers kDQCBadHandle from then on.
void DQAReleaseMatrices();

// Appends a formatted line to the DQA log named by the environment variable VYN_DQA_LOG; without
// a name nothing is written. A log that cannot be opened is reported on the standard error.
void DQALogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
