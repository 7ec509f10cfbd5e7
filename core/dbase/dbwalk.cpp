// The walk of a selection: every combination of records of its tables (one record of each) that
// meets the criteria delivers its field's value.
#include "core/dbase/dbase.h"
#include "core/dbase/dbase_internal.h"

#include "core/atfunc/atcell.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"

#include <vector>

namespace {

// The selections being walked, the innermost last: criteria formulas read their records.
std::vector<const DBSelection*> gWalking;

bool Meets(const DBCondition& c, const DBSelection& s)
{
    if (c.kind == kDBCondFormula) {
        // A criteria formula holds when it is true; an NA lets the record pass, an ERR does not.
        FMEvalFormula(c.code);
        uint8_t kind = NStackClassifyAt(0);
        bool holds = kind == kFMTagNA || (kind == kFMTagNumber && FMNStackAt(0)->number != 0);
        FMNStackDrop();
        return holds;
    }
    ATCell field = ATCellAt(DBRecordCell(s.relations[c.relation], c.column));
    if (c.kind == kDBCondError) return field.kind == c.errorTag;
    return AtCritMatch(*c.criterion, field);
}

bool Selected(const DBSelection& s)
{
    if (!s.rows) return true;
    for (const DBRow* row = s.rows; row; row = row->next) {
        bool all = true;
        for (const DBCondition* c = row->first; c && all; c = c->next) all = Meets(*c, s);
        if (all) return true;
    }
    return false;
}

// The next combination of records, the last table's record moving fastest; false after the last.
bool Advance(DBSelection& s)
{
    for (uint32_t i = s.relationCount; i-- > 0;) {
        DBRelation& r = s.relations[i];
        if (++r.current < r.records) return true;
        r.current = 0;
    }
    return false;
}

bool Empty(const DBSelection& s)
{
    for (uint32_t i = 0; i < s.relationCount; ++i)
        if (s.relations[i].records == 0) return true;
    return false;
}

}  // namespace

uint32_t DBForEachFieldValue(void (*accumulator)())
{
    const FMStackValue* top = FMNStackAt(0);
    const void* entry = top && (top->tag & ~kFMTagFromCell) == kFMTagBorrowed ? top->text : nullptr;
    if (!entry || !DBTakeOpened(entry)) {
        NStackDropPushErr(1);
        return 1;
    }
    auto* s = const_cast<DBSelection*>(reinterpret_cast<const DBSelection*>(entry));
    FMNStackDropN(3);
    gWalking.push_back(s);
    uint32_t delivered = 0;
    for (uint32_t i = 0; i < s->relationCount; ++i) s->relations[i].current = 0;
    for (bool more = !Empty(*s); more; more = Advance(*s)) {
        if (!Selected(*s)) continue;
        ATCell v = ATCellAt(DBRecordCell(s->relations[s->fieldRelation], s->fieldColumn));
        if (v.kind == kFMTagBlank) continue;
        if (ATIsText(v))
            FMNStackPushString(v.text);
        else if (v.kind == kFMTagErr || v.kind == kFMTagNA)
            v.kind == kFMTagErr ? FMNStackPushErr() : FMNStackPushNA();
        else
            NStackPushReal(v.number);
        accumulator();
        ++delivered;
    }
    gWalking.pop_back();
    DBLeave();
    return delivered;
}

int16_t DBCurrentRecordOffset()
{
    if (gWalking.empty() || !gWalking.back()->relationCount) return 0;
    return int16_t(gWalking.back()->relations[0].current + 1);
}
