// The database queries of a range object: a query of the document's query manager over the
// range, the criteria text evaluated in that query's context, the engine's matrix delete or find
// over the range, the records found as range objects of one collection, and the query taken
// away again.
#include "cellengine/cerangecmd.h"

#include "cellengine/cefolder.h"
#include "cellengine/cereport.h"
#include "core/cellmgr/cellmgr.h"
#include "core/dbase/dbase.h"
#include "core/dbase/dbhandlecode.h"
#include "core/dbase/dqc/dqc.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/kernel/tkviewiface.h"

#include <vector>

namespace {

constexpr uint32_t kTextRoom = 284;  // the range's text: 283 bytes and its terminator
constexpr uint32_t kFilterTag = 81;  // criteria text made a query's filter
constexpr uint32_t kNameRoom = 16;  // a query's name with its terminator

TKValue TextValue(const char* text)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, text, 0);
    return v;
}

// A query of the document's query manager over a table text, deleted again with the object.
class ManagerQuery {
public:
    ManagerQuery(CLcFolder* document, const char* table) : document_(document)
    {
        TKValue args[2] = {{}, TextValue(table)};
        TKValueInitRecord(&args[0]);
        args[0].flags |= kTKValMissing;
        TKValue made;
        TKValueInitRecord(&made);
        TKCaught caught =
            TKCatch([&] { TKExecuteCommand(document, &made, kDQMethodNewQuery, args, 2, 0, 0); });
        TKValueClear(&args[1]);
        if (caught) TKThrow(caught.code);
        if (made.type == kTKValObject) query_ = reinterpret_cast<TKcObject*>(made.payload);
        if (!query_) CEReportError(kTKErrNoInterface);
    }
    ~ManagerQuery()
    {
        auto* named = TKCastTo<TKcNRoot>(query_, kTKcNRootId);
        if (!named) return;
        char name[kNameRoom] = "";
        named->GetName(name, sizeof name);
        TKValue arg = TextValue(name);
        TKCatch([&] { TKExecuteCommand(document_, nullptr, kDQMethodDeleteQuery, &arg, 1, 0, 0); });
        TKValueClear(&arg);
    }
    ManagerQuery(const ManagerQuery&) = delete;
    ManagerQuery& operator=(const ManagerQuery&) = delete;

    TKcObject* object() const { return query_; }

private:
    CLcFolder* document_;
    TKcObject* query_ = nullptr;
};

struct MatrixGuard {
    ~MatrixGuard()
    {
        if (handle) DQC_DeleteMatrix(&handle);
    }
    uint32_t handle = 0;
};

// The records found, one range object each on the document, as one collection that goes to them
// and becomes the selection; null when nothing was found.
TKcObject* Collect(RGcRange* range, const CMRefRecord& table, CMRefRecord found)
{
    // The range's own extent gives the sheets their place in its document.
    uint16_t own[6];
    if (uint32_t rc = range->holder.GetExtent(own, kRGFlagNormalised)) CEReportError(rc);
    auto sheet = [&](CMCellAddr a) { return uint16_t(own[2] + CMAddrSheet(a) - CMAddrSheet(table.first)); };
    std::vector<RGcRange*> records;
    uint32_t rc = DBFindMove(&found, 4);
    for (; rc == 0; rc = DBFindMove(&found, 2)) {
        RGcRange* record = CENewRangeObject(range->document, &range->holder);
        if (!record) break;
        records.push_back(record);
        const uint16_t e[6] = {
            uint16_t(CMAddrColumn(found.first)), uint16_t(CMAddrRow(found.first)), sheet(found.first),
            uint16_t(CMAddrColumn(found.last)),  uint16_t(CMAddrRow(found.last)),  sheet(found.last)};
        record->SetExtent(e);
    }
    DBFindEnd();
    if (records.empty() && rc == kDBErrNoMoreRecords) return nullptr;
    auto* view =
        records.empty() ? nullptr : static_cast<TKcViewIface*>(records.front()->CastTo(kTKTraitViewIface));
    TKcViewDSet* set = view ? TKCastTo<TKcViewDSet>(view->NewViewSet(0), kTKViewDSetId) : nullptr;
    for (RGcRange* record : records)
        if (set)
            set->memberPart.Add(record, 0);
        else
            record->LastRelease(0);
    if (rc != kDBErrNoMoreRecords) CEReportError(rc ? rc : kCMErrOutOfMemory);
    if (!set) CEReportError(kTKErrNoInterface);
    TKExecuteCommand(set, nullptr, kTKCmdSelect, nullptr, 0, 0, 0);
    return set;
}

// The criteria's records of the range deleted (matrix delete) or found (matrix find, the
// collection into out).
void Run(RGcRange* range, const char* criteria, uint8_t type, TKValue* out)
{
    const CMRefRecord* target = range->holder.Reference();
    CMRefRecord block{};
    if (!target || CMRefResolve(target, &block, 0)) CEReportError(kCMRefErrUnusable);
    CLcFolder* document = range->document;
    // Asking for the manager loads the query tool, which sets its hooks.
    if (!document || !document->CastTo(kDQTraitDBMgr)) CEReportError(kTKErrNoInterface);
    const DBQueryToolHooks* hooks = DBGetQueryToolHooks();
    if (!hooks) CEReportError(kTKErrNoInterface);
    char text[kTextRoom] = "";
    if (range->holder.GetText(text, CMAddrSheet(block.first), kTextRoom - 1, 0) >= kTextRoom)
        CEReportError(kCMRefErrUnusable);
    ManagerQuery query(document, text);
    void* context = hooks->contextOf(query.object());
    if (!context) CEReportError(kTKErrNoInterface);
    MatrixGuard matrix;
    if (uint32_t rc =
            DBEvalText(context, hooks->callback, criteria ? criteria : "", kFilterTag, &matrix.handle))
        CEReportError(rc);
    CMRefRecord table = *target;
    CMRefRecord* inputs[] = {&table, nullptr};
    const DBCriteriaMatrices matrices{matrix.handle, 0, context, hooks->callback};
    DBQuery request{};
    request.inputs = inputs;
    request.criteriaKind = kDBCriteriaMatrices;
    request.matrices = &matrices;
    uint32_t rc = DBRunQueryOp(type, &request);
    if (type == kDBQueryMatrixDelete) {
        if (rc) CEReportError(rc);
        return;
    }
    if (rc && rc != kDBErrNoMoreRecords) CEReportError(rc);
    TKcObject* found = rc ? nullptr : Collect(range, block, request.findRange);
    if (!out) return;
    TKValueClear(out);
    TKValueSet(out, reinterpret_cast<uintptr_t>(found), kTKValObject);
}

}  // namespace

void RGRangeDatabaseRun(RGcRange* range, const char* criteria)
{
    Run(range, criteria, kDBQueryMatrixDelete, nullptr);
}

void RGRangeQuery(RGcRange* range, const char* criteria, TKValue* out)
{
    Run(range, criteria, kDBQueryMatrixFind, out);
}
