// The point-list gestures of creation (polylines, polygons, freehand lines) and the insertion
// they end with.
#include "draw/drcreatepoints.h"

#include "draw/drcreate.h"
#include "draw/drcreatekinds.h"
#include "draw/drinsert.h"
#include "draw/drmodel.h"
#include "draw/drpointline.h"
#include "draw/drtracker.h"
#include "draw/drview.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "platform/gfx/gfxdraw.h"
#include "resources/drawstringids.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kNearest = 6;  // screen points from the last point kept
constexpr uint32_t kStrokeMode = WGL_EDGE;

void Go(TKSMContext* ctx, uint16_t state) { ctx->target = state; }
bool RightButton(const DRTrackingContext* c) { return c->buttons & kTKButtonRight; }

DRcPointLine* Points(const DRTrackingContext* c) { return dynamic_cast<DRcPointLine*>(c->tracked); }

// The exact test of a point on the straight line through a and b.
bool InLine(WGLPOINT a, WGLPOINT b, WGLPOINT p)
{
    return int64_t(b.x - a.x) * (p.y - a.y) == int64_t(b.y - a.y) * (p.x - a.x);
}

// Farther than 6 screen points, each axis taken in points of the drawing.
bool FarFrom(const DRTrackingContext* c, WGLPOINT a, WGLPOINT b)
{
    const int32_t unit = c->model->unitsPerPoint ? c->model->unitsPerPoint : 1;
    const int64_t dx = (a.x - b.x) / unit, dy = (a.y - b.y) / unit;
    return dx * dx + dy * dy > int64_t(kNearest) * kNearest;
}

void LineIn(WGLHCTX ctx, DRTrackingContext* c, WGLPOINT from, WGLPOINT to, uint32_t mode)
{
    WGLLine(ctx, from.x, from.y, to.x, to.y, mode, c->tracked->GetStyleId());
}

void Line(DRTrackingContext* c, WGLPOINT from, WGLPOINT to, uint32_t mode)
{
    DRViewContext view(c->view);
    if (view.ctx) LineIn(view.ctx, c, from, to, mode);
}

uint32_t RubberMode(const DRTrackingContext* c) { return uint32_t(uint16_t(c->tracked->renderBits)); }

// The line from the current point to the pointer, inverted: drawing it twice takes it away.
void RubberLine(DRTrackingContext* c) { Line(c, Points(c)->PointAt(c->handle), c->lastPoint, RubberMode(c)); }

// What a polyline shows while it is made: its points so far and the rubber line.
void PolyFeedback(DRTrackingContext* c)
{
    if (c->notMoved) return;
    DRTrackDrawFeedback(c);
    RubberLine(c);
}

// DRCreatePointStep: the first point begins the temporary object (points 0 and 1 both there);
// a later one is stored after the current point, or in its place when it lies in line with the
// two before, unless it lies too near.
uint16_t PointStep(DRTrackingContext* c, bool freehand)
{
    if (RightButton(c)) return 2;
    DRConstrain45(c);
    if (!freehand) DRTrackStatusPrompt(kStrPromptNextPoint);
    c->model->ClampRect(&c->point, &c->point);
    DRcPointLine* line = Points(c);
    if (!line) {
        bool box = false;
        line = dynamic_cast<DRcPointLine*>(DRMakeKindObject(c->model, c->command, &box));
        if (!line) return 0;
        DRTrackBegin(c, line, 0, kDRTrackCreate);
        TKSetFocus(c->view, 0);
        line->Append(c->point, false);
        line->Append(c->point, false);
    } else {
        if (!freehand) PolyFeedback(c);
        const uint32_t n = c->handle;
        if (n >= 1 && InLine(line->PointAt(n - 1), line->PointAt(n), c->point)) {
            line->MovePointTo(n, c->point);
        } else if (FarFrom(c, c->point, line->PointAt(n))) {
            c->handle = uint16_t(n + 1);
            if (c->handle == 1)
                line->MovePointTo(1, c->point);
            else
                line->Append(c->point, false);
        }
    }
    if (freehand) {
        WGLPOINT target{};
        if (DRTrackScrollTarget(c, &target)) DRTrackAutoScroll(c, target);
        Line(c, c->lastPoint, c->point, kStrokeMode);
    }
    c->lastPoint = c->anchor = c->point;
    if (!freehand) {
        c->notMoved = 0;
        PolyFeedback(c);
    }
    return 1;
}

class Arguments {
public:
    Arguments() : values_(new TKValue[kDRCreateArgRecords])
    {
        for (uint32_t i = 0; i < kDRCreateArgRecords; ++i) TKValueInitRecord(&values_[i]);
    }
    ~Arguments()
    {
        for (uint32_t i = 0; i < kDRCreateArgRecords; ++i) TKValueClear(&values_[i]);
        delete[] values_;
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    TKValue* Values() const { return values_; }

private:
    TKValue* values_;
};

void SetLong(TKValue* value, int32_t number) { TKValueSet(value, uint32_t(number), kTKValLong); }

// The command's insertion from the first two points, the others appended to it, one undo step;
// then the object selected alone.
void Insert(DRTrackingContext* c, std::vector<WGLPOINT>& points)
{
    DRcDrawMViewDSet* model = c->model;
    for (WGLPOINT& p : points) model->ClampRect(&p, &p);
    Arguments args;
    SetLong(&args.Values()[0], points[0].x);
    SetLong(&args.Values()[1], points[0].y);
    SetLong(&args.Values()[2], points[1].x);
    SetLong(&args.Values()[3], points[1].y);
    DRcDrawObject* made = nullptr;
    TKUndoBeginStep(kStrUndoPoints, kTKStepUndoable | kTKStepDescriptionId, true);
    TKUndoMarkRepaint();
    const TKCaught raised = TKCatch([&] {
        made = DRInsertByCommand(model, c->command, args.Values());
        DRLogCreated(model, made);
        if (auto* line = dynamic_cast<DRcPointLine*>(made))
            for (size_t i = 2; i < points.size(); ++i) line->AddPoint(points[i]);
    });
    TKUndoEndStep();
    DRModelInvalidateViews(model);
    if (raised) TKThrow(raised.code);
    model->selection.Select(made, false);
}

}  // namespace

void DRRepaintRubberLine(DRTrackingContext* c, WGLHCTX ctx)
{
    const bool clicks = c->command == kDRCmdInsertPolyline || c->command == kDRCmdInsertPolygon;
    if (clicks && c->mode == kDRTrackCreate && Points(c))
        LineIn(ctx, c, Points(c)->PointAt(c->handle), c->lastPoint, RubberMode(c));
}

uint16_t DRActPolyClick(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c) return 0;
    Go(ctx, kDRStateCreatePoly);
    return PointStep(c, false);
}

uint16_t DRActPolyMove(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c || !c->active || !Points(c)) return 0;
    if ((c->keys & kTKModCtrl) && (c->buttons & kTKButtonLeft)) return PointStep(c, true);
    PolyFeedback(c);
    DRConstrain45(c);
    c->model->ClampRect(&c->point, &c->point);
    c->lastPoint = c->point;
    WGLPOINT target{};
    if (DRTrackScrollTarget(c, &target)) {
        DRTrackAutoScroll(c, target);
        c->lastPoint = c->point;
    }
    PolyFeedback(c);
    return 1;
}

uint16_t DRActFreehandStep(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c) return 0;
    Go(ctx, kDRStateCreateFreehand);
    return PointStep(c, true);
}

uint16_t DRActPolyEnd(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c) return 0;
    if (RightButton(c)) return 2;
    Go(ctx, kDRStateIdle);
    DRcPointLine* line = c->active ? Points(c) : nullptr;
    if (!line) return 1;
    PolyFeedback(c);
    c->model->ClampRect(&c->point, &c->point);
    line->MovePointTo(c->handle, c->point);
    std::vector<WGLPOINT> points;
    for (uint32_t i = 0; i < line->PointCount(); ++i) points.push_back(line->PointAt(i));
    DRTrackStatusPrompt(0);
    DRTrackEnd(c);
    // The stroke of a freehand line was drawn for good: the repaint takes it away.
    DRModelInvalidateViews(c->model);
    const WGLPOINT first = points[0];
    const bool moved = std::any_of(points.begin(), points.end(),
                                   [first](WGLPOINT p) { return p.x != first.x || p.y != first.y; });
    if (moved) Insert(c, points);
    return 1;
}
