// A document's print settings manager (PRcSetMgmt): the data set that holds the document's
// working print settings and answers %PrintSet with them, and keeps the document's named
// settings as its children: the default-named ones, made on first use, and those the user
// names. It is made for the document on the first ask and saved with it.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkptrcell.h"
#include "print/prsetfind.h"

#include <cstdint>
#include <string>

class PRcSetObj;
class PRcSetNameIndex;
class TKcTool;
class TKCollection;

class PRcSetMgmt final : public TKcListDSet {
public:
    // The working settings with the preference store's defaults.
    PRcSetMgmt(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    ~PRcSetMgmt() override;  // the working settings, the named ones and the current cell
    // The data set's, then the working settings' own with the cleared pointer logged; undo
    // gives them back.
    void UndoableDelete() override;
    // The working settings, made again (undo-logged in the undo mode) when a delete took them.
    PRcSetObj* Working(uint16_t undoMode);

    // %PrintSet: the working settings' part; %PrintSetMgmt: the manager's part; the find and
    // replace part, which hands each step to the working settings'.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kPRcSetMgmtId; }
    uint32_t GetOleClassTag() override { return 0x2913000E; }
    TKcObject* GetNamedObject() override { return TKGetNamedObject(this); }
    void GetTypeName(char* buffer, size_t size) override;  // "PRINT SETTINGS MANAGER"
    // The data set's header, the named settings, a list with the working settings and an
    // empty list of classic sets.
    void Save(TKArchiveRecord* record) override;
    // The same; settings that cannot be read are reported (kPRWarnSettingsRecord): working
    // ones keep their defaults, named ones are left out, and the rest of the document loads.
    // The current named settings are found again by the name the working settings carry.
    void Load(TKArchiveRecord* record) override;

    // The default-named settings, made once (their PrintWhat the working settings', a current
    // selection's or nothing's read as the sheet's) and made current.
    PRcSetObj* EnsurePageSetup(uint16_t undoMode);
    PRcSetObj* Named(const char* name);  // the named settings of the name (collation), or null
    std::string DefaultName();  // the default-named settings' name
    PRcSetObj* Current();  // the current named settings, the application's defaults at first
    // Makes named (or default) settings current and copies them into the working settings.
    void MakeCurrent(PRcSetObj* named, bool ranges, uint16_t undoMode);
    // New named settings from source (the working settings when null), made current; null
    // when the name is taken (reported).
    PRcSetObj* NewNamed(const char* name, bool ranges, PRcSetObj* source, uint16_t undoMode);
    void DeleteNamed(const char* name, uint16_t undoMode);
    void RenameNamed(const char* oldName, const char* newName);
    void UseNamed(const char* name, uint16_t undoMode);
    void RedefineNamed(const char* name, bool ranges);
    void UpdateDefault();  // the working settings become the application's stored defaults
    void UseDefault(uint16_t undoMode);  // the application's defaults become current
    // The names of the named settings in name order, the default last when asked for.
    TKCollection* Names(bool withDefault);
    // Reads another file's settings record into new named settings of the file's name; a file
    // that is missing or whose record is damaged changes nothing.
    void Retrieve(const char* fileName, uint16_t undoMode);
    // The document's index of named settings (through the index host), or null.
    PRcSetNameIndex* NameIndex();
    void SaveWorking(TKArchiveRecord* record);  // under the current named settings' name

    // The manager's commands and properties by id.
    class ManagerPart final : public TKcMemberIface {
    public:
        explicit ManagerPart(PRcSetMgmt* manager) : manager_(manager) {}
        void Invoke(TKMemberCall& call) override;

    private:
        PRcSetMgmt* manager_;
    };

    TKcTool* tool;
    PRcSetObj* working = nullptr;  // null only once an undoable delete took them
    ManagerPart managerPart{this};
    PRcSetMgmtFindPart findPart{this};
    TKPtrCell current;  // the named settings applied last
    uint32_t initialised = 0;  // 1 once the default-named settings exist
    PRcSetNameIndex* nameIndex = nullptr;
};

// The index of a document's named print settings (NamedPrintSettings): found by name through
// the manager it is tied to.
class PRcSetNameIndex final : public TKcNameIndexObj {
public:
    PRcSetNameIndex(TKcNRoot* owner, uint16_t mode);
    ~PRcSetNameIndex() override;  // the manager lets go of it

    void* CastTo(TKClassId id) override;  // its class, then the name index's ids
    TKClassId GetClassId() override { return kPRcSetNameIndexId; }
    uint32_t GetOleClassTag() override { return 0x2913006E; }
    bool IsNameFree(const char* name) override;  // no named settings of the name
    bool ValidateName(const char* name) override;  // 1 to 64 characters
    TKcObjNode* GetEntry(TKcObject*, uint16_t, uint16_t) override { return nullptr; }  // keeps none
    TKcNRoot* Find(const char* name) override;  // the named settings, or null
    bool AcceptsId(uint32_t id) override { return id == kPRPropNamedPrintSettings; }
    // Kinds 0, 1 and 2: the tool's texts of the index, the entry and the entries; "" otherwise.
    const char* GetEntryName(int which) override;

    PRcSetMgmt* manager = nullptr;

private:
    std::string names_[4];
};
