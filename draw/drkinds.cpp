// The stored kinds of drawn objects: one row each, with its record tag and maker.
#include "draw/drkinds.h"

#include "draw/drbutton.h"
#include "draw/drdesigner.h"
#include "draw/drdocframe.h"
#include "draw/drellipse.h"
#include "draw/drgroup.h"
#include "draw/drline.h"
#include "draw/drlinkedframe.h"
#include "draw/drpicture.h"
#include "draw/drrectangle.h"
#include "draw/drstream.h"
#include "draw/drtextobject.h"
#include "draw/drversionframe.h"
#include "framework/kernel/tkmemory.h"

namespace {

// Keeps one table that ties each stored kind to its record tag and its maker, and answers three
// lookups over it: a row by tag, a tag by kind, and a new object by kind. Each lookup walks the
// table from the front and stops at the first match, so a tag or kind entered twice would hide its
// later row. The makers pass null documents, empty rectangles and default styles, so an object has
// no content until its fields are read or set.
DRcDrawObject* NewLine(TKClassId kind)
{
    return new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(kind, 0, kDRStyleDefault, 0);
}

// A document frame of the kind, without a document until one is read or given.
template <TKClassId kind>
DRcDrawObject* MakeDocumentFrame()
{
    // The kind is a template argument because the table's maker pointer takes no parameters: each
    // instantiation is a plain function that still passes its own kind on.
    return new (kTKAllocUnmanaged, kTKObjectsPool) DRcDocumentFrame(nullptr, kind, nullptr, 1, nullptr, 0);
}

// A table frame of the kind, without a range until its record gives one.
template <TKClassId kind>
DRcDrawObject* MakeTableFrame()
{
    return new (kTKAllocUnmanaged, kTKObjectsPool) DRcLinkedTableFrame(nullptr, kind, 0);
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// the row. A kind left out here gets kDRTagUnknownKind from DRRecordTag and null from
// DRMakeObject.
const DRStoredKind kKinds[] = {
    {kDRTagGroup, kDRGroupKind, nullptr},
    {kDRTagRectangle, kDRRectangleKind,
     []() -> DRcDrawObject* {
         return new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 0, 0}, false, 0);
     }},
    {kDRTagDesigner, kDRDesignerKind,
     []() -> DRcDrawObject* {
         return new (kTKAllocUnmanaged, kTKObjectsPool) DRcDesignerFrame({0, 0, 0, 0}, 0);
     }},
    // Point-list shapes, ellipses and arcs.
    {kDRTagPolyline, kDRPolylineKind, []() -> DRcDrawObject* { return NewLine(kDRPolylineKind); }},
    {kDRTagLine, kDRLineKind, []() -> DRcDrawObject* { return NewLine(kDRLineKind); }},
    {kDRTagPolygon, kDRPolygonKind, []() -> DRcDrawObject* { return NewLine(kDRPolygonKind); }},
    {kDRTagFreehand, kDRFreehandKind, []() -> DRcDrawObject* { return NewLine(kDRFreehandKind); }},
    {kDRTagEllipse, kDREllipseKind,
     []() -> DRcDrawObject* {
         return new (kTKAllocUnmanaged, kTKObjectsPool) DRcEllipse({0, 0, 0, 0}, 0);
     }},
    {kDRTagArc, kDRArcKind,
     []() -> DRcDrawObject* {
         return new (kTKAllocUnmanaged, kTKObjectsPool) DRcArc({0, 0, 0, 0}, 0);
     }},
    {kDRTagPicture, kDRPictureKind,
     []() -> DRcDrawObject* { return new (kTKAllocUnmanaged, kTKObjectsPool) DRcPicture(nullptr, 0, 0); }},
    {kDRTagVersionFrame, kDRVersionFrameKind,
     []() -> DRcDrawObject* {
         return new (kTKAllocUnmanaged, kTKObjectsPool) DRcVersionFrame(nullptr, nullptr, 0, 0);
     }},
    {kDRTagMapFrame, kDRMapKind, MakeDocumentFrame<kDRMapKind>},
    {kDRTagChartFrame, kDRChartKind, MakeDocumentFrame<kDRChartKind>},
    {kDRTagEmbedFrame, kDREmbedKind, MakeDocumentFrame<kDREmbedKind>},
    {kDRTagEmbedLinkFrame, kDREmbedLinkKind, MakeDocumentFrame<kDREmbedLinkKind>},
    {kDRTagQueryTable, kDRQueryTableKind, MakeTableFrame<kDRQueryTableKind>},
    {kDRTagWebTable, kDRWebTableKind, MakeTableFrame<kDRWebTableKind>},
    {kDRTagDataLinkTable, kDRDataLinkTableKind, MakeTableFrame<kDRDataLinkTableKind>},
    {kDRTagText, kDRTextKind,
     []() -> DRcDrawObject* {
         return new (kTKAllocUnmanaged, kTKObjectsPool)
             DRcTextObject(nullptr, {0, 0, 0, 0}, kDRStyleDefault, kDRStyleDefault, kDRTextKind, 0);
     }},
    {kDRTagPageText, kDRPageTextKind,
     []() -> DRcDrawObject* {
         // The same class and arguments as for kDRTextKind; only the kind passed in tells the two
         // apart.
         return new (kTKAllocUnmanaged, kTKObjectsPool)
             DRcTextObject(nullptr, {0, 0, 0, 0}, kDRStyleDefault, kDRStyleDefault, kDRPageTextKind, 0);
     }},
    {kDRTagButton, kDRButtonKind,
     []() -> DRcDrawObject* {
         return new (kTKAllocUnmanaged, kTKObjectsPool) DRcButton(nullptr, {0, 0, 0, 0}, 0);
     }},
};

}  // namespace

// The row belongs to the static table, so the pointer stays valid and must not be freed. The
// group's row is found as well, with a null maker, so test make before calling it.
const DRStoredKind* DRStoredKindOfTag(uint16_t tag)
{
    for (const DRStoredKind& row : kKinds)
        if (row.tag == tag) return &row;
    return nullptr;
}

uint16_t DRRecordTag(TKClassId kind)
{
    for (const DRStoredKind& row : kKinds)
        if (row.kind == kind) return row.tag;
    return kDRTagUnknownKind;
}

DRcDrawObject* DRMakeObject(TKClassId kind)
{
    // Null has two causes here: no row for the kind, or a row without a maker, as for groups.
    for (const DRStoredKind& row : kKinds)
        if (row.kind == kind) return row.make ? row.make() : nullptr;
    return nullptr;
}
