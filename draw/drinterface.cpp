// The drawing interface's operations by ordinal.
#include "draw/drinterface.h"

#include "draw/drframed.h"
#include "draw/drgeometry.h"
#include "draw/drgroup.h"
#include "draw/drhosting.h"
#include "draw/drinsert.h"
#include "draw/drmodel.h"
#include "draw/drtextbearing.h"
#include "draw/drview.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"

#include <algorithm>

namespace {

// Serves callers that work on a drawing from outside: insertion by kind, selection by rectangle,
// text styles, extent checks and attaching views. The insertions only pick a command and pass the
// caller's argument records to DRInsertByCommand. The loops over the model walk its top
// collection; AttachAll goes on into groups by recursion, so that hosting frames nested inside
// them are attached too.
void AttachAll(DRcDrawObject* object)
{
    DRHostAttachFrame(object);
    if (auto* group = dynamic_cast<DRcDrawGroup*>(object))
        for (uint32_t i = 0; i < group->Count(); ++i) AttachAll(group->At(i));
}

}  // namespace

// The caller must supply five records: the coordinates in args[0] to args[3], and room in args[4],
// where the new object's proxy is written.
DRcDrawObject* DRInsertLine(DRcDrawMViewDSet* model, TKValue* args)
{
    return DRInsertByCommand(model, kDRCmdInsertLine, args);
}
DRcDrawObject* DRInsertArrow(DRcDrawMViewDSet* model, TKValue* args)
{
    return DRInsertByCommand(model, kDRCmdInsertArrow, args);
}
DRcDrawObject* DRInsertDoubleArrow(DRcDrawMViewDSet* model, TKValue* args)
{
    return DRInsertByCommand(model, kDRCmdInsertDoubleArrow, args);
}
DRcDrawObject* DRInsertRectangle(DRcDrawMViewDSet* model, TKValue* args)
{
    return DRInsertByCommand(model, kDRCmdInsertRectangle, args);
}
DRcDrawObject* DRInsertRoundRect(DRcDrawMViewDSet* model, TKValue* args)
{
    return DRInsertByCommand(model, kDRCmdInsertRoundRect, args);
}
DRcDrawObject* DRInsertArc(DRcDrawMViewDSet* model, TKValue* args)
{
    return DRInsertByCommand(model, kDRCmdInsertArc, args);
}
DRcDrawObject* DRInsertEllipse(DRcDrawMViewDSet* model, TKValue* args)
{
    return DRInsertByCommand(model, kDRCmdInsertEllipse, args);
}
// For a kind with a default size the caller's rectangle is rewritten: corners 500, 300 and 420,
// 100 are sorted to 420, 100, 500, 300, and as the width of 80 is under 120, args[2] and args[3]
// are then set from the default size.
DRcDrawObject* DRInsertTextBlock(DRcDrawMViewDSet* model, TKValue* args)
{
    return DRInsertByCommand(model, kDRCmdInsertTextBlock, args);
}
DRcDrawObject* DRInsertButton(DRcDrawMViewDSet* model, TKValue* args)
{
    return DRInsertByCommand(model, kDRCmdInsertButton, args);
}

void DRSelectInRect(DRcDrawMViewDSet* model, const TKValue* args)
{
    const DRRect area = DRNormalizeRect(
        {TKValueLong(&args[0]), TKValueLong(&args[1]), TKValueLong(&args[2]), TKValueLong(&args[3])});
    bool first = true;
    for (uint32_t i = 0; i < model->Count(); ++i) {
        DRcDrawObject* o = model->At(i);
        const DRRect r = DRNormalizeRect(o->GetTransformedBounds(true));
        // Edges count as inside: with an area from 0 to 100, an object ending at 100 is taken and
        // one ending at 101 is not.
        const bool inside =
            r.left >= area.left && r.right <= area.right && r.top >= area.top && r.bottom <= area.bottom;
        if (!inside || !o->IsSelectableAlone()) continue;
        model->selection.Select(o, !first);
        // Cleared only on a hit, so skipped objects do not use up the false that the first Select
        // gets.
        first = false;
    }
}

void DRForEachTextBlock(DRcDrawMViewDSet* model, uint16_t style)
{
    for (uint32_t i = 0; i < model->Count(); ++i)
        if (DRcDrawObject* o = model->At(i); o->kind == kDRTextKind) SetTextStyle(o, style);
}

void SetTextStyle(DRcDrawObject* object, uint16_t style)
{
    if (auto* bearing = dynamic_cast<DRcTextBearing*>(object))
        bearing->SetBearingStyle(style);
    else if (auto* framed = dynamic_cast<DRcFramedObject*>(object))
        framed->SetTextStyle(style);
}

const char* GetLabel(DRcDrawObject* object)
{
    auto* framed = dynamic_cast<DRcFramedObject*>(object);
    return framed ? framed->GetLabel() : nullptr;
}

WGLPOINT DRModelClampPoint(DRcDrawMViewDSet* model, WGLPOINT p)
{
    const DRRect& e = model->extent;
    // Both ends are included: in an extent from 0 to 1000, x 1200 becomes 1000 and x 1000 stays.
    return {std::clamp(p.x, e.left, e.right), std::clamp(p.y, e.top, e.bottom)};
}

bool DRCheckPointInExtent(DRcDrawMViewDSet* model, WGLPOINT p)
{
    if (model->ExtentContains(p.x, p.y)) return true;
    TKReportError(kTKErrListPosition, nullptr, nullptr, nullptr, 0, 0);
    return false;
}

void DRModelAddObject(DRcDrawMViewDSet* model, DRcDrawObject* object, uint16_t zone)
{
    model->AddObject(object, zone);
    object->GetName();
    // DRInsertByCommand adds to the model directly and does not come through here, so this step is
    // not part of an insertion by command.
    DRModelInvalidateViews(model);
}

void DRReattachAllViews(DRcDrawMViewDSet* model)
{
    for (uint32_t i = 0; i < model->Count(); ++i) AttachAll(model->At(i));
}
