// The worksheet object: construction over the document's display database, the worksheets of
// a document by sheet number and the active one, the own range, the cell pointer, the hidden
// word and the nesting flags with their undo records, and the current sheet's settings.
#include "sheet/model/shworksheet.h"

#include "cellengine/ceformattool.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkspelltarget.h"
#include "platform/gfx/gfxmapping.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shdragobject.h"
#include "sheet/model/shdrawlayer.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shsheetservices.h"
#include "sheet/model/shsizing.h"
#include "sheet/model/shundo.h"
#include "shell/base/vrdprefobject.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Null until the ranges register it; meanwhile CastTo answers null for the spell target trait.
SHSheetFindHook gFindHook = nullptr;
constexpr uint16_t kZoneUndo = 0x2000;
constexpr uint32_t kStdUnit = 120;
constexpr uint32_t kToLogicalX = 5;
constexpr uint32_t kFormatProtected = 0x80;
constexpr uint32_t kGeneral = 0x71;  // the format of a new sheet

// Every live worksheet, in the order made, and the one the views made active.
std::vector<SHcMVDS*>& Worksheets()
{
    // The order matters to callers: the lookups below return the first match, and an empty list is
    // how the constructor and destructor know the first and the last worksheet.
    static std::vector<SHcMVDS*> all;
    return all;
}
SHcMVDS* active = nullptr;

// The place is kept as an offset because RestoreWord is handed the worksheet again when the record
// is undone.
struct WordBody {
    size_t offset;  // of the word in the worksheet
    uint32_t value;
};

void RestoreWord(void* owner, void* body)
{
    auto* b = static_cast<WordBody*>(body);
    *reinterpret_cast<uint32_t*>(static_cast<char*>(owner) + b->offset) = b->value;
}

// The user-defined number formats, the document's display settings and its protection, which
// the views' relay follows.
void ListenToSources(SHcMVDS* ws)
{
    // Each source is optional: one that is absent only leaves its own links out, but without a
    // document both the settings and the protection links are skipped.
    if (CENumberFormatTool* formats = CENumberFormatToolGet())
        if (TKcLinkIface* link = formats->FormatNotices()) link->AddLink(ws, 0, 0);
    TKcObject* document = ws->sheetInfo->document;
    if (!document) return;
    auto* settings = static_cast<VRDDisplaySettings*>(document->QueryIface(kVRDIfaceDisplaySettings));
    if (TKcLinkIface* link = settings ? settings->SettingsLink() : nullptr) {
        link->AddLink(ws, kVRDNoticeDocumentSetting, 0);
        link->AddLink(ws, kVRDNoticeDisplaySetting, 0);
    }
    if (auto* link = static_cast<TKcLinkIface*>(document->CastTo(kTKTraitLinkIface)))
        link->AddLink(ws, kSHNoticeDocumentProtection, 0);
}

}  // namespace

// The two lists and the display context are borrowed from the database, not owned. They are copies
// of its pointers, so OnNotice must fetch them again when the database replaces them.
SHcMVDS::SHcMVDS(uintptr_t context, TKcNRoot* owner, SHcCADB* database, CEDocument* document, uint16_t mode)
    : TKcMViewDSet(context, owner, kTKModeBase),
      cadb(database),
      doc(document),
      columnList(database->columnList),
      rowList(database->rowList),
      sheetInfo(database->displayContext),
      token_(SHUndoTokenNew())
{
    classTag = "MVDS";
    cadb->AddLink(this, kCENoticeDisplayScales, 0);
    cadb->AddLink(this, kSHNoticeGroup, 0);
    ListenToSources(this);
    columnList->AddLink(this, 0, 0);
    rowList->AddLink(this, 0, 0);
    TKNoticeHub()->AddLink(this, kCENoticeBatch, 0);
    // The test has to come before the push: only the first worksheet finds the list empty, so the
    // services are registered once and not again for the second.
    if (Worksheets().empty()) SHRegisterSheetServices();
    Worksheets().push_back(this);
    TKConstructed(this, mode);
}

SHcMVDS::~SHcMVDS()
{
    if (findRange) findRange->Release(0);
    // Sent while the worksheet is still in the list and its members still stand, so a listener can
    // look it up or read it one last time.
    PostNotice(kSHNoticeWorksheetGone, reinterpret_cast<uintptr_t>(this));
    TKcListenIface::ReleaseLinks();
    // From here on, undo records still held for this worksheet do nothing; otherwise RestoreWord
    // would write into freed memory.
    SHUndoTokenEnd(token_);
    SHDrawLayerEnd(this);
    TKMemFree(panes);
    delete renderer;
    if (dragObject) dragObject->Release(0);
    if (active == this) active = nullptr;
    auto& all = Worksheets();
    // Taken out before the emptiness test, so that the last worksheet sees an empty list and takes
    // the services back.
    std::erase(all, this);
    if (all.empty()) SHUnregisterSheetServices();
}

void SHSetSheetFindHook(SHSheetFindHook hook) { gFindHook = hook; }

// The result is a void pointer, so each branch first casts to the exact base or part the id stands
// for; returning plain this for an interface id would give the caller a wrong address. The base
// class is asked before the traits below it, so its answer wins.
void* SHcMVDS::CastTo(TKClassId id)
{
    if (id == kSHcMVDSId || id == kTDcMVDSId) return this;
    if (void* part = TKcMViewDSet::CastTo(id)) return part;
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    if (id == kTKTraitSelectionEvents) return static_cast<CERangeViewData*>(&rangeSink);
    if (id == kSHTraitViewOptions) return static_cast<TKcMemberIface*>(&viewOptions);
    if (id == kSHTraitNumberFormat) return static_cast<TKcMemberIface*>(&numberFormat);
    if (id == kVRDIfaceDisplaySettings) return static_cast<TKcMemberIface*>(&displaySettings);
    if (id == kTKTraitTextStyle) return static_cast<TKcMemberIface*>(&textStyle);
    if (id == kTKIfaceObjects) return static_cast<TKcMemberIface*>(&fill);
    if (id == kSHTraitOutline) return static_cast<TKcMemberIface*>(&outline);
    if (id == kTKTraitSpellTarget) return gFindHook ? gFindHook(this) : nullptr;
    if (id == kDRAnchorServiceIface) {
        SHAnchorKeeper* keeper = SHWorksheetAnchors(this);
        return keeper ? keeper->AnchorService() : nullptr;
    }
    return nullptr;
}

uint32_t SHcMVDS::OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data)
{
    if (code == kCENoticeDisplayScales) {
        // The links must come off while the members still point at the old lists; once the
        // pointers are replaced, the old lists can no longer be reached from here.
        columnList->RemoveLinksTo(this, 0, 0);
        rowList->RemoveLinksTo(this, 0, 0);
        columnList = cadb->columnList;
        rowList = cadb->rowList;
        sheetInfo = cadb->displayContext;
        // There is no renderer before InitForSheet has run; one made later takes the database's
        // layers as they are then.
        if (renderer) {
            // The renderer forgets what it read of the old layers and reads the new ones.
            renderer->formatRuns.Watch(nullptr);
            renderer->styleRuns.Watch(nullptr);
            renderer->formatRuns.Clear();
            renderer->styleRuns.Clear();
            renderer->formatLayer = cadb->formatLayer;
            renderer->styleLayer = cadb->styleLayer;
            renderer->bandValid = false;
            renderer->textHeights.valid = false;
        }
        columnList->AddLink(this, 0, 0);
        rowList->AddLink(this, 0, 0);
        SHRelaySheetNotice(this, source, code, data);  // the anchors go back on the new rows
        return 0;
    }
    if (code == kSHDimNoticeBand) {
        const auto* band = reinterpret_cast<const SHBandRecord*>(data);
        // The cast brings rowList to the same base type as source, so the two addresses can be
        // compared. Any other source of a band notice counts as the columns.
        bool rows = source == static_cast<TKcLinkIface*>(rowList);
        uint32_t s = CurrentSheet();
        // A whole-list change clears both caches whatever the sheet. Otherwise the band's sheets
        // may come in either order: with firstSheet 3 and lastSheet 1, a worksheet on sheet 2
        // still takes the change.
        if (band->operation == kSHBandWhole)
            columnCache = rowCache = 0;
        else if (s >= std::min(band->firstSheet, band->lastSheet) &&
                 s <= std::max(band->firstSheet, band->lastSheet))
            SHSizeChanged(this, rows, band->operation, band->firstIndex, band->lastIndex, band->phase,
                          band->value, band->refresh);
    }
    SHRelaySheetNotice(this, source, code, data);
    return 0;
}

uint32_t SHcSheetRangeSink::RangeEvent(uint32_t event, TKcObject* range)
{
    SHRelayRangeEvent(ws_, event, range);
    return 0;
}

// Must be called before the field is changed, since it saves the present value. The field has to
// be a 32-bit word inside this worksheet, as only its offset is kept. Each call commits a record
// of its own.
void SHcMVDS::LogWord(uint32_t* field, uint16_t zone)
{
    if (zone != kZoneUndo || TKUndoIsSuspended()) return;
    auto* b = static_cast<WordBody*>(SHUndoReserveFor(token_, this, RestoreWord, nullptr, sizeof(WordBody)));
    b->offset = size_t(reinterpret_cast<char*>(field) - reinterpret_cast<char*>(this));
    b->value = *field;
    TKUndoCommit();
}

void* SHcMVDS::ReserveUndo(SHUndoOwnerFn restore, size_t bytes)
{
    return SHUndoReserveFor(token_, this, restore, nullptr, bytes);
}

// All seven words are logged before the first is written, so undo restores flag and range
// together. Null zeroes the range and clears the flag, after which CurrentSheet answers 65535, not
// 0.
void SHcMVDS::SetOwnRange(const SHCellRange* range, uint16_t zone)
{
    LogWord(&hasOwnRange, zone);
    for (uint32_t* w : {&ownRange.firstColumn, &ownRange.firstRow, &ownRange.firstSheet, &ownRange.lastColumn,
                        &ownRange.lastRow, &ownRange.lastSheet})
        LogWord(w, zone);
    hasOwnRange = range ? 1 : 0;
    ownRange = range ? *range : SHCellRange{};
}

// Works as SetOwnRange does. The range is stored as given, so bounds are the caller's to check, as
// LoadSheetRecord does.
void SHcMVDS::SetCellPointer(const SHCellRange* range, uint16_t zone)
{
    LogWord(&hasCellPointer, zone);
    for (uint32_t* w : {&cellPointer.firstColumn, &cellPointer.firstRow, &cellPointer.firstSheet,
                        &cellPointer.lastColumn, &cellPointer.lastRow, &cellPointer.lastSheet})
        LogWord(w, zone);
    hasCellPointer = range ? 1 : 0;
    cellPointer = range ? *range : SHCellRange{};
}

void SHcMVDS::SetNestFlag(bool on, uint32_t bits, uint16_t zone)
{
    // Skips the undo record when nothing would change: setting needs every bit present already,
    // clearing needs none of them. Setting 0x800000 on 0x200000 goes on and gives 0xA00000;
    // setting it again returns here.
    if (on ? (nestFlags & bits) == bits : !(nestFlags & bits)) return;
    LogWord(&nestFlags, zone);
    nestFlags = on ? nestFlags | bits : nestFlags & ~bits;
}

void SHcMVDS::InitForSheet(uint32_t sheet, uint16_t zone)
{
    // A worksheet that already has its range is left alone, so a second call changes nothing, even
    // for another sheet.
    if (hasOwnRange) return;
    SHCellRange whole{0, 0, sheet, kSHLastColumn, kSHLastRow, sheet};
    // Has to come first: the default format below is looked up through the current sheet. Without
    // an own range it would be 0x71, whose 0x80 bit is clear, and the protected flag would never
    // be set.
    SetOwnRange(&whole, zone);
    // Attaching the display: the renderer, the standard unit and the sheet's protection.
    if (!renderer) renderer = new SHCellRenderer(cadb, doc);
    renderer->currentSheet = sheet;
    LogWord(&standardUnit, zone);
    standardUnit = uint32_t(SHMapStdUnit(this, SHWorksheetContext(this)));
    SetNestFlag(SHCurSheetDefaultFormat(this) & kFormatProtected, kSHNestProtected, zone);
    cadb->formatLayer->ForgetCachedSheet();
    SetNestFlag(true, kSHNestDrawingHidden, zone);
    SHCellRange first{0, 0, sheet, 0, 0, sheet};
    SetCellPointer(&first, zone);
}

// Of several matches the first made is returned. Worksheets without an own range count as sheet
// 65535, so asking for that number can find one.
SHcMVDS* SHWorksheetOfSheet(const CEDocument* doc, uint32_t sheet)
{
    for (SHcMVDS* ws : Worksheets()) {
        if (ws->doc == doc && ws->CurrentSheet() == sheet) return ws;
    }
    return nullptr;
}

SHcMVDS* SHWorksheetOfDatabase(const SHcCADB* cadb, uint32_t sheet)
{
    for (SHcMVDS* ws : Worksheets()) {
        if (ws->cadb == cadb && ws->CurrentSheet() == sheet) return ws;
    }
    return nullptr;
}

SHcMVDS* SHWorksheetOfFile(int16_t fileId, uint32_t sheet)
{
    for (SHcMVDS* ws : Worksheets()) {
        // The document is tested first because its file id is read through the pointer.
        if (ws->doc && ws->doc->fileId == fileId && ws->CurrentSheet() == sheet) return ws;
    }
    return nullptr;
}

SHcMVDS* SHGetActiveSheet() { return active; }
void SHSetActiveSheet(SHcMVDS* sheet) { active = sheet; }

SHcMVDS* SHSiblingSheet(SHcMVDS* ws, bool next)
{
    uint32_t s = ws->CurrentSheet();
    if (s == kSHNoSheet) return nullptr;
    SHcMVDS* best = nullptr;
    for (SHcMVDS* other : Worksheets()) {
        // A worksheet without an own range reports 65535 and would otherwise pass for a following
        // sheet.
        if (other->cadb != ws->cadb || !other->hasOwnRange) continue;
        uint32_t o = other->CurrentSheet();
        // Goes by sheet number, not by the order made, and gaps are allowed: among sheets 0, 2 and
        // 5, the next after 2 is 5 and the one before is 0, while 5 has no next. The strict
        // comparison also drops ws itself.
        if (next ? o <= s : o >= s) continue;
        if (!best || (next ? o < best->CurrentSheet() : o > best->CurrentSheet())) best = other;
    }
    return best;
}

void SHSetSheetHidden(SHcMVDS* ws, uint32_t hidden)
{
    // Logged before the write to keep the old value; the notice follows the write so that
    // listeners read the new one.
    ws->LogWord(&ws->hidden, kZoneUndo);
    ws->hidden = hidden;
    ws->PostNotice(TKNoticeRefresh, 1);
}

uint32_t SHCurSheetFlags(SHcMVDS* ws)
{
    // Without an own range the context's own options stand for the sheet's.
    SHSheetInfoRecord* r = ws->hasOwnRange ? SHGetSheetInfo(ws->sheetInfo, ws->CurrentSheet()) : nullptr;
    // A sheet that has no record falls back to the context's options too.
    return r ? r->displayOptions : ws->sheetInfo->displayOptions;
}

uint32_t SHCurSheetDefaultFormat(SHcMVDS* ws)
{
    if (!ws->hasOwnRange) return kGeneral;
    return ws->cadb->formatLayer->SheetDefaultCode(ws->CurrentSheet());
}

int32_t SHMapStdUnit(SHcMVDS*, WGLHCTX context) { return WGLMapGRULogRel(context, kStdUnit, kToLogicalX); }

// Read through sheetInfo on each call, so it follows the display context that OnNotice puts in
// place.
WGLHCTX SHWorksheetContext(SHcMVDS* ws) { return ws->sheetInfo->context; }
