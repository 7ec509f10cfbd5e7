// Record formulas: criteria and computed columns translated so that their references to a
// table's first records become field operands read from each record in turn, and what does not
// depend on the record becomes a constant.
#include "core/dbase/dbcrit_internal.h"

#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmnames.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkframe.h"

#include <cstring>
#include <vector>

namespace {

// Folding can evaluate a formula that leads back into DBRecordFormula. A translation has at most
// one fold in progress, so 12 nested translations need at most 12 of the 13 guard slots.
constexpr uint32_t kNestMax = 12;
uint32_t gNesting = 0;
// The positions of the functions whose arguments are being folded, against self-reference.
const FMCode* gGuard[kNestMax + 1];
uint32_t gGuardCount = 0;

bool IsDatabaseCall(uint8_t op) { return (op >= 91 && op <= 97) || op == 127 || op == 133 || op == 134; }
bool NeedsRanges(uint8_t op) { return IsDatabaseCall(op); }
bool PositionDependent(uint8_t op)
{
    // Codes whose result depends on where the formula stands. They are passed through unchanged,
    // and only in criteria over exactly one table.
    switch (op) {
    case 0x55:
    case 0x56:
    case 0x59:
    case 0x5A:
    case 0x62:
    case 0x63:
    case 0x64:
    case 0x6C:
    case 0x6F:
    case 0x70:
    case 0x73:
    case 0x7B:
    case 0x7C:
        return true;
    }
    return false;
}
bool RefusedInComputed(uint8_t op)
{
    // A computed column containing one of these is refused outright, which is why the database
    // calls are folded only in criteria.
    return op == 87 || op == 88 || IsDatabaseCall(op) || op == 128 || (op >= 133 && op <= 136);
}

// The number of values an element takes off the stack. A negative entry in the shape table means
// the count is elsewhere: in the low three bits of the next byte, in that whole byte for a
// variable function, or in the function table.
uint32_t Taken(const FMCode* p)
{
    const CMOpShape& s = kCMOpShapes[*p];
    if (s.taken >= 0) return uint32_t(s.taken);
    if (s.taken == kCMTakesCountByte) return p[1] & 7u;
    return FMOpInfo[*p] & kFMOpVariable ? p[1] : FMOpInfo[*p] & kFMOpCountMask;
}

// The state of one translation. Survey fills elements, groupStart and inRanges in step, one entry
// per source element; the main loop adds outAt as it goes, so outAt is valid only up to the
// element in hand.
struct Translation {
    TKChunkList* relations;
    DBRelation* defining;  // computed-column mode
    TKChunkList* used;
    std::vector<FMCode> out;
    std::vector<uint32_t> outAt;  // the output offset at each source element
    std::vector<const FMCode*> elements;
    std::vector<uint32_t> groupStart;  // the element where each element's argument group begins
    std::vector<bool> inRanges;  // inside the arguments of a function that needs real ranges
    // Computed columns only: cleared by an operand that is no field of the table or by an element
    // other than a plus or an aggregate. An aggregate over a field requires it to be still true.
    bool tableOnly = true;
    bool needsExtra = false;
    bool hasField = false;
    bool aggregateSeen = false;
    uint8_t flags = 5;
    uint32_t relationCount;
};

void Emit(Translation& t, const void* bytes, uint32_t n)
{
    // One byte is held back so that the closing kFMOpEnd, appended without a check, still fits.
    if (t.out.size() + n + 1 > kFMCodeBuffer) TKThrow(kDBErrPerRecord);
    const auto* b = static_cast<const FMCode*>(bytes);
    t.out.insert(t.out.end(), b, b + n);
}
void EmitOp(Translation& t, uint8_t op) { Emit(t, &op, 1); }

void EmitField(Translation& t, DBFieldRef* f)
{
    // In a computed column each field is entered in used once, and a field that is not itself a
    // sheet column sets needsExtra. In criteria the field is only marked, which later lets Link
    // carry it.
    if (t.defining) {
        bool known = false;
        for (uint32_t i = 0; i < DBCount(t.used) && !known; ++i) known = DBPointerAt(t.used, i) == f;
        if (!known && t.used) DBPush(t.used, f);
        if (!(f->flags & kDBFieldColumn)) t.needsExtra = true;
    } else {
        f->flags |= kDBFieldCriteria;
    }
    FMCode op[5] = {kFMOpDbField};
    FMPut32(op + 1, DBOperandHandle(kDBOperandField, f));
    Emit(t, op, 5);
    t.hasField = true;
}

// A cell's present value as a constant.
void EmitCellConstant(Translation& t, CMCellAddr a)
{
    CMCellView v;
    CMCellViewAt(a, &v);
    // Stays 0 for an absent cell and for kinds not named below, so an empty cell becomes the
    // number 0.
    double x = 0;
    switch (v.kind) {
    case kCMViewNumber:
    case kCMViewPacked:
    case kCMViewShortPacked:
        FMCellViewNumber(v, &x);
        break;
    case kCMViewLabel:
    case kCMViewString:
        EmitOp(t, kFMOpString);
        Emit(t, v.text, uint32_t(std::strlen(v.text)) + 1);
        return;
    case kCMViewErr:
        EmitOp(t, kDBOpErr);
        return;
    case kCMViewNA:
    case kCMViewAbsent:
        if (v.kind == kCMViewNA) {
            EmitOp(t, kDBOpNA);
            return;
        }
        break;
    default:
        break;
    }
    EmitOp(t, kFMOpNumber);
    Emit(t, &x, 8);
}

DBRelation* SheetOf(Translation& t, CMCellAddr a, CMCellAddr b)
{
    return DBSheetFindTable(a, b, t.relations);
}

// A cell of a table's data rows as its field, or null when the column names no field.
DBFieldRef* CellField(Translation& t, DBRelation* r, CMCellAddr a)
{
    DBFieldRef* f = nullptr;
    if (TKCaught caught = TKCatch([&] { f = DBSheetBindCell(a, r, nullptr); })) {
        // Only a column without a field is an ordinary answer; any other failure is raised again.
        if (caught.code != kDBErrNoField) TKThrow(caught.code);
        return nullptr;
    }
    (void)t;
    return f;
}

void CellOperand(Translation& t, const FMCode* p)
{
    // The element is the opcode, a byte of marks and a four-byte address. Without mark 0x02 the
    // cell is read once as a constant, even when it lies inside a table.
    CMCellAddr a = FMGet32(p + 2);
    uint8_t marks = p[1];
    DBRelation* r = (marks & 0x02) ? SheetOf(t, a, a) : nullptr;
    if (r)
        if (DBFieldRef* f = CellField(t, r, a)) {
            EmitField(t, f);
            return;
        }
    if (t.defining) t.tableOnly = false;
    EmitCellConstant(t, a);
}

void RefOperand(Translation& t, const FMCode* p)
{
    CMRefHandle h = FMGet32(p + 1);
    const CMRefRecord* record = CMRefGet(h);
    uint8_t kind = record ? CMRefKind(record) : 0;
    if (kind == kCMRefName) {
        const CMRefRecord* target = CMRefDeref(record);
        if (target && CMRefKind(target) == kCMRefDeleted) {
            // A name that stands for no range names a field.
            EmitField(t, DBLookupField(CMRefGetName(record), t.relations, nullptr));
            return;
        }
        if (t.defining) t.tableOnly = false;
        Emit(t, p, 5);
        return;
    }
    if (kind != kCMRefCell) {
        if (t.defining) t.tableOnly = false;
        Emit(t, p, 5);
        return;
    }
    CMRefRecord range;
    bool resolved = CMRefResolve(record, &range, 0) == 0;
    if (resolved) CMRangeOrder(&range);
    if (t.defining) {
        // A computed column uses only the first cell of the ordered range, under the same 0x02
        // mark as a single cell.
        DBRelation* r = resolved && (record->flags & 0x02) ? SheetOf(t, range.first, range.first) : nullptr;
        if (r)
            if (DBFieldRef* f = CellField(t, r, range.first)) {
                EmitField(t, f);
                return;
            }
        t.tableOnly = false;
        Emit(t, p, 5);
        return;
    }
    // Both bits are needed: flags 0x12 or 0x13 qualify, 0x02 alone leaves the reference as it is.
    bool rowsRelative = (record->flags & 0x12) == 0x12;
    if (resolved && rowsRelative && SheetOf(t, range.first, range.last)) {
        if (t.relationCount > 1) TKThrow(kDBErrPerRecord);
        // The handle is kept and only the opcode changes, so the element remains five bytes long.
        FMCode op[5] = {kFMOpDbRange};
        std::memcpy(op + 1, p + 1, 4);
        Emit(t, op, 5);
        return;
    }
    Emit(t, p, 5);
}

void AggregateFlags(Translation& t, const FMCode* p)
{
    uint8_t op = *p;
    static constexpr uint8_t kFlags[] = {65, 129, 9, 17, 33};
    if (RefusedInComputed(op)) TKThrow(kDBErrPerRecord);
    // Leaves tableOnly alone, so the sum of two fields can still be the argument of an aggregate.
    if (op == kFMOpPlus) return;
    if (op < 80 || op > 84) {
        t.tableOnly = false;
        return;
    }
    // An aggregate with no field before it is an ordinary function and does not group.
    if (!t.hasField) {
        t.flags = 5;
        return;
    }
    uint32_t args = FMOpInfo[op] & kFMOpVariable ? p[1] : FMOpInfo[op] & kFMOpCountMask;
    if (args > 1 || !t.tableOnly) TKThrow(kDBErrPerRecord);
    // Opcode 80 gives 65 and opcode 82 gives 9. The group mode set next is global and outlives
    // this translation; DBQuerySetup reads it to refuse two-way operations.
    t.flags = kFlags[op - 80];
    gDBRun.groupMode = true;
    t.aggregateSeen = true;
}

// A function that needs real ranges becomes the constant it evaluates to once.
void Fold(Translation& t, size_t index)
{
    const FMCode* at = t.elements[index];
    // The guard holds addresses in the source formula. If evaluating a call leads back to
    // translating the same code, the same address turns up here and the recursion stops.
    for (uint32_t i = 0; i < gGuardCount; ++i)
        if (gGuard[i] == at) TKThrow(kDBErrSelfReference);
    size_t first = t.groupStart[index];
    uint8_t lead = *t.elements[first];
    // Outside any function the first argument must be a reference of one of these three kinds.
    if (gDBRun.functionDepth == 0 && lead != kFMOpRef && lead != kFMOpTextRef7 && lead != kFMOpTextRef8)
        TKThrow(kDBErrPerRecord);
    uint32_t from = uint32_t(t.elements[first] - t.elements[0]);
    // From the first byte of the first argument through the call itself: with the group at offset
    // 10 and a two-byte call at 25, n is 17. The copy needs its own end mark to be evaluated.
    uint32_t n = uint32_t(at - t.elements[first]) + DBElemLength(at);
    std::vector<FMCode> group(t.elements[first], t.elements[first] + n);
    group.push_back(kFMOpEnd);
    gGuard[gGuardCount++] = at;
    struct Pop {
        ~Pop() { --gGuardCount; }
    } pop;
    FMEvalFormula(group.data());
    // The arguments were already copied to the output by the main loop; cutting back to where the
    // group began lets the constant replace them.
    t.out.resize(t.outAt[first]);
    (void)from;
    uint8_t kind = NStackClassifyAt(0);
    if (kind == kFMTagErr) {
        // The value is dropped before raising, so the stack is left balanced.
        FMNStackDrop();
        TKThrow(kDBErrFoldedErr);
    }
    if (kind == kFMTagNA) {
        EmitOp(t, kDBOpNA);
    } else if (kind == kFMTagBlank) {
        EmitOp(t, kDBOpBlank);
    } else if (kind & kFMTagString) {
        // The text is still on the stack, so it must be emitted before the drop at the end.
        const char* text = FMNStackStringAt(0);
        EmitOp(t, kFMOpString);
        Emit(t, text, uint32_t(std::strlen(text)) + 1);
    } else {
        double x = FMNStackAt(0)->number;
        EmitOp(t, kFMOpNumber);
        Emit(t, &x, 8);
    }
    FMNStackDrop();
}

// The elements of the source, where each one's argument group begins, and which lie inside the
// arguments of a function that needs real ranges.
void Survey(Translation& t, const FMCode* code)
{
    std::vector<uint32_t> firstOfValue;  // for every pending value, the element that began it
    for (const FMCode* p = code; *p != kFMOpEnd && uint32_t(p - code) < kFMWalkLimit; p += DBElemLength(p)) {
        uint32_t taken = Taken(p), left = kCMOpShapes[*p].left;
        size_t index = t.elements.size();
        t.elements.push_back(p);
        uint32_t start = uint32_t(index);
        // A dry run of the stack. For two operands and a function taking both, the pending list is
        // 0, 1; the function at index 2 starts at 0 and leaves 0 as the start of its result. An
        // element that takes more than is pending starts at itself.
        if (taken && taken <= firstOfValue.size()) start = firstOfValue[firstOfValue.size() - taken];
        t.groupStart.push_back(start);
        firstOfValue.resize(firstOfValue.size() >= taken ? firstOfValue.size() - taken : 0);
        for (uint32_t i = 0; i < left; ++i) firstOfValue.push_back(start);
    }
    // Marks the arguments but not the function. A database call nested in another's arguments is
    // marked too, so it is copied as it stands and evaluated as part of the outer fold.
    t.inRanges.assign(t.elements.size(), false);
    for (size_t i = 0; i < t.elements.size(); ++i)
        if (NeedsRanges(*t.elements[i]))
            for (size_t j = t.groupStart[i]; j < i; ++j) t.inRanges[j] = true;
}

}  // namespace

// Translates in one pass from left to right after Survey has grouped the elements. The result
// belongs to the pool, and its length includes the end mark. Null code gives null with length 0
// and flags 5.
FMCode* DBRecordFormula(const FMCode* code, TKChunkList* relations, DBRelation* defining, TKChunkList* used,
                        TKPoolId pool, uint32_t* length, uint8_t* flags, bool* needsExtra)
{
    *length = 0;
    *flags = 5;
    *needsExtra = false;
    if (!code) return nullptr;
    if (gNesting >= kNestMax) TKThrow(kDBErrNesting);
    ++gNesting;
    struct Leave {
        ~Leave() { --gNesting; }
    } leave;
    Translation t;
    t.relations = relations;
    t.defining = defining;
    t.used = used;
    t.relationCount = DBCount(relations);
    Survey(t, code);
    for (size_t i = 0; i < t.elements.size(); ++i) {
        const FMCode* p = t.elements[i];
        // Recorded before the element emits anything, since Fold cuts the output back to this
        // offset.
        t.outAt.push_back(uint32_t(t.out.size()));
        // An aggregate over a field must be the last element: whatever follows it is refused.
        if (t.aggregateSeen) TKThrow(kDBErrPerRecord);
        uint8_t op = *p;
        uint32_t n = DBElemLength(p);
        // Arguments keep their real references here, because Fold evaluates the source and needs
        // ranges, not field operands.
        if (t.inRanges[i]) {
            Emit(t, p, n);
            continue;
        }
        if (op == kFMOpCell) {
            CellOperand(t, p);
        } else if (op == kFMOpRef) {
            RefOperand(t, p);
        } else if (PositionDependent(op)) {
            if (t.defining || t.relationCount != 1) TKThrow(kDBErrPerRecord);
            Emit(t, p, n);
        } else if (t.defining) {
            // Checked before the element is emitted, so a refused function raises first.
            AggregateFlags(t, p);
            Emit(t, p, n);
        } else if (NeedsRanges(op)) {
            Fold(t, i);
        } else {
            // This function is accepted in criteria over a single table but not over a join.
            if (op == 128 && t.relationCount >= 2) TKThrow(kDBErrPerRecord);
            Emit(t, p, n);
        }
    }
    t.out.push_back(kFMOpEnd);
    auto* result = static_cast<FMCode*>(DBAlloc(pool, uint32_t(t.out.size())));
    std::memcpy(result, t.out.data(), t.out.size());
    *length = uint32_t(t.out.size());
    *flags = t.flags;
    *needsExtra = t.needsExtra;
    return result;
}
