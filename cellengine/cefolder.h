// CLcFolder, the engine document: one per open workbook file. It owns the file in the cell store
// and its open-file record, the range objects that refer to it (in three lists), its range-name
// index, its copy of the calculation settings and the settings that data commands keep with
// the file; its link part carries the file's range and structure events, filtered first for
// the registrations of its range objects (cerangewatch.cpp). It saves and loads its engine
// state into the workbook's archive (cefoldersave.cpp).
#pragma once

#include "cellengine/cecalc.h"
#include "cellengine/cedoc.h"
#include "cellengine/ceids.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklist.h"

#include <cstdint>
#include <vector>

class CEAutoFormatCtx;
class CEcTool;
class CEcRefHolder;
class CLcRangeNameIDX;
class RGcRange;
struct CERegistration;

// The document settings (trait kCETraitDocSettings): four numbers, seven words, a text. The
// numbers answer two runs of ids (the second is the data commands' presets: the fill's start,
// step and stop, the backsolver's wanted value), the words two runs from 0x01301404 and
// 0x01301410.
enum : uint32_t {
    kCEDocWordCount = 7,
};
inline constexpr uint32_t kCEDocNumberCount = 4;
// Flags of a document's load word.
enum : uint32_t {
    kCELoadRangeChange = 0x10,  // the load opened a range change
    kCELoadNoticesSuspended = 0x20,
    kCELoadRunning = 0x40,
};

class CLcFolder final : public TKcDSet, public TKcLinkIface, public TKcListenIface {
public:
    // No file yet (file id -1); at the head of the tool's documents; the settings at their
    // defaults; the range-name index made through the index host (or as the document's own).
    CLcFolder(CEcTool* tool, TKcNRoot* owner, FPcCalc* calc, uint16_t zone);
    ~CLcFolder() override;  // the range objects let go, the file removed, the document unlinked

    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKcObject* GetNamedObject() override { return TKcDSet::GetNamedObject(); }
    TKClassId GetClassId() override { return kCLcFolderId; }
    uint32_t GetOleClassTag() override { return 0; }
    // Its settings, the store's part of the file and its range objects; in a deep save then its
    // display database and its model. A file without them loads as one without.
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;
    // A range object made as a child joins the undoable list (zone 0x2000) or the plain one.
    TKcObject* NewChild(TKClassId classId, const char* name, TKcObject* attachObject, uint16_t cleanupMode,
                        bool attachFlag) override;

    // The part that another tool serves for the document under its scope, made on first request.
    void* ServedPart(TKClassId id);

    // The link part: structure events pass the document's filter before its watchers hear them.
    uint32_t PostNotice(uint32_t code, uintptr_t data) override;

    // --- The file ---
    // Makes the document's file in the store with the sheets (appended after every loaded file)
    // and opens its record: 0, or the store's error. A document that has a file keeps it.
    uint32_t CreateFile(uint32_t sheets);
    // Adopts a file that the store already holds: 0, or 0x800cc125 for a file it does not know.
    uint32_t AttachFile(int16_t file);
    // The range objects let go and (unless keepFile) the file removed and the document
    // unlinked, undoably in zone 0x2000; the calculation settings reset when it was the last.
    void Detach(uint16_t zone, bool keepFile);
    int32_t SheetCount() const;  // 0 without a file
    // The worksheet display database of the file (class 0x011A0800, made as the document's
    // child by the tool that serves the class), made on first call, with a one-sheet file
    // when the document has none (the store's error is raised; kTKErrNotSupported when no
    // tool serves the class); null when the tool makes none. It stays the document's.
    TKcObject* CreateDisplayDatabase();

    // --- Range objects ---
    // Links the range into the undoable (zone 0x2000) or the plain list; a range linked
    // elsewhere is unlinked first.
    void AddRange(RGcRange* range, uint16_t zone);
    void MaintainRange(RGcRange* range);  // into the first list, after equal ranges gave way
    void RemoveRange(RGcRange* range, uint16_t zone);  // out of its list
    // Walks the range objects after a structural change (see cedocranges.cpp).
    void UpdateRangeObjects(uint32_t flags, uint16_t zone);

    // The document part (trait kCETraitDocument): the file's sheet count, and by id the
    // changed-sheet marks of its sheets in the first set (kCEPropSheetsChanged) or the second;
    // read as a truth value, and with the flag 0x20 and an empty or false value cleared instead.
    void SheetMarks(TKValue* value, uint32_t id, uint32_t flags);
    class DocumentIface final : public TKcMemberIface {
    public:
        explicit DocumentIface(CLcFolder* doc) : doc_(doc) {}
        void Invoke(TKMemberCall& call) override;

    private:
        CLcFolder* doc_;
    };

    // The document settings (trait kCETraitDocSettings): the numbers read as 8-byte values, the
    // words as 32-bit ones, the text as a text; a set writes an undo record first. Its commands
    // define and reset the sort keys (the numbered items).
    void DocSetting(TKValue* value, uint32_t id, uint16_t mode);
    class SettingsIface final : public TKcMemberIface {
    public:
        explicit SettingsIface(CLcFolder* doc) : doc_(doc) {}
        void Invoke(TKMemberCall& call) override;

    private:
        CLcFolder* doc_;
    };

    // The range names (trait kCETraitRangeNames) and the reserved names (kCETraitReservedNames)
    // by id, through CENamesProperty and CEReservedNameProperty.
    class NamesIface final : public TKcMemberIface {
    public:
        NamesIface(CLcFolder* doc, bool reserved) : doc_(doc), reserved_(reserved) {}
        void Invoke(TKMemberCall& call) override;

    private:
        CLcFolder* doc_;
        bool reserved_;
    };

    // The calculation-settings copy (trait kCETraitCalcSettings).
    class Settings final : public CECalcSettings {
    public:
        explicit Settings(CLcFolder* doc) : doc_(doc) {}
        void Access(TKValue* value, uint32_t id, uint16_t mode) override;  // the calculation object's too
        void Handle(TKValue* value, uint32_t id, uint16_t mode) override;

    private:
        CLcFolder* doc_;
    };

    CEcTool* tool;
    FPcCalc* calc;
    CLcFolder* nextDocument = nullptr;
    int16_t fileId = -1;
    CEDocument* record = nullptr;  // the file's open-file record, null without a file
    CEAutoFormatCtx* autoFormat = nullptr;  // the format-inference object, made on first use
    TKcObject* displayDatabase = nullptr;  // null until CreateDisplayDatabase
    TKcObject* model = nullptr;  // owned: the model of its sheets' pages (a workbook), or null
    uint32_t sheetFlags[8] = {};  // one bit per numbered item
    uint32_t stateWord = 0;  // bit 0 saved as a range, bit 1 no warning of cut-loose ranges
    uint32_t loadWord = 0;
    double numbers[kCEDocNumberCount] = {0, 1, 8192, 0};
    uint32_t words[kCEDocWordCount] = {0, 0, 0, 0, 1, 0, 0};
    char settingText[4] = {'-', 0, 0, 0};
    uint16_t order = 0, mode = 1, iterations = 1;  // the calculation settings' copy
    double displayScales[2] = {1.0, 1.0};  // vertical, horizontal: of its workbook's zoom
    Settings settingsPart{this};
    SettingsIface docSettingsPart{this};
    DocumentIface documentPart{this};
    NamesIface namesPart{this, false};
    NamesIface reservedPart{this, true};
    CLcRangeNameIDX* nameIndex = nullptr;
    bool ownsIndex = false;  // made without an index host: the document deletes it
    TKcList ranges;  // every range object of the document
    TKcList plainRanges;  // made without undo
    TKcList undoableRanges;  // made with undo
    CERegistration* registrations = nullptr;  // newest first
    // Parts of the document that other tools serve (its query manager among them), made as its
    // children by the registry's scopes when first asked for; owned.
    std::vector<TKcObject*> servedParts;
};

// The word index of a document-setting id: numbers 0x01301400 to 0x01301403 give 0 to 3, as do
// the word ids 0x01301404 to 0x0130140B (from 0), 0x0130140C to 0x0130140F and 0x01301410 on.
uint32_t CEPropIndex(uint32_t id);
bool CEDocSettingIsNumber(uint32_t id);  // one of the four numbers, by either of its ids
// Sets the document's display scales and tells the listeners of its display database
// (kCENoticeDisplayScales).
void CESetDisplayScales(CLcFolder* doc, double vertical, double horizontal);
// The engine document of an open-file record, or null.
CLcFolder* CEFolderOf(const CEDocument* record);
