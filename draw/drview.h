// The drawing view (DRcDrawView): a window over a worksheet's cell pane, of the pane's size and
// without a background of its own, that paints the worksheet's drawing, while the sheet shows its
// drawing layer, on the cells in the pane's place and zoom (drawing units, twips, from the
// pane's first cell) with the handles of the drawing's selection. Its mouse and key events run
// through the DRAW tool's tracker; what the tracker does not use goes to the pane under it, so
// the layer is transparent to the clicks and keys it does not want. It goes with the pane.
#pragma once

#include "framework/windows/tkwindow.h"
#include "platform/gfx/gfxtypes.h"

class DRcDrawMViewDSet;
class DRcDrawTool;
class SHcCellPane;
class SHcViewScrollPart;

class DRcDrawView : public TKcWindow {
public:
    explicit DRcDrawView(SHcCellPane* pane);
    ~DRcDrawView() override;  // a tracking operation of this view is cancelled
    uint32_t OnPaint(TKEventRecord* event) override;
    uint32_t OnKeyDown(TKEventRecord* event) override;
    uint32_t OnKeyUp(TKEventRecord* event) override;
    uint32_t OnKey(TKEventRecord* event) override;  // DRViewOnKey
    uint32_t OnMouseDown(TKEventRecord* event) override;
    uint32_t OnMouseUp(TKEventRecord* event) override;
    uint32_t OnMouseMove(TKEventRecord* event) override;
    uint32_t OnDoubleClick(TKEventRecord* event) override;
    uint32_t OnNotice(TKEventRecord* event) override;  // DRViewOnNotice
    // The drag events run through the tracker too; a drag it does not take goes to the pane.
    uint32_t OnDragEnter(TKEventRecord* event) override;
    uint32_t OnDragOver(TKEventRecord* event) override;
    uint32_t OnDrop(TKEventRecord* event) override;
    uint32_t OnDragLeave(TKEventRecord* event) override;
    // DRViewOnCommand: a command of the drawing's interface goes to the tracker as a view
    // command while the view is editable; other commands are not the view's.
    uint32_t OnEvent1024(TKEventRecord* event) override;

    // The drawing it shows: null while the sheet hides its drawing layer.
    DRcDrawMViewDSet* Model() const;
    // DRViewCanEdit: showing a drawing that the worksheet lets change.
    bool CanEdit() const;
    // A point of the window in drawing units, and back.
    WGLPOINT ToModel(int32_t x, int32_t y);
    WGLPOINT ToWindow(WGLPOINT p);
    // The scroller of the pane's view, null when it has none.
    SHcViewScrollPart* Scroller() const;
    // DRViewFeedTracker: the event run through the tracker; what it does not use goes on to
    // the pane. Answers whoever handled it.
    uint32_t FeedTracker(TKEventRecord* event);
    // The event given to the pane under the view; typed keys go where the pane's keys go, the
    // focus moved there.
    uint32_t PassOn(TKEventRecord* event);
    // The event run through the tool's machine under the code; what the machine answers.
    uint16_t Dispatch(DRcDrawTool* tool, int32_t code, TKEventRecord* event);

    SHcCellPane* pane;
    int32_t layerFlag = 1;  // a layer over the worksheet
    int32_t dragDropAllowed = 1;  // its objects may be dragged to other views and documents
};

// The view's render context in drawing units with the drawing's style manager, for as long as
// the object lives.
class DRViewContext {
public:
    explicit DRViewContext(DRcDrawView* view);
    ~DRViewContext();
    DRViewContext(const DRViewContext&) = delete;
    DRViewContext& operator=(const DRViewContext&) = delete;

    WGLHCTX ctx = 0;

private:
    DRcDrawView* view_;
    WGLMAPPING saved_{};
    WSMHANDLE manager_ = 0;
};

// The view made for a cell pane; lent to the worksheet views by the drawing's start-up.
TKcWindow* DRMakeDrawView(SHcCellPane* pane);
// Paints the model's objects in drawing order into a context whose logical units are drawing
// units.
void DRModelPaint(DRcDrawMViewDSet* model, WGLHCTX ctx);
// Every view that shows the model repaints.
void DRModelInvalidateViews(DRcDrawMViewDSet* model);
// Whether a view shows the model.
bool DRModelIsShown(const DRcDrawMViewDSet* model);
// Calls fn for every view that shows the model.
void DRForEachView(DRcDrawMViewDSet* model, void (*fn)(DRcDrawView* view, void* argument), void* argument);
// The view whose painting is drawing the drawing, null outside it.
DRcDrawView* DRViewBeingPainted();
