// Writing the drawing as a transfer and reading a transfer back into it.
#include "draw/drtransferstream.h"

#include "draw/drgroup.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drstream.h"
#include "draw/drstreamfields.h"
#include "draw/drtransfer.h"
#include "draw/drview.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <cstring>

namespace {

// Both limits count from 0. The last row is also the largest value a uint16_t holds, so the casts
// in StretchToCells lose nothing once the sums are capped here.
constexpr uint16_t kLastColumn = 255;
constexpr uint32_t kLastRow = 65535;

// Sets a flag of the model's transfer state for the length of a scope.
class StateScope {
public:
    // The destructor writes false and not the value found at the start, so two scopes over the
    // same flag must not nest: the inner one would clear it for the outer.
    StateScope(bool* flag) : flag_(flag) { *flag_ = true; }
    ~StateScope() { *flag_ = false; }
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

private:
    bool* flag_;
};

std::string StylePool(WSMHANDLE manager)
{
    std::string bytes;
    // The lambda captures nothing, so it can be passed as a plain callback; the string reaches it
    // through the stream argument. It answers 0 for success, and a result other than 0 from
    // WSMSWrite is raised as a write failure.
    auto writer = [](void* stream, const void* data, uint32_t length) -> uint32_t {
        static_cast<std::string*>(stream)->append(static_cast<const char*>(data), length);
        return 0;
    };
    // A null manager gives an empty pool, which DRTransferRead takes to mean that there are no
    // styles to map.
    if (manager && WSMSWrite(manager, &bytes, writer, 0)) TKThrow(kTKErrWriteFailed);
    return bytes;
}

void PutLength(std::string* out, uint32_t n)
{
    // The lowest byte goes first, whatever the machine's byte order: 300 (0x12C) becomes 2C 01 00
    // 00. Split must put the bytes together in the same order.
    for (int shift = 0; shift < 32; shift += 8) out->push_back(char(n >> shift & 0xFF));
}

// The record stream: 918 and the list of the picked top-level objects, each unpicked as it goes.
std::string ObjectStream(DRcDrawMViewDSet* model, const DRTransferHeader& header,
                         std::vector<DRcDrawObject*>* written)
{
    TKcMemoryStream stream(kTKModeNotNew);
    TKcStreamArchive archive(kTKModeNotNew);
    archive.Open(&stream, kTKArchiveWriting);
    SHStream s{&archive, kSHArchiveClipboard};
    // ReadWhole sets the same date before it loads; change the two together, or the records are
    // read under another date than they were written for.
    s.date = kDRDateWritten;
    DRStream st{&s};
    DRTransferHeaderSave(header, &st);
    s.Begin(kTKTagListBegin);
    s.End();
    for (uint32_t i = 0; i < model->Count(); ++i) {
        DRcDrawObject* o = model->At(i);
        if (!(o->flags & kDRFlagPicked)) continue;
        // The mark goes before the persistence test, so an object that is skipped as not
        // persistent does not stay picked for the next transfer.
        o->flags &= ~kDRFlagPicked;
        if (!(o->flags & kDRFlagPersistent)) continue;
        DRObjectSave(o, &st);
        // Only objects really saved are listed, because a cut deletes exactly this list.
        written->push_back(o);
    }
    s.Begin(kTKTagListEnd);
    s.End();
    archive.Close();
    return TKMemoryStreamBytes(&stream);
}

// Clears the marks of all top-level objects, since a failure can come during the picking or
// halfway through the saving, with any number still marked.
void Unpick(DRcDrawMViewDSet* model)
{
    for (uint32_t i = 0; i < model->Count(); ++i) model->At(i)->flags &= ~kDRFlagPicked;
}

// The bytes split into the style pool and the record stream; refused when the pool's length
// runs past the end.
void Split(const std::string& bytes, std::string* pool, std::string* records)
{
    if (bytes.size() < 4) TKThrow(kTKErrReadFailed);
    uint32_t n = 0;
    // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended and setting all
    // the higher bits of the length.
    for (int i = 0; i < 4; ++i) n |= uint32_t(uint8_t(bytes[i])) << (8 * i);
    // The length is compared with what is left after the prefix, because 4 + n is a 32-bit sum and
    // could wrap for a huge n. With 10 bytes, n may be at most 6; exactly 6 leaves the record
    // stream empty.
    if (n > bytes.size() - 4) TKThrow(kTKErrReadFailed);
    *pool = bytes.substr(4, n);
    *records = bytes.substr(4 + n);
}

void ReadPool(WSMHANDLE manager, const std::string& pool)
{
    if (!manager || pool.empty()) return;
    if (WSMSReadBytes(manager, pool.data(), pool.size())) TKThrow(kTKErrReadFailed);
}

// The header and the list into the scratch group, the styles mapped into the model's manager;
// everything must be read, nothing may follow.
DRTransferHeader ReadWhole(DRcDrawMViewDSet* model, const std::string& records, DRcDrawGroup* scratch,
                           bool mapStyles, WSMHANDLE manager, const std::string& pool)
{
    TKcMemoryStream stream(kTKModeNotNew);
    stream.Write(records.data(), uint32_t(records.size()));
    // The write left the position at the end, so the archive would find nothing to read without
    // this.
    stream.Seek(0, kTKSeekStart);
    TKcStreamArchive archive(kTKModeNotNew);
    archive.Open(&stream, kTKArchiveReading);
    SHStream s{&archive, kSHArchiveClipboard};
    s.date = kDRDateWritten;
    DRStream st{&s};
    DRTransferHeader header{};
    // The style map is open from here to the WSMReset below. Both calls stand under the same
    // condition and must stay paired.
    if (mapStyles && manager) WSMInitMap(manager);
    // Errors are held here so that the map is reset and the archive closed on failure too, and are
    // raised again afterwards.
    const TKCaught caught = TKCatch([&] {
        // The pool is read before the objects, so that the style map is filled by the time their
        // records are loaded.
        if (mapStyles) ReadPool(manager, pool);
        header = DRTransferHeaderLoad(&st);
        DRLoadObjectList(model, scratch, &st);
        uint16_t tag = 0;
        // A tag still waiting after the list means extra data, and the whole transfer is refused.
        if (archive.Peek(&tag, nullptr)) DRStreamRefuse();
    });
    if (mapStyles && manager) WSMReset(manager);
    archive.Close();
    if (caught) TKThrow(caught.code);
    return header;
}

// The target's cells from its first cell spanning the source's rows and columns, within the sheet.
bool StretchToCells(DRcDrawMViewDSet* model, TDcRange* range, const DRTransferHeader& h, DRRect* out)
{
    // Without a worksheet as the model's owner, or without an extent for the range, the answer is
    // false and the output rectangle stays untouched; DRTransferRead then goes on with the
    // rectangle it already had.
    auto* ws = TKCastTo<SHcMVDS>(model->owner, kSHcMVDSId);
    uint16_t e[6];
    if (!ws || SHGetRangeExtent(range, e) != 0) return false;
    // Added in 32 bits and capped before narrowing: first column 250 with a span of 10 gives 260,
    // cut to 255. A span of 0 ends in the starting cell.
    const auto column = uint16_t(std::min<uint32_t>(uint32_t(e[0]) + uint32_t(h.columnSpan), kLastColumn));
    const auto row = uint16_t(std::min<uint32_t>(uint32_t(e[1]) + uint32_t(h.rowSpan), kLastRow));
    SHCellOffset(ws, &out->left, &out->top, e[0], e[1], 1, 0);
    SHCellOffset(ws, &out->right, &out->bottom, column, row, 0, 0);
    return true;
}

// A coordinate worked out from a transfer's rectangles, kept near the drawing, so that the
// clamping into its extent has room to compute.
int32_t Near(double v) { return int32_t(std::clamp(v, -double(kDRWholeExtent), 2.0 * kDRWholeExtent)); }

// A pasted object's corner that a placement can move without leaving the numbers.
bool WithinReach(WGLPOINT p)
{
    // The same bounds that Near clamps to: one extent below zero and two above, which still fits
    // in 32 bits.
    const auto ok = [](int32_t v) { return v >= -kDRWholeExtent && v <= 2 * kDRWholeExtent; };
    return ok(p.x) && ok(p.y);
}

// The difference is taken in doubles, so it cannot overflow. With v 300, s0 100, t0 1000 and scale
// 2 the result is 1400.
double Scaled(int32_t v, int32_t s0, int32_t t0, double scale) { return t0 + scale * (double(v) - s0); }

// The object's two defining points carried from the source rectangle to the target (moved, or
// scaled between them), clamped into the drawing.
void Place(DRcDrawMViewDSet* model, DRcDrawObject* o, const DRRect& s, const DRRect& t, bool scale)
{
    // Equal rectangles leave the object exactly as it was read, without clamping. Comparing bytes
    // works because DRRect is four integers with no padding.
    if (std::memcmp(&s, &t, sizeof s) == 0) return;
    const WGLPOINT a = o->GetOrigin(), b = o->GetCorner();
    WGLPOINT first{}, second{};
    if (scale) {
        // A source without width keeps scale 1, which avoids a division by zero. The absolute
        // values keep the factor from turning negative, so a target given right to left does not
        // mirror the object. A source 100 wide and a target 250 wide give 2.5.
        const double sx =
            s.right == s.left ? 1.0 : std::abs(double(t.right) - t.left) / std::abs(double(s.right) - s.left);
        const double sy =
            s.bottom == s.top ? 1.0 : std::abs(double(t.bottom) - t.top) / std::abs(double(s.bottom) - s.top);
        first = {Near(Scaled(a.x, s.left, t.left, sx)), Near(Scaled(a.y, s.top, t.top, sy))};
        second = {Near(Scaled(b.x, s.left, t.left, sx)), Near(Scaled(b.y, s.top, t.top, sy))};
    } else {
        // Only the left and top edges count for a move; the target's size is ignored.
        const double dx = double(t.left) - s.left, dy = double(t.top) - s.top;
        first = {Near(a.x + dx), Near(a.y + dy)};
        second = {Near(b.x + dx), Near(b.y + dy)};
    }
    model->ClampRect(&first, &second);
    // The object is not in the model yet and undoing the paste disposes of it whole, so its
    // placing needs no undo records of its own.
    o->SetJournaling(false);
    o->MoveTo(first.x, first.y, 0);
    if (scale) o->SetCorner(second.x, second.y, 0);
    o->SetJournaling(true);
}

// Undoing a paste takes each pasted object out of the selection while it is still there.
struct PastedObject {
    DRcDrawMViewDSet* model;
    DRcDrawObject* object;
};
void DeselectPasted(void* payload)
{
    auto* r = static_cast<PastedObject*>(payload);
    // The pointer is only looked up among the model's members; the object is not touched unless it
    // is still there.
    if (TKPtrArrayIndexOf(&r->model->Members(), r->object) != kTKIndexNone)
        r->model->selection.Deselect(r->object);
}
}  // namespace

void DRRefuseProtectedPaste(DRcDrawMViewDSet* model, const DRcDrawObject* object)
{
    // Called for each object before the first is added, so one protected object stops the whole
    // paste.
    uint32_t error = 0;
    if (model->CheckProtection(object, &error)) return;
    TKReportError(error, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(error);
}

void DRLogPasteDeselect(DRcDrawMViewDSet* model, DRcDrawObject* object)
{
    // While undo is suspended no record is made. Otherwise the payload must be filled in before
    // the commit.
    if (TKUndoIsSuspended()) return;
    auto* r = static_cast<PastedObject*>(TKUndoAlloc(DeselectPasted, nullptr, sizeof(PastedObject), true));
    *r = {model, object};
    TKUndoCommit();
}

std::string DRTransferWrite(DRcDrawMViewDSet* model, const DRTransferSource& source, bool cut)
{
    StateScope progress(&model->transfer.inProgress);
    std::string records;
    std::vector<DRcDrawObject*> written;
    const TKCaught caught = TKCatch([&] {
        const DRPlacement p = DRPickForTransfer(model, source, cut);
        const DRTransferHeader header{model->transfer.rect, model->transfer.cellAnchored, p.rowSpan,
                                      p.columnSpan, false};
        records = ObjectStream(model, header, &written);
    });
    if (caught) {
        Unpick(model);
        TKThrow(caught.code);
    }
    // Done after the error check, so a failed write deletes nothing.
    if (cut && model->transfer.cellAnchored)
        for (DRcDrawObject* o : written) o->UndoableDelete();
    // A cell-anchored transfer's styles travel with the cells that carry it.
    const std::string pool = model->transfer.cellAnchored ? std::string() : StylePool(model->StyleManager());
    std::string bytes;
    // The length is written even for an empty pool, as four zero bytes, because Split expects it.
    PutLength(&bytes, uint32_t(pool.size()));
    bytes += pool;
    bytes += records;
    return bytes;
}

std::vector<DRcDrawObject*> DRTransferRead(DRcDrawMViewDSet* model, const DRTransferSource& target,
                                           const std::string& bytes)
{
    DRTransferState& state = model->transfer;
    StateScope progress(&state.inProgress);
    // With a paste at a point the target is the rectangle already in the transfer state. It must
    // be copied now, since the header's source rectangle replaces it below.
    DRRect to = state.rect;
    int32_t offset = 0;
    if (!state.pasteAtPoint) {
        const DRPlacement p = DRPlacementOf(model, target, true);
        to = p.rect;
        state.keepIdentities = p.keepIdentities;
        // A rectangle at left 1000 then lands at 1180, so that the copy does not cover its
        // original.
        if (target.kind != DRTransferSource::Kind::Model && !p.cellAnchored) offset = kDRPasteOffset;
    }
    std::string pool, records;
    Split(bytes, &pool, &records);
    DRcDrawGroup scratch(kTKModeNotNew);
    scratch.model = model;
    const DRTransferHeader h =
        ReadWhole(model, records, &scratch, !pool.empty(), model->StyleManager(), pool);
    state.rect = h.source;
    state.cellAnchored = h.cellAnchored;
    state.move = h.move;
    if (h.move) state.keepIdentities = true;
    if (h.cellAnchored && target.kind == DRTransferSource::Kind::Range)
        StretchToCells(model, target.range, h, &to);
    // The offset moves all four edges, so the size stays the same unless a bound is met.
    to = {Near(double(to.left) + offset), Near(double(to.top) + offset), Near(double(to.right) + offset),
          Near(double(to.bottom) + offset)};
    const bool scale = h.cellAnchored || state.pasteAtPoint;
    // A full pass over the scratch group before anything is added: a refusal here leaves the
    // model's objects as they were.
    for (uint32_t i = 0; i < scratch.Count(); ++i) {
        if (!WithinReach(scratch.At(i)->GetOrigin()) || !WithinReach(scratch.At(i)->GetCorner()))
            DRStreamRefuse();
        DRRefuseProtectedPaste(model, scratch.At(i));
    }
    std::vector<DRcDrawObject*> added;
    while (scratch.Count()) {
        // The first object is taken each time because removing it moves the rest up; this also
        // keeps their order.
        DRcDrawObject* o = scratch.At(0);
        scratch.RemoveChild(o, 0);
        // Undoing the paste disposes of the object, as of one just made.
        TKUndoBeginCreation(o);
        TKUndoEndCreation(o, true);
        Place(model, o, h.source, to, scale);
        model->AddObject(o, kTKUndoMode);
        if (!state.keepIdentities) o->SetName(nullptr, false);
        o->UpdateAnchors(kTKUndoMode);
        // Logged after the adding, so that undo, which runs backwards, deselects the object before
        // taking it out of the model.
        DRLogPasteDeselect(model, o);
        added.push_back(o);
    }
    if (!scale) {
        // A scaled paste leaves the earlier selection alone.
        model->selection.Clear();
        for (DRcDrawObject* o : added)
            if (o->IsSelectableAlone() && !(o->flags & kDRFlagAnchorsLost)) model->selection.Select(o, true);
    }
    DRModelInvalidateViews(model);
    // A paste at a point takes this flag as it finds it, so it must not stay set from this one.
    state.keepIdentities = false;
    return added;
}
