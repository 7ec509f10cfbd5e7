// The query manager of a document: its query tables made, found, deleted and run, and its
// "%DBMGR" trait's members by id.
#include "query/dqtool.h"

#include "query/dqclassic.h"

#include "cellengine/cerange.h"
#include "cellengine/cerangewatch.h"
#include "core/cellmgr/cellmgr.h"
#include "core/dbase/dxconnect.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkindexhost.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwview.h"
#include "resources/querystringids.h"

#include <strings.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Callers count on this leaving by a raise and write no return after it: NewQuery uses its new
// query directly after refusing a null one.
void Refuse(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

// True for a text argument that is really there. The count is tested first, so args is not read
// past its end; a blank argument or one of another type counts as not given.
bool Given(const TKValue* args, uint32_t count, uint32_t at)
{
    return at < count && !(args[at].flags & (kTKValMissing | kTKValEmpty)) && args[at].type == kTKValText;
}

// Where the query name index stands among the document's indexes.
constexpr uint32_t kIndexOrder = 8900;

// Adds the link only when it is not there yet, so Listen can run again after each load without the
// sink hearing one event twice. A null source, or one without the link trait, is passed over.
void Hear(TKcObject* source, TKcListenIface* sink, uint32_t code)
{
    auto* link = source ? static_cast<TKcLinkIface*>(source->CastTo(kTKTraitLinkIface)) : nullptr;
    if (link && !TKHasLink(link, sink, code)) link->AddLink(sink, code, 0);
}

TKcLinkIface* FrameManager()
{
    TKcAppl* app = TKGetApp();
    return app ? app->frameMgr : nullptr;
}

// The stem of generated query names.
std::string Stem()
{
    // The name comes from the resources, with "Query" as the fallback; only a text that was really
    // loaded is released.
    uint16_t length = 0;
    const char* text = TKLoadString(kDQTextQueryStem, &length);
    std::string stem = text ? text : "Query";
    if (text) TKResourceRelease(text);
    return stem;
}

}  // namespace

// The base class gets kTKModeBase, and the caller's mode goes to TKConstructed as the last step,
// once the members and the class tag are set.
DQcDBMgr::DQcDBMgr(DatabaseTool* owningTool, TKcNRoot* owner, uint16_t mode)
    : TKcListDSet(reinterpret_cast<uintptr_t>(owningTool), owner, kTKModeBase), tool(owningTool)
{
    classTag = "DQMg";
    TKConstructed(this, mode);
}

// Manager and index point at each other and either may go first, so each destructor clears the
// other's pointer.
DQcDBMgr::~DQcDBMgr()
{
    if (nameIndex) nameIndex->manager = nullptr;
}

// The name index is made before listening starts, so names can be looked up from the beginning.
void DQcDBMgr::Hook()
{
    GetNameIndex();
    Listen();
}

// The folder tells of sheets being deleted, and its owner of closing, disconnected tables and
// finished loads. Without a folder nothing is linked; a later call can still do it.
void DQcDBMgr::Listen()
{
    CLcFolder* folder = Document();
    if (!folder) return;
    Hear(folder, &sink, kCEEventSheetsDeleting);
    // The document that holds the engine document tells of its closing and its loads.
    Hear(folder->owner, &sink, kVRDNoticeDocLeftIndex);
    Hear(folder->owner, &sink, kDQNoticeTableDisconnected);
    Hear(folder->owner, &sink, kVRDNoticeLoadEnds);
}

// The activation link is added at most once, with hearsActivation as its mark. Clearing the
// current query leaves the link in place; the next activation event removes it.
void DQcDBMgr::SetCurrent(DQcQuery* query)
{
    current = query;
    TKcLinkIface* frames = FrameManager();
    if (query && !hearsActivation && frames) {
        frames->AddLink(&sink, kTKEventActivated, 0);
        hearsActivation = true;
    }
}

// The queries are collected before any event is handled, because deleting one changes the child
// list that the walk follows.
uint32_t DQcDBMgr::OnEvent(TKcLinkIface* source, uint32_t code, uintptr_t data)
{
    std::vector<DQcQuery*> queries;
    for (TKListLink* link = members.children ? members.children->First() : nullptr;
         link && link != &members.children->sentinel; link = link->next)
        if (DQcQuery* query = TKCastTo<DQcQuery>(link->object, kDQcQueryId)) queries.push_back(query);
    DCLContext* c = tool->context;
    // What goes while the document closes goes with it, not under the undo log.
    if (closing && code != kTKEventActivated) return 0;
    switch (code) {
    case kVRDNoticeDocLeftIndex: {
        closing = true;
        // Detaching comes before the engine is told of the closing: each query copies its name out
        // of its definition and lets go of it, so its destructor later has nothing to remove from
        // the engine.
        for (DQcQuery* query : queries) query->Detach();
        CLcFolder* folder = Document();
        if (!queries.empty() && folder && folder->fileId >= 0)
            DQAStatusCode(c, DCLFileClosing(c, uint16_t(folder->fileId)));
        return 0;
    }
    case kDQNoticeTableDisconnected:
        DQAStatusCode(c, DCLTableDisconnected(c));
        return 0;
    // A load may end with a folder or an owner that has no links yet, so the links are checked and
    // completed again.
    case kVRDNoticeLoadEnds:
        Listen();
        return 0;
    case kCEEventSheetsDeleting: {
        // The query tables whose output stands on a sheet that goes go with it, undoably.
        CLcFolder* folder = Document();
        const auto* event = reinterpret_cast<const CESheetEvent*>(data);
        int32_t base = folder && folder->fileId >= 0 ? CMFileFirstSheet(folder->fileId) : -1;
        if (!event || base < 0) return 0;
        // The event counts sheets within the document, the references count them across files.
        // With a base of 40, a first sheet of 2 and a count of 3, the sheets 42 to 44 go and 45
        // stays, since last is exclusive.
        const uint32_t first = uint32_t(base) + event->first, last = first + event->count;
        for (DQcQuery* query : queries) {
            CMRefRecord output{}, block{};
            // A query without an output, or with one that does not resolve, stands on no sheet and
            // is kept.
            if (DQOutputReference(query, &output) || CMRefResolve(&output, &block, 0)) continue;
            const uint32_t sheet = CMAddrSheet(block.first);
            if (sheet < first || sheet >= last) continue;
            // Cleared before the child goes, so that current does not point at a deleted query.
            if (current == query) current = nullptr;
            DeleteChild(query, kTKUndoMode);
        }
        return 0;
    }
    // The current query lasts only until the next activation. The link goes with it, and the
    // cleared mark lets SetCurrent add it again; this is the one event still handled while the
    // document closes.
    case kTKEventActivated:
        current = nullptr;
        if (source) source->RemoveLinksTo(&sink, kTKEventActivated, 0);
        hearsActivation = false;
        return 0;
    default:
        return 0;
    }
}

// The trait id gives the member part, as the interface it is called through, and the class id
// gives the manager itself; the pointers differ, so callers must cast back to the matching type.
void* DQcDBMgr::CastTo(TKClassId id)
{
    if (id == kDQTraitDBMgr) return static_cast<TKcMemberIface*>(&part);
    if (id == kDQcDBMgrId) return this;
    return TKcListDSet::CastTo(id);
}

void DQcDBMgr::GetTypeName(char* buffer, size_t size)
{
    if (size) *buffer = 0;
}

// Found or made at the first request and then kept. The result is null without an index host, and
// the next call tries again.
TKcNameIndex* DQcDBMgr::GetNameIndex()
{
    if (!nameIndex) {
        TKcIndexHost* host = GetIndexHost();
        TKcNameIndexObj* made = host ? host->FindOrCreateIndex(kDQcQryNameIndexId, kIndexOrder, 0) : nullptr;
        nameIndex = made ? TKCastTo<DQcQryNameIndex>(made, kDQcQryNameIndexId) : nullptr;
        if (nameIndex) nameIndex->manager = this;
    }
    return nameIndex;
}

// Names are compared without regard to case and the first match is taken. The name must not be
// null.
DQcQuery* DQcDBMgr::Find(const char* name)
{
    if (!members.children) return nullptr;
    for (TKListLink* link = members.children->First(); link != &members.children->sentinel;
         link = link->next) {
        DQcQuery* query = TKCastTo<DQcQuery>(link->object, kDQcQueryId);
        if (!query) continue;
        char own[kDQNameRoom];
        query->GetName(own, sizeof own);
        if (strcasecmp(own, name) == 0) return query;
    }
    return nullptr;
}

// A given name must be free. Without one, the stem gets the first free number: with Query1 and
// query2 taken, the new query becomes Query3.
DQcQuery* DQcDBMgr::NewQuery(const char* name, const char* baseTable)
{
    std::string chosen = name ? name : "";
    if (!chosen.empty() && Find(chosen.c_str())) Refuse(kDCLErrNameUsed);
    if (chosen.empty()) {
        const std::string stem = Stem();
        for (uint32_t n = 1; chosen.empty() || Find(chosen.c_str()); ++n) chosen = stem + std::to_string(n);
    }
    // The length is checked before the child is made, so a name that is too long leaves no
    // half-made query behind.
    if (chosen.size() >= kDQNameRoom) Refuse(kDQErrBadName);
    auto* query = TKCastTo<DQcQuery>(NewChild(kDQcQueryId, nullptr, nullptr, kTKUndoMode, true), kDQcQueryId);
    if (!query) Refuse(kDCLErrNoMemory);
    query->SetName(chosen.c_str());
    if (baseTable && *baseTable) {
        TKValue text;
        TKValueInitRecord(&text);
        TKValueSetString(&text, baseTable, 0);
        // The base table goes in through the property, so it takes the same checks and default
        // limit as one set by a script.
        TKSetById(query, 0, kDQPropBaseSourceTable, &text, kTKCallQuiet);
        TKValueClear(&text);
    }
    return query;
}

// An unknown name is refused; a query that is found goes undoably, after current has let go of it.
void DQcDBMgr::DeleteQuery(const char* name)
{
    DQcQuery* query = Find(name);
    if (!query) Refuse(kDCLErrNoQuery);
    if (current == query) current = nullptr;
    DeleteChild(query, kTKUndoMode);
}

// Tries three things in turn: the active view when it is a query table itself, the query whose
// output holds the pointer, then the classic query's last run. It beeps when none applies.
void DQcDBMgr::Query()
{
    TKcObject* active = TKGetActiveView();
    if (active && active->CastTo(kDQTraitQuery)) {
        TKExecuteCommand(active, nullptr, kDQMethodRefresh, nullptr, 0, 0, 0);
        return;
    }
    // The query table whose output holds the cell pointer.
    RGcRange* range = active ? RGRangeOf(active) : nullptr;
    const CMRefRecord* reference = range ? range->holder.Reference() : nullptr;
    CMRefRecord block{};
    if (reference && CMRefResolve(reference, &block, 0) == 0 && members.children) {
        const CMCellAddr cell = block.first;
        for (TKListLink* link = members.children->First(); link != &members.children->sentinel;
             link = link->next) {
            DQcQuery* query = TKCastTo<DQcQuery>(link->object, kDQcQueryId);
            // OutputHolds makes each query it asks the engine's selected one, so the selection
            // changes along this walk.
            if (query && query->OutputHolds(CMAddrSheet(cell), CMAddrRow(cell), CMAddrColumn(cell))) {
                TKExecuteCommand(query, nullptr, kDQMethodRefresh, nullptr, 0, 0, 0);
                return;
            }
        }
    }
    if (DQcDataClassic* classic = DQClassicOf(this)) return classic->RunLast();
    TKBeep();
}

// Property reads and writes are settled first and only commands reach the switch; an id without a
// case does nothing.
void DQcDBMgr::Part::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallGet && call.id == kDQPropCurrentQuery) {
        TKValueClear(call.value);
        TKValueSet(call.value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(manager_->current)),
                   kTKValObject);
        return;
    }
    if (call.reason == kTKCallGet && call.id == kDQPropDataQueryNames) {
        auto* names = new TKCollection(0, 0);
        for (TKListLink* link = manager_->members.children ? manager_->members.children->First() : nullptr;
             link && link != &manager_->members.children->sentinel; link = link->next)
            if (DQcQuery* query = TKCastTo<DQcQuery>(link->object, kDQcQueryId)) {
                char name[kDQNameRoom];
                query->GetName(name, sizeof name);
                TKCollectionAdd(names, name, 0, kTKItemOwnsName, 0);
            }
        TKValueClear(call.value);
        // The list is handed over with the owned mark, so it is not deleted here.
        TKValueSet(call.value, reinterpret_cast<uintptr_t>(names),
                   uint16_t(kTKValCollection | (kTKValOwned << 8)));
        return;
    }
    if (call.reason == kTKCallSet && call.id == kDQPropCurrentQuery) {
        // A value that is not an object, or an object that is not a query table, clears the
        // current query instead of being refused.
        bool object = call.value->type == kTKValObject || call.value->type == kTKValIdentity;
        auto* given = object ? reinterpret_cast<TKcObject*>(call.value->payload) : nullptr;
        manager_->SetCurrent(given ? TKCastTo<DQcQuery>(given, kDQcQueryId) : nullptr);
        return;
    }
    if (call.reason != kTKCallCommand) return;
    switch (call.id) {
    case kDQMethodDeleteQuery:
        if (!Given(call.args, call.count, 0)) Refuse(kDCLErrNoQuery);
        return manager_->DeleteQuery(TKValueText(&call.args[0]));
    case kDQMethodQuery:
        return manager_->Query();
    case kDQMethodCommitTransactions:
        if (uint32_t rc = DXEndBatch()) Refuse(rc);
        return;
    case kDQMethodNewQuery: {
        const char* name = Given(call.args, call.count, 0) ? TKValueText(&call.args[0]) : nullptr;
        const char* base = Given(call.args, call.count, 1) ? TKValueText(&call.args[1]) : nullptr;
        DQcQuery* query = manager_->NewQuery(name, base);
        // The result is optional: a caller that passes no value still gets its query made.
        if (call.value) {
            TKValueClear(call.value);
            TKValueSet(call.value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(query)), kTKValObject);
        }
        return;
    }
    default:
        return;
    }
}
