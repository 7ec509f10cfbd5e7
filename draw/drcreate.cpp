// The creation gesture of box-shaped objects and lines, its constraints, and the task that runs
// the creation command once the gesture has ended.
#include "draw/drcreate.h"

#include "draw/drcreatekinds.h"
#include "draw/drcreatepicture.h"
#include "draw/drcreatepoints.h"
#include "draw/drhosting.h"
#include "draw/drinsert.h"
#include "draw/drline.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drtool.h"
#include "draw/drtracker.h"
#include "draw/drview.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwtip.h"
#include "framework/windows/tkwtop.h"
#include "sheet/model/shgeometry.h"
#include "sheet/range/shcellformat.h"
#include "sheet/views/shcellpane.h"

#include <cmath>
#include <cstdlib>

namespace {

// Carries a creation command from its choice to the inserted object through the shared
// DRTrackingContext. DRArmCreation stores the command there; DRActCreateStart passes the first
// press to the point-list gestures or to DRActBoxBegin, which makes the temporary object;
// DRActBoxMove drags it through DragStep; DRActCreateEnd turns its rectangle into argument records
// for a DRcCreateTask. The argument array belongs to the context until DRActCreateEnd hands it to
// the task, whose destructor frees it.
constexpr uint8_t kCreatePriority = 127;
constexpr uint32_t kCreatePeriod = 200;  // ms
constexpr uint16_t kCreateFlags = kTKTaskReady;
constexpr int32_t kSmallest = 120;  // a smaller box of a kind with a default size takes that size
constexpr uint16_t kBoxFirst = 7, kBoxMoving = 3;  // top-left and bottom-right
constexpr uint16_t kLineFirst = 0, kLineMoving = 1;

void Go(TKSMContext* ctx, uint16_t state) { ctx->target = state; }
bool RightButton(const DRTrackingContext* c) { return c->buttons & kTKButtonRight; }
int32_t Sign(int32_t v) { return v < 0 ? -1 : 1; }

// All the records are initialised at once, so FreeArgs can clear the whole array however few of
// them a command has filled.
TKValue* NewArgs()
{
    auto* args = new TKValue[kDRCreateArgRecords];
    for (uint32_t i = 0; i < kDRCreateArgRecords; ++i) TKValueInitRecord(&args[i]);
    return args;
}

void FreeArgs(TKValue* args)
{
    if (!args) return;
    for (uint32_t i = 0; i < kDRCreateArgRecords; ++i) TKValueClear(&args[i]);
    delete[] args;
}

bool IsLine(const DRcDrawObject* object) { return dynamic_cast<const DRcLineShape*>(object) != nullptr; }

// Undoing a creation takes the new object out of the selection while it is still there, and
// hides its windows: they go with the object, after the records of their making are undone.
struct CreatedObject {
    DRcDrawMViewDSet* model;
    DRcDrawObject* object;
};
void DeselectCreated(void* payload)
{
    auto* r = static_cast<CreatedObject*>(payload);
    // The object's address is only compared here: once it is no longer a member, the pointer is
    // not followed.
    if (TKPtrArrayIndexOf(&r->model->Members(), r->object) == kTKIndexNone) return;
    r->model->selection.Deselect(r->object);
    if (auto* frame = dynamic_cast<DRcHostingFrame*>(r->object))
        for (uint32_t i = 0; i < frame->MemberCount(); ++i)
            if (TKcWindow* member = frame->MemberView(i)) member->Show(0);
}

// "Draw Create": the command's insertion over the arguments, one undo step, then the new object
// selected alone; the task then goes.
class DRcCreateTask final : public TKcTask {
public:
    DRcCreateTask(DRcDrawMViewDSet* model, uint32_t command, TKValue* args)
        : TKcTask("Draw Create", nullptr, kCreatePriority, kCreatePeriod, kCreateFlags, kTKModeBase),
          model_(model),
          command_(command),
          args_(args)
    {
        TKConstructed(this, 0);
    }
    ~DRcCreateTask() override { FreeArgs(args_); }
    void Run() override
    {
        // The drawing may have gone with its sheet while the task waited.
        if (DRModelIsShown(model_)) TKCatch([this] { Create(); });
        // An error raised in Create stops at the TKCatch above, so the task is destroyed after a
        // failed insertion too.
        TKTaskDestroy(this);
    }

private:
    void Create()
    {
        DRcDrawObject* made = nullptr;
        TKUndoBeginStep(0, kTKStepUndoable, true);
        TKUndoMarkRepaint();
        // The insertion is caught so that the undo step is closed and the views repainted even
        // when it fails; the error then goes on to Run, and Select is skipped.
        const TKCaught raised = TKCatch([&] {
            made = DRInsertByCommand(model_, command_, args_);
            DRLogCreated(model_, made);
        });
        TKUndoEndStep();
        DRModelInvalidateViews(model_);
        if (raised) TKThrow(raised.code);
        model_->selection.Select(made, false);
    }

    DRcDrawMViewDSet* model_;
    uint32_t command_;
    TKValue* args_;
};

// DRCreateDragStep: the temporary object follows the point.
void DragStep(DRTrackingContext* c)
{
    if (!c->tracked) return;
    // Drawing the previous step's feedback again takes it off before the view scrolls or the
    // object changes; notMoved means none is showing yet.
    if (!c->notMoved) DRTrackDrawFeedback(c);
    WGLPOINT target{};
    if (DRTrackScrollTarget(c, &target)) DRTrackAutoScroll(c, target);
    // A line is constrained through the point, before the object takes it; a box is constrained
    // after its handle has moved, since that needs the new corner.
    DRConstrain45(c);
    c->model->ClampRect(&c->point, &c->point);
    if (auto* line = dynamic_cast<DRcLineShape*>(c->tracked)) {
        line->MovePointTo(c->handle, c->point);
    } else {
        const WGLPOINT oldFirst = c->tracked->GetHandlePoint(kBoxFirst);
        const WGLPOINT oldSecond = c->tracked->GetHandlePoint(kBoxMoving);
        const WGLPOINT at = c->tracked->GetHandlePoint(c->handle);
        // The handle moves by the distance the point has travelled since the last step instead of
        // jumping to the pointer.
        const WGLPOINT moved{at.x + c->point.x - c->lastPoint.x, at.y + c->point.y - c->lastPoint.y};
        c->handle = uint16_t(c->tracked->MoveHandle(c->handle, moved, 0));
        WGLPOINT corner = c->tracked->GetHandlePoint(c->handle);
        // Snapping excludes the square: Shift is held for both, and forcing equal sides would pull
        // the corner off the cell border.
        if (!DRSnapToCells(c, c->handle, &corner, true)) DRKeepAspect(c, oldFirst, oldSecond, true);
    }
    c->lastPoint = c->point;
    c->notMoved = 0;
    DRTrackDrawFeedback(c);
}

void SetLong(TKValue* value, int32_t number) { TKValueSet(value, uint32_t(number), kTKValLong); }

}  // namespace

void DRDropCreateArgs(DRTrackingContext* c)
{
    FreeArgs(c->args);
    c->args = nullptr;
}

// Needs a tracked object, which DRActCreateEnd has checked. A last DragStep takes in the release
// point, and the rectangle is read before DRTrackEnd, while the object still exists.
DRRect DRCreateBoxEnd(DRTrackingContext* c)
{
    DragStep(c);
    DRRect r{};
    if (auto* line = dynamic_cast<DRcLineShape*>(c->tracked)) {
        const WGLPOINT first = line->PointAt(0), second = line->PointAt(1);
        r = {first.x, first.y, second.x, second.y};
    } else {
        const WGLPOINT first = c->tracked->GetHandlePoint(kBoxFirst);
        const WGLPOINT second = c->tracked->GetHandlePoint(kBoxMoving);
        r = {first.x, first.y, second.x, second.y};
        // The handles give top-left and bottom-right; the flip bits turn them round, so left may
        // exceed right. With bit 1 set, (200, 300)-(500, 700) becomes (500, 300)-(200, 700).
        if (c->tracked->flipBits & 1) std::swap(r.left, r.right);
        if (c->tracked->flipBits & 2) std::swap(r.top, r.bottom);
    }
    DRTrackDrawFeedback(c);
    const DRCreateKind* kind = DRKindOfCommand(c->command);
    // One short side is enough: a button dragged 100 wide and 900 high from (1000, 500) becomes
    // (1000, 500)-(1001, 501). Kinds without a default size keep what was drawn.
    const bool small = std::abs(r.right - r.left) < kSmallest || std::abs(r.bottom - r.top) < kSmallest;
    if (small && kind && kind->defaultWidth) r = {r.left, r.top, r.left + 1, r.top + 1};
    DRTrackEnd(c);
    return r;
}

void DRLogCreated(DRcDrawMViewDSet* model, DRcDrawObject* object)
{
    auto* r = static_cast<CreatedObject*>(TKUndoAlloc(DeselectCreated, nullptr, sizeof(CreatedObject), true));
    *r = {model, object};
    TKUndoCommit();
}

void DRTrackStatusPrompt(uint32_t stringId)
{
    if (TKcWindow* child = TKGetActiveChild()) TKSetCaptionById(child, stringId);
}

uint16_t DRArmCreation(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackContextFor(event);
    const uint32_t command = event->command.wParam;
    const DRCreateKind* kind = DRKindOfCommand(command);
    if (!c || !kind || !DRInsertArgCount(command)) return 0;
    if (c->active) {
        if (!c->notMoved) DRTrackDrawFeedback(c);
        DRTrackEnd(c);
    }
    DRDropCreateArgs(c);
    if (command == kDRCmdInsertPicture) {
        TKValue* args = NewArgs();
        bool chosen = false;
        // The records stay local until a file is chosen. Cancelling and an error in the dialog end
        // alike: they are freed, and the error goes no further.
        const TKCaught raised = TKCatch([&] { chosen = DRAskPictureFile(args); });
        if (raised || !chosen) {
            FreeArgs(args);
            Go(ctx, kDRStateIdle);
            return 1;
        }
        c->args = args;
    }
    c->command = command;
    c->creationPending = 1;
    DRTrackStatusPrompt(kind->promptId);
    DRTrackSetCursor(c);
    Go(ctx, kDRStateIdle);
    return 1;
}

uint16_t DRActCreateStart(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c) return 0;
    if (RightButton(c)) {
        Go(ctx, kDRStateCreateArmed);
        return 1;
    }
    if (c->command == kDRCmdInsertPolyline || c->command == kDRCmdInsertPolygon)
        return DRActPolyClick(ctx, event);
    if (c->command == kDRCmdInsertFreehand) return DRActFreehandStep(ctx, event);
    return DRActBoxBegin(ctx, event);
}

uint16_t DRActCreateHover(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c) return 0;
    c->mode = kDRTrackCreate;
    DRTrackSetCursor(c);
    return 1;
}

uint16_t DRActBoxBegin(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c) return 0;
    if (RightButton(c)) return 2;
    Go(ctx, kDRStateCreateBox);
    c->model->ClampRect(&c->point, &c->point);
    bool box = true;
    DRcDrawObject* object = DRMakeKindObject(c->model, c->command, &box);
    TKSetFocus(c->view, 0);
    DRTrackBegin(c, object, box ? kBoxMoving : kLineMoving, kDRTrackCreate);
    c->firstHandle = box ? kBoxFirst : kLineFirst;
    if (!box) {
        // The cast holds because box is false only for the point-list records, whose factories
        // make a DRcLineShape.
        auto* line = static_cast<DRcLineShape*>(object);
        line->Append(c->point, false);
        line->Append(c->point, false);
    } else {
        WGLPOINT at = c->point;
        DRSnapToCells(c, kBoxFirst, &at, false);
        object->MoveTo(at.x, at.y, 0);
        // lastPoint takes the snapped corner, not the pointer. After a press at (130, 95) snapped
        // to (100, 80), a move to (250, 200) puts the moving corner at (250, 200) instead of 30
        // and 15 short.
        c->lastPoint = at;
    }
    return 1;
}

uint16_t DRActBoxMove(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c || !c->active) return 0;
    DragStep(c);
    return 1;
}

uint16_t DRActCreateEnd(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c) return 0;
    if (RightButton(c)) return 2;
    Go(ctx, kDRStateIdle);
    if (!c->active || !c->tracked) return 1;
    DRTrackStatusPrompt(0);
    const DRRect r = DRCreateBoxEnd(c);
    // A click without a drag makes nothing, except for kinds with a default size, whose one-unit
    // box passes this test.
    if (!c->args && r.left == r.right && r.top == r.bottom) return 1;
    WGLPOINT first{r.left, r.top}, second{r.right, r.bottom};
    c->model->ClampRect(&first, &first);
    c->model->ClampRect(&second, &second);
    TKValue* args = c->args ? c->args : NewArgs();
    // Cleared so that a later DRDropCreateArgs cannot free records the task still uses. Command
    // and arguments are read after tracking has ended, so DRTrackEnd must leave both in place.
    c->args = nullptr;
    const uint32_t at = c->command == kDRCmdInsertPicture ? 2 : 0;  // after the file name and type
    SetLong(&args[at], first.x);
    SetLong(&args[at + 1], first.y);
    SetLong(&args[at + 2], second.x);
    SetLong(&args[at + 3], second.y);
    new (kTKAllocUnmanaged, kTKGeneralPool) DRcCreateTask(c->model, c->command, args);
    return 1;
}

void DRConstrain45(DRTrackingContext* c)
{
    if (!(c->keys & kTKModShift) || !c->tracked || !IsLine(c->tracked)) return;
    const int32_t dx = c->point.x - c->anchor.x, dy = c->point.y - c->anchor.y;
    if (c->subject != c->tracked && c->subject) {
        // Reshaping an existing line: it keeps its direction.
        const WGLPOINT at = static_cast<DRcLineShape*>(c->tracked)->PointAt(c->handle);
        const int32_t h = at.x - c->anchor.x, v = at.y - c->anchor.y;
        // The pointer's x is kept and y is taken from the line, if the pointer is in the line's
        // quadrant seen from the anchor; h must not be 0, as it divides. With the anchor at (0,
        // 0), the end at (200, 100) and the pointer at (300, 120), the slope is 0.5 and the point
        // becomes (300, 150).
        if (h && v && (h < 0) == (dx < 0) && (v < 0) == (dy < 0)) {
            const double slope = double(v) / double(h);
            c->point.y = int32_t(slope * c->point.x + (at.y - at.x * slope));
            c->model->ClampRect(&c->point, &c->point);
            return;
        }
    }
    // The diagonal takes the smaller offset on both axes. Offsets of (100, 80) become (80, 80);
    // (100, 30) is more than two to one and becomes (100, 0); exactly two to one, as (100, 50),
    // still gives (50, 50).
    WGLPOINT diagonal = std::abs(dy) >= std::abs(dx)
                            ? WGLPOINT{c->anchor.x + dx, c->anchor.y + Sign(dy) * std::abs(dx)}
                            : WGLPOINT{c->anchor.x + Sign(dx) * std::abs(dy), c->anchor.y + dy};
    if (std::abs(dx) > 2 * std::abs(dy))
        c->point.y = c->anchor.y;
    else if (std::abs(dy) > 2 * std::abs(dx))
        c->point.x = c->anchor.x;
    else
        c->point = diagonal;
    c->model->ClampRect(&c->point, &c->point);
}

void DRKeepAspect(DRTrackingContext* c, WGLPOINT oldFirst, WGLPOINT oldSecond, bool square)
{
    const uint16_t h = c->handle;
    if (!(c->keys & kTKModShift) || (h != 1 && h != 3 && h != 5 && h != 7)) return;
    const int32_t w0 = oldSecond.x - oldFirst.x, h0 = oldSecond.y - oldFirst.y;
    // A box without width has no proportions to keep.
    if (!square && w0 == 0) return;
    const WGLPOINT first = c->tracked->GetHandlePoint(kBoxFirst),
                   second = c->tracked->GetHandlePoint(kBoxMoving);
    const int32_t w = second.x - first.x, ht = second.y - first.y;
    // A square has the fixed ratio 1, so it can start from the empty box of a new gesture, whose
    // old width is 0.
    const double ratio = square ? 1.0 : double(h0) / double(w0);
    int32_t ax = 0, ay = 0;
    // The side that changed less is fitted to the other. A 200 by 100 box dragged to 260 by 110
    // has ratio 0.5 and changed more in width, so ay is 130 - 110 = 20.
    if (std::abs(w - w0) < std::abs(ht - h0))
        ax = int32_t(std::trunc(ht / ratio)) - w;
    else
        ay = int32_t(std::trunc(ratio * w)) - ht;
    if (!ax && !ay) return;
    // ax and ay are growth in size: at the left handles 5 and 7 a wider box means a smaller x, at
    // the top handles 1 and 7 a higher one means a smaller y.
    if (h == 5 || h == 7) ax = -ax;
    if (h == 1 || h == 7) ay = -ay;
    const WGLPOINT at = c->tracked->GetHandlePoint(h);
    c->handle = uint16_t(c->tracked->MoveHandle(h, {at.x + ax, at.y + ay}, 0));
}

bool DRSnapToCells(DRTrackingContext* c, uint16_t handle, WGLPOINT* point, bool renumber)
{
    const bool keys = (c->keys & (kTKModShift | kTKModCtrl)) == (kTKModShift | kTKModCtrl);
    const bool flagged = c->subject && (c->subject->flags & kDRFlagSnapsToCells);
    SHcMVDS* ws = c->view ? c->view->pane->worksheet : nullptr;
    if (!(keys || flagged) || !ws) return false;
    uint32_t column = 0, row = 0;
    int32_t rest = 0, size = 0;
    SHDistanceToColumn(ws, point->x, &column, &rest, &size, true);
    SHDistanceToRow(ws, point->y, &row, &rest, &size, true);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    SHCellOffset(ws, &left, &top, uint16_t(column), uint16_t(row), 1, 0);
    SHCellOffset(ws, &right, &bottom, uint16_t(column), uint16_t(row), 0, 0);
    // Handles run clockwise from the top middle.
    constexpr uint8_t kTop = 1, kRight = 2, kBottom = 4, kLeft = 8;
    constexpr uint8_t kSides[8] = {kTop,    kTop | kRight,   kRight, kBottom | kRight,
                                   kBottom, kBottom | kLeft, kLeft,  kTop | kLeft};
    // A corner handle names two sides, a middle handle one, and the other coordinate stays. In a
    // cell from (100, 40) to (200, 60), the point (130, 55) goes to (100, 40) for handle 7 and to
    // (200, 55) for handle 2.
    const uint8_t sides = handle < 8 ? kSides[handle] : 0;
    if (sides & kTop) point->y = top;
    if (sides & kBottom) point->y = bottom;
    if (sides & kLeft) point->x = left;
    if (sides & kRight) point->x = right;
    if (renumber) c->handle = uint16_t(c->tracked->MoveHandle(handle, *point, 0));
    return true;
}
