// A drawn object (DRcDrawObject, class id 0x01221600), at its root and bounded levels: its kind,
// flags word, model, name and name number, named style with the line width and fill cached from
// it, cell placement (anchoring mode) and transform (scale about an origin, rotation and flips
// about a centre, translation; no stored matrix); its bounds in drawing units before the
// transform, its selection handles and the two cell anchors the owner's anchor service keeps
// for it. It answers its follower part (trait
// 0x01FC3C00), through which the anchor service moves it with the cells.
#pragma once

#include "draw/dranchoring.h"
#include "draw/drtypes.h"
#include "framework/kernel/tkobject.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawGroup;
class DRcDrawMViewDSet;
class DRcNameIndex;
class DRcDrawProxy;
struct DRStream;

// What RegisterName tells the kind's name index.
enum : uint32_t { kDRNameChanged = 1, kDRNameRemoved = 2, kDRNameFirst = 3 };

class DRcDrawObject : public TKcBasicObject, public DRAnchorFollower {
public:
    // Flags 0x942D41 and journaling, render bits 3, scales 1.0, handles 0 to 7.
    DRcDrawObject(TKClassId kind, const DRRect& bounds, uint16_t mode, uint16_t style = kDRStyleDefault);
    ~DRcDrawObject() override;  // its anchors and name go outright

    // Detaches it (anchors released, placement free, taken out of its model) and hands it to the
    // undo log, so that undo puts it back in place with its anchors.
    void UndoableDelete() override;
    void* CastTo(TKClassId id) override;  // kDRDrawObjectClass and 0 itself, the follower part
    TKClassId GetClassId() override { return 0; }
    void AnchorsMoved(uint16_t zone) override { FollowAnchors(zone); }

    // A copy of its kind, bounds, handles, style, transform, flags and values, not yet in a
    // model, without anchors, name or name number; undo deletes it again.
    virtual DRcDrawObject* Clone() const;
    // A clone marked as a tracking copy (editable, not drawn, shown, not journaling, render bits
    // with 0x1088), or null for a protected object. The caller deletes it.
    virtual DRcDrawObject* MakeGhost();

    // The kind's fields of its record, level by level after the root level (here the bounds);
    // a reader checks each against its record and refuses the record that breaks it.
    virtual void SaveFields(DRStream* stream);
    virtual void LoadFields(DRStream* stream, DRcDrawMViewDSet* model);
    // Whether the save writes it: a persistent object.
    virtual bool WantsSave(DRStream*) const { return flags & kDRFlagPersistent; }

    // --- Root level ---
    uint16_t UndoZone() const { return flags & kDRFlagJournals ? 0x2000 : 0; }  // DRGetUndoZone
    void SetJournaling(bool on);  // DRSetJournaling
    // Shown, displayable and not lost; then a ghost, outside a model or of a display class the
    // model does not hide.
    bool IsVisible() const;
    uint32_t GetDisplayClass() const;  // by kind: 1 ordinary, 2 version, 4 designer, 16 data frames
    virtual void SetDisplayable(bool on);
    virtual void Show(bool on);  // only when editable
    void Lock(bool on);  // clears (true) or sets the editable bit and its pair
    bool IsProtected() const;  // not editable, or its model refuses the change
    bool IsSelectableAlone() const;
    void SetCellPlacement(uint32_t placement);  // logged, then the anchors follow it

    virtual uint16_t GetDefaultStyleId() const;  // the model's shape style; 0x4000 without a model
    uint16_t GetStyleId();  // 0xFFFF is replaced by the default and stored
    void SetStyleId(uint16_t id);  // only when editable; subscribed in the model's manager
    // The element of its style; the line width (16) is stored plus one.
    virtual intptr_t GetStyleProperty(uint16_t element);
    // Sets the element (the line width stored plus one) and answers the old value; only when
    // editable and in a model.
    virtual intptr_t SetStyleProperty(uint16_t element, intptr_t value);
    void RefreshStyleCache();  // DRRefreshStyleCache: the line width and the filled bit

    // The name; the default one is made first when it has none.
    const char* GetName();
    // Raises 0x8008C100 for 850 characters or more, 0x8008C101 for an empty name and (unless
    // the number is kept) 0x803FC123 for a name another object of its index holds, before
    // anything changes; without a name, a persistent object gets its default name, the number
    // counted up past names already taken, any other "Unknown".
    void SetName(const char* name, bool keepNumber);
    // DRGetNameIndex: the index of its kind's family in its model; null for an object that
    // takes no part in the indexes or has no model.
    DRcNameIndex* NameIndex() const;
    // Enters it into its index (kDRNameFirst, once), takes it out (kDRNameRemoved), undoably in
    // zone 0x2000; a changed name keeps its entry.
    void RegisterName(uint32_t mode, uint16_t zone);
    // At most size - 1 characters and the terminator; nothing for size 0.
    void CopyName(char* buffer, uint32_t size);
    int32_t GetNameNumber();  // DRGetNameNumber: taken from the model when still 0
    void GetTypeName(char* buffer, uint32_t size) const;  // the kind's type name

    // --- Geometry (transform, hit and rectangle tests) ---
    void BuildMatrix(WGLMATRIX* m, bool parents) const;
    void BuildInverseMatrix(WGLMATRIX* m, bool parents) const;
    WGLPOINT TransformPoint(WGLPOINT p, bool parents) const;
    WGLPOINT InverseTransformPoint(WGLPOINT p, bool parents) const;
    DRRect TransformPoints(WGLPOINT* points, int32_t count, bool parents) const;  // answers their box
    DRRect TransformRect(const DRRect& r, bool parents) const;
    DRRect TransformRectKeepSize(const DRRect& r, bool parents) const;
    virtual DRRect GetTransformedBounds(bool parents) const;
    bool IsTransformed() const { return flags & kDRFlagTransformed; }
    virtual void Rotate(int32_t tenths);  // keeps the centre of the transformed bounds in place
    virtual void Scale(double sx, double sy);  // keeps the origin in place
    virtual void Flip(bool horizontal, bool vertical);
    virtual void Offset(int32_t dx, int32_t dy);  // adds to the translation
    void SetScaleOrigin();
    void SetRotationCentre();
    void ResetTransform();
    void ApplyTransform(bool horizontal, bool vertical, int32_t rotation, double sx, double sy,
                        WGLPOINT offset);
    WGLPOINT GetHandlePoint(uint32_t handle) const;  // on the transformed bounds; 8 and above the centre
    virtual DRRect InflateByLineWidth(WGLHCTX ctx, const DRRect& r) const;
    DRRect DeflateByLineWidth(WGLHCTX ctx, const DRRect& r) const;
    // Itself when the point lies within 3 points of what it draws (*distance gets the distance),
    // else null. The hit context is the DRAW tool's; view gives the device units.
    virtual DRcDrawObject* HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view);
    virtual bool InRect(WGLHCTX view, const DRRect& r, bool intersect, bool force);
    bool IsInCellRect(const DRRect& r) const;
    void Draw(WGLHCTX ctx);  // when visible: Paint under its transform; clears the dirty bit

    // --- Bounded level ---
    WGLPOINT GetOrigin() const;  // the first corner of the transformed bounds
    WGLPOINT GetCorner() const;  // the second
    // DRBoundedMoveTo: the origin to the point; then the anchors follow.
    virtual void MoveTo(int32_t x, int32_t y, uint16_t zone);
    virtual void SetCorner(int32_t x, int32_t y, uint16_t zone);  // the far corner (handle 3) to the point
    DRRect GetBounds(bool normalise) const;  // a ghost's as they are
    virtual uint32_t GetHandleCount() const;  // the set bits 0 to 8 of the handle mask
    // One point per set bit (bit 8 takes an entry this level leaves unwritten); answers the count.
    virtual uint32_t GetHandlePoints(WGLPOINT* out, bool transformed) const;
    virtual uint32_t HandleOfIndex(uint32_t n) const;  // the n-th shown handle, 9 when none
    // Moves one handle to the point (only when its points are editable) and answers the handle
    // it became.
    virtual uint32_t MoveHandle(uint32_t handle, WGLPOINT point, uint16_t zone);
    uint32_t ResizeByHandle(uint32_t handle, WGLPOINT point, uint16_t zone);  // DRResizeByHandle
    // DRUpdateAnchors: new anchors at the corners of its bounds, as its mode asks (mode 0 both
    // corners, 1 the first, 2 none); nothing for an object whose anchors are lost, a ghost, one
    // outside a model or a model whose owner lends no anchor service.
    void UpdateAnchors(uint16_t zone);
    void ReleaseAnchors(uint16_t zone);  // DRReleaseAnchors
    // DRFollowAnchors: the origin to the first anchor's point, the far corner to the second's;
    // when both are lost (the cells under them are gone) it stays and is hidden.
    void FollowAnchors(uint16_t zone);
    // The value getter and setter of the levels above (the framed level's 80 to 82); here every
    // value reads 0 and setting one changes nothing.
    virtual int32_t Value(uint32_t id) const;
    virtual void SetValue(uint32_t id, int32_t value, uint16_t zone);
    // The rectangle its anchors hold on the cells: its transformed bounds.
    virtual DRRect AnchoredRect() const;
    bool IsShown() const { return !(flags & kDRFlagAnchorsLost); }

    TKClassId kind;
    uint32_t flags = kDRNewObjectFlags | kDRFlagJournals;
    DRcDrawMViewDSet* model = nullptr;  // the model whose top collection holds it
    DRcDrawGroup* parent = nullptr;  // the group that holds it; null in the top collection
    char* name = nullptr;  // general pool, 850 bytes; null until named
    int32_t nameNumber = 0;  // 0 not yet drawn, -1 given explicitly
    uint16_t style;
    int16_t lineWidth = 0;  // style element 16, stored plus one; at least 1 in a model
    int16_t renderBits = 3;  // 1 edge, 2 fill
    uint32_t anchoring = kDRMoveAndSize;  // cell placement
    double scaleX = 1.0, scaleY = 1.0;
    WGLPOINT scaleOrigin{0, 0};
    uint32_t flipBits = 0;  // 1 horizontal, 2 vertical
    int32_t rotation = 0;  // tenths of a degree
    WGLPOINT rotationCentre{0, 0};
    WGLPOINT translation{0, 0};
    DRRect bounds;
    TKcAnchor* first = nullptr;
    TKcAnchor* second = nullptr;
    uint32_t handleMask = 255;
    DRcDrawProxy* proxy = nullptr;  // made on first request (DRGetProxy), owned

protected:
    // What the kind draws, in drawing units with its named style; the kinds without a class of
    // their own draw nothing.
    virtual void Paint(WGLHCTX ctx);
    // The root and bounded levels into a copy of another class: style, transform, flags (the
    // lost anchors' bit cleared) and handles.
    void CopyLevelsTo(DRcDrawObject* copy) const;

private:
    DRAnchorService* Service() const;
    void Release(TKcAnchor** anchor, uint16_t zone);
    void MakeDefaultName(char* buffer);
    void SetFlag(uint32_t bit, bool on);  // logged bit by bit
    void BoundedMoveTo(WGLPOINT point, uint16_t zone);
};

// Marks a copy of the object as its tracking copy: editable, shown, neither drawn nor
// journaling, drawn with the ghost's render bits, reading the object's model's styles without
// joining its collection.
void DRMarkGhost(DRcDrawObject* ghost, const DRcDrawObject* of);
