// The anchor list as the worksheet's anchor service: anchors made and released for drawn
// objects with their undo records, the collection of touched objects, and the size changes
// of the worksheet passed to the column and row operations.
#include "draw/drmodel.h"
#include "draw/drsheetanchor_internal.h"
#include "draw/drsheetmodel.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shundo.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"

#include <algorithm>

namespace {

// Makes, releases and logs anchors so that undo can reverse each step, and passes the worksheet's
// size changes on to the band operations. Undo records hold plain anchor pointers, so an anchor
// released while recording leaves the chains but lives on in released_ until its record is undone
// or dropped. Objects touched by a change gather in the shared collection, which FollowCollected
// or DeleteCollected then empties. An anchor must be logged before it is changed, and a record's
// body filled before the commit.
struct AnchorBody {
    TDcAnchor* anchor;
};

// An anchor's place and cell as they were before a change.
struct PlaceBody {
    TDcAnchor* anchor;
    int32_t x, y;
    uint32_t flags, row, column, xFraction, yFraction;
};

}  // namespace

TDcAnchor::TDcAnchor(int32_t x, int32_t y, TKClassId classId, TKcObject* object, uint32_t edges,
                     uint16_t mode)
    : TKcAnchor(x, y, classId, object, edges, mode)
{
    classTag = "Anch";
}

void* TDcAnchor::CastTo(TKClassId id) { return id == kTDcAnchorId || id == 0 ? this : nullptr; }

SHcAnchorList::SHcAnchorList(SHcMVDS* ws, uint16_t mode)
    : TKcBasicObject(mode),
      worksheet(ws),
      collection(new TKcPtrArray(10, 0x7FFFFFFF, 4, 8, 0, 0)),
      token_(SHUndoTokenNew())
{
    classTag = "AnLs";
}

SHcAnchorList::~SHcAnchorList()
{
    // The token ends before the anchors are freed, since records made under it point at them.
    SHUndoTokenEnd(token_);
    // Unlinking moves columnHead on, which ends the loop. Walking one chain reaches every linked
    // anchor, because each is in both.
    while (TDcAnchor* a = columnHead) {
        SHAnchorUnlink(this, a);
        delete a;
    }
    // Released anchors are in neither chain and have to be freed separately.
    for (TDcAnchor* a : released_) delete a;
    delete collection;
}

void* SHcAnchorList::CastTo(TKClassId id) { return id == 0 ? static_cast<TKcObject*>(this) : nullptr; }

TKcAnchor* SHcAnchorList::CreateAnchor(int32_t x, int32_t y, TKClassId kind, TKcObject* object,
                                       uint32_t flags, uint16_t zone)
{
    auto* anchor = new (kTKAllocUnmanaged, kTKObjectsPool) TDcAnchor(x, y, kind, object, flags, 0);
    // Placing may clamp the coordinates, so the anchor can end up elsewhere than the caller asked.
    SHAnchorPlace(this, anchor);
    if (SHRecording(zone == kTKUndoMode)) {
        auto* body =
            static_cast<AnchorBody*>(SHUndoReserveFor(token_, this, UndoCreate, nullptr, sizeof(AnchorBody)));
        body->anchor = anchor;
        TKUndoCommit();
    }
    return anchor;
}

void SHcAnchorList::ReleaseAnchor(TKcAnchor* anchor, uint16_t zone)
{
    auto* a = static_cast<TDcAnchor*>(anchor);
    SHAnchorUnlink(this, a);
    // Without a record nothing can bring the anchor back, so it is freed at once. Otherwise
    // released_ owns it from here on.
    if (!SHRecording(zone == kTKUndoMode)) {
        delete a;
        return;
    }
    released_.push_back(a);
    auto* body = static_cast<AnchorBody*>(
        SHUndoReserveFor(token_, this, UndoRelease, DropReleased, sizeof(AnchorBody)));
    body->anchor = a;
    TKUndoCommit();
}

void SHcAnchorList::UndoCreate(void* owner, void* body)
{
    // The anchor is taken out of both chains before it is freed, or its neighbours and the cursors
    // would point at freed memory.
    TDcAnchor* a = static_cast<AnchorBody*>(body)->anchor;
    SHAnchorUnlink(static_cast<SHcAnchorList*>(owner), a);
    delete a;
}

void SHcAnchorList::UndoRelease(void* owner, void* body)
{
    auto* list = static_cast<SHcAnchorList*>(owner);
    TDcAnchor* a = static_cast<AnchorBody*>(body)->anchor;
    // Ownership returns from released_ to the chains; if it stayed in both, the destructor would
    // delete the anchor twice. It goes back in by its stored index, place and fraction, with
    // nothing worked out again from the worksheet.
    list->Forget(a);
    SHAnchorInsertOrdered(list, a);
}

void SHcAnchorList::DropReleased(void* owner, void* body)
{
    TDcAnchor* a = static_cast<AnchorBody*>(body)->anchor;
    // Forgotten before it is deleted, so that the destructor does not free it again.
    static_cast<SHcAnchorList*>(owner)->Forget(a);
    delete a;
}

void SHcAnchorList::Forget(TDcAnchor* anchor) { std::erase(released_, anchor); }

// Saves the values the anchor has at the time of the call, so callers log first and change
// afterwards. When nothing is being recorded it does nothing.
void SHcAnchorList::LogAnchor(TDcAnchor* a)
{
    if (!SHRecording(true)) return;
    auto* b =
        static_cast<PlaceBody*>(SHUndoReserveFor(token_, this, RestorePlace, nullptr, sizeof(PlaceBody)));
    *b = {a, a->x, a->y, a->flags, a->row, a->column, a->xFraction, a->yFraction};
    TKUndoCommit();
}

// Writes back the fields only and leaves the links alone. A change logged this way must therefore
// keep the anchor's position in both chains.
void SHcAnchorList::RestorePlace(void*, void* body)
{
    const auto* b = static_cast<const PlaceBody*>(body);
    TDcAnchor* a = b->anchor;
    a->x = b->x;
    a->y = b->y;
    a->flags = b->flags;
    a->row = b->row;
    a->column = b->column;
    a->xFraction = b->xFraction;
    a->yFraction = b->yFraction;
}

void SHcAnchorList::Collect(TKcObject* object)
{
    // An object with two moved anchors is held once, so it follows or is deleted once. Anchors
    // without an object add nothing.
    if (object && TKPtrArrayIndexOf(collection, object) == kTKIndexNone) collection->Append(object, 0);
}

void SHcAnchorList::FollowCollected()
{
    for (uint32_t i = 0; i < collection->Count(); ++i)
        if (auto* f =
                static_cast<DRAnchorFollower*>(collection->At(int32_t(i))->CastTo(kDRAnchorFollowerIface)))
            f->AnchorsMoved(kTKUndoMode);
    collection->RemoveAll(0);
}

void SHcAnchorList::DeleteCollected()
{
    // The objects are copied out and the collection emptied first, so that anything a deletion
    // does to the collection cannot disturb this loop.
    std::vector<TKcObject*> doomed;
    for (uint32_t i = 0; i < collection->Count(); ++i) doomed.push_back(collection->At(int32_t(i)));
    collection->RemoveAll(0);
    for (TKcObject* object : doomed) object->UndoableDelete();
}

void SHcAnchorList::SizeChanged(bool rows, uint32_t operation, uint32_t first, uint32_t count,
                                int32_t oldTotal, int32_t newTotal)
{
    // An insertion passes the new total as the size added and a deletion the old one. Context 0
    // makes row operations that measure use the worksheet's own context. Operations not listed
    // leave the anchors alone.
    switch (operation) {
    case kSHBandInserted:
        rows ? SHAnchorsInsertRows(this, first, count, newTotal, 0)
             : SHAnchorsInsertColumns(this, first, count, newTotal);
        break;
    case kSHBandDeleted:
        rows ? SHAnchorsDeleteRows(this, first, count, oldTotal, 0)
             : SHAnchorsDeleteColumns(this, first, count, oldTotal);
        break;
    case kSHBandSheets:
        rows ? SHAnchorsResizeRows(this, first, count, oldTotal, newTotal, 0)
             : SHAnchorsResizeColumns(this, first, count, oldTotal, newTotal);
        break;
    default:
        break;
    }
}

// SHAnchorsSheetBounds does nothing without a model, so the bounds are set once there is one.
void SHcAnchorList::DrawModelMade() { SHAnchorsSheetBounds(worksheet); }

TKcObject* SHcAnchorList::FindShared(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TKClassId classId)
{
    return SHAnchorFindShared(this, x1, y1, x2, y2, classId);
}

void SHcAnchorList::AnchorsInColumns(uint32_t firstColumn, uint32_t lastColumn,
                                     std::vector<SHAnchorCell>* out)
{
    // Appends to out without clearing it, in column order.
    for (TDcAnchor* a = SHAnchorSeekColumn(this, firstColumn); a && a->column <= lastColumn;
         a = a->nextInColumns)
        out->push_back({a, a->column, a->row, a->xFraction, a->yFraction});
}

void SHAnchorsSheetBounds(SHcMVDS* ws)
{
    DRcDrawMViewDSet* model = SHSheetDrawModel(ws);
    if (!model) return;
    int32_t x = 0, y = 0;
    // The offset found for the last column and row becomes the right and bottom of the area
    // objects may occupy.
    SHCellOffset(ws, &x, &y, uint16_t(kSHLastColumn), uint16_t(kSHLastRow), 0, 0);
    DRRect sheet{0, 0, x, y};
    model->SetExtent(sheet, kTKUndoMode);
    if (SHcAnchorList* list = SHWorksheetAnchorList(ws)) SHAnchorsSetBounds(list, sheet);
}

// Gives null when the worksheet has no anchor keeper or one of another class.
SHcAnchorList* SHWorksheetAnchorList(SHcMVDS* ws) { return dynamic_cast<SHcAnchorList*>(ws->anchors); }
