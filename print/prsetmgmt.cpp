// A document's print settings manager: its working settings, made with the document and kept
// in its file.
#include "print/prsetmgmt.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "print/prdevice.h"
#include "print/prerror.h"
#include "print/prmgmt.h"
#include "print/prsetobj.h"

#include <cstdio>

namespace {

void SkipList(TKArchiveRecord* record)
{
    TKArchiveOpenList(record);
    while (TKArchiveListHasMore(record)) TKArchiveSkipObject(record);
    TKArchiveCloseList(record);
}

// After a refused embedded object whose first record was taken: on past the end that matches
// it. False when the stream itself gives out.
bool SkipToObjectEnd(TKArchiveRecord* record)
{
    TKcArchive* a = record->loading;
    return !TKCatch([&] {
        if (auto* stream = dynamic_cast<TKcStreamArchive*>(a); stream && stream->open) a->EndRecord();
        for (uint32_t depth = 0;;) {
            uint16_t tag = 0;
            if (!a->Peek(&tag, nullptr)) TKThrow(kTKErrReadFailed);
            a->BeginRecord(tag);
            a->EndRecord();
            if (tag == kTKTagObjectBegin) ++depth;
            if (tag == kTKTagObjectEnd && depth-- == 0) return;
        }
    });
}

}  // namespace

PRcSetMgmt::PRcSetMgmt(TKcTool* owningTool, TKcNRoot* owner, uint16_t mode)
    : TKcDSet(0, owner, kTKModeBase), tool(owningTool)
{
    classTag = "PRSM";
    working = new (kTKAllocTracked, kTKGeneralPool) PRcSetObj(owningTool, this, 0);
    // A document made before any print takes the paper from the printer on its first ask.
    PRcMgmtDSet* manager = PRGetManager();
    PRcDevice* device = manager ? manager->device : nullptr;
    PRSettingsLoadDefaults(working, device && device->dcData ? device : nullptr);
    working->kind = kPRKindWorking;
    TKConstructed(this, mode);
}

PRcSetMgmt::~PRcSetMgmt() { delete working; }

void* PRcSetMgmt::CastTo(TKClassId id)
{
    if (id == kVRDIfacePrint) return working->CastTo(id);
    if (id == kPRcSetMgmtId) return static_cast<TKcObject*>(this);
    if (id == kPRTraitPrintJob) return static_cast<TKcMemberIface*>(&managerPart);
    return TKcDSet::CastTo(id);
}

void PRcSetMgmt::ManagerPart::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallGet || !call.value) return;
    TKValueClear(call.value);
    if (call.id == kPRPropNamedSettingsNames) {
        auto* names = new TKCollection(0, 0);
        TKValueSet(call.value, reinterpret_cast<uintptr_t>(static_cast<TKcPtrArrayBase*>(names)),
                   uint16_t(kTKValCollection | (kTKValOwned << 8)));
    } else if (call.id == kPRPropPrintBusy) {
        TKValueSet(call.value, 0, kTKValBool);
        call.value->flags = 0;
    }
}

void PRcSetMgmt::GetTypeName(char* buffer, size_t size)
{
    if (size) std::snprintf(buffer, size, "%s", "PRINT SETTINGS MANAGER");
}

void PRcSetMgmt::Save(TKArchiveRecord* record)
{
    TKcDSet::Save(record);
    TKArchiveBeginList(record);  // named settings
    TKArchiveEndList(record);
    TKArchiveBeginList(record);
    TKArchiveWriteObject(record, working);
    TKArchiveEndList(record);
    TKArchiveBeginList(record);  // classic sets
    TKArchiveEndList(record);
}

void PRcSetMgmt::Load(TKArchiveRecord* record)
{
    TKcDSet::Load(record);
    SkipList(record);
    TKArchiveOpenList(record);
    while (TKArchiveListHasMore(record)) {
        uint16_t tag = 0;
        if (!record->loading->Peek(&tag, nullptr) || tag != kTKTagObjectBegin) TKThrow(kTKErrTruncateFailed);
        // The settings take what they read only once it was whole: a refusal leaves them as
        // they were, and the document's cells still load.
        const TKCaught refused = TKCatch([&] { TKArchiveReadInto(record, working); });
        if (refused) {
            if (!SkipToObjectEnd(record)) TKThrow(refused.code);
            TKReportError(kPRWarnSettingsRecord, nullptr, nullptr, nullptr, 0, 0);
        }
        working->kind = kPRKindWorking;
    }
    TKArchiveCloseList(record);
    SkipList(record);
}

PRcSetObj* PRSettingsOf(TKcObject* object)
{
    if (!object) return nullptr;
    // Only settings answer %PrintSet with a part of their own.
    auto* part =
        static_cast<PRcSetObj::SetPart*>(static_cast<TKcMemberIface*>(object->QueryIface(kVRDIfacePrint)));
    return part ? part->Settings() : nullptr;
}
