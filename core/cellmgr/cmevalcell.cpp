// Cell contents as the evaluator reads them.
#include "core/cellmgr/cmevalcell.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmstore_internal.h"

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

// The first number slot from slot on, limit when there is none before it.
uint32_t FirstNumber(const uint8_t* types, uint32_t slot, uint32_t limit)
{
    for (; slot + 8 <= limit; slot += 8) {
        uint64_t y = NumberBytesZero(types + slot);
        // High bit of each zero byte; the lowest is exact, a borrow only runs upward.
        uint64_t zeros = (y - kEachByte) & ~y & (kEachByte << 7);
        if (zeros) return slot + uint32_t(std::countr_zero(zeros)) / 8;
    }
    while (slot < limit && (types[slot] & kCMKindMask) != kCMKindNumber) ++slot;
    return slot;
}

// The first slot from slot on that is not a number, limit when all are.
uint32_t NumbersEnd(const uint8_t* types, uint32_t slot, uint32_t limit)
{
    // Long stretches are the common case: sixteen at a time past them, then eight to the end.
    for (; slot + 16 <= limit; slot += 16)
        if (NumberBytesZero(types + slot) | NumberBytesZero(types + slot + 8)) break;
    for (; slot + 8 <= limit; slot += 8) {
        uint64_t y = NumberBytesZero(types + slot);
        if (y) return slot + uint32_t(std::countr_zero(y)) / 8;
    }
    while (slot < limit && (types[slot] & kCMKindMask) == kCMKindNumber) ++slot;
    return slot;
}

}  // namespace

bool CMCellNumberAt(CMCellAddr a, double* out)
{
    uint32_t slot;
    CMCellBlock* b = SlotOf(a, &slot);
    if (!b) return false;
    uint8_t kind = CMBlockTypes(b)[slot] & kCMKindMask;
    const uint64_t* payload = CMBlockPayloads(b) + slot;
    if (kind == kCMKindNumber) {
        std::memcpy(out, payload, sizeof *out);
        return true;
    }
    if (kind != kCMKindFormula) return false;
    const auto* r = reinterpret_cast<const CMFormulaRecord*>(uintptr_t(*payload));
    if ((r->value.bits & kCMNonNumber) == kCMNonNumber) return false;
    std::memcpy(out, &r->value.bits, sizeof *out);
    return true;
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
    CMStoreState& s = CMStore();
    if ((at & ~(kCMSpanRows - 1)) != s.hotKey) CMBlockForAddr(at);  // the cursor's block, if it has one
    if ((at & ~(kCMSpanRows - 1)) == s.hotKey && CMAddrRow(at) >= s.hot->firstRow) {
        CMCellBlock* b = s.hot;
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

uint32_t CMColumnNumbers(CMCellAddr* cursor, uint32_t lastRow, const uint64_t** bits)
{
    CMCellAddr at = *cursor;
    for (;;) {
        uint32_t slot;
        CMCellBlock* b = SlotOf(at, &slot);
        if (!b) {
            // No slot at this row: on to the next stored cell, which has one.
            CMCellView v;
            if (!CMColumnNextCell(&at, lastRow, &v)) return 0;
            continue;
        }
        const uint8_t* types = CMBlockTypes(b);
        uint32_t rows = lastRow - b->firstRow + 1;  // the block's slots up to lastRow
        uint32_t limit = rows < b->slotCount ? rows : b->slotCount;
        uint32_t first = FirstNumber(types, slot, limit);
        if (first == limit) {
            uint32_t next = b->firstRow + limit;
            if (next > lastRow) return 0;
            at = (at & 0xFFFF0000u) | next;
            continue;
        }
        uint32_t end = NumbersEnd(types, first, limit);
        *cursor = (at & 0xFFFF0000u) | (b->firstRow + first);
        *bits = CMBlockPayloads(b) + first;
        return end - first;
    }
}

uint32_t CMSheetLastColumn(uint32_t sheet)
{
    CMColumnTable* t = CMSheetAt(sheet) ? CMSheetTable(sheet) : nullptr;
    return t ? uint32_t(t->lastColumn) : uint32_t(-1);
}
