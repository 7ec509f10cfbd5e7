// The add-in manager's object and its records: the list read from the stored settings, a record
// loaded as a document without a window and closed again, the deletion of a loaded document
// heard, the marked requests carried out together, and the list stored as the application ends.
#include "script/amaddinmgr.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknest.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "script/scerror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdopendoc.h"

#include <cstring>

namespace {

// Keeps a list of add-in records, each pairing a name and request flags with the document opened
// for it. Construction fills the list from the stored settings with nothing loaded; callers then
// mark flags on records, and AMProcessAddinList turns the marks into loads, unloads and deletions.
// A loaded record ends through its document: the code closes the document, and the listener, on
// hearing of the deletion, either resets the record or deletes it. Flags therefore have to be
// settled before a close, and a record may be gone after one.
constexpr TKCodePage kNameCodePage = 1;
constexpr uint32_t kOpenArgs = 10;
constexpr uint32_t kOpenReadOnly = 4;  // the open's argument that makes the document read-only
constexpr uint32_t kOpenResult = 9;

// The add-in's document closed without saving.
void Close(TKcObject* document)
{
    TKValue no;
    TKValueInitRecord(&no);
    TKValueSet(&no, 0, kTKValBool);
    TKExecuteCommand(document, nullptr, kTKCmdFrameClose, &no, 1, kTKCallQuiet, 0);
    TKValueClear(&no);
}

TKcObject* DocumentOf(const AMcAddinRecord* record) { return record->document.object; }

}  // namespace

// The name must already have passed AMNameFits, since the copy takes the whole text and its
// terminator without measuring it against the field.
AMcAddinRecord::AMcAddinRecord(const char* text, uint32_t flagWord) : TKcObjNode(this, 0), flags(flagWord)
{
    std::memcpy(name, text, std::strlen(text) + 1);
}

AMcAddinRecord::~AMcAddinRecord() { TKPtrHolderDtor(&document, 0); }

bool AMNameFits(const char* name)
{
    // The terminator needs a byte too, so a name of exactly kAMNameBytes characters is refused and
    // one of kAMNameBytes - 1 is the longest accepted.
    if (std::strlen(name) < kAMNameBytes) return true;
    TKReportError(kAMErrNameTooLong, name, nullptr, nullptr, 0, kTKReportReturn);
    return false;
}

AMcAddinRecord* AMAppendRecord(AMcAddinMgrDset* manager, const char* name, uint32_t flags)
{
    auto* record = new (kTKAllocTracked, kTKGeneralPool) AMcAddinRecord(name, flags);
    manager->list->Append(&record->link, 0);
    return record;
}

AMcAddinMgrDset::AMcAddinMgrDset(uintptr_t context, TKcNRoot* owner, uint16_t mode)
    : TKcDSet(context, owner, kTKModeBase)
{
    list = new (kTKAllocTracked, kTKGeneralPool) TKcObjList(0);
    TKCollection stored(0, 0);
    TKReadAddinList(nullptr, &stored);
    // The stored numbers decide what the application opens at start; here every name is listed.
    for (uint32_t i = 0; i < stored.Count(); ++i) {
        const char* name = TKCollectionGetName(&stored, int32_t(i));
        // An entry without a name is skipped, and so is one too long, after AMNameFits has
        // reported it; the rest of the list is still read.
        if (name && AMNameFits(name)) AMAppendRecord(this, name, 0);
    }
    // Comes last, with the list already filled; the base was given kTKModeBase, and the caller's
    // mode is passed on only here.
    TKConstructed(this, mode);
}

AMcAddinMgrDset::~AMcAddinMgrDset() { delete list; }

// The result is an untyped pointer, so each interface is cast to its own type first: the address
// handed out must be that of the matching part, not of the whole object.
void* AMcAddinMgrDset::CastTo(TKClassId id)
{
    if (id == kAMcAddinMgrDsetId) return this;
    if (id == kSBIfaceMacroCommands) return static_cast<VRDcAddinIface*>(&addin);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(&listener);
    return TKcDSet::CastTo(id);
}

TKClassId AMcAddinMgrDset::GetClassId() { return kAMcAddinMgrDsetId; }

AMcAddinRecord* AMFindRecord(AMcAddinMgrDset* manager, const char* name)
{
    // The first match in list order wins; later records are still visited but no longer compared.
    // Null means that no record has the name.
    AMcAddinRecord* found = nullptr;
    AMForEachRecord(manager, [&](AMcAddinRecord* record) {
        int sign = 0;
        if (!found && TKStrCompareByChar(record->name, -1, name, -1, &sign, 0, kNameCodePage) == 0 &&
            sign == 0)
            found = record;
    });
    return found;
}

void AMLoadRecord(AMcAddinMgrDset* manager, AMcAddinRecord* record, bool flushUndo)
{
    VRDcAppl* app = VRDGetApp();
    if (!app) TKThrow(kTKErrNoTarget);
    TKValue args[kOpenArgs];
    // Every argument starts as missing; the ones used below have that mark removed, so the open
    // sees just the name, the read-only switch and the place for its result as given.
    for (TKValue& arg : args) {
        TKValueInitRecord(&arg);
        arg.flags |= kTKValMissing;
    }
    args[0].flags = 0;
    TKValueSetString(&args[0], record->name, 0);
    args[kOpenReadOnly].flags = 0;
    TKValueSet(&args[kOpenReadOnly], 1, kTKValBool);
    args[kOpenResult].flags = kTKValEmpty;
    VRDFileName* name = VRDNewFileName(record->name);
    if (!name) TKThrow(kTKErrOutOfMemory);
    name->SetTypeCode(name->LookupTypeCode());
    // The document is made without a window: its view data is of the windowless class meanwhile.
    const TKClassId viewClass = app->viewDataClass;
    app->viewDataClass = kTKcFluffNullAppViewDataId;
    // Errors are held back here so that the application's view class is restored and the name and
    // arguments are released before the error is thrown again.
    const TKCaught caught = TKCatch([&] {
        VRDOpenDocument(app, name, args, kOpenArgs, kVRDOpenUnindexed);
        if (flushUndo) TKUndoFlush();
    });
    app->viewDataClass = viewClass;
    VRDFileNameDtor(name, 1);
    TKcObject* opened = !caught && args[kOpenResult].type == kTKValObject
                            ? reinterpret_cast<TKcObject*>(args[kOpenResult].payload)
                            : nullptr;
    for (TKValue& arg : args) TKValueClear(&arg);
    if (caught) TKThrow(caught.code);
    // An open that gives no document leaves the record not loaded.
    auto* document = TKCastTo<VRDcCNVardle>(opened, kVRDcCNVardleId);
    if (!document) return;
    TKPtrAssign(&record->document, document);
    if (auto* options = static_cast<TKNestCounters*>(document->CastTo(kTKNestCountersTrait)))
        options->Add(kVRDAddinDocument);
    TKPtrSetTarget(&record->document, &manager->listener);
    // Set only once the document is held and listened to, because OnNotice passes over records
    // that are not marked loaded.
    record->loaded = 1;
}

// Settles what the close will mean before asking for it: a deletion request becomes
// kAMRemoveOnClose, which makes OnNotice delete the record, while a plain unload clears that flag
// so the record stays listed.
void AMUnloadRecord(AMcAddinMgrDset*, AMcAddinRecord* record)
{
    if (record->flags & kAMDeleted)
        record->flags = (record->flags & ~kAMDeleted) | kAMRemoveOnClose;
    else
        record->flags &= ~kAMRemoveOnClose;
    if (TKcObject* document = DocumentOf(record)) Close(document);
}

uint32_t AMcAddinMgrDset::Listener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (code != TKNoticeDeleted && code != TKNoticeDeletedUndoable) return 0;
    auto* gone = reinterpret_cast<TKcObject*>(data);
    bool done = false;
    AMForEachRecord(manager, [&](AMcAddinRecord* record) {
        // The document is matched by identity. Once one record has been handled, done keeps the
        // remaining visits from acting.
        if (done || !record->loaded || DocumentOf(record) != gone) return;
        done = true;
        // The flag is read before anything is reset, and after the delete the record must not be
        // touched, hence the return.
        if (record->flags & kAMRemoveOnClose) {
            delete record;
            return;
        }
        TKPtrAssign(&record->document, nullptr);
        record->loaded = 0;
    });
    return 0;
}

void AMProcessAddinList(AMcAddinMgrDset* manager)
{
    AMForEachRecord(manager, [&](AMcAddinRecord* record) {
        if (record->flags & kAMDeleted) {
            // A loaded one goes with its document.
            if (record->loaded)
                AMUnloadRecord(manager, record);
            else
                delete record;
            return;
        }
        if (!(record->flags & kAMChanged)) return;
        // Only a difference between wish and state leads to work: wanted and already loaded, or
        // unwanted and not loaded, merely drops the kAMChanged mark.
        const bool wanted = record->flags & kAMWanted;
        if (!record->loaded && wanted) {
            AMLoadRecord(manager, record, true);
            // A load asked for here is lasting: without kAMTemporary, SaveAndCloseAddins stores
            // the add-in with 1 if it is still loaded then.
            record->flags &= ~kAMTemporary;
        } else if (record->loaded && !wanted) {
            AMUnloadRecord(manager, record);
        }
        // The record still exists after an unload on this path, since AMUnloadRecord cleared
        // kAMRemoveOnClose; deletions returned earlier.
        record->flags &= ~kAMChanged;
    });
}

uint32_t AMcAddinMgrDset::AddinPart::SaveAndCloseAddins()
{
    TKCollection stored(0, 0);
    uint32_t closed = 0;
    AMForEachRecord(manager, [&](AMcAddinRecord* record) {
        // Loaded and not temporary stores 1; a loaded temporary add-in, or one not loaded, stores
        // 0 but keeps its place in the list.
        const bool opensAtStart = record->loaded && !(record->flags & kAMTemporary);
        TKCollectionAdd(&stored, record->name, opensAtStart ? 1 : 0, kTKItemOwnsName, 0);
        // The record may go with its document: it is not read after the close.
        if (TKcObject* document = record->loaded ? DocumentOf(record) : nullptr) {
            Close(document);
            closed = 1;
        }
    });
    // Written after the visit, when the collection holds every name, including those whose records
    // went with their documents. The result is 1 if at least one document was asked to close,
    // otherwise 0.
    TKWriteAddinList(nullptr, &stored);
    return closed;
}
