// Taking the database @functions' arguments: the tables, the field and the criteria of a
// selection, in the memory of the selections.
#include "core/dbase/dbase.h"
#include "core/dbase/dbase_internal.h"

#include "core/atfunc/atcell.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkmemory.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

uint32_t gOpen = 0;  // selections open, nested ones included
TKPoolId gPool = 0;
std::vector<const DBSelection*> gOpened;  // opened and not yet walked

const CMRefRecord* RangeAt(uint32_t depth)
{
    const FMStackValue* v = FMNStackAt(depth);
    return v && (v->tag & ~kFMTagFromCell) == kFMTagRange ? CMRefGet(v->ref) : nullptr;
}

// A range of one sheet, resolved in the store's sheets: 0 or kDBErrNotTable.
uint32_t ResolveSheetRange(const CMRefRecord* r, CMRefRecord* out)
{
    // The store keeps no cells of a linked file that is not loaded.
    if (!r || CMRefResolve(r, out, 2)) return kDBErrNotTable;
    CMRangeNormalise(out);
    return CMAddrSheet(out->first) == CMAddrSheet(out->last) ? 0 : uint32_t(kDBErrNotTable);
}

uint32_t TakeRelations(DBSelection* s, uint32_t n, uint32_t fieldDepth)
{
    s->relationCount = n - 1 - fieldDepth;
    s->relations = static_cast<DBRelation*>(DBAlloc(s->relationCount * sizeof(DBRelation)));
    if (!s->relations) return kDBErrNoMemory;
    for (uint32_t i = 0; i < s->relationCount; ++i) {
        CMRefRecord range;
        if (uint32_t rc = ResolveSheetRange(RangeAt(n - 1 - i), &range)) return rc;
        s->relations[i] = {range.first, CMAddrColumn(range.last) - CMAddrColumn(range.first) + 1,
                           CMAddrRow(range.last) - CMAddrRow(range.first), 0};
    }
    return 0;
}

uint32_t TakeField(DBSelection* s, uint32_t depth)
{
    uint8_t kind = NStackClassifyAt(depth);
    if (kind & kFMTagString) {
        return DBLookupField(s, FMNStackStringAt(depth), &s->fieldRelation, &s->fieldColumn)
                   ? 0
                   : uint32_t(kDBErrNoField);
    }
    if ((kind != kFMTagNumber && kind != kFMTagBlank) || s->relationCount != 1) return kDBErrArgument;
    // A 0-based column of the one table.
    double offset = kind == kFMTagBlank ? 0.0 : std::trunc(FMNStackAt(depth)->number);
    if (!(offset >= 0 && offset < double(s->relations[0].columns))) return kDBErrNoField;
    s->fieldRelation = 0;
    s->fieldColumn = uint32_t(offset);
    return 0;
}

uint32_t TakeCriteria(DBSelection* s)
{
    if (const CMRefRecord* r = RangeAt(0)) {
        CMRefRecord range;
        if (!r || CMRefResolve(r, &range, 2)) return kDBErrNotTable;
        CMRangeNormalise(&range);
        return DBCriteriaFromRange(s, range.first, range.last);
    }
    // Not a range: the criteria are the formula written as the argument, for each record.
    return DBCriteriaFromCode(s, FMEvalCode(), FMDbCallCount());
}

uint32_t Open(uint32_t n, DBSelection** out)
{
    if (n < 2 || FMNStackDepth() < n || FMNStackRoom() < 3) return kDBErrArgument;
    auto* s = static_cast<DBSelection*>(DBAlloc(sizeof(DBSelection)));
    if (!s) return kDBErrNoMemory;
    uint32_t fieldDepth = n >= 3 ? 1 : 0;
    if (uint32_t rc = TakeRelations(s, n, fieldDepth)) return rc;
    if (uint32_t rc = TakeField(s, fieldDepth)) return rc;
    if (n >= 3)
        if (uint32_t rc = TakeCriteria(s)) return rc;
    *out = s;
    return 0;
}

}  // namespace

bool DBEnter()
{
    if (gOpen == 0) {
        gPool = TKPoolCreate(0, 0, "db", kTKCleanupNone);
        if (!gPool) return false;
    }
    ++gOpen;
    return true;
}

void DBLeave()
{
    if (gOpen == 0 || --gOpen) return;
    DBForgetFields();
    TKPoolDestroy(gPool);
    gPool = 0;
}

bool DBTakeOpened(const void* selection)
{
    auto at = std::find(gOpened.begin(), gOpened.end(), selection);
    if (at == gOpened.end()) return false;
    gOpened.erase(at);
    return true;
}

void* DBAlloc(uint32_t size)
{
    return size ? TKMemAlloc(gPool, size, kTKMemZeroFill, kTKCleanupNone) : nullptr;
}

CMCellAddr DBRecordCell(const DBRelation& r, uint32_t column)
{
    return CMAddrMake(CMAddrColumn(r.header) + column, CMAddrRow(r.header) + 1 + r.current,
                      CMAddrSheet(r.header));
}

bool DBLookupField(const DBSelection* s, const char* name, uint32_t* relation, uint32_t* column)
{
    for (uint32_t i = 0; i < s->relationCount; ++i) {
        const DBRelation& r = s->relations[i];
        for (uint32_t c = 0; c < r.columns; ++c) {
            ATCell h =
                ATCellAt(CMAddrMake(CMAddrColumn(r.header) + c, CMAddrRow(r.header), CMAddrSheet(r.header)));
            if (!ATIsText(h) || ATCompareTexts(h.text, name, 0) != 0) continue;
            *relation = i;
            *column = c;
            return true;
        }
    }
    return false;
}

void DBCriteriaArgs(uint32_t n)
{
    if (!DBEnter()) {
        NStackDropPushErr(n);
        return;
    }
    DBSelection* s = nullptr;
    if (Open(n, &s)) {
        DBLeave();
        NStackDropPushErr(n);
        return;
    }
    // Three entries that the stack does not own: the field, the criteria and the tables, here
    // one selection for all of them.
    gOpened.push_back(s);
    FMNStackDropN(n);
    for (int i = 0; i < 3; ++i) FMNStackPushStringRef(&s->text);
}
