// The engine document: its life, its file, its parts and its lists of range objects.
#include "cellengine/cefolder.h"

#include "cellengine/ceautoformatctx.h"
#include "cellengine/cenameidx.h"
#include "cellengine/cerange_internal.h"
#include "cellengine/cerangewatch.h"
#include "cellengine/cereport.h"
#include "cellengine/cetool.h"
#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmsheets.h"
#include "core/formula/fmsheetset.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkindexhost.h"
#include "framework/kernel/tkundo.h"

namespace {

constexpr uint32_t kIndexOrder = 10000;

// Gives the address of the field, so that reading, writing and the undo record in Settings::Handle
// all use the same storage. Null means the document keeps no copy of that id.
uint16_t* CopyOf(CLcFolder* doc, uint32_t id)
{
    if (id == kCEPropRecalcMode) return &doc->mode;
    if (id == kCEPropRecalcOrder) return &doc->order;
    if (id == kCEPropIterations) return &doc->iterations;
    return nullptr;
}

// A range test on the code values: a structure event numbered outside these two bounds would
// bypass the filter in PostNotice.
bool StructureEvent(uint32_t code) { return code >= kCEEventSheetsInserting && code <= kCEStructureLastEnd; }

}  // namespace

CLcFolder* CEFolderOf(const CEDocument* record) { return record ? record->folder : nullptr; }

void CESetDisplayScales(CLcFolder* doc, double vertical, double horizontal)
{
    doc->displayScales[0] = vertical;
    doc->displayScales[1] = horizontal;
    // The scales are stored before the notice goes out, so a listener that reads them back gets
    // the new ones. Without a display database they are only stored.
    void* link = doc->displayDatabase ? doc->displayDatabase->CastTo(kTKTraitLinkIface) : nullptr;
    if (link) static_cast<TKcLinkIface*>(link)->PostNotice(kCENoticeDisplayScales, 0);
}

CLcFolder::CLcFolder(CEcTool* tool, TKcNRoot* owner, FPcCalc* calc, uint16_t zone)
    : TKcDSet(reinterpret_cast<uintptr_t>(tool), owner, kTKModeBase), tool(tool), calc(calc)
{
    classTag = "Fold";
    // Pushes the document at the head of the tool's chain; Detach takes it out again.
    if (tool) {
        nextDocument = tool->firstDocument;
        tool->firstDocument = this;
    }
    if (TKcIndexHost* host = GetIndexHost())
        nameIndex =
            static_cast<CLcRangeNameIDX*>(host->FindOrCreateIndex(kCLcRangeNameIDXId, kIndexOrder, 0));
    // Reached without an index host and also when the host returned no index. Only an index made
    // here sets ownsIndex, and the destructor deletes no other.
    if (!nameIndex) {
        nameIndex = new (kTKAllocTracked, kTKGeneralPool) CLcRangeNameIDX(this, 0);
        ownsIndex = true;
    }
    nameIndex->document = this;
    TKConstructed(this, zone);
}

// The order matters: the model goes while the file and display database still exist, and Detach
// then lets go of the ranges and the file without undo. The display database outlives both.
CLcFolder::~CLcFolder()
{
    TKObjectDelete(this, model, 0);  // its pages' contents ask the file and the display database
    for (TKcObject* part : servedParts) TKObjectDelete(this, part, 0);
    Detach(0, false);
    TKObjectDelete(this, displayDatabase, 0);
    if (ownsIndex) delete nameIndex;
}

// The answer is an untyped pointer, so each cast to a base or member interface must happen here;
// returning plain this for a link or listener id would point at the wrong subobject. ServedPart
// comes last because it may create a child, which means that a mere query can change the document.
void* CLcFolder::CastTo(TKClassId id)
{
    if (id == kCETraitCalcSettings) return static_cast<CECalcSettings*>(&settingsPart);
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    if (id == kCETraitDocSettings) return static_cast<TKcMemberIface*>(&docSettingsPart);
    if (id == kCETraitDocument) return static_cast<TKcMemberIface*>(&documentPart);
    if (id == kCETraitRangeNames) return static_cast<TKcMemberIface*>(&namesPart);
    if (id == kCETraitReservedNames) return static_cast<TKcMemberIface*>(&reservedPart);
    if (id == kCETraitDocNames || id == kCETraitCellContents) return this;
    if (id == kCLcFolderId) return this;
    if (void* answer = TKcDSet::CastTo(id)) return answer;
    return ServedPart(id);
}

void* CLcFolder::ServedPart(TKClassId id)
{
    TKcAppl* app = TKGetApp();
    // Ids of the engine's own tool are never looked up in the registry; they end here with null.
    const TKClassId served =
        app && TKClassToolId(id) != kCEToolId ? app->AggregateClassFor(id, kCLcFolderId) : 0;
    if (!served) return nullptr;
    // The search is by serving class, not by the id asked for, so two ids served by one class
    // share one part.
    for (TKcObject* part : servedParts)
        if (part->GetClassId() == served) return part->QueryIface(id);
    TKcObject* part = NewChild(served, nullptr, nullptr, 0, true);
    if (!part) return nullptr;
    // Remembered before it is queried: even if the part does not answer this id, the next request
    // finds it instead of making a second one. A failed creation is not remembered and is tried
    // again.
    servedParts.push_back(part);
    return part->QueryIface(id);
}

TKcObject* CLcFolder::NewChild(TKClassId classId, const char* name, TKcObject* attachObject,
                               uint16_t cleanupMode, bool attachFlag)
{
    // Classes of the engine's tool are made by the tool directly, the rest by the base class.
    TKcObject* child =
        TKClassToolId(classId) == kCEToolId && tool
            ? TKToolCreateObject(tool, classId, this, name, attachObject, cleanupMode, attachFlag)
            : TKcDSet::NewChild(classId, name, attachObject, cleanupMode, attachFlag);
    if (RGcRange* range = RGRangeOf(child)) {
        // Any cleanup mode but kTKUndoMode becomes zone 0. MaintainRange later reads this zone to
        // decide whether its append is undoable.
        range->zone = cleanupMode == kTKUndoMode ? kTKUndoMode : 0;
        range->SetDocument(this);
    }
    return child;
}

uint32_t CLcFolder::PostNotice(uint32_t code, uintptr_t data)
{
    if (StructureEvent(code)) CEFolderFilterEvent(this, code, data);
    // For these three codes data must be the address of a CMRefRecord. The range registrations are
    // served before the ordinary listeners, whose result alone is returned.
    if (code == kCEEventValuesChanged || code == kCEEventContentsChanged || code == kCEEventAllowChange)
        CEDispatchRangeNotice(this, code, reinterpret_cast<const CMRefRecord*>(data), 0);
    return TKcLinkIface::PostNotice(code, data);
}

// --- The file ---

uint32_t CLcFolder::CreateFile(uint32_t sheets)
{
    // An existing file counts as success and the sheets argument is then ignored.
    if (fileId >= 0) return 0;
    int32_t file = -1;
    if (uint32_t rc = CMAppendSheets(sheets, &file)) return rc;
    // If the record cannot be opened, the sheets just appended are removed again, so no file
    // without a document stays in the store.
    if (uint32_t rc = AttachFile(int16_t(file))) {
        CMRemoveFile(int16_t(file));
        return rc;
    }
    return 0;
}

uint32_t CLcFolder::AttachFile(int16_t file)
{
    if (fileId >= 0) return 0;
    // Record and file id are set only after the open succeeds, so a failure leaves the document
    // without a file and free to try again.
    CEDocument* opened = CEDocOpenFor(file, this, this);
    if (!opened) return kCEErrProtected;
    record = opened;
    fileId = file;
    return 0;
}

TKcObject* CLcFolder::CreateDisplayDatabase()
{
    if (displayDatabase) return displayDatabase;
    // Does nothing when a file exists. An error is raised before displayDatabase is set, so a
    // later call starts afresh.
    if (uint32_t rc = CreateFile(1)) TKThrow(rc);
    displayDatabase = TKCreateByClassId(kSHcCADBId, this, 0, nullptr, false);
    return displayDatabase;
}

int32_t CLcFolder::SheetCount() const { return fileId >= 0 ? CMFileSheetCount(uint32_t(fileId)) : 0; }

void CLcFolder::SheetMarks(TKValue* value, uint32_t id, uint32_t flags)
{
    if ((id != kCEPropSheetsChanged && id != kCEPropSheetsChanged2) || fileId < 0) return;
    bool second = id == kCEPropSheetsChanged2;
    uint32_t first = uint32_t(CMFileFirstSheet(uint32_t(fileId))), count = uint32_t(SheetCount());
    // Setting can only clear. A set with a true value falls through to the read below and gets the
    // current mark back in value.
    if ((flags & 0x20) && ((value->flags & kTKValEmpty) || !value->payload)) {
        second ? CMSheetClearMarks2(first, count) : CMSheetClearMarks(first, count);
        return;
    }
    uint32_t marked = second ? CMSheetAnyChanged2(first, count) : CMSheetAnyChanged(first, count);
    TKValueClear(value);
    TKValueSet(value, marked, kTKValBool);
}

void CLcFolder::DocumentIface::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallGet) doc_->SheetMarks(call.value, call.id, 0);
    if (call.reason == kTKCallSet) doc_->SheetMarks(call.value, call.id, 0x20);
}

// Safe to repeat in part: the lists are then empty and a file id of -1 skips the removal, so the
// destructor can call it after an earlier detach.
void CLcFolder::Detach(uint16_t zone, bool keepFile)
{
    for (TKcList* list : {&ranges, &plainRanges, &undoableRanges}) {
        while (!list->Empty()) {
            RGcRange* range = CERangeOfLink(list->First());
            list->Remove(list->First(), 1, zone == kTKUndoMode ? zone : 1);
            // A range that already refers to another document keeps that reference and its cell.
            if (range && range->document == this) {
                range->document = nullptr;
                TKPtrFree(&range->documentCell, 0);
            }
        }
    }
    if (keepFile) return;
    CEFreeAutoFormatCtx(this);
    // The open-file record is closed before the store drops the file it stands for.
    if (record) {
        CEDocClose(record);
        record = nullptr;
    }
    if (fileId >= 0) {
        CMRemoveFile(fileId);
        // The undo record must take the old id before it is overwritten; the notice follows
        // afterwards, so listeners find the document without a file.
        if (zone == kTKUndoMode) TKUndoSaveShort(reinterpret_cast<uint16_t*>(&fileId), zone);
        fileId = -1;
        if (calc) calc->PostNotice(kCENoticeDocChanged, reinterpret_cast<uintptr_t>(this));
    }
    if (!tool) return;
    // Walks the links rather than the documents, so the head needs no special case: in A, B, C,
    // detaching B makes A's link point to C.
    for (CLcFolder** link = &tool->firstDocument; *link; link = &(*link)->nextDocument) {
        if (*link != this) continue;
        if (zone == kTKUndoMode) TKUndoSaveWord(link, zone);
        *link = nextDocument;
        break;
    }
    if (!tool->firstDocument && calc) calc->ResetSettings();
}

// --- Range objects ---

void CLcFolder::AddRange(RGcRange* range, uint16_t zone)
{
    // A range has a single documentLink and so can be in only one of the three lists; appending it
    // while still linked would corrupt the old one.
    if (range->documentLink.Linked()) {
        for (TKcList* list : {&ranges, &plainRanges, &undoableRanges})
            if (list->Contains(&range->documentLink)) list->Remove(&range->documentLink, 1, 1);
    }
    range->documentLink.next = range->documentLink.prev = nullptr;
    (zone == kTKUndoMode ? undoableRanges : plainRanges).Append(&range->documentLink, 1);
}

// Unlinks without undo, then appends by the range's own zone. The walk that follows is undoable
// whatever that zone is, and the range is already in the list when it runs.
void CLcFolder::MaintainRange(RGcRange* range)
{
    RemoveRange(range, 0);
    range->documentLink.next = range->documentLink.prev = nullptr;
    ranges.Append(&range->documentLink, range->zone == kTKUndoMode ? kTKUndoMode : 1);
    UpdateRangeObjects(4, kTKUndoMode);
}

// A range in none of the lists is left alone. Unlike Detach, this does not clear the range's
// document.
void CLcFolder::RemoveRange(RGcRange* range, uint16_t zone)
{
    for (TKcList* list : {&ranges, &plainRanges, &undoableRanges})
        if (list->Contains(&range->documentLink))
            list->Remove(&range->documentLink, 1, zone == kTKUndoMode ? zone : 1);
}

// --- The calculation-settings copy ---

void CLcFolder::Settings::Handle(TKValue* value, uint32_t id, uint16_t how)
{
    uint16_t* field = CopyOf(doc_, id);
    if (!field) return;
    if (how != kCEModeSet) {
        TKValueClear(value);
        TKValueSet(value, *field, kTKValShort);
        return;
    }
    uint16_t now = uint16_t(TKValueLong(value));
    // An unchanged value leaves no undo record and does not mark the document modified.
    if (now == *field) return;
    TKUndoSaveShort(field, kTKUndoMode);
    *field = now;
    doc_->NoteModified(1, 0);
}

void CLcFolder::Settings::Access(TKValue* value, uint32_t id, uint16_t how)
{
    Handle(value, id, how);
    // Reads are answered from the document's copy alone. A set is passed on to the calculation
    // object even when the copy already had the value or does not keep that id.
    if (how == kCEModeSet && doc_->calc) doc_->calc->Handle(value, id, how);
}
