// The version frame: its band on the side the range's place asks for, its title from the
// version manager, its painting, and its fit to the range when the cells move.
#include "draw/drversionframe.h"

#include "draw/drbuttonface.h"
#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drstream.h"
#include "draw/drstreamfields.h"
#include "draw/drtitleband.h"
#include "draw/drtool.h"
#include "draw/drview.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwindow.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/win32/w32window.h"

#include <cstring>

namespace {

constexpr uint32_t kBlockedState = 0x20000000;  // the application's state that takes every press
constexpr int32_t kEditInset = 45;
constexpr uint32_t kTextBeam = 32513;

bool Blocked()
{
    // Without an application object nothing is blocked.
    TKcAppl* app = TKGetApp();
    return app && (TKNestCountersMask(&app->nest) & kBlockedState);
}

// The empty test comes first because TitleRect and ButtonRect answer an empty rectangle when the
// band is too narrow, and that must never be hit.
bool In(WGLPOINT p, const DRRect& r) { return !DRIsEmptyRect(r) && DRPointInRect(p, r); }

constexpr int32_t kTitleLeast = 720;  // below it the band shows the button alone
// The mask is 0xFFFD, so only bit 1 is dropped: render bits of 3 become 1.
constexpr uint32_t kOutlineBits = 0xFF00 | 0xFD;  // the draw bits without the fill

WGLRECT AsRect(const DRRect& r) { return {r.left, r.top, r.right, r.bottom}; }

DRVersionManager* ManagerOf(TKcSafeObj* version)
{
    // The result can be null, for no version or one that does not answer the trait, so every use
    // of the manager tests it first.
    return version ? static_cast<DRVersionManager*>(version->QueryIface(kDRTraitVersionManager)) : nullptr;
}

}  // namespace

DRcVersionFrame::DRcVersionFrame(const DRRect* range, TKcSafeObj* v, uint32_t frameId, uint16_t mode)
    : DRcFramedObject(kDRVersionFrameKind, range ? *range : DRRect{0, 0, 0, 0}, &kDRBandOnTop,
                      kDRStyleDefault, mode),
      frameId(frameId)
{
    // The frame holds a reference to the version, given back in the destructor. The manager is
    // kept as a plain pointer beside it and must be taken again whenever the version changes, as
    // LoadFields does.
    TKPtrAssign(&version, v);
    flags |= kDRFlagInRectAlways | kDRFlagHitsInside | kDRFlagKeptFirst;
    flags &= ~(kDRFlagSelectable | kDRFlagPointsEditable | kDRFlagNamed | kDRFlagPersistent);
    manager = ManagerOf(v);
    // The range may come with its corners in any order, so it is normalized before its top is
    // compared. A top exactly at the limit keeps the band on top.
    if (range && DRNormalizeRect(*range).top < kDRBandSideLimit) {
        SetInsets(kDRBandBelow, 0);
        bandAtBottom = 1;
    }
    // The fixed name is set without an undo record. The named flag is already clear, so frames
    // sharing this name stay out of the name indexes.
    SetJournaling(false);
    SetName("VersionFrame", true);
    SetJournaling(true);
}

DRcVersionFrame::~DRcVersionFrame() { TKPtrHolderDtor(&version, 0); }

void DRcVersionFrame::UndoableDelete()
{
    // The manager is told only by this deletion, not by the destructor, so a clone that is
    // destroyed does not report its original's number as gone.
    DRcFramedObject::UndoableDelete();
    if (manager) manager->FrameGone(frameId);
}

DRcDrawObject* DRcVersionFrame::Clone() const
{
    // Built without a range, the copy starts empty with its band on top. Its geometry then comes
    // from CopyFramedTo, and the band's side has to be copied to match. The editing mark is not
    // copied.
    auto* copy = new (kTKAllocUndoable, kTKObjectsPool)
        DRcVersionFrame(nullptr, static_cast<TKcSafeObj*>(version.object), frameId, 0);
    CopyFramedTo(copy);
    copy->titlePressed = titlePressed;
    copy->buttonPressed = buttonPressed;
    copy->bandAtBottom = bandAtBottom;
    return copy;
}

DRcDrawObject* DRcVersionFrame::HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX, WGLHCTX view)
{
    return DRBandHitTest(this, point, distance, view);
}

bool DRcVersionFrame::InRect(WGLHCTX view, const DRRect& r, bool intersect, bool force)
{
    // A rectangle lying inside the range is turned down before the object's own test, even when
    // force is set.
    return !DRBandInsideInner(this, r) && DRcDrawObject::InRect(view, r, intersect, force);
}

void DRcVersionFrame::MoveTo(int32_t x, int32_t y, uint16_t zone)
{
    // The move must come first, because PlaceBand judges by the inner rectangle's new top.
    DRcFramedObject::MoveTo(x, y, zone);
    PlaceBand(zone);
}

void DRcVersionFrame::PlaceBand(uint16_t zone)
{
    // At exactly the limit the band stays where it is.
    const int32_t top = GetInnerRect().top;
    // The side changes only when the top passes the limit. With a limit of 270, a top of 269 sends
    // the band below, 270 leaves it there, and 271 brings it back on top. The insets are therefore
    // set only on a real change.
    if (!bandAtBottom && top < kDRBandSideLimit) {
        SetInsets(kDRBandBelow, zone);
        bandAtBottom = 1;
    } else if (bandAtBottom && top > kDRBandSideLimit) {
        SetInsets(kDRBandOnTop, zone);
        bandAtBottom = 0;
    }
}

void DRcVersionFrame::AnchorsMoved(uint16_t zone)
{
    // The anchors are followed even for a hidden frame or one without a manager; only the fit to
    // the manager's rectangle is skipped for those.
    FollowAnchors(zone);
    if (!IsShown() || !manager || !model) return;
    DRRect range{};
    if (!manager->VersionRect(static_cast<TKcSafeObj*>(version.object), model->owner, &range)) return;
    const DRRect now = AnchoredRect();
    // When the anchors already give the manager's rectangle, the frame is not fitted a second
    // time.
    if (range.left == now.left && range.top == now.top && range.right == now.right &&
        range.bottom == now.bottom)
        return;
    DRFitToRange(this, range, zone);
    // The fit can carry the top over the limit, so the band's side is checked again.
    PlaceBand(zone);
}

const char* DRcVersionFrame::Title()
{
    // The buffer starts empty for the case of no manager, and its last byte is set to zero after
    // the call, so the text always ends within it. The pointer returned is to the frame's own
    // buffer, which the next call overwrites.
    title_[0] = 0;
    if (manager) manager->VersionName(static_cast<TKcSafeObj*>(version.object), title_, sizeof title_);
    title_[sizeof title_ - 1] = 0;
    return title_;
}

DRRect DRcVersionFrame::TitleBand() const
{
    DRRect band{};
    // Side 0 is the top band and 2 the bottom one; Paint uses the same numbers.
    return GetBand(bandAtBottom ? 2 : 0, &band) ? band : kDREmptyRect;
}

DRRect DRcVersionFrame::TitleRect() const
{
    const DRRect band = TitleBand();
    return DRIsEmptyRect(band) ? band : DRBandTitleRect(band, kTitleLeast);
}

DRRect DRcVersionFrame::ButtonRect() const
{
    const DRRect band = TitleBand();
    return DRIsEmptyRect(band) ? band : DRBandButtonRect(band);
}

void DRcVersionFrame::Paint(WGLHCTX ctx)
{
    const uint16_t style = GetStyleId();
    const uint32_t title = bandAtBottom ? 2 : 0, opposite = bandAtBottom ? 0 : 2;
    // With the band at the bottom the order is 1, 3, 0, 2, otherwise 1, 3, 2, 0. The title and
    // button faces follow, since the fill would cover them.
    for (const uint32_t side : {1u, 3u, opposite, title}) {
        DRRect band{};
        if (!GetBand(side, &band)) continue;
        const WGLRECT r = AsRect(band);
        WGLRect(ctx, &r, WGL_FILL, style);
    }
    const DRRect titleRect = TitleRect(), button = ButtonRect();
    if (!DRIsEmptyRect(titleRect))
        DRPaintButtonFace(ctx, titleRect, style, Title(), GetTextStyle(), 0, false, kDRFaceInnerBevel);
    if (!DRIsEmptyRect(button))
        DRPaintButtonFace(ctx, button, style, nullptr, GetTextStyle(), DRCursors().pixmaps[0],
                          buttonPressed != 0, kDRFaceInnerBevel);
    // Only the low 16 render bits are kept before masking, so a sign extension cannot bring in
    // higher ones.
    const uint32_t bits = uint32_t(uint16_t(renderBits)) & kOutlineBits;
    const WGLRECT outer = AsRect(GetBounds(true)), inner = AsRect(GetInnerRect());
    WGLRect(ctx, &outer, bits, style);
    WGLRect(ctx, &inner, bits, style);
}

void DRcVersionFrame::SaveFields(DRStream* st)
{
    DRcFramedObject::SaveFields(st);
    // LoadFields reads these in the same order; a field added to one must be added to the other at
    // the same place.
    DRPutReference(st, version.object);
    DRPutI16(st, bandAtBottom);
}

void DRcVersionFrame::LoadFields(DRStream* st, DRcDrawMViewDSet* m)
{
    DRcFramedObject::LoadFields(st, m);
    TKPtrAssign(&version, DRGetReference(st));
    manager = ManagerOf(static_cast<TKcSafeObj*>(version.object));
    // Any value other than 0 is stored as 1.
    bandAtBottom = DRGetI16(st) != 0;
}

uint32_t DRcVersionFrame::RunButtonDown(DRcDrawView*, bool right, WGLPOINT point)
{
    // Tested before the button is looked at, so a secondary press beeps and is taken too.
    if (Blocked()) {
        TKBeep();
        return 1;
    }
    if (right) return 0;
    if (In(point, TitleRect()))
        titlePressed = 1;
    else if (In(point, ButtonRect()))
        buttonPressed = 1;
    // A press on a bare part of the band marks nothing but is still taken.
    return 1;
}

uint32_t DRcVersionFrame::RunButtonUp(DRcDrawView* view, bool right, WGLPOINT point)
{
    if (Blocked()) return 1;
    if (right) return 0;
    const DRRect title = TitleRect(), button = ButtonRect();
    if (In(point, title)) {
        // The edit is set in by 45 units on each side: a title from 1000 to 3000 gives an edit
        // from 1045 to 2955 before the change to window coordinates.
        const WGLPOINT a = view ? view->ToWindow({title.left + kEditInset, title.top + kEditInset})
                                : WGLPOINT{title.left + kEditInset, title.top + kEditInset};
        const WGLPOINT b = view ? view->ToWindow({title.right - kEditInset, title.bottom - kEditInset})
                                : WGLPOINT{title.right - kEditInset, title.bottom - kEditInset};
        if (!editing && manager) {
            // Set before the manager is called, so that a release arriving during the call does
            // not ask for a second edit.
            editing = 1;
            manager->EditTitle(this, {a.x, a.y, b.x, b.y});
        }
        titlePressed = 0;
    } else if (titlePressed) {
        titlePressed = 0;
    } else if (buttonPressed) {
        if (In(point, button) && manager) {
            // The list hangs from the button's lower left corner. Without a view the point stays
            // in drawing units.
            POINT corner{button.left, button.bottom};
            if (view) {
                // The view draws on its host's native window, at its offset there.
                const WGLPOINT w = view->ToWindow({button.left, button.bottom});
                int32_t ox = 0, oy = 0;
                TKWindowHostOffset(view, &ox, &oy);
                // ClientToScreen expects a point in the native window, so the view's offset there
                // has to be added before it.
                corner = {w.x + ox, w.y + oy};
                if (view->host) ClientToScreen(view->host->nativeWindow, &corner);
            }
            manager->DropVersionList(static_cast<TKcSafeObj*>(version.object), {corner.x, corner.y});
        }
        // Cleared after the call, so a repaint while the list is being dropped still shows the
        // button pressed.
        buttonPressed = 0;
    } else {
        // No press was marked and the title was not hit, so the release is left to the view.
        return 0;
    }
    return 1;
}

uint32_t DRcVersionFrame::RunHover(WGLPOINT point) const
{
    if (In(point, TitleRect())) return kTextBeam;
    return In(point, ButtonRect()) ? uint32_t(kDRCursorPointing) : 0;
}
