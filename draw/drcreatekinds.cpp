// The kind table of creation and the temporary objects its factories make.
#include "draw/drcreatekinds.h"

#include "draw/drellipse.h"
#include "draw/drline.h"
#include "draw/drmodel.h"
#include "draw/drrectangle.h"
#include "draw/drtypes.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tknew.h"
#include "resources/drawstringids.h"

namespace {

// Maps a command or type code to a record of kKinds and makes the temporary object that shows a
// gesture. Find walks the table and answers the first match; DRMakeKindObject calls the found
// record's factory, marks the result a ghost and ties it to the model. The order of the table
// carries meaning: the point lists must stay at indices 0 to 5, because lines are told from boxes
// by position alone.
constexpr uint32_t kPointListRecords = 6;  // the records before it are point lists

// A point list that begins its points: each handle is one of them.
template <TKClassId Kind, uint8_t Heads>
DRcDrawObject* PointList()
{
    // It starts without points; the gesture appends the press point twice, so both ends exist
    // before the first move.
    auto* line = new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(Kind, 0, kDRStyleDefault, 0);
    line->arrowheads = Heads;
    line->editPoints = 1;  // not yet in a drawing: nothing to log or repaint
    return line;
}
template <bool Rounded>
DRcDrawObject* PlainFrame()
{
    // The box starts empty at the origin; DRActBoxBegin moves it to the press point.
    return new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(DRRect{0, 0, 0, 0}, Rounded, 0);
}
DRcDrawObject* ArcObject() { return new (kTKAllocUnmanaged, kTKObjectsPool) DRcArc(DRRect{0, 0, 0, 0}, 0); }
DRcDrawObject* EllipseObject()
{
    return new (kTKAllocUnmanaged, kTKObjectsPool) DRcEllipse(DRRect{0, 0, 0, 0}, 0);
}

constexpr auto Line = PointList<kDRLineKind, 0>;
constexpr auto Frame = PlainFrame<false>;

// Several records share a command or a type, and a lookup takes the first. The rectangle command
// finds the designer record, which has the same Frame factory as the two after it. A new point
// list belongs before the designer record, with kPointListRecords raised to match.
const DRCreateKind kKinds[] = {
    {kDRLineKind, kDRCmdInsertLine, Line, kStrKindLine, kStrPromptLine, 0, 0, 0},
    {kDRLineKind, kDRCmdInsertArrow, PointList<kDRLineKind, kDRArrowLast>, kStrKindLine, kStrPromptArrow, 0,
     0, 0},
    {kDRLineKind, kDRCmdInsertDoubleArrow, PointList<kDRLineKind, kDRArrowBoth>, kStrKindLine,
     kStrPromptArrow, 0, 0, 0},
    {kDRPolylineKind, kDRCmdInsertPolyline, PointList<kDRPolylineKind, 0>, kStrKindPolyline, kStrPromptPoints,
     0, 0, 0},
    {kDRPolygonKind, kDRCmdInsertPolygon, PointList<kDRPolygonKind, 0>, kStrKindPolygon, kStrPromptPoints, 0,
     0, 0},
    {kDRFreehandKind, kDRCmdInsertFreehand, PointList<kDRFreehandKind, 0>, kStrKindFreehand,
     kStrPromptFreehand, 0, 0, 0},
    {kDRDesignerKind, kDRCmdInsertRectangle, Frame, kStrKindDesigner, kStrPromptBox, 0, 0, 0},
    {kDRVersionFrameKind, kDRCmdInsertRectangle, Frame, kStrKindVersion, kStrPromptBox, 0, 0, 0},
    {kDRRectangleKind, kDRCmdInsertRectangle, Frame, kStrKindRectangle, kStrPromptBox, 0, 0, 0},
    {kDRRectangleKind, kDRCmdInsertRoundRect, PlainFrame<true>, kStrKindRectangle, kStrPromptBox, 0, 0, 0},
    {kDRArcKind, kDRCmdInsertArc, ArcObject, kStrKindArc, kStrPromptArc, 0, 0, 0},
    {kDREllipseKind, kDRCmdInsertEllipse, EllipseObject, kStrKindEllipse, kStrPromptEllipse, 0, 0, 0},
    {kDRGroupKind, 0, Frame, kStrKindGroup, kStrKindGroup, 0, 0, 0},
    {kDRTextKind, kDRCmdInsertTextBlock, Frame, kStrKindTextBlock, kStrPromptTextBlock, 0, 2160, 2160},
    {kDRButtonKind, kDRCmdInsertButton, Frame, kStrKindButton, kStrPromptButton, 0, 1440, 720},
    {kDRPictureKind, kDRCmdInsertPicture, Frame, kStrKindPicture, kStrPromptPicture, 0, 4680, 3060},
    {kDREmbedKind, kDRCmdInsertEmbedded, Frame, kStrKindEmbedded, kStrPromptEmbedded, 0, 0, 0},
    {kDRMapKind, kDRCmdInsertMap, Frame, kStrKindMap, kStrPromptMap, 0, 4680, 3060},
    {0x29130022, kDRCmdInsertMap, Frame, kStrKindMapAlt, kStrPromptMap, 0, 4680, 3060},
    {0x29130021, kDRCmdInsertMap, Frame, kStrKindMapRegion, kStrPromptMap, 0, 4680, 3060},
    {0x29130020, kDRCmdInsertMap, Frame, kStrKindMapLayer, kStrPromptMap, 0, 4680, 3060},
    {kDRPageTextKind, kDRCmdInsertMap, Frame, kStrKindMapText, kStrPromptMap, 0, 4680, 3060},
    {kDRChartKind, kDRCmdInsertChart, Frame, kStrKindChart, kStrPromptChart, 0, 4680, 3060},
    {kDRButtonKind, kDRCmdInsertScriptButton, Frame, kStrKindButton, kStrPromptButton, 0, 1440, 720},
    {0, 0, nullptr, 0, 0, 0, 0, 0},
};

template <typename Match>
const DRCreateKind* Find(Match&& match)
{
    // The last record's null factory ends the walk before it is matched, so type 0 finds nothing.
    for (const DRCreateKind* k = kKinds; k->factory; ++k)
        if (match(*k)) return k;
    return nullptr;
}

}  // namespace

const DRCreateKind* DRCreateKinds() { return kKinds; }

const DRCreateKind* DRKindOfCommand(uint32_t command)
{
    // Command 0 is turned away here, since it would otherwise match the group record, which has no
    // command.
    return command ? Find([command](const DRCreateKind& k) { return k.command == command; }) : nullptr;
}

const DRCreateKind* DRKindOfType(TKClassId type)
{
    return Find([type](const DRCreateKind& k) { return k.type == type; });
}

uint32_t DRKindName(TKClassId type)
{
    const DRCreateKind* kind = DRKindOfType(type);
    return kind ? kind->nameId : 0;
}

DRcDrawObject* DRMakeKindObject(DRcDrawMViewDSet* model, uint32_t command, bool* box)
{
    // The freehand record at index 5 counts as a line, the designer record at index 6 as a box.
    // DRActBoxBegin casts the object to DRcLineShape on the strength of box alone, so a wrong
    // answer here would make that cast invalid.
    const DRCreateKind* kind = DRKindOfCommand(command);
    *box = !kind || uint32_t(kind - kKinds) >= kPointListRecords;
    DRcDrawObject* object = kind ? kind->factory() : Frame();
    DRMarkGhost(object, object);
    object->model = model;
    return object;
}
