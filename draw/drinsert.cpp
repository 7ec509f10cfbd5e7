// The insertions of lines and box-shaped objects that the creation commands run.
#include "draw/drinsert.h"

#include "draw/drbutton.h"
#include "draw/drcreatekinds.h"
#include "draw/drellipse.h"
#include "draw/drerror.h"
#include "draw/drgeometry.h"
#include "draw/drline.h"
#include "draw/drmodel.h"
#include "draw/drpicture.h"
#include "draw/drproxy.h"
#include "draw/drrectangle.h"
#include "draw/drtextobject.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "platform/gfx/gfxmetafile.h"

#include <cstdlib>

namespace {

constexpr uint32_t kRectArgs = 4;
constexpr uint32_t kPictureArgs = 6;  // the file name, the picture type, then the rectangle
constexpr int32_t kSmallest = 120;  // below it a kind with a default size takes that size

WGLPOINT PointAt(const TKValue* args, uint32_t first)
{
    return {TKValueLong(&args[first]), TKValueLong(&args[first + 1])};
}

void SetLong(TKValue* value, int32_t number) { TKValueSet(value, uint32_t(number), kTKValLong); }

bool IsPointList(uint32_t command)
{
    return command == kDRCmdInsertPolyline || command == kDRCmdInsertPolygon ||
           command == kDRCmdInsertFreehand;
}

// Arrowheads of the line commands.
uint8_t HeadsOf(uint32_t command)
{
    if (command == kDRCmdInsertArrow) return kDRArrowLast;
    return command == kDRCmdInsertDoubleArrow ? uint8_t(kDRArrowBoth) : uint8_t(0);
}

// DRCheckPointInExtent.
void CheckInExtent(const DRcDrawMViewDSet* model, WGLPOINT p)
{
    if (!model->ExtentContains(p.x, p.y)) TKThrow(kTKErrListPosition);
}

// DRInsertWithPoints: the first two points, each inside the extent. A line's points stay its
// handles; a polyline, polygon or freehand line shows the handles of its box.
DRcDrawObject* NewLine(DRcDrawMViewDSet* model, uint32_t command, const TKValue* args)
{
    const WGLPOINT first = PointAt(args, 0), second = PointAt(args, 2);
    CheckInExtent(model, first);
    CheckInExtent(model, second);
    const DRCreateKind* kind = DRKindOfCommand(command);
    auto* line = new (kTKAllocUndoable, kTKObjectsPool) DRcLineShape(kind->type, 0, kDRStyleDefault, 0);
    line->SetJournaling(false);
    line->editPoints = IsPointList(command) ? 0 : 1;
    line->arrowheads = HeadsOf(command);
    line->Append(first, false);
    line->Append(second, false);
    line->SetJournaling(true);
    return line;
}

DRcDrawObject* NewBox(uint32_t command)
{
    const DRRect none{0, 0, 0, 0};
    switch (command) {
    case kDRCmdInsertRectangle:
    case kDRCmdInsertRoundRect:
        return new (kTKAllocUndoable, kTKObjectsPool) DRcRectangle(none, command == kDRCmdInsertRoundRect, 0);
    case kDRCmdInsertArc:
        return new (kTKAllocUndoable, kTKObjectsPool) DRcArc(none, 0);
    case kDRCmdInsertEllipse:
        return new (kTKAllocUndoable, kTKObjectsPool) DRcEllipse(none, 0);
    case kDRCmdInsertTextBlock:
        return new (kTKAllocUndoable, kTKObjectsPool)
            DRcTextObject(nullptr, none, kDRStyleDefault, 0, kDRTextKind, 0);
    default:
        return new (kTKAllocUndoable, kTKObjectsPool) DRcButton(nullptr, none, 0);
    }
}

// DRInsertAtRect: the box of the rectangle (from args[at]), clamped into the extent whole.
DRcDrawObject* PlaceBox(DRcDrawMViewDSet* model, DRcDrawObject* object, const TKValue* args, uint32_t at = 0)
{
    WGLPOINT first = PointAt(args, at), second = PointAt(args, at + 2);
    model->ClampRect(&first, &second);
    object->SetJournaling(false);
    object->MoveTo(first.x, first.y, 0);
    object->SetCorner(second.x, second.y, 0);
    // An arc keeps its quarter in the order of its corners.
    if (object->kind == kDRArcKind) object->flags |= kDRFlagTransformed;
    object->SetJournaling(true);
    return object;
}

// DRInsertPicture: the picture of the file at the rectangle, or at its own size from the
// rectangle's top-left when the rectangle is smaller than 120 units either way. A file that
// gives no picture is refused: nothing is inserted.
DRcDrawObject* NewPicture(DRcDrawMViewDSet* model, TKValue* args)
{
    const char* name = args[0].type == kTKValText ? TKValueText(&args[0]) : nullptr;
    const auto type = int16_t(TKValueLong(&args[1]));
    const WGLHMETAFILE opens = DROpenPictureFile(name, type);
    if (!opens) TKReportError(kDRErrPictureOpen, name, nullptr, nullptr, 0, 0);
    WGLDestroyMetafile(opens);
    auto* picture = new (kTKAllocUndoable, kTKObjectsPool) DRcPicture(name, type, 0);
    const DRRect r = DRNormalizeRect(
        {TKValueLong(&args[2]), TKValueLong(&args[3]), TKValueLong(&args[4]), TKValueLong(&args[5])});
    PlaceBox(model, picture, args, 2);
    if (r.right - r.left < kSmallest || r.bottom - r.top < kSmallest) {
        picture->RestoreToOriginalSize();
        const DRRect sized = picture->bounds;
        SetLong(&args[4], sized.right);
        SetLong(&args[5], sized.bottom);
    }
    return picture;
}

}  // namespace

uint32_t DRInsertArgCount(uint32_t command)
{
    switch (command) {
    case kDRCmdInsertLine:
    case kDRCmdInsertArrow:
    case kDRCmdInsertDoubleArrow:
    case kDRCmdInsertRectangle:
    case kDRCmdInsertRoundRect:
    case kDRCmdInsertArc:
    case kDRCmdInsertEllipse:
    case kDRCmdInsertTextBlock:
    case kDRCmdInsertButton:
    case kDRCmdInsertPolyline:
    case kDRCmdInsertPolygon:
    case kDRCmdInsertFreehand:
        return kRectArgs;
    case kDRCmdInsertPicture:
        return kPictureArgs;
    default:
        return 0;
    }
}

void DRApplyDefaultSize(uint32_t command, TKValue* args)
{
    const DRCreateKind* kind = DRKindOfCommand(command);
    if (!kind || !kind->defaultWidth || !kind->defaultHeight) return;
    const DRRect r = DRNormalizeRect(
        {TKValueLong(&args[0]), TKValueLong(&args[1]), TKValueLong(&args[2]), TKValueLong(&args[3])});
    SetLong(&args[0], r.left);
    SetLong(&args[1], r.top);
    SetLong(&args[2], r.right);
    SetLong(&args[3], r.bottom);
    if (r.right - r.left >= kSmallest && r.bottom - r.top >= kSmallest) return;
    SetLong(&args[2], r.left + kind->defaultWidth);
    SetLong(&args[3], r.top + kind->defaultHeight);
}

DRcDrawObject* DRInsertByCommand(DRcDrawMViewDSet* model, uint32_t command, TKValue* args)
{
    const uint32_t count = DRInsertArgCount(command);
    if (!count) TKThrow(kTKErrBadCommand);
    const bool line = command == kDRCmdInsertLine || command == kDRCmdInsertArrow ||
                      command == kDRCmdInsertDoubleArrow || IsPointList(command);
    if (command == kDRCmdInsertTextBlock || command == kDRCmdInsertButton) DRApplyDefaultSize(command, args);
    DRcDrawObject* object = line                             ? NewLine(model, command, args)
                            : command == kDRCmdInsertPicture ? NewPicture(model, args)
                                                             : PlaceBox(model, NewBox(command), args);
    model->AddObject(object, kTKUndoMode);
    // A button shows its default name.
    if (auto* button = dynamic_cast<DRcButton*>(object)) button->SetLabel(button->GetName());
    object->UpdateAnchors(kTKUndoMode);
    TKValueSet(&args[count], reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(DRGetProxy(object))),
               kTKValObject);
    return object;
}
