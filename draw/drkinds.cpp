// The stored kinds of drawn objects: one row each, with its record tag and maker.
#include "draw/drkinds.h"

#include "draw/drbutton.h"
#include "draw/drdesigner.h"
#include "draw/drgroup.h"
#include "draw/drrectangle.h"
#include "draw/drstream.h"
#include "draw/drtextobject.h"
#include "framework/kernel/tkmemory.h"

namespace {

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
    {kDRTagText, kDRTextKind,
     []() -> DRcDrawObject* {
         return new (kTKAllocUnmanaged, kTKObjectsPool)
             DRcTextObject(nullptr, {0, 0, 0, 0}, kDRStyleDefault, kDRStyleDefault, kDRTextKind, 0);
     }},
    {kDRTagPageText, kDRPageTextKind,
     []() -> DRcDrawObject* {
         return new (kTKAllocUnmanaged, kTKObjectsPool)
             DRcTextObject(nullptr, {0, 0, 0, 0}, kDRStyleDefault, kDRStyleDefault, kDRPageTextKind, 0);
     }},
    {kDRTagButton, kDRButtonKind,
     []() -> DRcDrawObject* {
         return new (kTKAllocUnmanaged, kTKObjectsPool) DRcButton(nullptr, {0, 0, 0, 0}, 0);
     }},
};

}  // namespace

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
    for (const DRStoredKind& row : kKinds)
        if (row.kind == kind) return row.make ? row.make() : nullptr;
    return nullptr;
}
