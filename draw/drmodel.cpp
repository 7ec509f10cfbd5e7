// The drawing model: its top collection, extent, display flags, units, styles, protection and
// the owner's anchor service.
#include "draw/drmodel.h"

#include "draw/drgroup.h"
#include "draw/drhosting.h"
#include "draw/drnameindex.h"
#include "draw/drobject.h"
#include "draw/drstacking.h"
#include "draw/drtool.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkstylepart.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/sherror.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kRefuseAll = 0x400000;
constexpr uint32_t kRefuseOrdinary = 0x200000;

}  // namespace

DRcDrawMViewDSet::DRcDrawMViewDSet(DRcDrawTool* tool, TKcObject* owner, DRModelVariant variant, uint16_t mode)
    : TKcBasicObject(mode),
      tool(tool),
      owner(owner),
      layerFlag(variant == DRModelVariant::Layer ? 1 : 0),
      listing(variant == DRModelVariant::Listing),
      objects(10, 0x7FFFFFFF, 10, 0, 0, 0)
{
    classTag = "DRmd";
    selection.drawing = this;
    SetUnitKind(1);
    // StyleManager reads the owner, so this has to come after the members are initialised.
    WSMElemSet(StyleManager(), &shapeStyle, kDRElemFill, 0, 0);
}

DRcDrawMViewDSet::~DRcDrawMViewDSet()
{
    selection.drawing = nullptr;  // its views may be gone already
    selection.Clear();
    // Each object leaves the collection before it is deleted, so the collection never holds a
    // deleted one.
    while (objects.Count()) {
        auto* object = static_cast<DRcDrawObject*>(objects.RemoveLast(1, 0));
        object->model = this;  // its anchors still go through this model's service
        delete object;
    }
    // After the objects, which can still reach the indexes through their model pointer. Families
    // never asked for hold null, which delete ignores.
    for (DRcNameIndex* index : nameIndexes_) delete index;
    // A manager borrowed from the document is left to the document.
    if (ownsStyleManager_) WSMTerm(styleManager_);
}

void* DRcDrawMViewDSet::CastTo(TKClassId id)
{
    // The band source is a member of the model, so the pointer is good only as long as the model
    // lives. Other variants answer null.
    if (id == kPRTraitPrintable && listing) return static_cast<PRcPrintable*>(&bands);
    return id == kDRDrawModelClass || id == 0 ? static_cast<TKcObject*>(this) : nullptr;
}

TKClassId DRcDrawMViewDSet::GetClassId()
{
    if (listing) return kDRListingClass;
    return layerFlag ? kDRDrawModelClass : kDRDrawLayoutClass;
}

void DRcDrawMViewDSet::GetTypeName(char* buffer, uint32_t size) const
{
    // Also keeps size - 1 from wrapping around. A size of 5 yields "Draw" and the terminator.
    if (size == 0) return;
    const char* name = listing ? "Listing" : layerFlag ? "DrawLayer" : "Layout";
    size_t n = std::min<size_t>({std::strlen(name), size - 1, 9});
    std::memcpy(buffer, name, n);
    buffer[n] = 0;
}

DRAnchorService* DRcDrawMViewDSet::AnchorService()
{
    if (!serviceLooked_) {
        // Set before the lookup and whatever it finds, so an owner without the service is not
        // asked again.
        serviceLooked_ = true;
        service_ = owner ? static_cast<DRAnchorService*>(owner->CastTo(kDRAnchorServiceIface)) : nullptr;
    }
    return service_;
}

DRcDrawObject* DRcDrawMViewDSet::At(uint32_t index) const
{
    return static_cast<DRcDrawObject*>(objects.At(int32_t(index)));
}

void DRcDrawMViewDSet::AddObject(DRcDrawObject* object, uint16_t zone)
{
    int32_t after = kTKIndexEnd;
    if (object->flags & kDRFlagKeptFirst) {
        after = kTKIndexFront;
        // Stops at the end of the leading run: with two such objects at 0 and 1 the new one goes
        // in after 1, and with none it goes to the front. This keeps the run unbroken.
        for (uint32_t i = 0; i < Count() && (At(i)->flags & kDRFlagKeptFirst); ++i) after = int32_t(i);
    }
    objects.Insert(object, after, zone);
    // The old pointer is recorded before it is replaced. The steps below treat the object as part
    // of this model, so they follow the assignment.
    TKUndoSavePointer(reinterpret_cast<void**>(&object->model), zone);
    object->model = this;
    object->RefreshStyleCache();
    if (auto* group = dynamic_cast<DRcDrawGroup*>(object)) group->ModelChanged();
    // A named object (loaded, or back by undo) is found by its name again.
    if (object->name) object->RegisterName(kDRNameFirst, zone);
    DRHostAttachFrame(object);  // its windows in the views that show the drawing
}

void DRcDrawMViewDSet::RemoveObject(DRcDrawObject* object, uint16_t zone)
{
    // The object is not deleted and its model pointer stays; the caller decides what becomes of
    // it. One that is not in the top collection is still deselected and loses its name entry.
    selection.Deselect(object);
    if (object->name) object->RegisterName(kDRNameRemoved, zone);
    int32_t at = TKPtrArrayIndexOf(&objects, object);
    if (at != kTKIndexNone) objects.RemoveRange(at, 1, zone);
}

void DRcDrawMViewDSet::Restack(DRcDrawObject* object, int32_t after, uint16_t zone)
{
    DRRestackIn(&objects, object, after, zone);
}

void DRcDrawMViewDSet::Clear()
{
    // Takes the last object until none is left, so UndoableDelete has to take the object out of
    // the collection, or the loop would not end.
    while (Count()) {
        DRcDrawObject* object = At(Count() - 1);
        if (journaling) {
            object->UndoableDelete();
        } else {
            RemoveObject(object, 0);
            delete object;
        }
    }
}

void DRcDrawMViewDSet::SetExtent(const DRRect& rect, uint16_t zone)
{
    if (zone == kTKUndoMode) TKUndoSaveBlock(&extent, sizeof extent, true);
    extent = rect;
}

bool DRcDrawMViewDSet::ExtentContains(int32_t x, int32_t y) const
{
    return extent.left <= x && x <= extent.right && extent.top <= y && y <= extent.bottom;
}

void DRcDrawMViewDSet::ClampRect(WGLPOINT* a, WGLPOINT* b) const
{
    auto shift = [](int32_t* p, int32_t* q, int32_t by) {
        *p += by;
        *q += by;
    };
    // The two corners may come in either order, hence the minimum and maximum. In an extent from 0
    // to 1000, corners at 900 and 1100 move to 800 and 1000; a rectangle from -100 to 1100 first
    // moves to 0 and 1200, then to -200 and 1000.
    if (int32_t low = std::min(a->x, b->x); low < extent.left) shift(&a->x, &b->x, extent.left - low);
    if (int32_t high = std::max(a->x, b->x); high > extent.right) shift(&a->x, &b->x, extent.right - high);
    if (int32_t low = std::min(a->y, b->y); low < extent.top) shift(&a->y, &b->y, extent.top - low);
    if (int32_t high = std::max(a->y, b->y); high > extent.bottom) shift(&a->y, &b->y, extent.bottom - high);
}

void DRcDrawMViewDSet::SetDisplayFlags(uint32_t bits, bool clear)
{
    if (journaling) TKUndoSaveValue(&displayFlags, kTKUndoMode);
    displayFlags = clear ? displayFlags & ~bits : displayFlags | bits;
}

void DRcDrawMViewDSet::SetUnitKind(uint8_t kind)
{
    unitKind = kind;
    unitsPerPoint = kind == 1 ? 20 : kind == 2 ? 256 : 1;
}

uint32_t DRcDrawMViewDSet::StyleManager()
{
    if (styleManager_) return styleManager_;
    // Goes from the owner to its containing document and that document's style part; where any of
    // these is missing, the model makes its own manager. The result is kept for later calls.
    auto* named = owner ? TKCastTo<TKcNRoot>(owner, kTKcNRootId) : nullptr;
    TKcNRoot* document = named ? named->GetContainer() : nullptr;
    auto* part = document ? static_cast<TKcStylePart*>(document->QueryIface(kTKTraitStylePart)) : nullptr;
    if (part) {
        styleManager_ = part->StyleManager();
    } else {
        styleManager_ = WSMInit(1);
        ownsStyleManager_ = true;
    }
    return styleManager_;
}

bool DRcDrawMViewDSet::CheckProtection(const DRcDrawObject* object, uint32_t* error) const
{
    uint32_t code = 0;
    // The first bit refuses ghosts too and does not look at the object; the second spares ghosts
    // and objects outside display class 1.
    if (stateWord & kRefuseAll)
        code = kSHErrReadOnly;
    else if ((stateWord & kRefuseOrdinary) && !(object->flags & kDRFlagGhost) &&
             (object->GetDisplayClass() & 1))
        code = kTKErrUnavailable21;
    if (error) *error = code;
    return code == 0;
}

// Counted up before use, so a family's first number is 1. Kinds of one family share the count, and
// the family must lie in 0 to 6 to fit the array.
int32_t DRcDrawMViewDSet::NextNameNumber(TKClassId kind) { return ++nameNumbers_[DRNameFamily(kind)]; }

DRcNameIndex* DRcDrawMViewDSet::NameIndexFor(TKClassId kind)
{
    const uint32_t family = DRNameFamily(kind);
    // A reference to the slot, so an index made here is stored for the next call and deleted with
    // the model. If none could be made the slot stays null and the next call tries again.
    DRcNameIndex*& index = nameIndexes_[family];
    if (!index && tool)
        index = static_cast<DRcNameIndex*>(
            tool->CreateObject(DRNameIndexClassOf(family).classId, this, nullptr, 0));
    return index;
}
