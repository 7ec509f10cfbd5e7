// Range-linked table frames: the range they are linked to and what they hear from it, their
// band, painting and hit test, their moves and sizes handed to the range, and their records.
#include "draw/drlinkedframe.h"

#include "draw/drbuttonface.h"
#include "draw/drframenotify.h"
#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drstream.h"
#include "draw/drstreamfields.h"
#include "draw/drtitleband.h"
#include "draw/drtool.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwindow.h"
#include "platform/gfx/gfxdraw.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <cstring>

namespace {

// Ties a table frame to a sheet range and keeps the two in step both ways. Notices from the range
// reach listener_, which refits the frame or drops or replaces the range; moving or sizing the
// frame sends the cells under it to SetRangeFromExtent. While following_ is set the frame is
// following its cells, and its moves are not written back to the range. Loading only records an
// extent, which DRLinkStoredTableRanges later turns into a range. An extent is six words: first
// column, row and sheet, then last column, row and sheet.
constexpr uint16_t kBorderStyle = 0x2003;  // the fixed style the bands are filled in
constexpr uint32_t kNoFill = ~uint32_t(WGL_FILL);
// The last valid indexes, counted from 0, not the numbers of columns and rows.
constexpr uint16_t kMaxColumn = 255, kMaxRow = 65535;
// Query table records of this version and date on carry the range-linked layout.
constexpr uint16_t kQueryLinkedVersion = 4101;
constexpr uint32_t kQueryLinkedDate = 980210;
constexpr uint32_t kQueryOldValuesDate = 960724;  // the older layout's values from the day after

WGLRECT AsRect(const DRRect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool SameRect(const DRRect& a, const DRRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TKcLinkIface* Links(TKcSafeObj* range)
{
    // Null when SHRangeOf gives no range; Listen and StopListening then do nothing.
    TDcRange* r = SHRangeOf(range);
    return r ? static_cast<TKcLinkIface*>(r) : nullptr;
}

// Listen adds one link for each of these codes, and Listener::OnNotice has a branch for each; a
// new code needs both.
const uint32_t kHeard[] = {TKNoticeRenamed, kCENoticeCutLoose, kCENoticeMerged};

}  // namespace

DRcLinkedTableFrame::DRcLinkedTableFrame(TKcSafeObj* r, TKClassId kind, uint16_t mode)
    : DRcDocumentFrame(nullptr, kind, nullptr, 1, nullptr, mode)
{
    flags |= kDRFlagKeptFirst;
    borderShown = 1;
    // Without this flag TitleBand is empty, and with it the title and the button, so a data link
    // table has neither.
    if (kind != kDRDataLinkTableKind) frameFlags |= kDRTableHasTitle;
    insets = kDRBandOnTop;
    // The insets laid around an empty rectangle at the origin, until a range or a record gives the
    // real place.
    bounds = {-insets.left, -insets.top, insets.right, insets.bottom};
    if (r) SetRange(r, 0);
}

DRcLinkedTableFrame::~DRcLinkedTableFrame()
{
    // The waiting task was given this frame's pointer, so it must go before the frame does.
    if (pendingNotify) TKTaskDestroy(pendingNotify);
    // Must precede the release of range, since the links are reached through range.object.
    StopListening(0);
    TKPtrHolderDtor(&range, 0);
}

void DRcLinkedTableFrame::UndoableDelete()
{
    // Both steps are logged for undo. The links go first because they are found through the
    // pointer cleared next.
    StopListening(kTKUndoMode);
    TKPtrClearUndoable(&range);
    DRcDocumentFrame::UndoableDelete();
}

void* DRcLinkedTableFrame::CastTo(TKClassId id)
{
    // The listening interface is that of the member listener_, not a base of the frame, so this
    // cast answers a different address than the frame's own.
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(&listener_);
    return DRcDocumentFrame::CastTo(id);
}

void DRcLinkedTableFrame::Listen()
{
    TKcLinkIface* links = Links(range.object);
    if (!links) return;
    for (const uint32_t code : kHeard) {
        // Removing before adding keeps a single link per code, so Listen can be called again
        // without notices arriving twice.
        links->RemoveLinksTo(&listener_, code, 0);
        links->AddLink(&listener_, code, 0);
    }
}

void DRcLinkedTableFrame::StopListening(uint16_t zone)
{
    if (TKcLinkIface* links = Links(range.object)) links->RemoveLinksTo(&listener_, kTKAnyCode, zone);
}

bool DRcLinkedTableFrame::ReadExtent(uint16_t out[6]) const
{
    TDcRange* r = SHRangeOf(range.object);
    // A result of 0 from SHGetRangeExtent is success. After false the words in out must not be
    // used.
    return r && SHGetRangeExtent(r, out) == 0;
}

void DRcLinkedTableFrame::SetRange(TKcSafeObj* r, uint16_t zone)
{
    // The old range's links must go while range still points to it. In undo mode the old pointer
    // is also cleared through the log before the new one is assigned.
    StopListening(zone);
    if (zone == kTKUndoMode) TKPtrClearUndoable(&range);
    TKPtrAssign(&range, r);
    if (!r) {
        ShowMembers(true);
        return;
    }
    // Attached, the range's cells are kept by the document and move with its structure.
    if (TDcRange* cells = SHRangeOf(r)) CERangeObjAttach(cells, zone);
    Listen();
    ReadExtent(lastExtent);
    // Linked, the cells themselves show the table, so the frame's own windows are hidden.
    ShowMembers(false);
    if (zone == kTKUndoMode) TKUndoSaveWord(&flags, zone);
    flags |= kDRFlagSnapsToCells;
    if (anchoring != kDRMoveAndSize) SetCellPlacement(kDRMoveAndSize);
    // Last, because it needs the new range in place. It fits the frame to the cells and places the
    // band.
    Refit(zone);
}

void DRcLinkedTableFrame::SetRangeFromExtent(const uint16_t extent[6], uint16_t zone)
{
    uint16_t now[6];
    // An unchanged extent does nothing at all, not even a refit; SetCorner relies on knowing this.
    if (ReadExtent(now) && std::equal(now, now + 6, extent)) return;
    if (TDcRange* r = SHRangeOf(range.object)) {
        // The frame does not listen while it changes the range itself, so it gets no notice of its
        // own change. Recording lastExtent and refitting, which the notice would have brought, are
        // therefore done here.
        StopListening(zone);
        r->SetExtent(extent);
        Listen();
        ReadExtent(lastExtent);
        Refit(zone);
        return;
    }
    // Without a range yet, one is made over the extent in the document of the sheet that owns the
    // model; with no such sheet nothing happens.
    auto* ws = model ? TKCastTo<SHcMVDS>(model->owner, kSHcMVDSId) : nullptr;
    if (!ws || !ws->doc) return;
    SetRange(SHRangeOver(ws->doc, extent, zone), zone);
}

void DRcLinkedTableFrame::LinkStoredRange()
{
    if (!storedRange_) return;
    // Cleared before the checks below, so a loaded frame gets one attempt, whether or not it ends
    // up linked.
    storedRange_ = false;
    auto* ws = model ? TKCastTo<SHcMVDS>(model->owner, kSHcMVDSId) : nullptr;
    if (!ws || !ws->doc || ws->CurrentSheet() == kSHNoSheet) return;
    // The cells under the frame give the first cell, so that a frame that moved with its cells
    // finds them; the stored extent gives the size.
    uint16_t extent[6];
    std::copy(lastExtent, lastExtent + 6, extent);
    uint16_t under[4];
    if (IsShown() && DRCellsUnder(model->owner, GetInnerRect(), under)) {
        extent[0] = under[0];
        extent[1] = under[1];
    }
    const auto sheet = uint16_t(ws->CurrentSheet());
    // The stored size is carried over to the new first cell: stored columns 2 to 5 placed at
    // column 7 end at 7 + 5 - 2 = 10. The sum is made in 32 bits so that it is clamped at the last
    // column instead of wrapping.
    extent[3] = uint16_t(std::min<uint32_t>(uint32_t(extent[0]) + lastExtent[3] - lastExtent[0], kMaxColumn));
    extent[4] = uint16_t(std::min<uint32_t>(uint32_t(extent[1]) + lastExtent[4] - lastExtent[1], kMaxRow));
    // The stored sheet numbers are dropped; the range goes on the current sheet.
    extent[2] = extent[5] = sheet;
    SetRange(SHRangeOver(ws->doc, extent, 0), 0);
}

uint32_t DRcLinkedTableFrame::ScheduleNotify()
{
    // The task receives the address of pendingNotify; while that is set, further clicks start no
    // second task.
    if (!pendingNotify)
        new (kTKAllocUnmanaged, kTKGeneralPool) DRcFrameNotifyTask(this, nullptr, &pendingNotify);
    return 1;
}

uint32_t DRcLinkedTableFrame::RunButtonDown(DRcDrawView*, bool right, WGLPOINT point)
{
    if (right) return 0;
    if (IsProtected()) return 1;
    const DRRect button = ButtonRect();
    buttonPressed = !DRIsEmptyRect(button) && DRPointInRect(point, button);
    return 1;
}

uint32_t DRcLinkedTableFrame::RunButtonUp(DRcDrawView*, bool right, WGLPOINT point)
{
    if (right) return 0;
    const DRRect button = ButtonRect();
    // The button acts only if the press also began on it, so sliding off before letting go cancels
    // the click. The pressed state is cleared either way.
    if (!IsProtected() && buttonPressed && !DRIsEmptyRect(button) && DRPointInRect(point, button))
        ScheduleNotify();
    buttonPressed = 0;
    return 1;
}

uint32_t DRcLinkedTableFrame::RunHover(WGLPOINT point) const
{
    const DRRect button = ButtonRect();
    if (flags & kDRFlagActiveInPlace || DRIsEmptyRect(button) || !DRPointInRect(point, button)) return 0;
    return kDRCursorPointing;
}

void DRcLinkedTableFrame::RangeGone()
{
    // Only a query table outlives its range: it drops the pointer and shows its own windows again.
    // The other kinds are deleted, undoably, if they are in a model.
    if (kind != kDRQueryTableKind) {
        if (model) UndoableDelete();
        return;
    }
    StopListening(UndoZone());
    TKPtrClearUndoable(&range);
    ShowMembers(true);
}

void DRcLinkedTableFrame::Refit(uint16_t zone)
{
    DRRect cells{};
    if (!IsShown() || !model || !range.object || !DRRangeRectangle(range.object, model->owner, &cells))
        return;
    // The old value is put back instead of false, so that a refit inside another one does not end
    // the outer one's protection. While the flag is set, MoveTo and SetCorner leave the range
    // alone.
    const bool was = following_;
    following_ = true;
    if (!SameRect(cells, GetInnerRect())) DRFitToRange(this, cells, zone);
    // After the fit, because the side of the band depends on where the frame's top now is.
    PlaceBand(zone);
    following_ = was;
}

void DRcLinkedTableFrame::PlaceBand(uint16_t zone)
{
    DRFrameInsets widths = kDRNoBand;
    if (!borderShown) {
        widths = {0, 0, 0, 0};
    } else if (frameFlags & kDRTableHasTitle) {
        // Close to the top of the sheet the title band goes below the table instead of above it.
        // The flag word is logged before it changes, and TitleBand reads the flag to find the
        // band.
        const bool below = GetInnerRect().top < kDRBandSideLimit;
        if (zone == kTKUndoMode) TKUndoSaveWord(&frameFlags, zone);
        frameFlags = below ? frameFlags | kDRTableBandBelow : frameFlags & ~kDRTableBandBelow;
        widths = below ? kDRBandBelow : kDRBandOnTop;
    }
    SetInsets(widths, zone);
}

void DRcLinkedTableFrame::ShowMembers(bool on)
{
    for (uint32_t i = 0; i < MemberCount(); ++i) {
        TKcWindow* member = MemberView(i);
        // Showing also needs the frame to be visible, and enabling needs kDRFlagMembersActive;
        // turning off has no conditions.
        member->Show(on && IsVisible() ? 1u : 0u);
        member->Enable(on && (flags & kDRFlagMembersActive) ? 1u : 0u);
    }
}

void DRcLinkedTableFrame::MakeMemberView(DRcDrawView* view)
{
    DRcDocumentFrame::MakeMemberView(view);
    // The windows made for a new view must be hidden as well while the cells show the table.
    if (range.object) ShowMembers(false);
}

DRcDrawObject* DRcLinkedTableFrame::HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext,
                                            WGLHCTX view)
{
    // With neither border nor range there is no band to hit, so the frame behaves as a plain
    // document frame.
    if (!borderShown && !range.object) return DRcDocumentFrame::HitTest(point, distance, hitContext, view);
    if (DRcDrawObject* hit = DRBandHitTest(this, point, distance, view)) return hit;
    // Unlinked, the inside is the table's windows, and part of the frame.
    if (range.object || !IsVisible() || !DRPointInRect(point, DRcFramedObject::AnchoredRect()))
        return nullptr;
    *distance = 0;
    return this;
}

bool DRcLinkedTableFrame::InRect(WGLHCTX view, const DRRect& r, bool intersect, bool force)
{
    // A rectangle that lies within the cells does not catch the frame, whatever intersect and
    // force say.
    return !DRBandInsideInner(this, r) && DRcDrawObject::InRect(view, r, intersect, force);
}

void DRcLinkedTableFrame::MoveTo(int32_t x, int32_t y, uint16_t zone)
{
    DRcDocumentFrame::MoveTo(x, y, zone);
    uint16_t now[6], under[4];
    // Skipped while the frame follows its cells, or the range would be written back from a move
    // that it caused itself.
    if (!following_ && model && ReadExtent(now) && DRCellsUnder(model->owner, GetInnerRect(), under)) {
        // The range moves with the frame, its size kept.
        const uint16_t next[6] = {
            under[0],
            under[1],
            now[2],
            uint16_t(std::min<uint32_t>(uint32_t(under[0]) + now[3] - now[0], kMaxColumn)),
            uint16_t(std::min<uint32_t>(uint32_t(under[1]) + now[4] - now[1], kMaxRow)),
            now[5]};
        SetRangeFromExtent(next, zone);
    }
    // Done even when the range stays put, since the move may have carried the top across the limit
    // that decides the band's side.
    PlaceBand(zone);
}

void DRcLinkedTableFrame::SetCorner(int32_t x, int32_t y, uint16_t zone)
{
    DRcDocumentFrame::SetCorner(x, y, zone);
    uint16_t now[6], under[4];
    if (following_ || !model || !ReadExtent(now) || !DRCellsUnder(model->owner, GetInnerRect(), under))
        return;
    const uint16_t next[6] = {under[0], under[1], now[2], under[2], under[3], now[5]};
    // If the new size still covers the same cells, SetRangeFromExtent would return at once and
    // leave the frame between cell edges; Refit snaps it back to them.
    if (std::equal(next, next + 6, now))
        Refit(zone);
    else
        SetRangeFromExtent(next, zone);
}

void DRcLinkedTableFrame::AnchorsMoved(uint16_t zone)
{
    // Here the cells have moved the frame, so the base class's moves and sizes must not alter the
    // range. The flag is off again before Refit, which sets it for itself.
    following_ = true;
    DRcDocumentFrame::AnchorsMoved(zone);
    following_ = false;
    Refit(zone);
}

const char* DRcLinkedTableFrame::Title()
{
    title_[0] = 0;
    // A longer name is cut to fit and still ends in a zero. The buffer belongs to the frame and is
    // overwritten by the next call.
    if (name) std::strncat(title_, name, sizeof title_ - 1);
    return title_;
}

DRRect DRcLinkedTableFrame::TitleBand() const
{
    DRRect band{};
    if (!borderShown || !(frameFlags & kDRTableHasTitle)) return kDREmptyRect;
    // Side 0 is the band above the table and 2 the one below, as PlaceBand last chose.
    return GetBand(frameFlags & kDRTableBandBelow ? 2 : 0, &band) ? band : kDREmptyRect;
}

DRRect DRcLinkedTableFrame::TitleRect() const
{
    const DRRect band = TitleBand();
    return DRIsEmptyRect(band) ? band : DRBandTitleRect(band, kDRTitleBand);
}

DRRect DRcLinkedTableFrame::ButtonRect() const
{
    const DRRect band = TitleBand();
    // An empty result switches the button off everywhere, as painting, clicks and hovering all
    // test for it.
    if (DRIsEmptyRect(band) || (flags & kDRFlagActiveInPlace)) return kDREmptyRect;
    return DRBandButtonRect(band);
}

void DRcLinkedTableFrame::Paint(WGLHCTX ctx)
{
    // Linked, the content is drawn by the cells, so only the border parts below are painted.
    if (!range.object) DRcDocumentFrame::Paint(ctx);
    if (!borderShown) return;
    // Sides 0 and 2 come last, so the top and bottom bands win wherever they overlap the side
    // ones.
    for (const uint32_t side : {1u, 3u, 0u, 2u}) {
        DRRect band{};
        if (!GetBand(side, &band)) continue;
        const WGLRECT r = AsRect(band);
        WGLRect(ctx, &r, WGL_FILL, kBorderStyle);
    }
    // The fill bit is removed so that the two outlines do not cover the bands just filled.
    const uint32_t bits = uint32_t(uint16_t(renderBits)) & kNoFill;
    const WGLRECT outer = AsRect(GetBounds(true)), inner = AsRect(GetInnerRect());
    WGLRect(ctx, &outer, bits, WGL_STYLE_OUTLINE_DARK);
    WGLRect(ctx, &inner, bits, WGL_STYLE_OUTLINE_DARK);
    const DRRect title = TitleRect(), button = ButtonRect();
    if (!DRIsEmptyRect(title))
        DRPaintButtonFace(ctx, title, kBorderStyle, Title(), GetTextStyle(), 0, false, kDRFaceNoCaptionShift);
    if (!DRIsEmptyRect(button)) {
        const bool waiting = kind == kDRQueryTableKind && !range.object;
        DRPaintButtonFace(ctx, button, kBorderStyle, nullptr, GetTextStyle(),
                          DRCursors().pixmaps[waiting ? 2 : 1], buttonPressed != 0, 0);
    }
}

void DRcLinkedTableFrame::SaveFields(DRStream* st)
{
    DRcDocumentFrame::SaveFields(st);
    if (kind == kDRQueryTableKind && st->WritesOld()) {
        // The older layout keeps no range: a value and four words, all 0.
        DRPutI16(st, 0);
        // One 16-bit and four 32-bit values, the same sequence that LoadFields skips for an older
        // record.
        for (int i = 0; i < 4; ++i) DRPutI32(st, 0);
        return;
    }
    uint16_t e[6];
    const bool linked = ReadExtent(e);
    if (linked) std::copy(e, e + 6, lastExtent);
    DRPutI16(st, linked ? 1 : 0);
    if (linked)
        for (const uint16_t word : {e[1], e[0], e[2], e[4], e[3], e[5]}) DRPutI16(st, word);
    DRPutI32(st, int32_t(frameFlags));
}

bool DRcLinkedTableFrame::WantsSave(DRStream* st) const
{
    // In the older format only query tables are kept. The two other kinds are left out, and a web
    // table also warns of the loss.
    if (!st->WritesOld() || kind == kDRQueryTableKind) return DRcDocumentFrame::WantsSave(st);
    if (kind == kDRWebTableKind) DRStreamWarnLoss(st);
    return false;
}

void DRcLinkedTableFrame::LoadFields(DRStream* st, DRcDrawMViewDSet* m)
{
    DRcDocumentFrame::LoadFields(st, m);
    // A query table must reach both the version and the date to be read in the linked layout; the
    // other kinds have no older one.
    const bool linkedLayout = kind != kDRQueryTableKind ||
                              (st->s->version >= kQueryLinkedVersion && st->s->date >= kQueryLinkedDate);
    if (!linkedLayout) {
        if (st->s->date > kQueryOldValuesDate) {
            // Read and discarded, to leave the stream at the start of whatever follows this
            // record.
            DRGetI16(st);
            for (int i = 0; i < 4; ++i) DRGetI32(st);
        }
        return;
    }
    const int16_t linked = DRGetI16(st);
    if (linked != 0 && linked != 1) DRStreamRefuse();
    if (linked) {
        int16_t w[6];
        // Words are read signed and turned back to unsigned below: row 40000 arrives as -25536 and
        // becomes 40000 again.
        for (int16_t& word : w) word = DRGetI16(st);
        const uint16_t e[6] = {uint16_t(w[1]), uint16_t(w[0]), uint16_t(w[2]),
                               uint16_t(w[4]), uint16_t(w[3]), uint16_t(w[5])};
        // A range beyond the sheet or with its corners swapped is no range.
        if (e[0] > kMaxColumn || e[3] > kMaxColumn || e[0] > e[3] || e[1] > e[4] || e[2] > e[5])
            DRStreamRefuse();
        std::copy(e, e + 6, lastExtent);
        // Only marks the extent as waiting; LinkStoredRange makes the range once the model has a
        // sheet to put it on.
        storedRange_ = true;
    }
    frameFlags = uint32_t(DRGetI32(st)) & kDRTableFlags;
}

uint32_t DRcLinkedTableFrame::Listener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (code == TKNoticeRenamed) {
        // The extent is read again before the refit, so that lastExtent matches the cells the
        // frame is fitted to.
        frame_->ReadExtent(frame_->lastExtent);
        frame_->Refit(frame_->UndoZone());
    } else if (code == kCENoticeCutLoose) {
        // This may delete the frame, so nothing after it on this path may use frame_.
        frame_->RangeGone();
    } else if (code == kCENoticeMerged && data) {
        // The notice's data is the range to take over, passed as an integer. It has to be turned
        // back into an RGcRange pointer before the conversion to TKcSafeObj, which may adjust the
        // address.
        auto* other = reinterpret_cast<RGcRange*>(data);
        frame_->SetRange(static_cast<TKcSafeObj*>(other), frame_->UndoZone());
    }
    return 0;
}

void DRLinkStoredTableRanges(DRcDrawMViewDSet* model)
{
    // A null model ends the loop before its first pass. Frames with no stored extent waiting
    // return at once, so a second call links nothing twice.
    for (uint32_t i = 0; model && i < model->Count(); ++i)
        if (auto* frame = dynamic_cast<DRcLinkedTableFrame*>(model->At(i))) frame->LinkStoredRange();
}
