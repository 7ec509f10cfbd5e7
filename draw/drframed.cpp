// The framed level: inner rectangle and insets, the band's painting, the label, the text style
// and the border values.
#include "draw/drframed.h"

#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drrectangle.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/wsm.h"

#include <cstring>

namespace {

// PaintFrame tests these bits with a plain and, so one of them set in renderBits is enough to get
// the single rectangle instead of the styled band.
constexpr int16_t kGhostBits = 0x1088;
// The highest index BorderColourStyle accepts when it steps up for a shade; above it the step goes
// down instead.
constexpr int32_t kLastPaletteShade = 240;
constexpr intptr_t kSolidPattern = 2;
constexpr int32_t kContentPullIn = 15;  // styles 4 to 8 keep their inner edge off the content

WGLRECT AsRect(const DRRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Adds the widths by member name on purpose: insets are listed top, left, bottom, right, while the
// rectangle runs left, top, right, bottom, so a positional copy would swap the sides.
DRRect Grown(const DRRect& r, const DRFrameInsets& w)
{
    return {r.left - w.left, r.top - w.top, r.right + w.right, r.bottom + w.bottom};
}

}  // namespace

DRcFramedObject::DRcFramedObject(TKClassId kind, const DRRect& inner, const DRFrameInsets* widths,
                                 uint16_t textStyle, uint16_t mode, uint16_t style, uint16_t minWidth,
                                 uint16_t minHeight)
    : DRcMinSizeObject(kind, inner, mode, style, minWidth, minHeight), textStyle(textStyle)
{
    flags |= kDRFlagHitsInside;
    if (widths) {
        insets = *widths;
        // The base was built on the inner rectangle, so the bounds are replaced here. The corners
        // are put in order first: with left 500 and right 100, widths of 90 would give 410 and 190
        // and shrink the box instead of growing it.
        bounds = Grown(DRNormalizeRect(inner), insets);
        borderShown = 1;
    }
}

DRcFramedObject::~DRcFramedObject() { TKMemFree(label); }

void DRcFramedObject::UndoableDelete()
{
    // The block and the pointer both go to the undo log before the field is cleared. Clearing it
    // keeps the destructor from freeing the same block a second time.
    if (label) {
        TKUndoFree(label, kTKUndoMode);
        TKUndoSavePointer(reinterpret_cast<void**>(&label), kTKUndoMode);
        label = nullptr;
    }
    DRcDrawObject::UndoableDelete();
}

// Expects a new copy whose label is still null, because that pointer is overwritten without a
// free. The label gets a block of its own, as each object frees its own in the destructor. The
// colour style is left out, so the copy makes one when it is first painted.
void DRcFramedObject::CopyFramedTo(DRcFramedObject* copy) const
{
    CopyLevelsTo(copy);
    copy->minWidth = minWidth;
    copy->minHeight = minHeight;
    copy->borderStyle = borderStyle;
    copy->borderShown = borderShown;
    copy->borderColour = borderColour;
    copy->insets = insets;
    copy->textStyle = textStyle;
    if (label) {
        const size_t n = std::strlen(label) + 1;
        copy->label = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(n), 0, kTKCleanupKeep));
        std::memcpy(copy->label, label, n);
    }
}

DRcDrawObject* DRcFramedObject::Clone() const
{
    // No widths are passed, because bounds already include the band and the constructor would grow
    // them a second time. CopyFramedTo brings the insets and the shown flag afterwards.
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool) DRcFramedObject(kind, bounds, nullptr, textStyle, 0);
    CopyFramedTo(copy);
    return copy;
}

DRcDrawObject* DRcFramedObject::MakeGhost()
{
    // A protected object answers null, so callers have to cope with getting no ghost.
    if (IsProtected()) return nullptr;
    auto* ghost = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(bounds, false, 0);
    CopyLevelsTo(ghost);
    ghost->kind = kDRRectangleKind;
    // The shown flag and the insets go along so that GetInnerRect has the same band to take off on
    // the ghost. Label, text style and border colour are not handed over here.
    ghost->borderStyle = borderStyle;
    ghost->borderShown = borderShown;
    ghost->insets = insets;
    DRMarkGhost(ghost, this);
    return ghost;
}

DRRect DRcFramedObject::GetInnerRect() const
{
    // The inner rectangle is not stored but worked out from bounds and insets, so the two must
    // change together. With a right edge at 1000 and a right inset of 45 the content ends at 955.
    const DRRect b = GetBounds(true);
    if (!borderShown) return b;
    return {b.left + insets.left, b.top + insets.top, b.right - insets.right, b.bottom - insets.bottom};
}

void DRcFramedObject::SetLabel(const char* text)
{
    if (!(flags & kDRFlagEditable)) return;
    const uint16_t zone = UndoZone();
    char* copy = nullptr;
    if (text && *text) {
        // The copy is made before the old label is released, so passing the object's own label as
        // the text works.
        const size_t n = std::strlen(text) + 1;
        copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(n), 0, kTKCleanupKeep));
        std::memcpy(copy, text, n);
        if (zone && !TKUndoIsSuspended()) TKUndoLogAlloc(copy);
    }
    // The log has to see the old pointer before the field changes, or undo would have nothing to
    // put back.
    TKUndoSavePointer(reinterpret_cast<void**>(&label), zone);
    if (label) {
        // With an undo zone the old block is released through the log, since the pointer just
        // saved still refers to it. Without a zone nothing can return to it and it is freed at
        // once.
        if (zone)
            TKUndoFree(label, zone);
        else
            TKMemFree(label);
    }
    label = copy;
}

void DRcFramedObject::SetInsets(const DRFrameInsets& widths, uint16_t zone)
{
    if (!(flags & kDRFlagEditable)) return;
    // Read before insets change, because GetInnerRect depends on them. With bounds ending at 1000
    // and a right inset of 45, the content ends at 955; a new inset of 180 moves the bounds to
    // 1135 and leaves the content at 955.
    const DRRect inner = GetInnerRect();
    if (zone == kTKUndoMode) {
        TKUndoSaveBlock(&insets, sizeof insets, true);
        TKUndoSaveBlock(&bounds, sizeof bounds, true);
    }
    insets = widths;
    if (borderShown) bounds = Grown(inner, insets);
    flags |= kDRFlagGeometryDirty;
}

bool DRcFramedObject::GetBand(uint32_t side, DRRect* out) const
{
    // The top and bottom bands take the full width and the side bands just the height between
    // them, so the corners belong to top and bottom and no two bands overlap.
    const DRRect b = GetBounds(true), i = GetInnerRect();
    switch (side) {
    case 0:
        *out = {b.left, b.top, b.right, i.top};
        break;
    case 1:
        *out = {b.left, i.top, i.left, i.bottom};
        break;
    case 2:
        *out = {b.left, i.bottom, b.right, b.bottom};
        break;
    case 3:
        *out = {i.right, i.top, b.right, i.bottom};
        break;
    default:
        return false;
    }
    // An empty band has still been written to out; an unknown side leaves out untouched.
    return out->right > out->left && out->bottom > out->top;
}

uint16_t DRcFramedObject::GetTextStyle()
{
    // Reading can change the field, and no undo record is made for it. Without a model the default
    // id stays and is returned as it is.
    if (textStyle == kDRStyleDefault && model) textStyle = model->textStyle;
    return textStyle;
}

void DRcFramedObject::SetTextStyle(uint16_t id)
{
    if (!(flags & kDRFlagEditable)) return;
    TKUndoSaveShort(&textStyle, UndoZone());
    textStyle = id;
    if (model && id != kDRStyleDefault) WSMSubscribe(model->StyleManager(), id, 1);
}

int32_t DRcFramedObject::Value(uint32_t id) const
{
    switch (id) {
    case kDRValueFrameStyle:
        return borderStyle;
    case kDRValueFrameColour:
        return borderColour;
    case kDRValueFrameShown:
        return borderShown;
    default:
        return DRcDrawObject::Value(id);
    }
}

void DRcFramedObject::SetValue(uint32_t id, int32_t value, uint16_t zone)
{
    switch (id) {
    case kDRValueFrameStyle:
        // Only the sixteen styles have a painter and widths; 0 is none.
        if (value < 0 || value > kDRFrameStyleCount)
            TKReportError(kTKErrOutOfBounds, nullptr, nullptr, nullptr, 0, 0);
        TKUndoSaveWord(reinterpret_cast<uint32_t*>(&borderStyle), zone);
        borderStyle = value;
        // Style 0 has zero widths, so while the border is shown this call brings the bounds back
        // onto the inner rectangle.
        SetInsets(DRFrameStyleInsets(value), zone);
        break;
    case kDRValueFrameColour:
        if (!model) return;
        TKUndoSaveWord(reinterpret_cast<uint32_t*>(&borderColour), zone);
        borderColour = value;
        break;
    case kDRValueFrameShown:
        if (borderShown && !value) {
            // Runs while borderShown is still set, because SetInsets moves the bounds just for a
            // shown border. Clearing the flag first would leave the bounds at their grown size.
            SetValue(kDRValueFrameStyle, 0, zone);
        } else if (!borderShown && value) {
            // The band starts from the bounds: widths kept while hidden do not count.
            if (zone == kTKUndoMode) TKUndoSaveBlock(&insets, sizeof insets, true);
            insets = {0, 0, 0, 0};
        }
        TKUndoSaveWord(reinterpret_cast<uint32_t*>(&borderShown), zone);
        if (bool(borderShown) == bool(value)) return;
        // Set before the two calls below, so that SetInsets grows the bounds. A hidden box ending
        // at 1000 keeps its content there and gets bounds ending at 1045 from style 1.
        borderShown = value ? 1 : 0;
        if (borderShown) {
            SetValue(kDRValueFrameStyle, 1, zone);
            // A colour chosen while the border was hidden is replaced by the default here.
            SetValue(kDRValueFrameColour, kDRDefaultColour, zone);
        }
        break;
    default:
        DRcDrawObject::SetValue(id, value, zone);
    }
}

DRRect DRcFramedObject::AnchoredRect() const
{
    const DRRect inner = GetInnerRect();
    return IsTransformed() ? TransformRect(inner, true) : inner;
}

// The band's colour as a named style: its fill and line in the colour, its background a shade
// of it.
uint16_t DRcFramedObject::BorderColourStyle()
{
    if (!model) return kDRStyleNone;
    const uint32_t manager = model->StyleManager();
    // The stored style is checked against the current colour at each use, so code that changes
    // borderColour has no cached style to reset.
    if (colourStyle_ != kDRStyleNone && WSMElemQuery(manager, colourStyle_, 23) == borderColour)
        return colourStyle_;
    // Sixteen up while that stays within 240, else sixteen down: 100 gives 116, 224 gives 240, and
    // 230 would give 246 and so becomes 214.
    const int32_t shade = borderColour + 16 <= kLastPaletteShade ? borderColour + 16 : borderColour - 16;
    // The id is passed by address and may be changed by the call, so the field is read again for
    // each element and for the return.
    WSMElemSet(manager, &colourStyle_, 22, shade, 0);
    WSMElemSet(manager, &colourStyle_, 23, borderColour, 0);
    WSMElemSet(manager, &colourStyle_, 18, borderColour, 0);
    WSMElemSet(manager, &colourStyle_, 21, kSolidPattern, 0);
    return colourStyle_;
}

void DRcFramedObject::PaintFrame(WGLHCTX ctx)
{
    if (!borderShown) return;
    const WGLRECT b = AsRect(GetBounds(true));
    WGLRECT i = AsRect(GetInnerRect());
    // A band without width, as after style 0, stops here before a colour style is made for it.
    if (b.x1 == i.x1 && b.y1 == i.y1 && b.x2 == i.x2 && b.y2 == i.y2) return;
    if (renderBits & kGhostBits) {
        // The step through uint16_t hands on the low sixteen bits alone, with no sign spread into
        // the upper half.
        WGLRect(ctx, &b, uint32_t(uint16_t(renderBits)), GetStyleId());
        return;
    }
    // Only right and bottom move here, on a local copy: a content edge at 1000 is painted to 985.
    // The box and bevel painters add the same 15 at left and top themselves, so the band overlaps
    // the content evenly on all four sides.
    if (borderStyle >= 4 && borderStyle <= 8 && kind != kDRDesignerKind) {
        i.x2 -= kContentPullIn;
        i.y2 -= kContentPullIn;
    }
    DRFramePaint(ctx, b, i, BorderColourStyle(), borderStyle);
}
