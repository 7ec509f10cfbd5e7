// Drawn objects dragged between views and documents. A move whose pointer reaches another
// document window than that of a view that allows it is handed to the application's drag service
// with a drag record; every drawing view the pointer passes over then follows it with the ghost
// of the dragged objects (the tracker's DragTarget state), and the one it is dropped on moves
// them by the offset (same drawing, no Ctrl) or carries them through a transfer (copied with
// Ctrl, else moved) in one undo step.
#pragma once

#include "draw/drtracker.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkobject.h"

#include <cstdint>

struct TKSMContext;

// DRcDragRecord: one per drag, owned by the drag service once handed over. While no view follows
// the drag it carries the ghost (its context's tracked object).
class DRcDragRecord final : public TKcRefCountObj {
public:
    explicit DRcDragRecord(const DRTrackingContext& context);  // of the view the drag leaves
    ~DRcDragRecord() override;  // a ghost it still carries goes
    void LastRelease(uint16_t mode) override;  // deleted

    // The class of the first native format the source writes, looked up once: only a drawing of
    // that class takes the drop.
    TKClassId DataClass();

    DRcDrawMViewDSet* sourceModel;  // the source document's drawing
    DRTrackingContext context;  // refreshed at every enter, leave and drop
    uint32_t movedInPlace = 0;  // 1 after a drop that moved within the same document

private:
    TKClassId dataClass_ = 0;
};

// The drag record of the drag under way, or null when the drag is not of drawn objects.
DRcDragRecord* DRCurrentDragRecord();

// Whether the pointer of a mouse event of the view lies over another document window than the
// view's: a move there leaves the view for other views and documents (anywhere else, its own
// window's scroll bars and beyond the frame included, the move stays the view's and scrolls it).
bool DRPointerOverOtherFrame(DRcDrawView* view, const TKEventRecord* event);
// DRStartDrag: the move leaving the view's frame; in a view without drag and drop it stays in
// the view (Moving); otherwise its ghost is taken off the screen and goes to the drag service
// with the drag record, and the answer is the state the source view waits in (Idle: it follows
// the drag again as soon as the pointer enters it, like any other view).
uint16_t DRStartDrag(DRTrackingContext* c);

uint16_t DRActDragEnter(TKSMContext* ctx, TKEventRecord* event);
uint16_t DRActDragOver(TKEventRecord* event);
uint16_t DRActDragLeave(TKSMContext* ctx, TKEventRecord* event);
uint16_t DRActDrop(TKSMContext* ctx, TKEventRecord* event);

// DRDropObjects: the drop at the context's point; 0 without a tracking operation, else 1.
uint16_t DRDropObjects(DRTrackingContext* c);
