// Transfer lists: the values of a record's fields as they move between cursors, compared for the
// unique and group tests, copied into the group buffer and the kept rows of a modify, and the
// group aggregates COUNT, SUM, AVG, MIN and MAX of an extract in group mode.
#include "core/dbase/dbcrit_internal.h"

#include "core/formula/fmstack.h"

#include <cstring>

namespace {

// The three string types count as one in comparisons, and their text is what DBXferCopyElem
// duplicates.
bool IsString(uint8_t type) { return type == kDBValueLabel || type == kDBValueText || type == kDBValueRaw; }

template <typename Fn>
void ForEach(TKChunkList* list, Fn fn)
{
    TKChunkIter it;
    DBChunkIterBegin(list, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) fn(*e);
}

// The element that an aggregate's formula names first: the aggregated field.
const DBXElem* AggregatedElem(const DBXElem& e)
{
    // The formula must begin with a field operand whose handle leads to a list element; otherwise
    // there is no aggregated field and DBAccumulate skips the element.
    if (!e.formula || *e.formula != kFMOpDbField) return nullptr;
    void* target = nullptr;
    return DBOperandOf(FMGet32(e.formula + 1), &target) == kDBOperandElem ? static_cast<DBXElem*>(target)
                                                                          : nullptr;
}

// Rewrites the field operands of a copy of formula to the elements of list.
FMCode* BindFormula(const FMCode* formula, uint32_t length, TKChunkList* list, TKPoolId pool)
{
    // DBXferAppend and DBXferCopyElem share formula pointers without copying, so new handles
    // written in place would rebind every other holder of the formula.
    auto* out = static_cast<FMCode*>(DBAlloc(pool, length + 1));
    std::memcpy(out, formula, length);
    for (FMCode* p = out; *p != kFMOpEnd; p += DBElemLength(p)) {
        if (*p != kFMOpDbField) continue;
        void* target = nullptr;
        DBOperandKind kind = DBOperandOf(FMGet32(p + 1), &target);
        // An operand that is already bound to an element is traced back to its source field, which
        // lets a formula move from one list to another.
        const DBFieldRef* field = kind == kDBOperandField  ? static_cast<DBFieldRef*>(target)
                                  : kind == kDBOperandElem ? static_cast<DBXElem*>(target)->source
                                                           : nullptr;
        DBXElem* e = field ? DBElemOfField(list, field) : nullptr;
        // A field that the list lacks is added to it, marked as there for the criteria.
        if (!e && field) e = DBXferAppend(list, const_cast<DBFieldRef*>(field), kDBFieldCriteria);
        // The new handle has the same 32 bits as the old one, so the formula keeps its length. An
        // operand that leads to no field stays as it was.
        if (e) FMPut32(p + 1, DBOperandHandle(kDBOperandElem, e));
    }
    return out;
}

}  // namespace

TKChunkList* DBNewXferList(TKPoolId pool) { return DBNewList(sizeof(DBXElem), 8, pool); }

// The field may be null, which gives an element with only the flags passed in.
DBXElem* DBXferAppend(TKChunkList* list, DBFieldRef* field, uint8_t flags)
{
    TKChunkIter it;
    DBChunkIterBegin(list, &it);
    auto* e = static_cast<DBXElem*>(TKChunkListAppendNew(&it));
    // Clearing also sets owned to false; DBElemSetText would otherwise free a garbage pointer.
    std::memset(e, 0, sizeof *e);
    e->source = e->target = field;
    e->type = kDBValueBlank;
    e->flags = uint8_t(flags | (field ? field->flags : 0));
    e->format = kDBNoFormat;
    if (field && field->formula) {
        e->formula = field->formula;
        e->formulaLength = field->formulaLength;
    }
    return e;
}

// The exact reference is looked for in the whole list before ids are tried, so it wins even over
// an earlier element with the same id. Among id matches the first one is returned.
DBXElem* DBElemOfField(TKChunkList* list, const DBFieldRef* field)
{
    DBXElem* found = nullptr;
    TKChunkIter it;
    DBChunkIterBegin(list, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it)))
        if (e->source == field || e->target == field) return e;
    DBChunkIterBegin(list, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it)))
        if (!found && e->source && e->source->id == field->id) found = e;
    return found;
}

DBXElem* DBAddFieldElem(DBFieldRef* field, TKChunkList* list, uint8_t flags)
{
    // The field keeps the flags too, so elements appended for it later inherit them.
    field->flags |= flags;
    DBXElem* e = nullptr;
    TKChunkIter it;
    DBChunkIterBegin(list, &it);
    while (auto* x = static_cast<DBXElem*>(DBChunkIterNext(&it)))
        if (x->source == field) {
            e = x;
            break;
        }
    if (!e) return DBXferAppend(list, field, flags);
    e->flags |= flags | field->flags;
    return e;
}

void DBElemPush(const DBXElem& e)
{
    switch (e.type) {
    case kDBValueNumber:
        NStackPushReal(e.number);
        break;
    case kDBValueLabel:
        // The first character of a label is its prefix and not part of the value: 'abc pushes abc
        // and compares like the text abc.
        FMNStackPushStringRef(e.text ? e.text + 1 : "");
        break;
    case kDBValueText:
    case kDBValueRaw:
        FMNStackPushStringRef(e.text ? e.text : "");
        break;
    case kDBValueBlank:
        FMNStackPushBlank();
        break;
    case kDBValueNA:
        FMNStackPushNA();
        break;
    default:
        FMNStackPushErr();
        break;
    }
}

// The old text is freed before the new one is duplicated, so text must not point into the
// element's own text.
void DBElemSetText(DBXElem* e, const char* text, uint8_t type, TKPoolId pool)
{
    if (e->owned) TKMemFree(const_cast<char*>(e->text));
    e->text = DBStrDup(pool, text);
    e->owned = true;
    e->type = type;
}

void DBElemPop(DBXElem* e, TKPoolId pool)
{
    uint8_t kind = NStackClassifyAt(0);
    if (kind & kFMTagString) {
        // The string is duplicated while its value is still on the stack; the drop comes last.
        DBElemSetText(e, FMNStackStringAt(0), kDBValueText, pool);
    } else {
        if (e->owned) TKMemFree(const_cast<char*>(e->text));
        e->owned = false;
        e->text = nullptr;
        e->type = kind == kFMTagNumber  ? kDBValueNumber
                  : kind == kFMTagBlank ? kDBValueBlank
                  : kind == kFMTagNA    ? kDBValueNA
                                        : kDBValueErr;
        e->number = kind == kFMTagNumber ? FMNStackAt(0)->number : 0;
    }
    FMNStackDrop();
}

bool DBXferEqual(const DBXElem& a, const DBXElem& b)
{
    // Elements that are not plain output are compared by their flags alone, so differing aggregate
    // values do not make two rows different.
    if (!(a.flags & kDBFieldOutput) || a.flags >= 4) return a.flags == b.flags;
    if (a.type != b.type && !(IsString(a.type) && IsString(b.type))) return false;
    if (a.type == kDBValueNumber || IsString(a.type)) {
        DBElemPush(a);
        DBElemPush(b);
        int sign = FMNStackCompare(0);
        FMNStackDrop2();
        return sign == 0;
    }
    // The types are equal here and carry no value to compare, so two blanks, two NAs or two ERRs
    // are equal.
    return true;
}

// Both lists need the same layout, as one position indexes both. No key list means equal, which
// fits the null that DBGroupKeys returns outside group mode; a position missing from either list
// means unequal.
bool DBXferEqualKeys(TKChunkList* a, TKChunkList* b, TKChunkList* keys)
{
    if (!keys) return true;
    TKChunkIter it;
    DBChunkIterBegin(keys, &it);
    while (auto* k = static_cast<DBKey*>(DBChunkIterNext(&it))) {
        auto* x = static_cast<DBXElem*>(DBAt(a, k->position));
        auto* y = static_cast<DBXElem*>(DBAt(b, k->position));
        if (!x || !y || !DBXferEqual(*x, *y)) return false;
    }
    return true;
}

bool DBXferEqualAll(TKChunkList* a, TKChunkList* b)
{
    // With equal counts, the second iterator has an element for each one of the first.
    if (DBCount(a) != DBCount(b)) return false;
    TKChunkIter ia, ib;
    DBChunkIterBegin(a, &ia);
    DBChunkIterBegin(b, &ib);
    while (auto* x = static_cast<DBXElem*>(DBChunkIterNext(&ia))) {
        auto* y = static_cast<DBXElem*>(DBChunkIterNext(&ib));
        if (!DBXferEqual(*x, *y)) return false;
    }
    return true;
}

// The two elements must be different ones, since the target's text is freed before the source is
// read.
void DBXferCopyElem(DBXElem* target, const DBXElem* source, TKPoolId pool)
{
    if (target->owned) TKMemFree(const_cast<char*>(target->text));
    *target = *source;
    // The assignment copied the source's pointer and its owned flag; clearing the flag prevents
    // both elements from freeing one text.
    target->owned = false;
    if (IsString(source->type) && source->text) {
        target->text = DBStrDup(pool, source->text);
        target->owned = true;
    }
}

void DBXferCopy(TKChunkList* source, TKChunkList* target)
{
    TKChunkIter is, it;
    DBChunkIterBegin(source, &is);
    DBChunkIterBegin(target, &it);
    while (auto* s = static_cast<DBXElem*>(DBChunkIterNext(&is))) {
        auto* t = static_cast<DBXElem*>(DBChunkIterNext(&it));
        // Elements are paired by position, and surplus source elements are ignored.
        if (!t) return;
        // The assignment in DBXferCopyElem overwrites the whole element, so these four are saved
        // and put back. The format, the count and the accumulator do come from the source.
        DBFieldRef *src = t->source, *tgt = t->target;
        const FMCode* formula = t->formula;
        uint8_t flags = t->flags;
        DBXferCopyElem(t, s, 0);
        // The target keeps what it is: only the value moves.
        t->source = src, t->target = tgt, t->formula = formula, t->flags = flags;
    }
}

TKChunkList* DBXferDup(TKChunkList* source, TKPoolId pool)
{
    TKChunkList* out = DBNewXferList(pool);
    ForEach(source, [&](DBXElem& e) {
        TKChunkIter it;
        DBChunkIterBegin(out, &it);
        auto* copy = static_cast<DBXElem*>(TKChunkListAppendNew(&it));
        std::memset(copy, 0, sizeof *copy);
        DBXferCopyElem(copy, &e, pool);
    });
    // The copied formulas still name elements of the source list. Without this step the aggregates
    // of the copy would read the source's values.
    DBRemapComputed(out);
    return out;
}

void DBRemapComputed(TKChunkList* list)
{
    TKPoolId pool = 0;
    ForEach(list, [&](DBXElem& e) {
        if (!DBElemPlain(e) && e.formula) e.formula = BindFormula(e.formula, e.formulaLength, list, pool);
    });
}

void DBResetCounts(TKChunkList* list)
{
    ForEach(list, [](DBXElem& e) {
        // A zero count makes DBAccumulate take the next value as the first of its group.
        e.count = 0;
        e.accum = 0;
        e.accumType = kDBValueBlank;
    });
}

// Blank fields are skipped, but ERR and NA values are counted. An average over 4, blank and 8
// holds count 2 and sum 12, from which DBAggregateValue pushes 6.
void DBAccumulate(TKChunkList* list)
{
    ForEach(list, [](DBXElem& e) {
        // Flags below 8 have no aggregate bit; those bits are the ones under the mask 0xF8.
        if (e.flags < 8) return;
        const DBXElem* field = AggregatedElem(e);
        if (!field || field->type == kDBValueBlank) return;
        ++e.count;
        if ((e.flags & 0xF8) == kDBAggCount) return;
        uint8_t type =
            field->type == kDBValueErr || field->type == kDBValueNA ? field->type : uint8_t(kDBValueNumber);
        double x = field->type == kDBValueNumber ? field->number : 0.0;
        // The first value is stored as it is. If MIN started from 0 instead, the values 5 and 7
        // would give 0.
        if (e.count == 1) {
            e.accumType = type;
            e.accum = x;
            return;
        }
        uint8_t held = e.accumType;
        // ERR outranks NA, and NA outranks numbers, in whatever order they arrive: 4, NA, 6 ends
        // as NA.
        if (held == kDBValueErr || type == kDBValueErr) {
            e.accumType = kDBValueErr;
        } else if (held == kDBValueNA || type == kDBValueNA) {
            e.accumType = kDBValueNA;
        } else if (e.flags & (kDBAggSum | kDBAggAvg)) {
            e.accum += x;
        } else if (e.flags & kDBAggMin) {
            if (x < e.accum) e.accum = x;
        } else if (e.flags & kDBAggMax) {
            if (x > e.accum) e.accum = x;
        }
    });
}

void DBAggregateValue(const DBXElem& e)
{
    if ((e.flags & 0xF8) == kDBAggCount) {
        FMNStackPushLong(int32_t(e.count));
        return;
    }
    // A group without values has the sum 0, while AVG, MIN and MAX give ERR; this also keeps the
    // average from dividing by zero.
    if (e.count == 0) {
        (e.flags & kDBAggSum) ? FMNStackPushZero() : FMNStackPushErr();
        return;
    }
    if (e.accumType == kDBValueErr) return FMNStackPushErr();
    if (e.accumType == kDBValueNA) return FMNStackPushNA();
    NStackPushReal((e.flags & kDBAggAvg) ? e.accum / double(e.count) : e.accum);
}

TKChunkList* DBGroupKeys(TKChunkList* list, TKPoolId pool)
{
    if (!gDBRun.groupMode) return nullptr;
    TKChunkList* keys = DBNewList(sizeof(DBKey), 8, pool);
    uint32_t position = 0;
    ForEach(list, [&](DBXElem& e) {
        if ((e.flags & kDBFieldOutput) && DBElemPlain(e)) {
            DBKey k{position, 0, e.source};
            TKChunkListAppendCopy(keys, &k);
        }
        // The position also counts the elements that are skipped, because it indexes the full
        // list: a plain field, an aggregate and another plain field give keys 0 and 2.
        ++position;
    });
    return keys;
}
