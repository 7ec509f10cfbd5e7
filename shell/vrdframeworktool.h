// The VARDLE tool: the application-framework tool (tool id 0x01100000, classes 0x0112....)
// whose factory makes the objects that stand for a document file: the document container,
// its view data and the index of its views, its view data sets, the package managers, the
// dirt-bag manager and the style pool. VARDLEToolCt makes the tool when the registry loads it.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkcontainer.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkstylepart.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwframe.h"
#include "platform/gfx/wsm.h"
#include "shell/vrddocinfo.h"
#include "shell/vrdstreamrecords.h"

#include <cstdint>

class TKcAppViewData;
class TKcWindow;
class VRDFileName;
class VRDcAppl;
class VRDcCNPackMgr;
class VRDcCNVDS;
class VRDcCNViewIDX;
class VRDcCloseTask;
class VRDcFileCipher;
class VRDcPollTask;
class LockMgr;
class VRDcCNVardle;

// The print interface of documents, which printing lends at start-up: its id, and the part
// made on a document's first ask for it and freed with the document. Without it a document
// answers no print interface.
struct VRDDocumentPrintHooks {
    TKClassId iface;
    void* (*make)(VRDcCNVardle* doc) = nullptr;
    void (*free)(void* part) = nullptr;
};
void VRDSetDocumentPrintHooks(const VRDDocumentPrintHooks* hooks);  // the table stays the caller's

inline constexpr uint32_t kVRDUnplaced = 0x80000000;
inline constexpr uint32_t kVRDDocumentOleTag = 0x00020D0B;

class VRDcFrameworkTool : public TKcTool {
public:
    explicit VRDcFrameworkTool(uint32_t module);
    void* CastTo(TKClassId id) override;  // the safe and counted classes and 0 only
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;  // the class factory
};

// The document container: one workbook file and what the application keeps about it.
class VRDcCNVardle : public TKcCONTAINER {
public:
    VRDcCNVardle(TKcNRoot* owner, uint16_t mode);
    ~VRDcCNVardle() override;  // its file name, texts and counter table

    void* CastTo(TKClassId id) override;
    TKClassId GetClassId() override { return kVRDcCNVardleId; }
    uint32_t GetOleClassTag() override { return kVRDDocumentOleTag; }
    bool HasName() override { return true; }
    void GetName(char* buffer, size_t size) override;  // the reference text, bare
    void SetName(const char* text) override;  // keeps a copy as the container's name
    // Whether a "<<file>>" reference, or a whole text as a file name, names its file; end gets
    // the position after the reference.
    bool MatchName(const char* text, const char** end) override;
    TKcNameIndex* GetNameIndex() override;  // the application's file index
    // Its close and print parts, its content, the container's, then an aggregated item made on
    // demand (none while the native content is read).
    void* QueryIface(TKClassId id) override;
    TKClassId GetViewDataClass(TKcObject* object) override;  // the container's view data
    // The container's own part of its stream: record 266 (its protection states and its
    // counters), its views with their window records, the items of its collection, then its
    // content as the group of its class.
    void Save(TKArchiveRecord* record) override;
    // The same read back: the content read waits in loadedContent for the stream's end. A load
    // that fails takes away the views and items it added and keeps the counters and states.
    void Load(TKArchiveRecord* record) override;
    // The container's undoable delete, then its collection's.
    void UndoableDelete() override;

    // Its children (vrdcontainerchildren.cpp). The type name, text 782.
    void GetTypeName(char* buffer, size_t size) override;
    // The document's own name, else a child of an unnamed document, else an item of the
    // collection.
    TKcNRoot* FindChildByName(const char* name) override;
    // The document (kTKIterDSets), its children (kTKIterDescend; kTKIterDescendUnnamed while
    // it has no name) before the collection's items; neither bit answers nothing.
    TKcDSetChildIter* NewChildIterator(uint16_t filter) override;
    // Makes the document of the class (0: the tool registry's document class): the workbook
    // through the content its layer makes, any other class as a child. It replaces the one
    // kept; null when none could be made.
    TKcObject* CreateDocument(TKClassId classId);
    // The document kept, or the one of the stored document class, made now.
    TKcObject* GetDocument();
    bool locking = false;  // its Lock runs the current window's

    // Its active object (vrdcontaineractive.cpp): the application's active view while it is
    // one of this document's, kept with the main frame's view data of that moment.
    void RememberActiveObject();
    void GetActiveObject(TKPtrCell* out);  // the remembered object into the cell, referenced
    TKPtrCell activeObject;  // watched
    TKPtrCell frameView;  // watched
    VRDcPollTask* polls[4] = {};  // its poll tasks by slot (vrdpolltasks.h), owned by the scheduler

    // Its state switches (vrddocstate.cpp). Flag 0 marks it changed; any other flag marks it
    // saved, clearing the cell engine's sheet marks with it. The zone 0x2000 logs the change
    // for undo. Then the second (embedding) switch with the same arguments.
    void NoteModified(uint32_t flag, uint32_t zone) override;
    void MarkOleState(uint32_t flag, uint32_t zone);  // the second switch alone
    bool IsOleClean();  // neither the second switch nor the engine's second marks set

    // The next number of a key (added with the start value when missing), raised by one.
    uint32_t NextNumber(uint32_t key, uint32_t start);  // VRDDocNextNumber
    VRDcCNViewIDX* ViewIndex();  // the index of its windows, made on first use

    struct Counter {
        uint32_t key;
        uint32_t next;
    };
    Counter* counters = nullptr;  // general pool, in steps of 16 entries
    uint16_t counterCount = 0;
    VRDFileName* fileName = nullptr;
    char* substituteName = nullptr;  // shown instead of the file name (an untitled document's)
    uint32_t flags = 1;  // bit 0: no load running
    uint16_t textCodePage = 256;
    TKcObject* streamObject = nullptr;  // owned: the document, the root object of the native stream
    TKClassId documentClass = 0;  // the class of the document to make when first asked for
    // The document properties: texts, the creation, modification and last-printed dates,
    // revisions and stored editing minutes; the open date, the size and the 16-byte block.
    VRDDocInfo info;
    double openDate = 0;
    uint32_t size = 0;
    uint8_t block[16] = {};
    VRDcCNViewIDX* viewIndex = nullptr;  // owned
    // Its stream: the pack manager written first (owned, made at the first save), the version
    // of the container record being read, the content its Load read, and whether a Load runs.
    VRDcCNPackMgr* packManager = nullptr;
    uint32_t streamVersion = kVRDContainerVersion;
    TKcObject* loadedContent = nullptr;  // owned until the stream load takes it
    bool loadingRecord = false;
    // Its file operations: the state bits of a read or write, the writes counted, the file
    // type of its own file, the password object its file is written with, and the date-time
    // at which the current editing period began.
    uint32_t state = 1;
    uint32_t writeCount = 0;
    int32_t fileType = 255;
    VRDcFileCipher* password = nullptr;  // owned
    double lastSaveClock = 0;
    // Its closing: the close task it owns from its construction, the open mode it was opened
    // in, and the part that serves its close command.
    VRDcCloseTask* closeTask = nullptr;
    uint32_t openMode = 259;
    class ClosePart final : public TKcMemberIface {
    public:
        explicit ClosePart(VRDcCNVardle* doc) : doc_(doc) {}
        // "Close" with its optional save choice; Activate shows the document (VRDDocShow);
        // Active is its first window's.
        void Invoke(TKMemberCall& call) override;

    private:
        VRDcCNVardle* doc_;
    };
    ClosePart closePart{this};
    // Its protections (vrdprotection.h): the seal's check value (meaningful while the flag
    // kVRDDocFlagFormatProtected says it is sealed), the lock that holds its file's reservation
    // while it has it, and whether it reads its file shared, without the reservation.
    uint8_t sealCheck[16] = {};
    LockMgr* reservation = nullptr;
    bool shared = false;
    // What the document offers printing, made on the first ask, and the hooks that made it.
    void* printPart = nullptr;
    const VRDDocumentPrintHooks* printHooks = nullptr;
    // The part of its Document trait (0x01007C00) that serves its commands.
    class DocumentPart final : public TKcMemberIface {
    public:
        explicit DocumentPart(VRDcCNVardle* doc) : doc_(doc) {}
        // "Save": the document to its own file, its name asked first when it has none.
        void Invoke(TKMemberCall& call) override;

    private:
        VRDcCNVardle* doc_;
    };
    DocumentPart documentPart{this};
    // Its Object trait's part: Goto (0x01000304) brings its first window to the front. Its
    // captions are pieces of its file name (vrdcontainername.cpp), and its name is its file's:
    // setting the Name property is refused.
    class ObjectPart final : public TKcObjectIface {
    public:
        explicit ObjectPart(VRDcCNVardle* doc) : TKcObjectIface(doc), doc_(doc) {}
        void Invoke(TKMemberCall& call) override;
        // Kinds 256 and 260: name and extension; 258 and any other: the path; 261: the
        // extension; 257 and 259, or no file name: no value.
        void GetCaption(TKCaptionRecord* record) override;
        void Property(TKValue* value, uint32_t id, uint16_t mode) override;

    private:
        VRDcCNVardle* doc_;
    };
    ObjectPart objectPart{this};
    // Its %Persistent part (0x0100B000): Description, the document's item 0 text; no value
    // while it is not set.
    class PersistentPart final : public TKcMemberIface {
    public:
        explicit PersistentPart(VRDcCNVardle* doc) : doc_(doc) {}
        void Invoke(TKMemberCall& call) override;

    private:
        VRDcCNVardle* doc_;
    };
    PersistentPart persistentPart{this};
    // Its HasDaTimeObj part (0x01A02600, vrdcontainerdates.cpp): CreationDate and ModifiedDate,
    // date-time objects of the scripting objects bound to its CreationDateVal and
    // ModifiedDateVal, made on first use and kept; they are not set (kTKErrReadOnly).
    class DatesPart final : public TKcMemberIface {
    public:
        explicit DatesPart(VRDcCNVardle* doc) : doc_(doc) {}
        void Invoke(TKMemberCall& call) override;

    private:
        VRDcCNVardle* doc_;
    };
    DatesPart datesPart{this};
    TKPtrCell dates[2];  // plain cells: the creation and the modification date
    // Its aggregated items (its file preferences among them), listed in the tool registry
    // under the container's class.
    class Collection final : public TKcCollectionIface {
    public:
        explicit Collection(VRDcCNVardle* doc) : TKcCollectionIface(doc) {}
        TKClassId GetOwnerKind() override { return kVRDcCNVardleId; }
    };
    Collection collection{this};
};

// A window of the container asked to close (save: the close's save choice, or null): an
// auxiliary one is deleted alone (undoably); the last ordinary one closes the document
// through its Close command, with its questions; any other is queued on the document's
// close task, which closes one window per run.
void VRDViewCloseRequest(VRDcCNVDS* view, const TKValue* save);
// The document window the main frame shows active, or null: File > Close closes it.
VRDcCNVDS* VRDActiveDocumentWindow(VRDcAppl* app);
// Queues the window on its document's close task (once) and makes the task ready.
void VRDQueueWindowClose(VRDcCNVardle* doc, VRDcCNVDS* view);
// Runs the document's pending window closes now.
void VRDContainerFlushCloses(VRDcCNVardle* doc);
// The Document commands that forward to the active object and tell the application's
// dependants of an action: CopySelection, CutSelection (an optional argument) and ExecuteAction
// (a value and a word, told as kVRDNoticeExecuteAction with a VRDActionNotice).
struct VRDActionNotice {
    uint32_t value;
    uint32_t word;
};
// CopySelection and CutSelection: the clipboard command (CopyToClipboard or Cut) with the
// caller's argument on the document's active object. While the application's active object is
// another document's, the document is brought forward first and the object it remembers used.
void VRDContainerClipboardCommand(VRDcCNVardle* doc, uint32_t commandId, TKValue* argument);
// The container's current window: its first view that is not auxiliary, or null.
VRDcCNVDS* VRDContainerCurrentView(VRDcCNVardle* doc);
// Stores the class of the document the container makes when first asked for it; 0 stores the
// tool registry's document class (0 when the registry names none).
void VRDContainerSetDocClass(VRDcCNVardle* doc, TKClassId classId);

// Flags of a container's view: an auxiliary window, not counted among the document's windows,
// and one that is not listed.
enum : uint32_t { kVRDViewAuxiliary = 0x1, kVRDViewUnlisted = 0x2 };

// The view data of a container: the window coordinates it opens with (0x80000000 unset),
// its view number and title, and the application view data whose window holds its frame.
class VRDcCNVDS : public TKcViewData, public TKcLinkIface {
public:
    VRDcCNVDS(TKcNRoot* owner, uint16_t mode);
    ~VRDcCNVDS() override;
    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return TKcViewData::GetNamedObject(); }
    void* QueryIface(TKClassId id) override;  // its parts, its options, else the owner's
    TKClassId GetClassId() override { return kVRDcCNVDSId; }
    bool HasName() override { return true; }
    void GetName(char* buffer, size_t size) override;  // its title, else the default caption
    void SetName(const char* text) override;  // the title (a copy); the number goes
    // The view data without the document it shows, then its window record: placement (unset
    // fields as 0x80000000), number and title.
    void Save(TKArchiveRecord* record) override;
    // The view data and the window record as they were saved; then the number and default
    // caption when it carried neither.
    void Load(TKArchiveRecord* record) override;
    // Its title exactly, or else the default caption, which must begin with the prefix.
    bool MatchName(const char* text, const char** rest) override;
    TKcNameIndex* GetNameIndex() override;  // the document's index of its windows
    bool IsListed() const { return !(flags & kVRDViewUnlisted); }
    // A new view: its number and default caption as on loading, the placement unset.
    void InitAfterCreate();
    // VRDViewDataAssignNumber: a view with neither title nor number takes the smallest window
    // number the document's other windows leave free whose default caption is free in the
    // index, and is entered there.
    void AssignNumber();
    // VRDCNVDSMakeFrame: the frame of the view in the window of the application view data
    // that holds it, made by that view data; an existing frame is kept.
    TKcObject* CreateView(TKcObject* parent) override;

    // Its Window trait (0x01005C00): the window's visibility, position, size and caption by
    // property, kept in the stored placement while no window is open; maximise, minimise, move,
    // resize and restore of the open window.
    class WindowPart final : public TKcMemberIface {
    public:
        explicit WindowPart(VRDcCNVDS* view) : view_(view) {}
        void Invoke(TKMemberCall& call) override;

    private:
        VRDcCNVDS* view_;
    };
    WindowPart windowPart{this};
    // Its %Close part (vrdwindowclose.cpp): Close closes this window; the document goes with
    // its last ordinary window. Activate activates its window, or shows the document while it
    // has none; Active: whether its window is in the focus holder's chain.
    class ClosePart final : public TKcMemberIface {
    public:
        explicit ClosePart(VRDcCNVDS* view) : view_(view) {}
        void Invoke(TKMemberCall& call) override;

    private:
        VRDcCNVDS* view_;
    };
    ClosePart closePart{this};
    // Its DocWindow trait (0x01008200, vrdcndocwindow.cpp): the document it shows and whether
    // its open window is maximised or minimised, read by property.
    class DocWindowPart final : public TKcMemberIface {
    public:
        explicit DocWindowPart(VRDcCNVDS* view) : view_(view) {}
        void Invoke(TKMemberCall& call) override;

    private:
        VRDcCNVDS* view_;
    };
    DocWindowPart docWindowPart{this};
    // Its options as the frame reads them (interface 0x01121600): its flags.
    class Options final : public TKViewDataOptions {
    public:
        explicit Options(VRDcCNVDS* view) : view_(view) {}
        uint32_t OptionWord() override { return view_->flags; }

    private:
        VRDcCNVDS* view_;
    };
    Options options{this};

    TKPtrCell holder;  // watched: the application view data that holds the view
    int32_t rect[4] = {int32_t(kVRDUnplaced), int32_t(kVRDUnplaced), int32_t(kVRDUnplaced),
                       int32_t(kVRDUnplaced)};  // x, y, width, height
    uint16_t number = 0;
    char* title = nullptr;  // general pool, or null
    TKcWindow* frame = nullptr;  // the frame its window is, while it has one
    uint32_t flags = 0;  // kVRDViewAuxiliary, kVRDViewUnlisted
    bool indexed = false;  // entered in the document's index of windows
};

// The index of a container's views.
class VRDcCNViewIDX : public TKcNameIndexObj {
public:
    VRDcCNViewIDX(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;
    TKClassId GetClassId() override { return kVRDcCNViewIDXId; }
    // 0x3F0107, 0x3F0108, 0x3F0109 for kinds 0, 1 and 2; null otherwise.
    const char* GetEntryName(int which) override;
    bool ValidateName(const char* name) override;  // the base rule, and never the reserved caption
    bool AcceptsId(uint32_t kindId) override;  // only the document's "DocWindows"
};

// The package managers of a container: named roots, the first object of the container's
// stream, whose Load decides how the stream is unpacked. The base answers the casts of every
// pack manager: its object-interface part for BaseObject and the named part, which dispatch by
// id can call, for %Persistent.
class VRDcCNPackMgr : public TKcNRoot {
public:
    VRDcCNPackMgr(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;
    void Save(TKArchiveRecord* record) override = 0;
    void Load(TKArchiveRecord* record) override = 0;
    TKClassId GetClassId() override = 0;
};

// The pack manager that reloads a whole document, written by every save.
class VRDcCNDefaultPackMgr : public VRDcCNPackMgr {
public:
    VRDcCNDefaultPackMgr(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // its class, then the base's
    TKClassId GetClassId() override { return kVRDcCNDefaultPackMgrId; }
    void Save(TKArchiveRecord* record) override;  // the header, then the container's Save
    // The header, then the container's Load; without a container, or inside one that is
    // loading already, the stream is damaged (0x803FC11E).
    void Load(TKArchiveRecord* record) override;
};

// The pack manager of extracted data: saves and loads as the default one under its own class.
class VRDcCNExtractPackMgr : public VRDcCNDefaultPackMgr {
public:
    VRDcCNExtractPackMgr(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // its class, then the default one's
    TKClassId GetClassId() override { return kVRDcCNExtractPackMgrId; }
};

// The dirt-bag manager of a document: its records in a list of a pool of their own.
class VRDcDirtBagManager : public TKcNRoot {
public:
    VRDcDirtBagManager(TKcNRoot* owner, uint16_t mode);
    ~VRDcDirtBagManager() override;  // the pool, and with it the list
    void Save(TKArchiveRecord* record) override;  // the object header
    void Load(TKArchiveRecord* record) override;
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kVRDcDirtBagManagerId; }

    TKPoolId pool = 0;
    struct Records {
        uint16_t word;
        uint32_t value;
        TKcList list;
        uint32_t count;
    }* records = nullptr;
};

// The named-style pool of a document: its style part gives the style manager whose ids the
// document's objects use, and the pool travels with the document's stream (vrdstylepool.cpp).
class SMcDSet : public TKcNRoot, public TKcStylePart {
public:
    SMcDSet(TKcNRoot* owner, uint16_t mode);
    ~SMcDSet() override;  // the style manager ends
    void* CastTo(TKClassId id) override;  // its style part (0x01FCC800), then the base's
    TKClassId GetClassId() override { return kVRDSMcDSetId; }
    uint32_t StyleManager() override { return styles; }
    // The object header, the empty record 270, the pool's saved form in block pieces, the
    // empty record 271.
    void Save(TKArchiveRecord* record) override;
    // The same read back; a pool that does not read is refused with kTKErrReadFailed and the
    // pool stays as it was. A stream without record 270 (an earlier save) holds no pool.
    void Load(TKArchiveRecord* record) override;
    WSMHANDLE StylePool() const { return styles; }
    WSMHANDLE styles = 0;
};

// Gives the container a new file name (owned; the old one is destroyed) and with it lets go of
// its storage; with notify its dependants are told of the new name.
void VRDContainerSetFileName(VRDcCNVardle* container, VRDFileName* name, bool notify);
// VRDDocRefText: the text naming the document in references and captions: its substitute
// name, else its file name's display text; unless bare, written as "<<name>>". Cut to the
// size; answers its length.
uint32_t VRDDocRefText(VRDcCNVardle* container, char* buffer, uint32_t size, bool bare);

// The tool's entry (the main library exports it by name): the tool over the module.
TKcTool* VARDLEToolCt(uint32_t module);

// Goto: the document's first window shown, made its frame's active document window and focused.
void VRDDocGoto(VRDcCNVardle* doc);
// The window's frame shown, made its frame's active document window and focused (none: nothing).
void VRDActivateWindow(VRDcCNVDS* view);
// Showing the document: frames for its windows that have none, then its current window
// activated.
void VRDDocShow(VRDcCNVardle* doc);
