// The trait Addin as scripts, menus and the application reach it by id: loading, unloading and
// asking for add-ins by name, the list's entries and their wanted states, an add-in's entry point
// run, its description, the user functions' cells recalculated, the add-ins loaded at start, and
// the collections and the folder its properties give.
#include "script/amaddinmgr.h"

#include "core/cellmgr/cmwatch.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "script/wkvitool.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrddocfile.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

#include <string>

namespace {

// An argument counts as given only when it lies within the count and is marked neither empty nor
// missing. TextArg and WordArg build on this, so they may be asked for positions the caller left
// out.
bool Given(const TKMemberCall& call, uint32_t index)
{
    return index < call.count && call.args && !(call.args[index].flags & (kTKValEmpty | kTKValMissing));
}

// The type is tested because a caller may pass something other than text; that reads as "", just
// like an argument left out. Use the pointer only while the call's arguments exist.
const char* TextArg(const TKMemberCall& call, uint32_t index)
{
    if (!Given(call, index)) return "";
    const TKValue& arg = call.args[index];
    return arg.type == kTKValText && arg.payload ? TKValueText(&arg) : "";
}

// Takes the low 32 bits of the payload without looking at the type, and 0 when the argument is not
// given.
uint32_t WordArg(const TKMemberCall& call, uint32_t index)
{
    return Given(call, index) ? uint32_t(call.args[index].payload) : 0;
}

void SetObject(TKValue* value, TKcObject* object)
{
    // A caller that wants no result passes no value, and the command has still done its work by
    // then.
    if (!value) return;
    TKValueClear(value);
    TKValueSet(value, reinterpret_cast<uintptr_t>(object), kTKValObject);
}

void SetShort(TKValue* value, bool on)
{
    if (!value) return;
    TKValueClear(value);
    TKValueSet(value, on ? 1 : 0, kTKValShort);
}

void SetCollection(TKValue* value, TKCollection* collection)
{
    // The value must not be null here; Get has already tested it. The owned mark in the high byte
    // hands the collection to the value, whereas SetObject passes an object without that mark.
    TKValueClear(value);
    TKValueSet(value, reinterpret_cast<uintptr_t>(collection),
               uint16_t(kTKValCollection | (kTKValOwned << 8)));
}

// An application property's text followed by a text of the tool's language module.
std::string PathOf(uint32_t property, uint32_t text)
{
    return AMPropertyText(TKGetApp(), property) + WKVIText(WKVITool(), text);
}

// LoadAddinAndCallEntryPoint: the add-in (loaded when needed) runs the procedure of the entry's
// text through its scripts' RunScript.
void CallEntryPoint(AMcAddinMgrDset* manager, const TKMemberCall& call)
{
    const std::string path = PathOf(WordArg(call, 0), WordArg(call, 1));
    // Loaded add-ins are searched first, so the folder, extension and file checks of AMOpenAddin
    // run only when the add-in still has to be found on disk.
    VRDcCNVardle* document = AMFindLoadedAddin(manager, path.c_str());
    if (!document) document = AMOpenAddin(manager, path.c_str());
    if (!document) return;
    const std::string entry = WKVIText(WKVITool(), WordArg(call, 2));
    TKValue args[3];
    for (TKValue& arg : args) TKValueInitRecord(&arg);
    TKValueSetString(&args[0], entry.c_str(), 0);
    TKValueSet(&args[1], 0, kTKValBool);
    TKValueSet(&args[2], 0, kTKValBool);
    // The error is caught so that the three arguments are cleared on both ways out; it is thrown
    // again with its code afterwards.
    const TKCaught caught =
        TKCatch([&] { TKExecuteCommand(document, nullptr, kTKCmdRunScript, args, 3, 0, 0); });
    for (TKValue& arg : args) TKValueClear(&arg);
    if (caught) TKThrow(caught.code);
}

// ScriptFileList as a list: every document of the application's file index, then the loaded
// add-ins.
TKCollection* ScriptFiles(AMcAddinMgrDset* manager)
{
    auto* files = new TKCollection(0, 0);
    TKcNameIndexObj* index = VRDGetApp() ? VRDAppGetFileIndex(VRDGetApp()) : nullptr;
    if (index && index->entries) {
        TKcObjList* entries = index->entries;
        for (TKListLink* link = entries->First(); link != &entries->sentinel; link = link->next) {
            auto* document = TKCastTo<VRDcCNVardle>(link->object, kVRDcCNVardleId);
            VRDFileName* name = document ? VRDDocGetFileName(document) : nullptr;
            // An entry that is no such document, or has no file name, is still listed: its name is
            // empty and its object is the extra value.
            TKCollectionItem* item =
                TKCollectionAdd(files, name ? name->GetPath() : "", 0, kTKItemOwnsName, 0);
            TKValueSet(&item->extra, reinterpret_cast<uintptr_t>(link->object), kTKValObject);
        }
    }
    AMLoadedCollection(manager, files);
    return files;
}

// Answers a property read. An unknown id leaves the value as it was, whereas an unknown command in
// Invoke throws.
void Get(AMcAddinMgrDset* manager, TKMemberCall& call)
{
    TKValue* value = call.value;
    if (!value) return;
    switch (call.id) {
    case kAMPropAddins:
    case kAMPropAddinList: {
        auto* list = new TKCollection(0, 0);
        AMListCollection(manager, list);
        SetCollection(value, list);
        break;
    }
    case kAMPropLoadedAddinList: {
        auto* list = new TKCollection(0, 0);
        AMLoadedCollection(manager, list);
        SetCollection(value, list);
        break;
    }
    case kAMPropScriptFileList:
        // One property has two answers: the list of script files when the caller asks for the
        // choices, otherwise the active document as an object.
        if (call.flags & kTKCallChoices) {
            SetCollection(value, ScriptFiles(manager));
        } else if (TKcObject* active = VRDGetApp() ? TKAppGetActiveDocument(VRDGetApp()) : nullptr) {
            SetObject(value, TKCastTo<VRDcCNVardle>(active, kVRDcCNVardleId));
        } else {
            // Without an application or an active document the value is cleared and marked
            // missing, so the caller can tell this from an object.
            TKValueClear(value);
            value->flags |= kTKValMissing;
        }
        break;
    case kAMPropAddinDirectory:
        TKValueClear(value);
        TKValueSetString(value, AMAddinDirectory().c_str(), 0);
        break;
    default:
        break;
    }
}

}  // namespace

void AMListCollection(AMcAddinMgrDset* manager, TKCollection* collection)
{
    AMForEachRecord(manager, [&](AMcAddinRecord* record) {
        if (record->flags & kAMDeleted) return;
        // A pending change outweighs the present state. A loaded record with flags 0x0001 is shown
        // unmarked, as it is about to be unloaded; one not loaded with 0x0003 is shown marked.
        const bool marked =
            (record->flags & kAMChanged) ? (record->flags & kAMWanted) != 0 : record->loaded != 0;
        TKCollectionAdd(collection, record->name, 0, kTKItemOwnsName, 0);
        // The mark goes by position, so it has to follow the add at once: the new item is the
        // last, at count minus one.
        TKCollectionMarkItem(collection, int32_t(collection->Count()) - 1, marked);
    });
}

void AMLoadedCollection(AMcAddinMgrDset* manager, TKCollection* collection)
{
    AMForEachRecord(manager, [&](AMcAddinRecord* record) {
        if (!record->loaded || !record->document.object) return;
        TKCollectionItem* item = TKCollectionAdd(collection, record->name, 0, kTKItemOwnsName, 0);
        // The cast to TKcObject comes before the cast to an integer because a reader gets the
        // number back as a TKcObject pointer, and a base part may lie at another address than the
        // whole object.
        TKValueSet(&item->extra,
                   reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(record->document.object)),
                   kTKValObject);
    });
}

// Serves property reads and commands; a call for another reason, such as setting a property,
// returns without effect. Commands put their result into the call's value, if there is one.
void AMcAddinMgrDset::AddinPart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallGet) {
        Get(manager, call);
        return;
    }
    if (call.reason != kTKCallCommand) return;
    switch (call.id) {
    case kAMCmdLoadAddin:
        SetObject(call.value, AMOpenAddin(manager, TextArg(call, 0)));
        break;
    case kAMCmdUnloadAddin:
        AMUnloadAddin(manager, TextArg(call, 0));
        break;
    case kAMCmdIsAddinLoaded:
        SetShort(call.value, AMFindLoadedAddin(manager, TextArg(call, 0)) != nullptr);
        break;
    case kAMCmdLoadAddinAndCallEntryPoint:
        CallEntryPoint(manager, call);
        break;
    case kVRDCmdRunCheck:  // AddListEntry: a pending delete or temporary mark is dropped
        // The assignment replaces the whole flag word: 0x000E becomes 0x0001, a pending change
        // with kAMWanted clear, so the next processing takes the entry as one to be unloaded. A
        // new entry gets 0, with nothing pending.
        if (AMcAddinRecord* record = AMFindRecord(manager, TextArg(call, 0)))
            record->flags = kAMChanged;
        else if (AMNameFits(TextArg(call, 0)))
            AMAppendRecord(manager, TextArg(call, 0), 0);
        break;
    case kAMCmdDeleteListEntry:
        // Only marks the record. It stays in the list until AMProcessAddinList runs, but
        // AMListCollection and AMIsAddinNameUnique already pass over it.
        if (AMcAddinRecord* record = AMFindRecord(manager, TextArg(call, 0))) record->flags |= kAMDeleted;
        break;
    case kAMCmdSetAddinState:
        // Stores the wish without loading or unloading; a name not in the list is ignored. On
        // flags 0, state 1 gives 0x0003 and state 0 gives 0x0001.
        if (AMcAddinRecord* record = AMFindRecord(manager, TextArg(call, 0))) {
            record->flags |= kAMChanged;
            if (WordArg(call, 1))
                record->flags |= kAMWanted;
            else
                record->flags &= ~kAMWanted;
        }
        break;
    case kAMCmdProcessAddinList:
        AMProcessAddinList(manager);
        break;
    case kVRDCheckCommand:  // IsAddinNameUnique
        SetShort(call.value, AMIsAddinNameUnique(manager, TextArg(call, 0)));
        break;
    case kAMCmdAddinDescription:
        // Without a place for the result the description is not looked up at all, which spares
        // reading the file.
        if (call.value) {
            TKValueClear(call.value);
            TKValueSetString(call.value, AMAddinDescription(manager, TextArg(call, 0)).c_str(), 0);
        }
        break;
    case kAMCmdRecalcUserFunctions:
        CMFormulasRecheck();
        break;
    case kSBCmdRunMacro:  // RunKVSFile: an entry that is no text (the icon bar's frame) is none
        AMRunScriptFile(TextArg(call, 0), TextArg(call, 1));
        break;
    case kAMCmdRunKVSFileFromChoice:
        AMRunScriptFileFromChoice(manager, WordArg(call, 0), WordArg(call, 1), WordArg(call, 2));
        break;
    case kVRDCmdLoadAddinAtStartUp:
        // Unlike LoadAddin this takes only names already listed, written exactly alike, and
        // ignores others. It asks for the undo log to be flushed after the open.
        if (AMcAddinRecord* record = AMFindRecord(manager, TextArg(call, 0)))
            if (!record->loaded) AMLoadRecord(manager, record, true);
        break;
    default:
        TKThrow(kTKErrNoMember);
    }
}
