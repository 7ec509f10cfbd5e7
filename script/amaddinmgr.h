// The add-in manager (AMcAddinMgrDset): the application's list of known add-ins (compiled script
// files opened as documents without a window), their loading and unloading, the list stored
// across runs, and the trait Addin through which scripts and menus reach it. One object, an
// aggregated item of the application made by the scripting-interface tool.
#pragma once

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tkptrcell.h"
#include "shell/vrdaddinlist.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TKCollection;
class VRDcCNVardle;

// Flags of an add-in record.
enum : uint32_t {
    kAMChanged = 0x0001,  // the wanted state is set and not yet carried out
    kAMWanted = 0x0002,  // loaded (set) or unloaded (clear) at the next processing
    kAMDeleted = 0x0004,  // removed at the next processing
    kAMTemporary = 0x0008,  // loaded for a file not in the list: stored as not to be loaded
    kAMRemoveOnClose = 0x1000,  // freed as soon as its document is deleted
};
inline constexpr size_t kAMNameBytes = 256;  // a record's name and its end
inline constexpr size_t kAMDescriptionBytes = 772;  // a description and its end

// One known add-in: a node of the manager's list.
class AMcAddinRecord final : public TKcObjNode {
public:
    AMcAddinRecord(const char* text, uint32_t flags);  // the name must fit (AMNameFits)
    ~AMcAddinRecord() override;  // empties the document cell

    char name[kAMNameBytes] = {};
    TKPtrCell document;  // watched by the manager's listener while loaded
    uint32_t loaded = 0;
    uint32_t flags;
};

class AMcAddinMgrDset final : public TKcDSet {
public:
    AMcAddinMgrDset(uintptr_t context, TKcNRoot* owner, uint16_t mode);  // the stored list read
    ~AMcAddinMgrDset() override;  // frees the records; closes no add-in

    void* CastTo(TKClassId id) override;  // the Addin part, the listener, then the data set's ids
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override;

    // Hears the deletion of loaded add-ins' documents.
    class Listener final : public TKcListenIface {
    public:
        explicit Listener(AMcAddinMgrDset* manager) : manager(manager) {}
        TKcObject* GetNamedObject() override { return manager; }
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
        AMcAddinMgrDset* manager;
    };
    // The trait's commands and properties, and the application's call at its end.
    class AddinPart final : public VRDcAddinIface {
    public:
        explicit AddinPart(AMcAddinMgrDset* manager) : manager(manager) {}
        void Invoke(TKMemberCall& call) override;
        uint32_t SaveAndCloseAddins() override;
        AMcAddinMgrDset* manager;
    };

    Listener listener{this};
    AddinPart addin{this};
    TKcObjList* list = nullptr;  // the records in the order they were added
};

// Each record in list order; the body may free the record it is given.
template <typename Body>
void AMForEachRecord(AMcAddinMgrDset* manager, Body&& body)
{
    TKcObjList* list = manager->list;
    for (TKListLink* link = list->First(); link != &list->sentinel;) {
        TKListLink* next = link->next;
        body(static_cast<AMcAddinRecord*>(TKNodeOfLink(link)));
        link = next;
    }
}

// Whether a name fits a record; a name that does not is refused with a message (never cut).
bool AMNameFits(const char* name);
// A new record appended with the name (which must fit) and the flags, not loaded.
AMcAddinRecord* AMAppendRecord(AMcAddinMgrDset* manager, const char* name, uint32_t flags);
// FindRecord: the first record whose name is the text, character by character; null.
AMcAddinRecord* AMFindRecord(AMcAddinMgrDset* manager, const char* name);
// LoadRecord: the record's file opened as a read-only document without a window (the undo log
// flushed after the open when asked), kept in the record's cell and watched; an error on the way
// resets the application's view-data class and passes on, the record staying not loaded.
void AMLoadRecord(AMcAddinMgrDset* manager, AMcAddinRecord* record, bool flushUndo);
// UnloadRecord: the document is closed without saving; a record marked deleted goes with it.
void AMUnloadRecord(AMcAddinMgrDset* manager, AMcAddinRecord* record);
// ProcessAddinList: the deletions and the wanted states marked are carried out, in list order.
void AMProcessAddinList(AMcAddinMgrDset* manager);
// IsAddinNameUnique: false when a record not marked deleted has the file's name part.
bool AMIsAddinNameUnique(AMcAddinMgrDset* manager, const char* name);
// FindLoadedAddin: the document of the first loaded add-in whose file name matches the name over
// the parts the name has; null.
VRDcCNVardle* AMFindLoadedAddin(AMcAddinMgrDset* manager, const char* name);
// OpenAddin: the add-in's document, its file looked for in the add-in folder with the add-ins'
// extension and loaded when needed. Refuses another extension (0x800FC116), a missing file
// (0x4000C101) and, for a file not in the list, a name part already listed (0x4000C112).
VRDcCNVardle* AMOpenAddin(AMcAddinMgrDset* manager, const char* name);
// UnloadAddin: the first listed add-in matching the name is unloaded; 0x800FC117 when there is
// none or it is not loaded.
void AMUnloadAddin(AMcAddinMgrDset* manager, const char* name);
// The text of an object's property read by id ("" when it has none or the read fails).
std::string AMPropertyText(TKcObject* object, uint32_t id);
// The add-in folder of the program: its folder, the add-in folder's text and a backslash.
std::string AMAddinDirectory();
// The add-in's description: its document's for a loaded one, the file's stored one otherwise,
// "" for a name not in the list; at most 771 bytes, cut at a character.
std::string AMAddinDescription(AMcAddinMgrDset* manager, const char* name);
// The list as the collections of Addins and AddinList give it: one item per record not marked
// deleted, marked with the wanted state while it is pending, else with the loaded state.
void AMListCollection(AMcAddinMgrDset* manager, TKCollection* collection);
// The loaded add-ins, each item its record's name with its document as the extra value.
void AMLoadedCollection(AMcAddinMgrDset* manager, TKCollection* collection);
// RunKVSFile: the script file at the path loaded by the engine's runtime (opened when the tool
// has none) as scripts of its own, refused with 0x800FC111 and the path; then its entry run (its
// main code for an empty entry), a script error reported by the tool.
void AMRunScriptFile(const char* path, const char* entry);
// RunKVSFileFromChoice: the application property's text and the file text of the tool's language
// module make the path the open dialog starts at (its folder and pattern); the file the user
// chooses runs through the manager's RunKVSFile with the entry text. A cancel runs nothing.
void AMRunScriptFileFromChoice(AMcAddinMgrDset* manager, uint32_t property, uint32_t fileText,
                               uint32_t entryText);
// The manager's member table, registered with the scripting-interface tool's traits.
extern const TKClassTable kAMAddinClass;
