// The DATABASE tool: the tool object that its exported entry makes, owner of the one
// query-definition context and the tool-wide options; the query manager of a document
// (`DQcDBMgr`, trait "%DBMGR"), which holds its query tables as children; and the query table
// (`DQcQuery`, trait "Query"), bound to one query definition whose output it refreshes into the
// worksheet. Every DCL call of these classes is followed by the tool's status check.
// User-interface thread only.
#pragma once

#include "cellengine/cefolder.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tktool.h"
#include "query/dqa.h"

#include <cstdint>
#include <string>

class RGcRange;

inline constexpr uint32_t kDQToolGroup = 13;

// X(name, code)  the codes of query tables and the manager; their texts are the tool's
#define DQ_ERROR_CODES(X) \
    X(kDQErrNoSource, 0x800dc112) /* a base source table of no text */ \
    X(kDQErrUpdates, 0x800dc127) /* not while the query allows updates */ \
    X(kDQErrNotUpdating, 0x800dc13d) /* Update while the query does not allow updates */ \
    X(kDQErrUpdateTables, 0x800dc137) /* Update over more or fewer than one input table */ \
    X(kDQErrCannotUpdate, 0x800dc138) /* Update of a source that cannot be written */ \
    X(kDQErrLimitHit, 0x800dc139) /* updates while the last run was cut at the records limit */ \
    X(kDQErrSortedUpdates, 0x800dc128) /* updates while a field is a sort key */ \
    X(kDQErrNoLocation, 0x800dc113) /* an output location that names no range */ \
    X(kDQErrInOutput, 0x800dc130) /* the field is in the output already */ \
    X(kDQErrNotInOutput, 0x800dc13a) /* the field is not in the output */ \
    X(kDQErrOnlyField, 0x800dc12b) /* the only field of the output */ \
    X(kDQErrEmptyList, 0x800bc18f) /* a field list given but empty */ \
    X(kDQErrBadName, 0x800dc131) /* a query name of no or more than 15 characters */ \
    X(kDQErrNoSuchField, 0x800dc13f) /* no field of the name */ \
    X(kDQErrHalfPair, 0x800bc197) /* a sort pair with one half, or after an omitted one */ \
    X(kDQErrAggregateType, 0x800dc126) /* an aggregate type outside 256..264 */

enum DQErrorCode : uint32_t {
#define DQ_ERROR_ENUM(name, code) name = code,
    DQ_ERROR_CODES(DQ_ERROR_ENUM)
#undef DQ_ERROR_ENUM
};

inline constexpr uint32_t kDQNameRoom = 16;  // a query's name with its terminator
inline constexpr uint32_t kDQTextRoom = 790;  // a table or field text with its terminator

// The document services of the context over the cell store's files: file names, their
// sheets, and the current file, which is that of the document whose query calls the engine.
class DQDocFiles final : public DCLDocIface {
public:
    uint32_t FileName(uint16_t file, uint32_t form, uint32_t mode, char* buffer, uint32_t size) override;
    void RefreshViews(uint16_t file, uint32_t flag) override;
    void Saved(uint16_t file) override;
    uint32_t DefaultSheet(uint16_t file) override;
    uint16_t CurrentFile() override { return current; }
    uint16_t NextFile(uint16_t file) override;
    uint16_t FileOfSheet(uint32_t sheet) override;
    uint32_t FileCount() override;
    bool CurrentCell(CMCellAddr* out) override;  // the first cell of the active view's range

    uint16_t current = 0;
};

class DatabaseTool;
class DQcDBMgr;

// The catalogue of a query table: the open files by their ids and their names in forms 2 and 0
// (the current file first), and the definition's input tables with their files' ids and the
// names they are shown by. The name arrays end with a null.
inline constexpr uint32_t kDQCatalogTables = 255;
struct DCLFileCatalog {
    uint32_t tableFileIds[kDQCatalogTables];
    uint16_t* fileIds;
    char** form2Names;
    char** form0Names;
    char** displayNames;
    DCLTableEntry** tables;
    uint32_t tableCount;  // when the table arrays were made
    uint32_t fileCount;
    uint32_t listed;
};

// The name index of a document's query tables: every lookup asks the manager it is tied to.
class DQcQryNameIndex final : public TKcNameIndexObj {
public:
    DQcQryNameIndex(TKcNRoot* owner, uint16_t mode);
    ~DQcQryNameIndex() override;  // the manager lets go of it

    void* CastTo(TKClassId id) override;  // its class, then the name index's ids
    TKClassId GetClassId() override { return kDQcQryNameIndexId; }
    bool IsNameFree(const char* name) override;  // no query table of the name
    bool ValidateName(const char*) override { return true; }
    TKcObjNode* GetEntry(TKcObject*, uint16_t, uint16_t) override { return nullptr; }  // keeps none
    // The query table of the name, or of a qualified name's name part; null without a manager.
    TKcNRoot* Find(const char* name) override;
    // Kinds 0, 1 and 2: the tool's texts of the index, the entry and the entries; "" otherwise.
    const char* GetEntryName(int which) override;

    DQcDBMgr* manager = nullptr;

private:
    std::string names_[4];
};

// A query table: a named query of a document's query manager, bound to its definition.
class DQcQuery final : public TKcDSet {
public:
    DQcQuery(DatabaseTool* tool, TKcNRoot* owner, uint16_t mode);
    ~DQcQuery() override;  // the definition deleted in the engine
    void UndoableDelete() override;  // the definition marked removed, the object to the undo log

    void* CastTo(TKClassId id) override;  // the "Query" part, then the data set's ids
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKcObject* GetNamedObject() override { return this; }
    TKClassId GetClassId() override { return kDQcQueryId; }
    bool HasName() override { return true; }
    void GetName(char* buffer, size_t size) override;  // the definition's name, else the kept one
    void SetName(const char* name) override;  // 1 to 15 characters, else kDQErrBadName
    void GetTypeName(char* buffer, size_t size) override;  // "Query"
    TKcNameIndex* GetNameIndex() override;  // the manager's
    void Hook() override;  // attached: a new definition with the tool's options, definition mode on
    // The data-set record and, deep, the name; loaded, bound to the definition of its name
    // among those of its file, or left unbound.
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;

    // Makes the query's definition current, its document's file the current file; the context.
    DCLContext* Select();
    // The definition's output refreshed (no fitting); ends definition mode. While the query
    // allows updates only the refresh that allowing them runs itself (updating) is let through;
    // it extracts the records for editing in the output.
    void Refresh(bool updating = false);
    // Its document closes: the definition's name kept as its own, the handle forgotten.
    void Detach();
    // Whether the output block holds the cell (global sheet, row, column).
    bool OutputHolds(uint32_t sheet, uint32_t row, uint32_t column);
    CLcFolder* Document();  // the engine document above the manager, or null

    // The catalogue of the open files made afresh. The tables' display names added to it (made
    // first when there is none), each its file's form-2 name (none for the current file, the
    // form-0 name for a file the catalogue does not know) and its range name, or its table text
    // for a table given by one, which makes the answer kDCLErrUnresolved; kept when made
    // already. 0 or the code. Freed with the query, or before.
    void BuildFileCatalog();
    uint32_t BuildTableNames();
    void FreeCatalog();
    // The input tables as a list of texts: each its file text when it lies in another file, then
    // its range name.
    void InputTableNames(TKValue* value);

    class Part final : public TKcMemberIface {
    public:
        explicit Part(DQcQuery* query) : query_(query) {}
        void Invoke(TKMemberCall& call) override;

    private:
        DQcQuery* query_;
    };

    DatabaseTool* tool;
    Part part{this};
    DCLQueryDef* definition = nullptr;
    char name[kDQNameRoom] = {};  // kept while unbound
    uint32_t currentField = 0;  // CurrField: the field's handle, 0 for none
    bool definitionMode = true;  // field changes do not refresh until the first Refresh
    uint32_t catalogueFreed = 1;  // 0 while a catalogue is built
    DCLFileCatalog* catalogue = nullptr;
};

// The query manager of a document: its query tables as children.
class DQcDBMgr final : public TKcListDSet {
public:
    DQcDBMgr(DatabaseTool* tool, TKcNRoot* owner, uint16_t mode);
    ~DQcDBMgr() override;  // its name index finds nothing after it

    void* CastTo(TKClassId id) override;  // the "%DBMGR" part, then the data set's ids
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKcObject* GetNamedObject() override { return this; }
    TKClassId GetClassId() override { return kDQcDBMgrId; }
    void GetTypeName(char* buffer, size_t size) override;  // ""
    // The data-set record and, deep, the definitions of its file in their saved layout, then the
    // query tables; a damaged file is refused with kDCLErrSaved.
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;
    CLcFolder* Document();  // the engine document above it, or null
    // Its query name index, made on first request through the index host, tied to it.
    TKcNameIndex* GetNameIndex() override;
    void Hook() override;  // attached: the name index made, the document's events heard

    // A new query table: of the name (kDCLErrNameUsed when taken) or the first free generated
    // one, with its base source table when given.
    DQcQuery* NewQuery(const char* name, const char* baseTable);
    void DeleteQuery(const char* name);  // kDCLErrNoQuery when there is none
    DQcQuery* Find(const char* name);  // case-blind, or null
    // The query table under the cell pointer refreshed; else the document's classic data query
    // repeats its last operation; a beep when it has none.
    void Query();
    // CurrentQuery; the first setting listens for the application's next activation, which
    // clears it again.
    void SetCurrent(DQcQuery* query);
    // Listens to the document for its closing and a disconnected external table, and to the
    // engine document for sheets that go; again after a load.
    void Listen();
    uint32_t OnEvent(TKcLinkIface* source, uint32_t code, uintptr_t data);

    class Part final : public TKcMemberIface {
    public:
        explicit Part(DQcDBMgr* manager) : manager_(manager) {}
        void Invoke(TKMemberCall& call) override;

    private:
        DQcDBMgr* manager_;
    };

    class Sink final : public TKcListenIface {
    public:
        explicit Sink(DQcDBMgr* manager) : manager_(manager) {}
        TKcObject* GetNamedObject() override { return manager_; }
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override
        {
            return manager_->OnEvent(source, code, data);
        }

    private:
        DQcDBMgr* manager_;
    };

    DatabaseTool* tool;
    Part part{this};
    Sink sink{this};
    DQcQuery* current = nullptr;  // CurrentQuery
    DQcQryNameIndex* nameIndex = nullptr;
    bool closing = false;  // the document announced that it closes
    bool hearsActivation = false;
};

class DatabaseTool final : public TKcTool {
public:
    // Opens the context and reads the options; the member tables are registered while it lives.
    DatabaseTool(uint32_t module, uint16_t mode);
    ~DatabaseTool() override;  // closing the context ends every criteria matrix
    // kDQcDBMgrId, kDQcQueryId, kDQcQryNameIndexId, kDQcDataClassicId and
    // kDQcDatabaseConnectionId owned by owner; null for any other id.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;

    DCLContext* context = nullptr;
    DQAOptions options{};
    DQDocFiles files;
};

// The services that other tools import: the output reference of a query's definition (0 or
// the DCL code), a field found by name (DQFindField's rules: forms 1 then 0, case-blind;
// computed fields out of the output only when accepted; the name first put in the engine's own
// writing when asked or when the definition has a join filter; kDQErrNoSuchField), and whether
// a field is computed.
uint32_t DQOutputReference(DQcQuery* query, CMRefRecord* out);
uint32_t DQFindField(DQcQuery* query, const char* name, DCLFieldEntry** out, uint32_t acceptComputed,
                     uint32_t compile);
uint32_t DQIsComputedField(DQcQuery* query, DCLFieldEntry* field);
// The definitions of the manager's file written to a stream in their saved layout; and read from
// one (outside input), each then bound to a new query table of the manager. 0 or the code.
uint32_t DQSaveDefinitions(DQcDBMgr* manager, TKcStream* stream);
uint32_t DQAdoptDefinitions(DQcDBMgr* manager, TKcStream* stream);

// A new range object on the block of the active view's current range, or null when the active
// view has none.
RGcRange* DQActiveRangeObject();
// The engine document of the active view, else the one that holds the object; null for none.
CLcFolder* DQActiveFolder(TKcNRoot* object);
// The cells a range object stands for; false when it stands for none.
bool DQRangeCells(RGcRange* range, CMRefRecord* out);
// The range name's own record of the external table a range stands for (the engine knows the
// table by it), or null.
CMRefRecord* DQExternalTableOf(RGcRange* range);

// The tool's entry, exported by name as DATABASEToolCt: the new tool, or null.
TKcTool* DATABASEToolCt(uint32_t module);

// The member tables of the tool's group.
void DQRegisterMembers();
void DQWithdrawMembers();
