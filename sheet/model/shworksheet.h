// The worksheet (SHcMVDS, class 0x011A0200): the model of one sheet of a workbook document. It
// owns no cells (they are the cell engine's) and no display data (the document's display
// database keeps it); it ties both to its sheet: its own range (the whole sheet, whose sheet
// is the current sheet of every operation), the cell pointer, the hidden word, and the
// lookups, geometry, sizing, hiding and cell-pointer moves of that sheet. The worksheets of a
// document are found by sheet number; the first one made answers the cell engine's sheet
// services (current cell, cell formats and protection), the last one gone takes them back.
#pragma once

#include "cellengine/cedoc.h"
#include "cellengine/ceviewrange.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmvdset.h"
#include "platform/gfx/gfxtypes.h"
#include "sheet/model/shoutline.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shundo.h"

#include <cstdint>

class SHcDragObject;
class SHcCADB;
class SHAnchorKeeper;
class SHCellRenderer;
class SHcCadbDisplayContext;
class SHDimensionList;
struct SHUndoToken;

inline constexpr uint32_t kSHNoSheet = 65535;  // the current sheet of a worksheet without own range
inline constexpr uint32_t kSHLastColumn = 255;
inline constexpr uint32_t kSHLastRow = 65535;

// Nesting flags of a worksheet.
enum : uint32_t {
    kSHNestDrawingHidden = 0x200000,
    kSHNestProtected = 0x800000,
};
// Option flags of a sheet's settings record that the worksheet reads.
enum : uint32_t {
    kSHOptColumnOutline = 0x01,  // the column outline bar is shown
    kSHOptRowOutline = 0x02,
    kSHOptColumnHeader = 0x10,
    kSHOptRowHeader = 0x40,
    kSHOptProtected = 0x80,
};

// A block of cells: first column, row, sheet, last column, row, sheet.
struct SHCellRange {
    uint32_t firstColumn, firstRow, firstSheet, lastColumn, lastRow, lastSheet;
};

// What the view that shows a sheet lends the cell pointer's moves: the title area's start (the
// least column and row), the home cell after the titles, the greatest column and row, and the
// size of its first pane in logical units (0 without a pane).
struct SHViewBounds {
    uint32_t minColumn, minRow;
    uint32_t homeColumn, homeRow;
    uint32_t maxColumn, maxRow;
    int32_t paneWidth, paneHeight;
};

// The worksheet's range-event sink (trait 0x1FC1000): the range events of the views that show
// its ranges go to the views' relay.
class SHcSheetRangeSink final : public CERangeViewData {
public:
    explicit SHcSheetRangeSink(SHcMVDS* ws) : ws_(ws) {}
    uint32_t RangeEvent(uint32_t event, TKcObject* range) override;
    uint32_t Shows(TKcObject*) override { return 0; }

private:
    SHcMVDS* ws_;
};

class SHcMVDS final : public TKcMViewDSet, public TKcLinkIface, public TKcListenIface {
public:
    // A worksheet of the document whose cells doc holds and whose display data cadb keeps; no
    // own range yet (InitForSheet gives it one). The first worksheet registers the sheet services.
    SHcMVDS(uintptr_t context, TKcNRoot* owner, SHcCADB* cadb, CEDocument* doc, uint16_t mode);
    ~SHcMVDS() override;  // tells its dependants (0x16000003); the last one takes the services back

    void* CastTo(TKClassId id) override;  // its class, then the model's, then its link part
    TKcObject* GetNamedObject() override { return this; }
    TKClassId GetClassId() override { return kSHcMVDSId; }
    TKClassId GetViewDataClass(TKcObject*) override { return kSHcViewDataId; }
    // The base's records, the worksheet record, the frame records of its own range
    // (shworksheetsave.h).
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;
    // The band notices of the column and row lists on the current sheet: the size-change
    // notification; a whole-list notice clears the cached layout words. A load of the display
    // database gives it the new lists and context. Every notice then goes to the views' relay
    // (the lists', the display database's group change, the user-defined number formats', the
    // document's settings and protection, the application's batch).
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    // For a new sheet s: the own range {0, 0, s, 255, 65535, s}, the display attached (the
    // cell renderer, the standard unit, the protection nesting flag from the sheet's default
    // format code), the
    // drawing layer hidden, the cell pointer at {0, 0, s}; all undoable in zone 0x2000.
    void InitForSheet(uint32_t sheet, uint16_t zone);
    uint32_t CurrentSheet() const { return hasOwnRange ? ownRange.firstSheet : kSHNoSheet; }
    // SHSetOwnRange, SHSetCellPointer: in zone 0x2000 undo gives the previous one back; null clears.
    void SetOwnRange(const SHCellRange* range, uint16_t zone);
    void SetCellPointer(const SHCellRange* range, uint16_t zone);
    // The set-nesting-flag operation: the bits set or cleared, undoable in zone 0x2000.
    void SetNestFlag(bool on, uint32_t bits, uint16_t zone);
    // Logs a word of the worksheet for undo in zone 0x2000 (a record that dies with it).
    void LogWord(uint32_t* field, uint16_t zone);
    // Reserves an undo record of the worksheet (its restore is given the worksheet); the
    // caller fills the body and commits it. A record that outlives the worksheet does nothing.
    void* ReserveUndo(SHUndoOwnerFn restore, size_t bytes);

    SHcCADB* cadb;
    CEDocument* doc;  // the cell-engine document of the sheet's cells
    SHDimensionList* columnList;
    SHDimensionList* rowList;
    SHcCadbDisplayContext* sheetInfo;  // the display context with the per-sheet records
    SHViewBounds* view = nullptr;  // set by the view that shows the sheet
    SHCellRenderer* renderer = nullptr;  // made when the display is attached
    TKcObject* activeView = nullptr;  // the view of the sheet activated last (the views set it)
    uint32_t hasOwnRange = 0;
    SHCellRange ownRange{};
    uint32_t hasCellPointer = 0;
    SHCellRange cellPointer{};
    uint32_t embeddedMode = 0;
    uint32_t scrolled = 0;  // 1 while the user has scrolled a pane (set by the views, undo-logged)
    uint32_t standardUnit = 0;  // SHMapStdUnit at attach
    uint32_t hidden = 0;
    uint32_t nestFlags = 0;
    uint32_t entryErrorOffset = 0;  // where the last entry's formula stopped compiling (0xFFFF: unknown)
    uint32_t rawUnits = 0;  // row positions and heights not mapped through the display context
    uint32_t columnCache = 0, rowCache = 0;  // cached layout values, cleared by size changes
    int32_t savedColumnTotal = 0, savedRowTotal = 0;  // between the two notices of a size change
    struct SHPaneRecord* panes = nullptr;  // the pane list (shpanes.h), general pool
    uint32_t paneCount = 0, paneCapacity = 0;
    SHcDragObject* dragObject = nullptr;  // made by the first range dragged out (shdragobject.h)
    uint32_t refitDeferral = 0;  // bit 0 while an application batch runs; bit 1 a refit asked meanwhile
    TKcObject* drawModel = nullptr;  // the drawing layer (shdrawlayer.h), made on first use
    SHAnchorKeeper* anchors = nullptr;  // the anchors of its drawn objects, lent by the drawing
    SHcSheetRangeSink rangeSink{this};
    // The trait parts that answer the worksheet's properties (shsheetprops.h).
    SHcSheetPart viewOptions{this, SHViewOptionRequest, SHViewCommand};  // and the view commands
    SHcSheetPart numberFormat{this, SHDefaultFormatRequest};
    SHcSheetPart displaySettings{this, SHDisplaySettingsRequest};
    SHcSheetPart textStyle{this, SHDefaultTextStyleRequest};
    SHcSheetPart fill{this, SHDefaultFillRequest};
    SHcSheetPart outline{this, SHOutlineRequest};
    // The range over the own range whose %TextFindable part the worksheet answers, made on the
    // first search (SHSetSheetFindHook); released with the worksheet.
    TKcRefCountObj* findRange = nullptr;

private:
    SHUndoToken* token_;
};

// What the ranges lend the worksheet (their start-up registers it): the searchable part
// (trait 0x01006800) of its own range, through which the SPELLFIND tool searches its cells.
using SHSheetFindHook = void* (*)(SHcMVDS* ws);
void SHSetSheetFindHook(SHSheetFindHook hook);  // null takes it back

// The worksheet of a document's sheet, or null; the active sheet (set by the views) and its setter.
SHcMVDS* SHWorksheetOfSheet(const CEDocument* doc, uint32_t sheet);
SHcMVDS* SHWorksheetOfFile(int16_t fileId, uint32_t sheet);
// The worksheet of a sheet whose display data the container holds, or null.
SHcMVDS* SHWorksheetOfDatabase(const SHcCADB* cadb, uint32_t sheet);
SHcMVDS* SHGetActiveSheet();
void SHSetActiveSheet(SHcMVDS* sheet);
// The worksheet after (next) or before a worksheet in its book, or null (operation 51).
SHcMVDS* SHSiblingSheet(SHcMVDS* ws, bool next);

// --- The worksheet's own lookups ---
void SHSetSheetHidden(SHcMVDS* ws, uint32_t hidden);  // undoable; posts TKNoticeRefresh with 1
uint32_t SHCurSheetFlags(SHcMVDS* ws);  // the display option flags of the current sheet's record
uint32_t SHCurSheetDefaultFormat(SHcMVDS* ws);  // the current sheet's default cell format code
int32_t SHMapStdUnit(SHcMVDS* ws, WGLHCTX context);  // WGLMapGRULogRel(context, 120, 5)
WGLHCTX SHWorksheetContext(SHcMVDS* ws);  // the display context's drawing context

// --- Per-sheet settings lookups ---
uint32_t SHCurSheetOpt10(SHcMVDS* ws);  // 1 while the column outline frame is shown
uint32_t SHCurSheetOpt20(SHcMVDS* ws);  // 1 while the row outline frame is shown
// 1 when a cell of the block that lies on a protected sheet has the protection bit (0x80).
uint32_t SHRangeTestBit80(SHcCADB* cadb, uint32_t firstSheet, uint32_t firstColumn, uint32_t firstRow,
                          uint32_t lastSheet, uint32_t lastColumn, uint32_t lastRow);
