// The drawing model (DRcDrawMViewDSet) of a worksheet layer, made by the DRAW tool's factory as
// the layer (class 0x01220200, layer flag 1), a layout (0x01220400, layer flag 0) or a listing
// (0x01222E00): the top collection of drawn objects in drawing order, designer frames kept
// together at its start; the extent objects may occupy, the display (hide) flags, the unit kind
// and units per point, the default named styles and their manager, protection, the names' next
// numbers, and the anchor service its owner lends, looked up once.
#pragma once

#include "draw/dranchoring.h"
#include "draw/drlisting.h"
#include "draw/drselection.h"
#include "draw/drtransferplace.h"
#include "draw/drtypes.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrarray.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawObject;
class DRcDrawTool;
class DRcNameIndex;

// What the factory makes under one class.
enum class DRModelVariant { Layer, Layout, Listing };

class DRcDrawMViewDSet : public TKcBasicObject {
public:
    // DRModelCtor: empty, the whole extent, unit kind 1, shape style 0x4000 without fill.
    DRcDrawMViewDSet(DRcDrawTool* tool, TKcObject* owner, DRModelVariant variant, uint16_t mode);
    ~DRcDrawMViewDSet() override;  // deletes its objects and a style manager of its own

    // kDRDrawModelClass (every variant) and 0; a listing's band source.
    void* CastTo(TKClassId id) override;
    TKClassId GetClassId() override;  // 0x01220200 with the layer flag, the layout's or the listing's
    // "DrawLayer", "Layout" or "Listing": at most min(size - 1, 9) characters and a terminator.
    void GetTypeName(char* buffer, uint32_t size) const;

    // The owner's anchor service (interface 0x01FC3A00), or null when it anchors nothing.
    DRAnchorService* AnchorService();
    // DRModelAddObject: at the end of the collection, or one kept first after the last such one.
    void AddObject(DRcDrawObject* object, uint16_t zone);
    // Out of the collection and the selection, anchors kept.
    void RemoveObject(DRcDrawObject* object, uint16_t zone);
    // Moves an object of the collection to just after the index (kTKIndexFront: first).
    void Restack(DRcDrawObject* object, int32_t after, uint16_t zone);
    // DRModelClear: every object goes (undoably when the model journals).
    void Clear();
    uint32_t Count() const { return objects.Count(); }
    DRcDrawObject* At(uint32_t index) const;
    const TKcPtrArray& Members() const { return objects; }  // the top collection, bottom first

    // DRModelSetExtent: the extent objects may occupy (recorded for undo in zone 0x2000).
    void SetExtent(const DRRect& extent, uint16_t zone);
    bool ExtentContains(int32_t x, int32_t y) const;  // edges included
    // DRModelClampRect: the rectangle of the two corners moved whole, its size kept, into the
    // extent: left, then right, top, bottom, so that one larger than the extent ends at its
    // right and bottom edges.
    void ClampRect(WGLPOINT* first, WGLPOINT* second) const;
    // DRSetDisplayFlags: clears (clear) or sets the hide bits, undoably when journaling.
    void SetDisplayFlags(uint32_t bits, bool clear);
    void SetUnitKind(uint8_t kind);  // units per point: 1 -> 20, 2 -> 256, else 1

    // The named-style manager: the owner's document's, else one of its own.
    uint32_t StyleManager();
    // DRModelCheckProtection: whether the object may change; *error (when given) gets
    // 0x8006C102 while the state bit 0x400000 is set, 0x803FC166 under 0x200000 for an
    // ordinary object that is no ghost, else 0.
    bool CheckProtection(const DRcDrawObject* object, uint32_t* error) const;
    // DRModelNextNameNumber: the next number of the default names of the kind's family.
    int32_t NextNameNumber(TKClassId kind);
    // The name index of the kind's family, made through the DRAW tool's factory on first use;
    // null when the factory makes none.
    DRcNameIndex* NameIndexFor(TKClassId kind);

    DRcDrawTool* tool;
    TKcObject* owner;
    int32_t layerFlag;
    bool listing;
    int32_t listingWidth = 100800;  // a listing's page width
    int32_t runningY = 0;  // the top of a listing's next line
    uint8_t unitKind = 1;
    uint16_t unitsPerPoint = 20;
    uint16_t shapeStyle = kDRStyleNone;
    uint16_t textStyle = 0;  // the default text style of labels: the plain text style
    uint16_t controlStyle = kDRStyleNone;  // the default style of pictures and controls
    DRRect extent{0, 0, kDRWholeExtent, kDRWholeExtent};
    int32_t journaling = 1;
    // Hide bits by display class: 1 ordinary objects, 2 versions, 4 designer frames, 8 tables,
    // 16 data frames.
    uint32_t displayFlags = 0;
    uint32_t stateWord = 0;  // protection bits 0x400000 and 0x200000
    DRcSelection selection;  // objects leave it as they leave the drawing
    DRcListingBands bands{this};  // a listing's band source (the printable trait)
    DRTransferState transfer;

private:
    TKcPtrArray objects;
    DRAnchorService* service_ = nullptr;
    bool serviceLooked_ = false;
    uint32_t styleManager_ = 0;
    bool ownsStyleManager_ = false;
    int32_t nameNumbers_[7] = {};
    DRcNameIndex* nameIndexes_[7] = {};
};

// The rectangle of a range's cells in drawing units on the worksheet that owns a model; the
// worksheet ranges lend it at start-up (false: the range has no place there).
using DRRangeRectFn = bool (*)(TKcObject* range, TKcObject* owner, DRRect* out);
void DRSetRangeRectangle(DRRangeRectFn fn);
bool DRRangeRectangle(TKcObject* range, TKcObject* owner, DRRect* out);  // through the lent function

// DRCreateRangeFrame, the model's command 0x01008714: a designer frame over the range's
// rectangle on the model's worksheet, added and anchored at its corner cells, undoably.
// Null when the range has no place on that worksheet.
DRcDrawObject* DRCreateRangeFrame(DRcDrawMViewDSet* model, TKcObject* range);

// DRMoveAnchoredObjects: the objects of the source model that lie within the source rectangle
// go (move) or are copied to the target rectangle of the target model, their places scaled
// from one rectangle to the other, and are anchored there. Designer frames are left to the
// sheet, which carries them by their cells.
void DRMoveAnchoredObjects(DRcDrawMViewDSet* target, DRcDrawMViewDSet* source, const DRRect& from,
                           const DRRect& to, bool move);
