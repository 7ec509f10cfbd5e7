// Cell contents as the evaluator reads them.
#include "core/cellmgr/cmevalcell.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmstore_internal.h"

#include <immintrin.h>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

bool IsLabelPrefix(char c) { return uint8_t(c) < 32 || std::strchr("'\"^\\|", c); }

void ViewOf(uint8_t kind, void* record, CMCellView* out)
{
    *out = {kCMViewAbsent, false, 0, 0.0, nullptr};
    switch (kind) {
    case kCMKindNumber:
        out->kind = kCMViewNumber;
        std::memcpy(&out->number, record, sizeof out->number);
        break;
    case kCMKindPacked:
    case kCMKindShortPacked:
        out->kind = kind == kCMKindPacked ? kCMViewPacked : kCMViewShortPacked;
        std::memcpy(&out->word, record, sizeof out->word);
        break;
    case kCMKindLabel: {
        const char* text = static_cast<const char*>(record);
        out->kind = kCMViewLabel;
        out->text = text[0] && IsLabelPrefix(text[0]) ? text + 1 : text;
        break;
    }
    case kCMKindError:
        out->kind = *static_cast<const uint32_t*>(record) == kCMValueNA ? kCMViewNA : kCMViewErr;
        break;
    case kCMKindFormula: {
        const auto* r = static_cast<const CMFormulaRecord*>(record);
        out->formula = true;
        switch (CMValueKind(r->value)) {
        case kCMValueNumber:
            out->kind = kCMViewNumber;
            out->number = CMValueNumber(r->value);
            break;
        case kCMValueErr:
            out->kind = kCMViewErr;
            break;
        case kCMValueNA:
            out->kind = kCMViewNA;
            break;
        case kCMValueString:
            out->text = CMFormulaText(r);
            out->kind = out->text ? kCMViewString : kCMViewErr;
            break;
        default:
            out->kind = kCMViewBlank;
        }
        break;
    }
    default:
        out->kind = kCMViewBlank;
    }
}

// The view of a slot, numbers first: they are most of what formulas read.
void ViewOfSlot(CMCellBlock* b, uint32_t slot, CMCellView* out)
{
    uint8_t kind = CMBlockTypes(b)[slot] & kCMKindMask;
    uint64_t* payload = CMBlockPayloads(b) + slot;
    if (kind == kCMKindNumber) {
        *out = {kCMViewNumber, false, 0, 0.0, nullptr};
        std::memcpy(&out->number, payload, sizeof out->number);
        return;
    }
    if (kind == kCMKindFormula) {
        const auto* r = reinterpret_cast<const CMFormulaRecord*>(uintptr_t(*payload));
        if ((r->value.bits & kCMNonNumber) != kCMNonNumber) {
            *out = {kCMViewNumber, true, 0, 0.0, nullptr};
            std::memcpy(&out->number, &r->value.bits, sizeof out->number);
            return;
        }
    }
    ViewOf(kind, CMKindOwnsRecord(kind) ? reinterpret_cast<void*>(uintptr_t(*payload)) : payload, out);
}

// The block and slot of a cell; null when it has none. The block read last holds the neighbours
// of what was just read.
inline CMCellBlock* SlotOf(CMCellAddr a, uint32_t* slot)
{
    CMCellBlock* b = CMBlockHot(a, slot);
    if (!b) {
        b = CMBlockForAddr(a);
        *slot = b ? b->cachedSlot : 0;
    }
    return b;
}

// Type bytes are read eight at a time: in a word of them, a number cell's byte becomes zero.
static_assert(std::endian::native == std::endian::little, "the first type byte is the word's low byte");
constexpr uint64_t kEachByte = 0x0101010101010101u;

uint64_t NumberBytesZero(const uint8_t* types)
{
    uint64_t word;
    std::memcpy(&word, types, sizeof word);
    return (word & (kEachByte * kCMKindMask)) ^ (kEachByte * kCMKindNumber);
}

// Long stretches are the common case: sixty-four at a time past them (one test of the eight
// words together), sixteen, then eight to the end.
uint32_t NumbersEndNarrow(const uint8_t* types, uint32_t slot, uint32_t limit)
{
    for (; slot + 64 <= limit; slot += 64) {
        uint64_t others = 0;
        for (uint32_t k = 0; k < 64; k += 8) others |= NumberBytesZero(types + slot + k);
        if (others) break;
    }
    for (; slot + 16 <= limit; slot += 16)
        if (NumberBytesZero(types + slot) | NumberBytesZero(types + slot + 8)) break;
    for (; slot + 8 <= limit; slot += 8) {
        uint64_t y = NumberBytesZero(types + slot);
        if (y) return slot + uint32_t(std::countr_zero(y)) / 8;
    }
    while (slot < limit && (types[slot] & kCMKindMask) == kCMKindNumber) ++slot;
    return slot;
}

// A hundred and twenty-eight at a time in four 32-byte vectors and one test, then as above
// from where one is not a number (nothing more when all were).
__attribute__((target("avx2"))) __m256i NotNumbers(const uint8_t* types, __m256i kind, __m256i number)
{
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(types));
    return _mm256_xor_si256(_mm256_and_si256(x, kind), number);
}
__attribute__((target("avx2"))) uint32_t NumbersEndWide(const uint8_t* types, uint32_t slot, uint32_t limit)
{
    const __m256i kind = _mm256_set1_epi8(kCMKindMask), number = _mm256_set1_epi8(kCMKindNumber);
    for (; slot + 128 <= limit; slot += 128) {
        const uint8_t* at = types + slot;
        __m256i others = _mm256_or_si256(
            _mm256_or_si256(NotNumbers(at, kind, number), NotNumbers(at + 32, kind, number)),
            _mm256_or_si256(NotNumbers(at + 64, kind, number), NotNumbers(at + 96, kind, number)));
        if (!_mm256_testz_si256(others, others)) break;
    }
    return slot == limit ? slot : NumbersEndNarrow(types, slot, limit);
}

// Processors with 32-byte vectors test the type bytes 32 at a time.
const bool kWideBytes = __builtin_cpu_supports("avx2");

}  // namespace

CMHotBlock gCMHotBlocks[2];

bool CMCellNumberLookup(CMCellAddr a, double* out)
{
    CMCellBlock* b = CMBlockForAddr(a);
    return b && CMSlotPlainNumber(CMBlockTypes(b)[b->cachedSlot], CMBlockPayloads(b)[b->cachedSlot], out);
}

void CMCellViewAt(CMCellAddr a, CMCellView* out)
{
    uint32_t slot;
    CMCellBlock* b = SlotOf(a, &slot);
    if (!b || !(CMBlockTypes(b)[slot] & kCMKindMask)) {
        *out = {kCMViewAbsent, false, 0, 0.0, nullptr};
        return;
    }
    ViewOfSlot(b, slot, out);
}

bool CMColumnNextCell(CMCellAddr* cursor, uint32_t lastRow, CMCellView* out)
{
    CMCellAddr at = *cursor;
    // Down the block read last, slot by slot: a column of stored cells is walked without a
    // table walk per cell.
    CMCellBlock* b = CMBlockHotSpan(at);
    if (!b) b = CMBlockForAddr(at);  // the cursor's block, if it has one
    if (b && CMAddrRow(at) >= b->firstRow) {
        const uint8_t* types = CMBlockTypes(b);
        uint32_t slot = CMAddrRow(at) - b->firstRow;
        while (slot < b->slotCount && !(types[slot] & kCMKindMask)) ++slot;
        uint32_t row = b->firstRow + slot;
        if (row > lastRow) return false;
        if (slot < b->slotCount) {
            *cursor = (at & 0xFFFF0000u) | row;
            ViewOfSlot(b, slot, out);
            return true;
        }
        if (row > 65535) return false;
        at = (at & 0xFFFF0000u) | row;
    }
    void* record;
    uint8_t kind = CMCursorNextUsed(&at, &record, 0);
    if (!kind || CMAddrRow(at) > lastRow || (at & 0xFFFF0000u) != (*cursor & 0xFFFF0000u)) return false;
    *cursor = at;
    CMBlockForAddr(at);  // the walk goes on down this block
    ViewOf(kind, record, out);
    return true;
}

namespace {

// The block holding the row (the cursor's or a later one): first straight from the current
// sheet's column table, as a walk down a column's blocks meets them; else through the table
// walk.
CMCellBlock* BlockAtOrAfter(CMCellAddr at, uint32_t* row, uint32_t lastRow)
{
    const CMStoreState& s = CMStore();
    uint32_t column = CMAddrColumn(at);
    if (s.curSheet == int32_t(CMAddrSheet(at)) && s.curTable && int32_t(column) <= s.curTable->lastColumn) {
        const CMColumnEntry& e = s.curTable->columns[column];
        uint32_t index = *row >> kCMSpanShift;
        CMCellBlock* b = e.blocks && index < e.count ? e.blocks[index] : nullptr;
        // A row before the block's first wraps round to past its slots.
        if (b && *row - b->firstRow < b->slotCount) {
            b->cachedSlot = *row - b->firstRow;
            return b;
        }
    }
    return CMBlockAtOrAfter(CMColumnFor(at), row, lastRow);
}

}  // namespace

uint32_t CMColumnSlots(CMCellAddr* cursor, uint32_t lastRow, const uint8_t** types, const uint64_t** payloads)
{
    CMCellAddr at = *cursor;
    uint32_t row = CMAddrRow(at);
    if (row > lastRow) return 0;
    // The block read last first: a walk across a row meets a new column each time, a walk down
    // a column the same block again.
    uint32_t slot;
    CMCellBlock* b = CMBlockHot(at, &slot);
    if (!b) {
        b = BlockAtOrAfter(at, &row, lastRow);
        if (!b) return 0;
        slot = row - b->firstRow;
        CMHotSet(at, b);
    }
    uint32_t end = b->firstRow + b->slotCount - 1;
    if (end > lastRow) end = lastRow;
    *cursor = (at & 0xFFFF0000u) | row;
    *types = CMBlockTypes(b) + slot;
    *payloads = CMBlockPayloads(b) + slot;
    return end - row + 1;
}

void CMRowSlots(CMCellAddr first, uint32_t lastColumn, uint8_t* types, uint64_t* payloads)
{
    CMStoreState& s = CMStore();
    uint32_t sheet = CMAddrSheet(first), row = CMAddrRow(first), c1 = CMAddrColumn(first);
    uint32_t n = lastColumn - c1 + 1, have = 0;
    if ((s.curSheet == int32_t(sheet) && s.curTable) || CMSheetSelectCurrent(sheet)) {
        int32_t last = s.curTable->lastColumn;
        have = int32_t(c1) > last ? 0 : std::min(n, uint32_t(last) - c1 + 1);
    }
    const CMColumnEntry* columns = have ? s.curTable->columns + c1 : nullptr;
    uint32_t index = row >> kCMSpanShift;
    for (uint32_t i = 0; i < have; ++i) {
        const CMColumnEntry& e = columns[i];
        CMCellBlock* b = e.blocks && index < e.count ? e.blocks[index] : nullptr;
        // A row before the block's first wraps round to past its slots.
        uint32_t k = b ? row - b->firstRow : 0;
        if (b && k < b->slotCount) {
            types[i] = CMBlockTypes(b)[k];
            payloads[i] = CMBlockPayloads(b)[k];
        } else {
            types[i] = 0;
            payloads[i] = 0;
        }
    }
    std::fill(types + have, types + n, uint8_t(0));
    std::fill(payloads + have, payloads + n, uint64_t(0));
}

uint32_t CMSlotsNumbersEnd(const uint8_t* types, uint32_t slot, uint32_t limit)
{
    return kWideBytes ? NumbersEndWide(types, slot, limit) : NumbersEndNarrow(types, slot, limit);
}

uint32_t CMSheetLastColumn(uint32_t sheet)
{
    CMColumnTable* t = CMSheetAt(sheet) ? CMSheetTable(sheet) : nullptr;
    return t ? uint32_t(t->lastColumn) : uint32_t(-1);
}
