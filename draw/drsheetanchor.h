// Drawn-object anchors (TDcAnchor, class id 0x011A1000) and the anchor list of a worksheet
// (SHcAnchorList): every anchor of the sheet's drawn objects, chained twice, in column order
// and in row order, so that a change of a run of columns or rows visits only the anchors from
// there on. Each anchor keeps the cell its edge lies in and the edge's place in thousandths of
// the cell; after a change the list puts the anchors back on their cells, deletes the objects
// the change removed and tells the moved objects to follow. The list is the worksheet's
// anchor service for its drawing model, and what its size changes reach.
#pragma once

#include "draw/dranchoring.h"
#include "draw/drtypes.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkanchor.h"
#include "framework/kernel/tkptrarray.h"
#include "platform/gfx/gfxtypes.h"
#include "sheet/model/shdrawlayer.h"

#include <cstdint>
#include <vector>

class SHcMVDS;
struct SHUndoToken;

inline constexpr uint32_t kSHAnchorMaxColumn = 256;
inline constexpr uint32_t kSHAnchorMaxRow = 65536;

// Flags of an anchor: the edges it carries (the base's four bits) and its marks.
enum : uint32_t {
    kSHAnchorTop = 0x01,
    kSHAnchorLeft = 0x02,
    kSHAnchorRight = 0x04,
    kSHAnchorBottom = 0x08,
    kSHAnchorInHiddenRows = 0x10,
    kSHAnchorInHiddenColumns = 0x20,
    kSHAnchorOldFileMark = 0x40,  // carried by anchors of files before 970201; resizing clears it
    kSHAnchorMarks = 0x70,
};

class TDcAnchor final : public TKcAnchor {
public:
    // Its cell fields are set when it is placed.
    TDcAnchor(int32_t x, int32_t y, TKClassId classId, TKcObject* object, uint32_t edges, uint16_t mode);
    void* CastTo(TKClassId id) override;  // 0x011A1000 and 0

    uint32_t row = 0;  // at most 65536
    uint32_t column = 0;  // at most 256
    uint32_t xFraction = 0;  // thousandths of the column's width
    uint32_t yFraction = 0;  // thousandths of the row's height
    TDcAnchor* nextInColumns = nullptr;
    TDcAnchor* prevInColumns = nullptr;
    TDcAnchor* nextInRows = nullptr;
    TDcAnchor* prevInRows = nullptr;
};

class SHcAnchorList final : public TKcBasicObject, public DRAnchorService, public SHAnchorKeeper {
public:
    SHcAnchorList(SHcMVDS* ws, uint16_t mode);
    ~SHcAnchorList() override;  // its anchors and the collection go

    void* CastTo(TKClassId id) override;  // 0 only

    // The anchor service of the worksheet's drawing model.
    TKcAnchor* CreateAnchor(int32_t x, int32_t y, TKClassId kind, TKcObject* object, uint32_t flags,
                            uint16_t zone) override;
    void ReleaseAnchor(TKcAnchor* anchor, uint16_t zone) override;
    // What the worksheet's size changes reach.
    void SizeChanged(bool rows, uint32_t operation, uint32_t first, uint32_t count, int32_t oldTotal,
                     int32_t newTotal) override;
    void* AnchorService() override { return static_cast<DRAnchorService*>(this); }
    void DrawModelMade() override;
    TKcObject* FindShared(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TKClassId classId) override;
    void AnchorsInColumns(uint32_t firstColumn, uint32_t lastColumn, std::vector<SHAnchorCell>* out) override;

    // Records the anchor's place and cell for undo (zone 0x2000, while undo records).
    void LogAnchor(TDcAnchor* anchor);
    void Collect(TKcObject* object);  // into the collection, once
    void FollowCollected();  // each collected object follows its anchors; the collection empties
    void DeleteCollected();  // each collected object is deleted undoably; the collection empties

    SHcMVDS* worksheet;
    TDcAnchor* columnHead = nullptr;
    TDcAnchor* columnTail = nullptr;
    TDcAnchor* rowHead = nullptr;
    TDcAnchor* rowTail = nullptr;
    TDcAnchor* columnCursor = nullptr;
    TDcAnchor* rowCursor = nullptr;
    TKcPtrArray* collection;
    DRRect bounds{0, 0, 0x7FFFFFFF, 0x7FFFFFFF};

private:
    static void UndoCreate(void* owner, void* body);
    static void UndoRelease(void* owner, void* body);
    static void DropReleased(void* owner, void* body);
    static void RestorePlace(void* owner, void* body);
    void Forget(TDcAnchor* anchor);  // out of the released anchors

    SHUndoToken* token_;
    std::vector<TDcAnchor*> released_;  // taken out undoably: the undo log may want them back
};

// Placing and taking out.
void SHAnchorPlace(SHcAnchorList* list, TDcAnchor* anchor);
void SHAnchorUnlink(SHcAnchorList* list, TDcAnchor* anchor);
void SHAnchorInsertOrdered(SHcAnchorList* list, TDcAnchor* anchor);  // by cell, place and fraction
void SHAnchorInsertLoaded(SHcAnchorList* list, TDcAnchor* anchor);  // by cell and place
// Seeks: the first anchor of the chain whose key is at least the value, or null.
TDcAnchor* SHAnchorSeekX(SHcAnchorList* list, int32_t x);
TDcAnchor* SHAnchorSeekColumn(SHcAnchorList* list, uint32_t column);
TDcAnchor* SHAnchorSeekY(SHcAnchorList* list, int32_t y);
TDcAnchor* SHAnchorSeekRow(SHcAnchorList* list, uint32_t row);
TDcAnchor* SHAnchorFindAt(SHcAnchorList* list, int32_t x, int32_t y, TKClassId classId);
// The object that has an anchor of the class at (x1, y1) and one at (x2, y2), or null.
TKcObject* SHAnchorFindShared(SHcAnchorList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              TKClassId classId);

// After the worksheet's columns (rows) changed: inserted (total width inserted), deleted
// (total deleted), resized (old and new totals). Nothing while undo replays: the undo records
// put the anchors back themselves. Rows measure heights in the context (null: the worksheet's).
void SHAnchorsInsertColumns(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t width);
void SHAnchorsDeleteColumns(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t width);
void SHAnchorsResizeColumns(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t oldTotal,
                            int32_t newTotal);
void SHAnchorsInsertRows(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t height,
                         WGLHCTX context);
void SHAnchorsDeleteRows(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t height,
                         WGLHCTX context);
void SHAnchorsResizeRows(SHcAnchorList* list, uint32_t first, uint32_t count, int32_t oldTotal,
                         int32_t newTotal, WGLHCTX context);
// The area objects may occupy; objects whose edges now lie outside are deleted undoably.
void SHAnchorsSetBounds(SHcAnchorList* list, const DRRect& rect);
void SHAnchorsRedoRows(SHcAnchorList* list, WGLHCTX context);  // every y again from the rows
// The drawing model's extent and the list's bounds to the worksheet's far corner.
void SHAnchorsSheetBounds(SHcMVDS* ws);

// The worksheet's anchor list, or null when it has none yet.
SHcAnchorList* SHWorksheetAnchorList(SHcMVDS* ws);
