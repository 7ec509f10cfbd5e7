// The database @functions' side of the engine: their arguments taken as a selection (tables,
// field, criteria from a range or from the criteria argument's own code), and the walk that
// plans a query over the tables and hands every value of the field to the @function. The
// selections of nested @functions share one pool "db" and show no errors.
#include "core/dbase/dbcrit_internal.h"

#include "core/cellmgr/cmcode.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Evaluates a database @function in two steps that meet on the formula stack. DBCriteriaArgs turns
// the arguments into a Selection and leaves three references to it in their place;
// DBForEachFieldValue recognises the top one, plans a cursor and calls the accumulator for each
// value that is not blank. Enter and Leave count the open levels, and the pool, the report hook
// and the operand mark belong to the outermost one. A successful DBCriteriaArgs leaves its level
// open, so the walk has to follow.
struct Selection {
    // Has to stay the first member: the stack entries hold the address of text, and
    // DBForEachFieldValue compares it with the Selection pointers in gOpened. Take never sets it,
    // so it relies on zeroed memory from DBAlloc.
    char text;  // 0: the entries read as empty texts
    TKChunkList* fields;
    DBCritNode* criteria;
    TKChunkList* relations;
};

TKPoolId gPool = 0;
TKErrorReportHook gPreviousHook = nullptr;
uint32_t gMark = 0;
std::vector<const Selection*> gOpened;  // taken and not yet walked

// Raises when the outermost level's pool cannot be made; then nothing is entered.
void Enter()
{
    if (gDBRun.functionDepth == 0) {
        // Made before the hook is changed, so a raise here leaves error reporting as it was.
        gPool = DBNewPool();
        gPreviousHook = TKSetErrorReportHook(TKQuietReportHook);
        gMark = DBOperandMark();
    }
    ++gDBRun.functionDepth;
}

void Leave()
{
    // Only the step from 1 to 0 goes on to release what Enter set up; going from 2 to 1 leaves the
    // pool to the outer level.
    if (gDBRun.functionDepth == 0 || --gDBRun.functionDepth) return;
    // The entries point into the pool destroyed next.
    gOpened.clear();
    TKPoolDestroy(gPool);
    gPool = 0;
    DBOperandRelease(gMark);
    TKSetErrorReportHook(gPreviousHook);
    DBEngineRelease();
}

// CriteriaCode counts these codes to find the call numbered by FMDbCallCount, so both must count
// the same calls.
bool IsDatabaseCall(uint8_t op) { return (op >= 91 && op <= 97) || op == 127 || op == 133 || op == 134; }

// The criteria argument of the call-th database call of code, as code of its own.
FMCode* CriteriaCode(const FMCode* code, uint32_t call, uint32_t* length)
{
    if (!code || !call) TKThrow(kDBErrArgument);
    struct Element {
        const FMCode* at;
        uint32_t before;
        bool operand;
    };
    // The walk replays only the stack depth. For a call with arguments T, 1 and B=5, the code runs
    // T, 1, B, 5, =, call. B is the last operand that found two values where the call finds three,
    // so "B 5 =" is copied and closed with kFMOpEnd.
    std::vector<Element> elements;
    uint32_t depth = 0, seen = 0;
    for (const FMCode* p = code; *p != kFMOpEnd && uint32_t(p - code) < kFMWalkLimit;
         p += CMCodeElemLength(p)) {
        const CMOpShape& s = kCMOpShapes[*p];
        uint32_t taken = s.taken >= 0                   ? uint32_t(s.taken)
                         : s.taken == kCMTakesCountByte ? p[1] & 7u
                         : FMOpInfo[*p] & kFMOpVariable ? p[1]
                                                        : FMOpInfo[*p] & kFMOpCountMask;
        // Also keeps the unsigned depth from wrapping below zero.
        if (taken > depth) TKThrow(kDBErrArgument);
        if (IsDatabaseCall(*p) && ++seen == call) {
            // The last argument starts at the last operand that finds one value fewer than the call.
            for (size_t i = elements.size(); i-- > 0;) {
                if (elements[i].before + 1 != depth || !elements[i].operand) continue;
                uint32_t n = uint32_t(p - elements[i].at);
                auto* out = static_cast<FMCode*>(DBAlloc(gPool, n + 1));
                std::memcpy(out, elements[i].at, n);
                out[n] = kFMOpEnd;
                *length = n + 1;
                return out;
            }
            TKThrow(kDBErrArgument);
        }
        elements.push_back({p, depth, taken == 0 && s.left == 1});
        depth = depth - taken + s.left;
    }
    TKThrow(kDBErrArgument);
}

// Depth 0 is the top of the stack. Anything but a range gives null, which Take treats as an error
// for a table but as a sign of criteria code for the last argument.
CMRefRecord* RangeAt(uint32_t depth)
{
    const FMStackValue* v = FMNStackAt(depth);
    if (!v || (v->tag & ~kFMTagFromCell) != kFMTagRange) return nullptr;
    const CMRefRecord* r = CMRefGet(v->ref);
    return r ? const_cast<CMRefRecord*>(r) : nullptr;
}

Selection* Take(uint32_t n)
{
    if (n < 2 || FMNStackDepth() < n || FMNStackRoom() < 3) TKThrow(kDBErrArgument);
    auto* s = static_cast<Selection*>(DBAlloc(gPool, sizeof(Selection)));
    // With two arguments there are no criteria and the field is on top; from three on, the
    // criteria are on top and the field is below. Four arguments give 4 - 1 - 1 = 2 tables, at
    // depths 3 and 2.
    uint32_t fieldDepth = n >= 3 ? 1 : 0;
    CMRefRecord* criteria = n >= 3 ? RangeAt(0) : nullptr;
    if (criteria) DBCheckCritRange(criteria);
    // The field: a name, or a column of the one table.
    uint8_t kind = NStackClassifyAt(fieldDepth);
    uint32_t tables = n - 1 - fieldDepth;
    const char* name = nullptr;
    double offset = 0;
    if (kind & kFMTagString) {
        name = DBStrDup(gPool, FMNStackStringAt(fieldDepth));
    } else if ((kind == kFMTagNumber || kind == kFMTagBlank) && tables == 1) {
        // A column number counts from 0 and loses its fraction, so 2.7 means column 2; a blank
        // means column 0.
        offset = kind == kFMTagBlank ? 0.0 : std::trunc(FMNStackAt(fieldDepth)->number);
    } else {
        TKThrow(kDBErrArgument);
    }
    // The tables, first argument first.
    auto** refs = static_cast<CMRefRecord**>(DBAlloc(gPool, (tables + 1) * sizeof(CMRefRecord*)));
    for (uint32_t i = 0; i < tables; ++i) {
        CMRefRecord* r = RangeAt(n - 1 - i);
        if (!r) TKThrow(kDBErrNotTable);
        DBCheckHeaderRow(r);
        refs[i] = r;
    }
    s->relations = DBNewList(sizeof(void*), 4, gPool);
    DBRelationsFromRefs(s->relations, refs, gPool);
    if (!name) {
        if (offset < 0 || offset > 255) TKThrow(kDBErrNoField);
        DBRelation* first = DBRelationAt(s->relations, 0);
        name = first->kind->relationOps->fieldName(first, uint32_t(offset));
    }
    s->fields = DBNewList(sizeof(void*), 2, gPool);
    // Raises when the name is missing or, unqualified, found in several tables.
    DBPush(s->fields, DBLookupField(name, s->relations, nullptr));
    if (criteria) {
        s->criteria = DBCritFromRange(criteria, s->relations, gPool);
    } else if (n >= 3) {
        uint32_t length = 0;
        FMCode* code = CriteriaCode(FMEvalCode(), FMDbCallCount(), &length);
        s->criteria = DBCritFromCode(code, length, s->relations, gPool);
    }
    return s;
}

void PushValue(const DBXElem& e)
{
    switch (e.type) {
    case kDBValueLabel:
        // The first character of a label is not part of the value handed over.
        FMNStackPushString(e.text ? e.text + 1 : "");
        break;
    case kDBValueText:
    case kDBValueRaw:
        FMNStackPushString(e.text ? e.text : "");
        break;
    default:
        DBElemPush(e);
        break;
    }
}

}  // namespace

void DBCriteriaArgs(uint32_t n)
{
    if (TKCatch([] { Enter(); })) {
        NStackDropPushErr(n);
        return;
    }
    DBRunState saved = gDBRun;
    gDBRun.running = true;
    gDBRun.type = kDBQueryExtract;
    Selection* s = nullptr;
    TKCaught caught = TKCatch([&] { s = Take(n); });
    // Everything else in the run state is put back, but the depth is kept as it stands now, so
    // that Enter and Leave stay balanced.
    uint32_t depth = gDBRun.functionDepth;
    gDBRun = saved;
    gDBRun.functionDepth = depth;
    if (caught) {
        Leave();
        NStackDropPushErr(n);
        return;
    }
    gOpened.push_back(s);
    FMNStackDropN(n);
    // All three entries refer to the same Selection; the walk reads the top one and drops all
    // three.
    for (int i = 0; i < 3; ++i) FMNStackPushStringRef(&s->text);
}

uint32_t DBForEachFieldValue(void (*accumulator)())
{
    const FMStackValue* top = FMNStackAt(0);
    const void* entry = top && (top->tag & ~kFMTagFromCell) == kFMTagBorrowed ? top->text : nullptr;
    auto opened = entry ? std::find(gOpened.begin(), gOpened.end(), entry) : gOpened.end();
    if (opened == gOpened.end()) {
        NStackDropPushErr(1);
        return 1;
    }
    // Each selection can be walked once; a second attempt finds no match and ends in the error
    // above.
    gOpened.erase(opened);
    const auto* s = static_cast<const Selection*>(entry);
    FMNStackDropN(3);
    DBRunState saved = gDBRun;
    // Remembered so that the clean-up closes only what this walk opens and leaves the cursors and
    // stores of an outer query alone.
    DBCursor* cursors = DBOpenCursorsHead();
    DBTempFile* stores = DBTempLiveHead();
    gDBRun.functionMode = true;
    gDBRun.running = true;
    gDBRun.type = kDBQueryExtract;
    gDBRun.groupMode = false;
    uint32_t delivered = 0;
    DBCursor* c = nullptr;
    TKCaught caught = TKCatch([&] {
        c = DBPlanCursor(s->relations, s->fields, s->criteria, false, nullptr, gPool);
        // Raised while c is null, which the test after the walk reports as an error; the same code
        // with a cursor at hand just means the records ran out.
        if (!c) TKThrow(kDBErrNoMoreRecords);
        c->ops->lockTable(c, 0);
        if (c->relation->kind == &kDBSheetKind && !c->sourceMap)
            c->relation->kind->relationOps->prepareCursor(c);
        const auto* field = static_cast<DBFieldRef*>(DBPointerAt(s->fields, 0));
        DBXElem* e = DBElemOfField(c->fields, field);
        while (DBFetch(c) == 0) {
            // Blanks are neither passed on nor counted: 10, blank, 20 gives two accumulator calls
            // and returns 2.
            if (!e || e->type == kDBValueBlank) continue;
            PushValue(*e);
            accumulator();
            ++delivered;
        }
        c->ops->lockTable(c, 1);
    });
    // Runs after success and failure alike, and before Leave, which may destroy the pool the
    // cursor was planned in.
    DBCloseCursorsDownTo(cursors);
    DBTempFreeDownTo(stores);
    uint32_t depth = gDBRun.functionDepth;
    gDBRun = saved;
    gDBRun.functionDepth = depth;
    Leave();
    if (caught && (caught.code != kDBErrNoMoreRecords || !c)) {
        FMNStackDrop();
        FMNStackPushErr();
        // The count of 1 stands for the error value just pushed.
        return 1;
    }
    return delivered;
}

// Pushes the element's current value; false, with nothing pushed, when the operand is not a field
// element.
bool DBFieldValue(uint32_t operand)
{
    void* target = nullptr;
    if (DBOperandOf(operand, &target) != kDBOperandElem) return false;
    DBElemPush(*static_cast<DBXElem*>(target));
    return true;
}

bool DBFieldCell(uint32_t operand, CMCellAddr* out)
{
    void* target = nullptr;
    if (DBOperandOf(operand, &target) != kDBOperandElem) return false;
    const auto* e = static_cast<DBXElem*>(target);
    // A value that did not take its format from a cell has no address to give, and out stays
    // untouched.
    if (!e->formatFromCell) return false;
    *out = e->cell;
    return true;
}

int16_t DBCurrentRecordOffset() { return gDBRun.running ? int16_t(gDBRun.recordOffset) : 0; }
