// The cells of criteria matrices: typed byte strings with their signature, and criteria entries
// whose text and binary operands the matrix keeps copies of.
#include "core/dbase/dqc/dqc_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// The matrix and the cell record at a place; *status tells why there is none.
DQCCellRecord* CellAt(uint32_t handle, uint32_t row, uint32_t column, DQCMatrix** matrix, uint32_t* status)
{
    DQCMatrix* m = DQCValidateMatrix(handle);
    *matrix = m;
    *status = m ? DQCCheckPlace(m, row, column) : kDQCBadHandle;
    // Status 0 with a null result means a valid place that is empty, so callers test the status
    // before the pointer.
    if (*status) return nullptr;
    return DQCSlot(m, row, column);
}

// The stored entry of a type-4 cell; *status 0 with null for an empty cell.
DQACritEntry* EntryAt(uint32_t handle, uint32_t row, uint32_t column, uint32_t* status)
{
    DQCMatrix* m;
    DQCCellRecord* cell = CellAt(handle, row, column, &m, status);
    if (*status || !cell) return nullptr;
    // The signature is checked before the type, so the type of a damaged record is never relied
    // on.
    if (cell->signature != kDQCCellSignature) {
        *status = kDQCBadHandle;
        return nullptr;
    }
    if (cell->type != kDQCCellEntry) {
        *status = kDQCNotEntry;
        return nullptr;
    }
    return reinterpret_cast<DQACritEntry*>(cell->data);
}

// A copy of one operand, as the matrix keeps it; false when no memory is left.
bool CopyOperand(const DQCMatrix* m, uint8_t kind, uint32_t length, uintptr_t value, uint32_t* outLength,
                 uintptr_t* outValue)
{
    *outLength = 0;
    *outValue = 0;
    // A field handle is kept as a plain value; nothing is allocated, and FreeOperand must leave it
    // alone.
    if (kind == kDQAFieldHandleOperand) {
        *outValue = value;
        return true;
    }
    if (kind == kDQABinaryOperand) {
        // DQCAlloc gives at least one byte, so a null copy means that memory failed and not that
        // the operand was empty. A null address with a length is kept as that many zero bytes.
        void* copy = DQCAlloc(m, length);
        if (!copy) return false;
        if (length && value) std::memcpy(copy, reinterpret_cast<const void*>(value), length);
        *outLength = length;
        *outValue = reinterpret_cast<uintptr_t>(copy);
        return true;
    }
    if (kind == kDQATextOperand) {
        const char* text = value ? reinterpret_cast<const char*>(value) : "";
        // The stored length of a text counts its terminator: "ABC" passed with length 0 is kept as
        // 4 bytes.
        uint32_t n = (length ? length : uint32_t(std::strlen(text))) + 1;
        auto* copy = static_cast<char*>(DQCAlloc(m, n));
        if (!copy) return false;
        std::memcpy(copy, text, std::min<size_t>(n, std::strlen(text) + 1));
        *outLength = n;
        *outValue = reinterpret_cast<uintptr_t>(copy);
        return true;
    }
    // Other kinds carry no operand: length and value stay 0, and the call succeeds.
    return true;
}

// Only binary and text operands own memory in the pool. The kind must be the one the value was
// stored with, since a field handle passed to TKMemFree would be taken for an address.
void FreeOperand(uint8_t kind, uintptr_t value)
{
    if (kind == kDQABinaryOperand || kind == kDQATextOperand) TKMemFree(reinterpret_cast<void*>(value));
}

// The caller's value of an operand filled from the stored one.
void ReadOperand(uint8_t kind, uint32_t storedLength, uintptr_t stored, uint32_t* length, uintptr_t* value,
                 bool right)
{
    if (kind == kDQAFieldHandleOperand) {
        *value = stored;
        return;
    }
    // On entry *value is the address of the caller's buffer; when it is 0 nothing is copied, and
    // the length is left alone.
    if ((kind != kDQABinaryOperand && kind != kDQATextOperand) || !*value || !stored) return;
    uint32_t n = *length;
    if (kind == kDQATextOperand) {
        uint32_t text = uint32_t(std::strlen(reinterpret_cast<const char*>(stored)));
        // A left text "ABC" asked with length 0 copies 3 bytes and no terminator; asked with 10,
        // the stored length caps the copy at 4 bytes, terminator included.
        if (n == 0) n = text;
        // A right text asked with a length above 511 comes whole, its terminator included.
        if (right && n > 511) {
            // The bytes copied include the terminator, but the length handed back does not: "ABC"
            // copies 4 bytes and reports 3.
            n = text + 1;
            *length = text;
        }
    }
    // The smaller of the two lengths keeps the read inside the stored copy; the caller's buffer
    // must have room for that many bytes.
    std::memcpy(reinterpret_cast<void*>(*value), reinterpret_cast<const void*>(stored),
                std::min(n, storedLength));
}

}  // namespace

uint32_t DQC_GetCell(uint32_t handle, uint32_t row, uint32_t column, uint32_t size, uint32_t* type,
                     void* buffer, uint32_t* length)
{
    DQCMatrix* m;
    uint32_t status;
    DQCCellRecord* cell = CellAt(handle, row, column, &m, &status);
    if (status) return status;
    if (type) *type = kDQCCellText;
    if (!cell) {
        if (length) *length = 0;
        return 0;
    }
    if (cell->signature != kDQCCellSignature) return kDQCBadHandle;
    if (type) *type = cell->type;
    if (length) *length = cell->length;
    // An entry cell read this way yields the raw DQACritEntry, whose operand addresses point at
    // the matrix's own copies and hold only until the cell is replaced or deleted.
    if (buffer) std::memcpy(buffer, cell->data, std::min(size, cell->length));
    return 0;
}

uint32_t DQC_GetCellInfo(uint32_t handle, uint32_t row, uint32_t column, uint32_t* type, uint32_t* length)
{
    // A size of 0 and a null buffer make DQC_GetCell report type and length without copying.
    return DQC_GetCell(handle, row, column, 0, type, nullptr, length);
}

uint32_t DQC_SetCell(uint32_t handle, uint32_t row, uint32_t column, uint32_t type, const void* data,
                     uint32_t length)
{
    DQCMatrix* m;
    uint32_t status;
    DQCCellRecord* old = CellAt(handle, row, column, &m, &status);
    if (status) return status;
    // The old contents go first, by the route that also frees an entry's operands. So data must
    // not point into the cell being replaced, and if the allocation below fails the cell stays
    // empty.
    if (old)
        if (uint32_t rc = DQCDeleteAnyCell(handle, row, column)) return rc;
    if (!data) return 0;
    // Only a text has its length measured; any other type with length 0 becomes a cell without
    // data.
    if (!length) length = type == kDQCCellText ? uint32_t(std::strlen(static_cast<const char*>(data))) : 0;
    // A text gets one byte more, which stays zero from the allocation and terminates it, while
    // length leaves it out: "ABC" takes the head plus 4 bytes and reports 3.
    auto* cell =
        static_cast<DQCCellRecord*>(DQCAlloc(m, kDQCCellHead + length + (type == kDQCCellText ? 1 : 0)));
    if (!cell) return kDQCNoMemory;
    cell->signature = kDQCCellSignature;
    cell->type = type;
    cell->length = length;
    std::memcpy(cell->data, data, length);
    DQCSlot(m, row, column) = cell;
    return 0;
}

uint32_t DQC_DeleteCell(uint32_t handle, uint32_t row, uint32_t column, uint32_t)
{
    DQCMatrix* m;
    uint32_t status;
    DQCCellRecord* cell = CellAt(handle, row, column, &m, &status);
    if (status) return status;
    // Only the record is freed here. The operand copies of an entry are released by
    // DQC_DeleteDQACell before it calls this.
    TKMemFree(cell);
    DQCSlot(m, row, column) = nullptr;
    return 0;
}

uint32_t DQC_SetDQACell(uint32_t handle, uint32_t row, uint32_t column, const DQACritEntry* entry)
{
    DQCMatrix* m;
    uint32_t status;
    // Called for the matrix and the check of the place; the record now in the cell does not matter
    // yet.
    CellAt(handle, row, column, &m, &status);
    if (status) return status;
    if (!entry) return kDQCNoMemory;
    DQACritEntry copy{};
    copy.leftKind = entry->leftKind;
    copy.rightKind = entry->rightKind;
    std::memcpy(copy.op, entry->op, sizeof copy.op);
    // The operands are copied before DQC_SetCell deletes the old cell, so an entry may be built
    // from operands still stored in that cell.
    if (!CopyOperand(m, entry->leftKind, entry->leftLength, entry->leftValue, &copy.leftLength,
                     &copy.leftValue))
        return kDQCNoMemory;
    if (!CopyOperand(m, entry->rightKind, entry->rightLength, entry->rightValue, &copy.rightLength,
                     &copy.rightValue)) {
        FreeOperand(copy.leftKind, copy.leftValue);
        return kDQCNoMemory;
    }
    // The record takes over the addresses in copy, so the operands belong to the cell once this
    // succeeds; after a failure no cell refers to them and they are freed here.
    uint32_t rc = DQC_SetCell(handle, row, column, kDQCCellEntry, &copy, sizeof copy);
    if (rc) {
        FreeOperand(copy.leftKind, copy.leftValue);
        FreeOperand(copy.rightKind, copy.rightValue);
    }
    return rc;
}

uint32_t DQC_GetDQACellInfo(uint32_t handle, uint32_t row, uint32_t column, DQACritEntry* entry)
{
    uint32_t status;
    const DQACritEntry* stored = EntryAt(handle, row, column, &status);
    // An empty cell returns 0 and leaves *entry unchanged.
    if (!stored || !entry) return status;
    entry->leftKind = stored->leftKind;
    // These are the stored lengths, so a text's includes its terminator and can size the buffer
    // for DQC_GetDQACell. The comparison is not filled in here.
    entry->leftLength = stored->leftLength;
    entry->rightKind = stored->rightKind;
    entry->rightLength = stored->rightLength;
    return 0;
}

uint32_t DQC_GetDQACell(uint32_t handle, uint32_t row, uint32_t column, DQACritEntry* entry)
{
    uint32_t status;
    const DQACritEntry* stored = EntryAt(handle, row, column, &status);
    if (!stored || !entry) return status;
    entry->leftKind = stored->leftKind;
    // The stored kind decides how the caller's length and address are used, so both must be set
    // before the call for a text or binary operand.
    ReadOperand(stored->leftKind, stored->leftLength, stored->leftValue, &entry->leftLength,
                &entry->leftValue, false);
    std::memcpy(entry->op, stored->op, sizeof entry->op);
    entry->rightKind = stored->rightKind;
    ReadOperand(stored->rightKind, stored->rightLength, stored->rightValue, &entry->rightLength,
                &entry->rightValue, true);
    return 0;
}

uint32_t DQC_DeleteDQACell(uint32_t handle, uint32_t row, uint32_t column)
{
    uint32_t status;
    DQACritEntry* stored = EntryAt(handle, row, column, &status);
    if (!stored) return status;
    // The operands go before the record, because their addresses are kept in it.
    FreeOperand(stored->leftKind, stored->leftValue);
    FreeOperand(stored->rightKind, stored->rightValue);
    return DQC_DeleteCell(handle, row, column, kDQCCellEntry);
}

uint32_t DQCDeleteAnyCell(uint32_t handle, uint32_t row, uint32_t column)
{
    DQCMatrix* m;
    uint32_t status;
    DQCCellRecord* cell = CellAt(handle, row, column, &m, &status);
    if (status || !cell) return status;
    // A record without its signature is not read as an entry, since its operand addresses could be
    // anything; only the record itself is freed.
    if (cell->signature == kDQCCellSignature && cell->type == kDQCCellEntry)
        return DQC_DeleteDQACell(handle, row, column);
    return DQC_DeleteCell(handle, row, column, cell->type);
}
