// A document's print settings manager: its working settings, made with the document and kept
// in its file, and its named settings, found, made, applied and kept as its children.
#include "print/prsetmgmt.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkindexhost.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "print/prdevice.h"
#include "print/prerror.h"
#include "print/prmgmt.h"
#include "print/prrefresh.h"
#include "print/prsetcopy.h"
#include "print/prsetobj.h"
#include "resources/printstringids.h"
#include "sheet/range/shrangeerror.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace {

// Where the index of named settings stands among the document's indexes.
constexpr uint32_t kPRSetIndexOrder = 8950;

// Steps over a whole list without building its objects. Load uses it for the list that it does not
// read, so that the archive stands behind it afterwards.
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
        // A refused read can leave its record open; it has to be ended before the next tag can be
        // looked at.
        if (auto* stream = dynamic_cast<TKcStreamArchive*>(a); stream && stream->open) a->EndRecord();
        // Depth starts at 0 because the outermost begin was already taken. With begin, end, end
        // still to come, the depth goes to 1, back to 0, and the second end returns.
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

// Reads one stored settings object into settings; true when it was whole. A refusal is
// reported and leaves the settings as they were; a stream that gives out raises.
bool ReadSettings(TKArchiveRecord* record, PRcSetObj* settings)
{
    uint16_t tag = 0;
    // A list entry has to start with an object; anything else raises at once, as there is no
    // matching end to skip to.
    if (!record->loading->Peek(&tag, nullptr) || tag != kTKTagObjectBegin) TKThrow(kTKErrTruncateFailed);
    const TKCaught refused = TKCatch([&] { TKArchiveReadInto(record, settings); });
    if (!refused) return true;
    // Once the end of the refused object is found, the next one can be read and a warning is
    // enough. If it cannot be found, the first error is raised, not that of the skipping.
    if (!SkipToObjectEnd(record)) TKThrow(refused.code);
    TKReportError(kPRWarnSettingsRecord, nullptr, nullptr, nullptr, 0, 0);
    return false;
}

// Names are compared by the collation service, letter case ignored; without the service
// letter case alone is ignored.
bool SameName(const char* a, const char* b)
{
    int sign = 1;
    if (TKStrCompare(a, -1, b, -1, &sign, kTKCompareIgnoreAll, 1) != kTKTextDone)
        return strcasecmp(a, b) == 0;
    return sign == 0;
}

// Goes through GetName, whose answer depends on the kind of the settings; Load reads the name
// field directly because its new settings have no kind set yet.
std::string NameOf(PRcSetObj* settings)
{
    char name[kPRNameBytes];
    settings->GetName(name, sizeof name);
    return name;
}

// Null when there is no print manager, so callers test it or pass it to MakeCurrent, which ignores
// null.
PRcSetObj* ApplicationDefaults()
{
    PRcMgmtDSet* manager = PRGetManager();
    return manager ? PRManagerDefaultSettings(manager) : nullptr;
}

}  // namespace

PRcSetMgmt::PRcSetMgmt(TKcTool* owningTool, TKcNRoot* owner, uint16_t mode)
    : TKcListDSet(0, owner, kTKModeBase), tool(owningTool)
{
    classTag = "PRSM";
    // The cell has to be initialised before anything is assigned to it. The working settings
    // follow with undo mode 0, so making them with the document leaves no undo record.
    TKPtrCellInit(&current);
    Working(0);
    TKConstructed(this, mode);
}

// Answers the working settings and makes them when there are none, as after a delete. With a
// logging mode the pointer is saved while still null, so an undo of the action also takes the new
// settings away.
PRcSetObj* PRcSetMgmt::Working(uint16_t undoMode)
{
    if (working) return working;
    const uint16_t logged = PRUndoLogs(undoMode) ? kTKUndoMode : 0;
    if (logged) TKUndoSaveWord(&working, logged);
    auto* made = new (kTKAllocTracked, kTKGeneralPool) PRcSetObj(tool, this, logged);
    // A document made before any print takes the paper from the printer on its first ask.
    PRcMgmtDSet* manager = PRGetManager();
    PRcDevice* device = manager ? manager->device : nullptr;
    // The device is passed on only when it has its data; otherwise the defaults are loaded without
    // one.
    PRSettingsLoadDefaults(made, device && device->dcData ? device : nullptr);
    made->kind = kPRKindWorking;
    working = made;
    return working;
}

// The working settings are no child of the list, so the base's delete does not reach them and they
// are deleted here. The pointer is logged while it still holds them; once it is null, an undo
// could not bring it back.
void PRcSetMgmt::UndoableDelete()
{
    TKcListDSet::UndoableDelete();
    PRcSetObj* settings = working;
    if (!settings) return;
    TKUndoSaveWord(&working, kTKUndoMode);
    working = nullptr;
    TKObjectDelete(this, settings, kTKUndoMode);
}

PRcSetMgmt::~PRcSetMgmt()
{
    // The index points back to this manager and may outlive it, so the link is cut first.
    if (nameIndex) nameIndex->manager = nullptr;
    TKPtrHolderDtor(&current, 0);
    delete working;
}

void* PRcSetMgmt::CastTo(TKClassId id)
{
    // The working settings answer for the manager, so a caller that asks the manager for its print
    // members reaches those of the working settings.
    if (id == kVRDIfacePrint) return working ? working->CastTo(id) : nullptr;
    if (id == kPRcSetMgmtId) return static_cast<TKcObject*>(this);
    // Callers get a bare pointer and cast it back to the interface, so it must be the address of
    // exactly that base; hence the cast before the return.
    if (id == kPRTraitPrintJob) return static_cast<TKcMemberIface*>(&managerPart);
    if (id == kTKTraitSpellTarget) return static_cast<TKcSpellFindTarget*>(&findPart);
    return TKcListDSet::CastTo(id);
}

void PRcSetMgmt::GetTypeName(char* buffer, size_t size)
{
    // A buffer of size 0 is left alone; a short one gets the text cut and still terminated.
    if (size) std::snprintf(buffer, size, "%s", "PRINT SETTINGS MANAGER");
}

// The name comes from the resources, with a fixed text when they give none. It also serves as the
// key: delete, rename and redefine compare against it to single out the default settings.
std::string PRcSetMgmt::DefaultName()
{
    uint16_t length = 0;
    const char* text = TKLoadString(kStrPrintDefaultSettings, &length);
    std::string name = text ? text : "(Default)";
    if (text) TKResourceRelease(text);
    return name;
}

// The children form a ring that ends at its sentinel; children that are no settings are passed
// over and the first match wins. Null for an empty name or a manager without children.
PRcSetObj* PRcSetMgmt::Named(const char* name)
{
    if (!name || !*name || !members.children) return nullptr;
    for (TKListLink* link = members.children->First(); link != &members.children->sentinel;
         link = link->next) {
        auto* settings = TKCastTo<PRcSetObj>(link->object, kPRcSetObjId);
        if (settings && SameName(NameOf(settings).c_str(), name)) return settings;
    }
    return nullptr;
}

// With nothing current, the application's defaults are put into the cell and stay there. The
// answer therefore need not be one of the named settings, which is why SaveWorking tests the kind
// before it takes the name.
PRcSetObj* PRcSetMgmt::Current()
{
    if (!current.object)
        if (PRcSetObj* defaults = ApplicationDefaults()) TKPtrAssign(&current, defaults);
    return current.object ? TKCastTo<PRcSetObj>(current.object, kPRcSetObjId) : nullptr;
}

namespace {

// Null is allowed and empties the cell; Load passes it when the stored name matches none of the
// settings.
void SetCurrentCell(TKPtrCell* cell, PRcSetObj* settings, uint16_t undoMode)
{
    if (cell->object == settings) return;
    if (PRUndoLogs(undoMode) && cell->object) TKPtrDetachUndoable(cell);
    TKPtrAssign(cell, settings);
}

}  // namespace

// Makes the document's default named settings the first time, and afterwards just looks them up by
// name, which can give null.
PRcSetObj* PRcSetMgmt::EnsurePageSetup(uint16_t undoMode)
{
    if (initialised) return Named(DefaultName().c_str());
    const uint16_t printWhat = working ? working->printWhat : kPRPrintWhatCurrent;
    auto* made = new (kTKAllocTracked, kTKGeneralPool) PRcSetObj(tool, this, 0);
    made->kind = kPRKindNamed;
    made->SetName(DefaultName().c_str());
    AddChild(made, undoMode);
    SetCurrentCell(&current, made, undoMode);
    // Saved before the change, so that undoing the action also lets the default settings be made
    // again later.
    PRUndoSave(&initialised, sizeof initialised, undoMode);
    initialised = 1;
    if (PRcSetObj* defaults = ApplicationDefaults()) PRSettingsCopy(made, defaults, false, true);
    // Set after the copy, which would overwrite it. The choice of the working settings is kept,
    // except that "current" becomes "sheet".
    made->printWhat = printWhat == kPRPrintWhatCurrent ? kPRPrintWhatSheet : printWhat;
    return made;
}

// Working settings are a copy of the named ones: later changes to them leave the named settings
// alone until RedefineNamed writes them back. The refresh can use the pointer directly, since
// Working has just made sure of it.
void PRcSetMgmt::MakeCurrent(PRcSetObj* named, bool ranges, uint16_t undoMode)
{
    if (!named) return;
    SetCurrentCell(&current, named, undoMode);
    PRSettingsCopy(Working(undoMode), named, ranges, true);
    PRSetCheckRequest(working, kPRRefreshSource);
}

PRcSetObj* PRcSetMgmt::NewNamed(const char* name, bool ranges, PRcSetObj* source, uint16_t undoMode)
{
    // First, so that the default settings exist and have been current before the new ones take
    // their place.
    EnsurePageSetup(undoMode);
    PRcSetNameIndex* index = NameIndex();
    // Free means not empty, unknown among this manager's children and, when the document has an
    // index, free there too.
    const bool free = name && *name && !Named(name) && (!index || index->IsNameFree(name));
    if (!free) TKReportError(kSHErrStyleExists, name, nullptr, nullptr, 0, 0);
    auto* made = new (kTKAllocTracked, kTKGeneralPool) PRcSetObj(tool, this, 0);
    made->kind = kPRKindNamed;
    made->SetName(name);
    AddChild(made, undoMode);
    // Without a source the working settings are the model. With one, MakeCurrent then copies the
    // result into the working settings as well.
    PRSettingsCopy(made, source ? source : Working(undoMode), ranges, true);
    MakeCurrent(made, ranges, undoMode);
    return made;
}

void PRcSetMgmt::DeleteNamed(const char* name, uint16_t undoMode)
{
    if (!name || DefaultName() == name) return;
    PRcSetObj* named = Named(name);
    if (!named) TKReportError(kTKErrNameTaken, name, nullptr, nullptr, 0, 0);
    // The cell lets go before the child is deleted, so it does not keep pointing at deleted
    // settings; the next Current falls back to the application's defaults.
    if (current.object == named) {
        if (PRUndoLogs(undoMode))
            TKPtrClearUndoable(&current);
        else
            TKPtrClear(&current);
    }
    DeleteChild(named, undoMode);
}

void PRcSetMgmt::RenameNamed(const char* oldName, const char* newName)
{
    if (!oldName || DefaultName() == oldName) return;
    PRcSetObj* named = Named(oldName);
    if (!named) return;
    // Two settings of one name could not be told apart again.
    if (!newName || !*newName) TKReportError(kTKErrNameInvalid, newName, nullptr, nullptr, 0, 0);
    // Finding itself is allowed: as letter case is ignored, renaming "draft" to "Draft" finds the
    // same settings and must go through.
    if (PRcSetObj* other = Named(newName); other && other != named)
        TKReportError(kTKErrNameTaken, newName, nullptr, nullptr, 0, 0);
    named->SetName(newName);
}

void PRcSetMgmt::UseNamed(const char* name, uint16_t undoMode)
{
    PRcSetObj* named = Named(name);
    if (!named) TKReportError(kTKErrNameInvalid, name, nullptr, nullptr, 0, 0);
    // The ranges are left out of the copy.
    MakeCurrent(named, false, undoMode);
}

// The opposite direction of MakeCurrent: the working settings are written into the named ones. For
// the default name the application's defaults are updated and saved too, without ranges; without a
// print manager the change stays in the document.
void PRcSetMgmt::RedefineNamed(const char* name, bool ranges)
{
    PRcSetObj* named = Named(name);
    if (!named) TKReportError(kTKErrNameTaken, name, nullptr, nullptr, 0, 0);
    PRSettingsCopy(named, Working(0), ranges, false);
    if (DefaultName() != name) return;
    PRcMgmtDSet* manager = PRGetManager();
    if (!manager) return;
    PRSettingsCopy(PRManagerDefaultSettings(manager), named, false, true);
    PRSettingsSaveDefaults(manager);
}

// Goes from the working settings straight to the application's defaults, leaving the document's
// own default settings as they are.
void PRcSetMgmt::UpdateDefault()
{
    PRcMgmtDSet* manager = PRGetManager();
    if (!manager) return;
    PRSettingsCopy(PRManagerDefaultSettings(manager), Working(0), false, true);
    PRSettingsSaveDefaults(manager);
}

// Makes the application's defaults themselves current, not a copy among the children; without a
// print manager nothing happens.
void PRcSetMgmt::UseDefault(uint16_t undoMode) { MakeCurrent(ApplicationDefaults(), false, undoMode); }

// Answers a new collection that the caller takes over. The default stays out of the sorted names
// and is added after them on request, if the document has it. The items own their names, as the
// strings here die with each pass.
TKCollection* PRcSetMgmt::Names(bool withDefault)
{
    auto* names = new TKCollection(0, 0);
    const std::string fallback = DefaultName();
    if (members.children)
        for (TKListLink* link = members.children->First(); link != &members.children->sentinel;
             link = link->next) {
            auto* settings = TKCastTo<PRcSetObj>(link->object, kPRcSetObjId);
            if (!settings) continue;
            const std::string name = NameOf(settings);
            if (name != fallback) TKCollectionInsertSorted(names, name.c_str(), 0, kTKItemOwnsName, true);
        }
    if (withDefault && Named(fallback.c_str()))
        TKCollectionAdd(names, fallback.c_str(), 0, kTKItemOwnsName, 0);
    return names;
}

// The order must match Load: the named settings, a list with the working settings, then a third
// list. Without working settings the second is empty, and the third has to be there even though
// nothing is put in it.
void PRcSetMgmt::Save(TKArchiveRecord* record)
{
    TKcDSet::Save(record);
    TKDSetSaveMembers(&members, record);
    TKArchiveBeginList(record);
    if (working) SaveWorking(record);
    TKArchiveEndList(record);
    TKArchiveBeginList(record);  // classic sets
    TKArchiveEndList(record);
}

void PRcSetMgmt::SaveWorking(TKArchiveRecord* record)
{
    // The working settings carry the current named settings' name, which they give only while
    // they are not of the working kind.
    PRcSetObj* named = current.object ? TKCastTo<PRcSetObj>(current.object, kPRcSetObjId) : nullptr;
    const std::string name = named && named->kind == kPRKindNamed ? NameOf(named) : std::string();
    working->SetName(name.c_str());
    working->kind = kPRKindNamed;
    // Caught so that the working kind is put back even when the writing fails; then the error goes
    // on.
    const TKCaught failed = TKCatch([&] { TKArchiveWriteObject(record, working); });
    working->kind = kPRKindWorking;
    if (failed) TKThrow(failed.code);
}

void PRcSetMgmt::Load(TKArchiveRecord* record)
{
    TKcDSet::Load(record);
    TKArchiveOpenList(record);
    while (TKArchiveListHasMore(record)) {
        // Read into new settings that become a child only when they are whole, named and of a name
        // not yet taken, so of two with the same name the first stays. Rejected ones are deleted
        // here, as the list does not own them yet.
        auto* named = new (kTKAllocTracked, kTKGeneralPool) PRcSetObj(tool, this, 0);
        bool whole = false;
        const TKCaught failed = TKCatch([&] { whole = ReadSettings(record, named); });
        if (failed || !whole || !named->name[0] || Named(named->name)) {
            delete named;
            if (failed) TKThrow(failed.code);
            continue;
        }
        named->kind = kPRKindNamed;
        AddChild(named, 0);
    }
    TKArchiveCloseList(record);
    // Holds if working settings are loaded below; otherwise the last step sets it again.
    initialised = 1;
    bool loaded = false;
    std::string name;
    TKArchiveOpenList(record);
    while (TKArchiveListHasMore(record)) {
        // The settings take what they read only once it was whole: a refusal leaves them as
        // they were, and the document's cells still load.
        if (ReadSettings(record, Working(0))) {
            loaded = true;
            name = working->name;
        }
        // SaveWorking writes them as named settings, so the working kind has to be set again after
        // reading.
        working->kind = kPRKindWorking;
    }
    TKArchiveCloseList(record);
    SkipList(record);
    // The stored name finds the current named settings among the children read above. When no
    // working settings came, the document counts as initialised only if it has the default
    // settings, so that EnsurePageSetup can still make them.
    if (loaded)
        SetCurrentCell(&current, Named(name.c_str()), 0);
    else
        initialised = Named(DefaultName().c_str()) ? 1 : 0;
}

// Found or made on first use. Without an index host the answer is null and the next call tries
// again. The index is told its manager here, a link that the destructor cuts.
PRcSetNameIndex* PRcSetMgmt::NameIndex()
{
    if (!nameIndex) {
        TKcIndexHost* host = GetIndexHost();
        TKcNameIndexObj* made =
            host ? host->FindOrCreateIndex(kPRcSetNameIndexId, kPRSetIndexOrder, 0) : nullptr;
        nameIndex = made ? TKCastTo<PRcSetNameIndex>(made, kPRcSetNameIndexId) : nullptr;
        if (nameIndex) nameIndex->manager = this;
    }
    return nameIndex;
}

// Null for no object and for one that does not answer the print interface. The answer is taken as
// the member interface first and then cast down to the part, which knows its settings.
PRcSetObj* PRSettingsOf(TKcObject* object)
{
    if (!object) return nullptr;
    // Only settings answer %PrintSet with a part of their own.
    auto* part =
        static_cast<PRcSetObj::SetPart*>(static_cast<TKcMemberIface*>(object->QueryIface(kVRDIfacePrint)));
    return part ? part->Settings() : nullptr;
}
