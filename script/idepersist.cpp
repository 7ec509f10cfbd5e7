// The script module in the document's archive: its global subs, the debugger's stream records
// while the debugger uses them, the scripts of its module, application and document handles,
// and its other scripted handles by reference. What the file holds is checked against its
// records: a refused record is reported once and the document opens without those scripts.
#include "script/idepersist.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkreport.h"
#include "script/idemodule.h"
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdscriptholder.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kArchivedKinds = 0x2F;
constexpr uint32_t kProtectedDocument = kVRDDocFlagSubKind5;  // the scripts' protected document
constexpr uint32_t kOwnKinds = kVHModule | kVHApplication | kVHDocument;

// Reported where it is found, as the archive's own refusals are.
[[noreturn]] void Damaged()
{
    TKReportError(kTKErrReadFailed, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(kTKErrReadFailed);
}

void PutText(TKcArchive* a, const char* text) { TKArchivePutBytes(a, text, uint32_t(std::strlen(text)) + 1); }

// A text of the record into a buffer of the size; one without its end in the record, or longer,
// is refused.
void GetText(TKcArchive* a, char* buffer, uint32_t size)
{
    const uint8_t* cursor = a->cursor;
    if (!TKCopyTextAtCursor(&cursor, a->recordEnd, buffer, size)) Damaged();
    a->cursor = const_cast<uint8_t*>(cursor);
}

TKcScriptHolder* HolderOf(VHandle* handle)
{
    TKcObject* target = handle ? VHGetTarget(handle) : nullptr;
    return target ? static_cast<TKcScriptHolder*>(target->CastTo(kCETraitScriptHolder)) : nullptr;
}

// The holder records of one of the module's own handles; a target without a holder keeps the
// records' place with an empty script, and what is read for it is dropped.
void SaveHolder(TKArchiveRecord* record, VHandle* handle)
{
    if (TKcScriptHolder* holder = HolderOf(handle))
        holder->Save(record);
    else
        SCScriptHolderWrite(record, nullptr, nullptr, nullptr, VHGetTarget(handle));
}

void LoadHolder(TKArchiveRecord* record, VHandle* handle)
{
    if (TKcScriptHolder* holder = HolderOf(handle)) return holder->Load(record);
    TKcChunkStream* source = nullptr;
    TKcChunkStream* compiled = nullptr;
    TKcObjList events(0);
    const TKCaught caught =
        TKCatch([&] { SCScriptHolderRead(record, &source, &compiled, nullptr, &events); });
    delete source;
    delete compiled;
    if (caught) TKThrow(caught.code);
}

bool Archived(VHandle* handle, TKcArchive* archive)
{
    const TKcScriptHolder* holder = HolderOf(handle);
    if (!holder || !TKScriptHolderHasScript(holder)) return false;
    auto* root = TKCastTo<TKcNRoot>(VHGetTarget(handle), kTKcNRootId);
    return root && root->AcceptsArchive(archive);
}

void LoadRecords(IDEcMViewDSet* module, TKArchiveRecord* record, std::vector<uint32_t>* made)
{
    TKcArchive* a = record->loading;
    a->BeginRecord(kIDETagModule);
    const uint32_t format = TKArchiveGetWord(a);
    const uint32_t subs = TKArchiveGetWord(a);
    const uint32_t useCount = TKArchiveGetWord(a);
    const uint32_t streams = TKArchiveGetWord(a);
    a->EndRecord();
    if (format != kIDEModuleFormat || (!useCount && streams)) Damaged();
    for (uint32_t i = 0; i < subs; ++i) {
        a->BeginRecord(kIDETagGlobalSub);
        const uint32_t key = TKArchiveGetWord(a);
        char procedure[kIDEProcedureBytes], menuText[kIDEMenuTextBytes], prompt[kIDEPromptBytes];
        GetText(a, procedure, sizeof procedure);
        GetText(a, menuText, sizeof menuText);
        GetText(a, prompt, sizeof prompt);
        a->EndRecord();
        IDESetGlobalSub(module, procedure, menuText, prompt, key);
    }
    module->streamRecords.useCount = useCount;
    for (uint32_t i = 0; i < streams; ++i) {
        a->BeginRecord(kIDETagStreamRecord);
        if (TKArchiveGetWord(a) != kIDEStreamRecordFormat) Damaged();
        const uint32_t id = TKArchiveGetWord(a);
        const uint32_t length = TKArchiveGetWord(a);
        const uint32_t count = TKArchiveGetWord(a);
        a->EndRecord();
        if (TKcChunkStream* stream = SCScriptStreamRead(record, length, count)) {
            module->streamRecords.Add(id, stream);
            gIDEDebuggerWanted = true;
        }
    }
    LoadHolder(record, module->moduleHandle);
    LoadHolder(record, module->applicationHandle);
    LoadHolder(record, module->documentHandle);
    uint16_t tag = 0;
    while (a->Peek(&tag, nullptr) && tag == kIDETagHandle) {
        a->BeginRecord(kIDETagHandle);
        const uint32_t kinds = TKArchiveGetWord(a) & kArchivedKinds;
        if (kinds & kOwnKinds) {
            VHandle* own = (kinds & kVHModule)        ? module->moduleHandle
                           : (kinds & kVHApplication) ? module->applicationHandle
                                                      : module->documentHandle;
            own->kinds |= kinds;
        } else {
            auto* handle = new (kTKAllocTracked, kTKGeneralPool) VHandle(nullptr, kinds, &module->handles, 0);
            handle->references = 1;
            made->push_back(handle->serial);
            TKPtrSetTarget(&handle->target, &module->listener);
            TKPtrReadWatched(&handle->target, record);
        }
        a->EndRecord();
    }
}

// After a refused record: what was read of the module goes, and the archive stands at the end
// of the module's object again.
void DropRead(IDEcMViewDSet* module, TKcArchive* a, const std::vector<uint32_t>& made)
{
    for (uint32_t serial : made) IDERemoveHandle(module, module->handles.Find(serial));
    IDEGlobalSubsRemove(module, nullptr, 0);
    module->streamRecords.records.clear();
    module->streamRecords.useCount = 0;
    if (TKcScriptHolder* holder = HolderOf(module->moduleHandle)) {
        delete holder->source;
        delete holder->compiled;
        holder->source = holder->compiled = nullptr;
        TKScriptHolderClearEvents(holder, 0);
    }
    if (a->cursor) a->EndRecord();
    uint16_t tag = 0;
    while (a->Peek(&tag, nullptr) && tag != kTKTagObjectEnd) {
        a->BeginRecord(tag);
        a->EndRecord();
    }
}

void SaveStreams(IDEcMViewDSet* module, TKArchiveRecord* record)
{
    TKcArchive* a = record->saving;
    for (const IDEStreamRecord& kept : module->streamRecords.records) {
        TKcChunkStream* stream = kept.stream.get();
        const uint32_t length = stream ? stream->total : 0;
        a->BeginRecord(kIDETagStreamRecord);
        for (uint32_t word :
             {kIDEStreamRecordFormat, kept.id, length, stream ? TKChunkStreamCount(stream) : 0})
            TKArchivePutWord(a, word);
        a->EndRecord();
        if (length) SCScriptStreamWrite(record, stream);
    }
}

}  // namespace

bool gIDEDebuggerWanted = false;

void IDEcMViewDSet::Save(TKArchiveRecord* record)
{
    TKcDSet::Save(record);
    TKcArchive* a = record->saving;
    const bool streams = streamRecords.useCount != 0;
    a->BeginRecord(kIDETagModule);
    for (uint32_t word : {kIDEModuleFormat, uint32_t(globalSubs.size()), streamRecords.useCount,
                          streams ? streamRecords.Count() : 0})
        TKArchivePutWord(a, word);
    a->EndRecord();
    for (const IDEGlobalSub& sub : globalSubs) {
        a->BeginRecord(kIDETagGlobalSub);
        TKArchivePutWord(a, sub.key);
        PutText(a, sub.procedure);
        PutText(a, sub.menuText);
        PutText(a, sub.prompt);
        a->EndRecord();
    }
    if (streams) SaveStreams(this, record);
    SaveHolder(record, moduleHandle);
    SaveHolder(record, applicationHandle);
    SaveHolder(record, documentHandle);
    for (VHandle* handle : handles.Handles()) {
        if (!Archived(handle, a)) continue;
        a->BeginRecord(kIDETagHandle);
        TKArchivePutWord(a, handle->kinds & kArchivedKinds);
        if (!(handle->kinds & kOwnKinds)) TKPtrSave(&handle->target, record);
        a->EndRecord();
    }
}

void IDEcMViewDSet::Load(TKArchiveRecord* record)
{
    TKcDSet::Load(record);
    auto* document = TKCastTo<VRDcCNVardle>(VHGetTarget(documentHandle), kVRDcCNVardleId);
    protectedDocument = document && (document->flags & kProtectedDocument) ? 1 : 0;
    std::vector<uint32_t> made;  // the handles read, by serial
    const TKCaught refused = TKCatch([&] { LoadRecords(this, record, &made); });
    if (refused) DropRead(this, record->loading, made);
}
