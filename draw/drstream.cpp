// The drawing's records: the model's state, groups with their member lists, and each object's
// fields level by level, with the older format's coordinates and every stored count checked.
#include "draw/drstream.h"

#include "draw/drdesigner.h"
#include "draw/drerror.h"
#include "draw/drgeometry.h"
#include "draw/drgroup.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drproxy.h"
#include "draw/drrectangle.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shstream.h"
#include "shell/base/vrderror.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>

namespace {

// A stored name is read into a buffer as large as a name may be (849 characters and the
// terminator), so that every name this drawing writes comes back whole; a longer one is cut.
constexpr uint32_t kNameBytes = 850;
constexpr uint32_t kLabelBytes = 850;
constexpr uint32_t kMaxNesting = 64;  // groups within groups a stream may hold
constexpr uint16_t kNoTextStyle = 0xFFFF;

const struct {
    uint16_t tag;
    TKClassId kind;
} kTags[] = {
    {kDRTagGroup, kDRGroupKind},
    {kDRTagRectangle, kDRRectangleKind},
    {kDRTagDesigner, kDRDesignerKind},
};

// Reported and raised, as the archive does with the damage it finds itself.
[[noreturn]] void Refuse(uint32_t code = kTKErrTruncateFailed)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

int16_t GetI16(DRStream* st) { return int16_t(st->s->GetU16()); }
int32_t GetI32(DRStream* st) { return int32_t(st->s->GetU32()); }
void PutI16(DRStream* st, int32_t v) { st->s->PutU16(uint16_t(v)); }
void PutI32(DRStream* st, int32_t v) { st->s->PutU32(uint32_t(v)); }

// A coordinate of the older format: x 128 / 10 in 64 bits, clipped to 32 bits with one
// data-loss warning per stream.
void PutCoord(DRStream* st, int32_t v)
{
    if (!st->WritesOld()) {
        PutI32(st, v);
        return;
    }
    int64_t w = int64_t(v) * 128 / 10;
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    if (w > high || w < -high) {
        w = w > 0 ? high : -high;
        if (!st->warned) {
            st->warned = true;
            TKReportError(kVRDInfoRecordLeftOut, nullptr, nullptr, nullptr, 0, kTKReportReturn);
        }
    }
    PutI32(st, int32_t(w));
}

// Beyond any drawing and the older format's clipped words, yet near enough that the span of
// two coordinates, or one grown by a frame's band, still fits in 32 bits.
constexpr int32_t kFarthestCoord = 1 << 30;

int32_t GetCoord(DRStream* st)
{
    const int32_t v = GetI32(st);
    const int32_t c = st->Converts() ? int32_t((int64_t(v) * 10 + 64) / 128) : v;
    if (c <= -kFarthestCoord || c >= kFarthestCoord) Refuse();
    return c;
}

void PutPoint(DRStream* st, WGLPOINT p)
{
    PutCoord(st, p.x);
    PutCoord(st, p.y);
}

WGLPOINT GetPoint(DRStream* st)
{
    int32_t x = GetCoord(st);
    return {x, GetCoord(st)};
}

// A 16-bit length counting the terminator (0: none), then the bytes.
void PutString(DRStream* st, const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    if (n == 0 || n + 1 > size_t(std::numeric_limits<int16_t>::max())) {
        PutI16(st, 0);
        return;
    }
    PutI16(st, int16_t(n + 1));
    st->s->PutBytes(text, uint32_t(n + 1));
}

// The stored text into buffer (size bytes, cut at a character); false when none is stored. The
// length must be positive, lie within the record and end on the terminator.
bool GetString(DRStream* st, char* buffer, uint32_t size)
{
    int16_t length = GetI16(st);
    if (length == 0) return false;
    TKcArchive* a = st->s->archive;
    if (length < 0 || a->recordEnd - a->cursor < length || a->cursor[length - 1] != 0) Refuse();
    uint8_t* end = a->cursor + length;
    a->ReadText(buffer, size);
    a->cursor = end;
    return true;
}

uint16_t RecordTagOf(TKClassId kind)
{
    for (const auto& entry : kTags)
        if (entry.kind == kind) return entry.tag;
    return kDRTagUnknownKind;
}

// --- Field levels ---

void SaveRoot(DRcDrawObject* o, DRStream* st)
{
    PutI32(st, o->nameNumber);
    PutI32(st, int32_t(o->flags));
    PutI16(st, o->style);
    PutI32(st, int32_t(o->anchoring));
    PutString(st, o->name);
    st->s->PutDouble(o->scaleX);
    st->s->PutDouble(o->scaleY);
    PutI32(st, o->rotation);
    PutPoint(st, o->rotationCentre);
    PutPoint(st, o->scaleOrigin);
    PutPoint(st, o->translation);
    PutI32(st, int32_t(o->flipBits));
}

bool UsableScale(double v) { return std::isfinite(v) && v != 0.0 && std::fabs(v) < 1e9; }

void LoadRoot(DRcDrawObject* o, DRStream* st, DRcDrawMViewDSet* model)
{
    o->nameNumber = GetI32(st);
    // A stored object is no tracking copy; its kind, not the stored word, says whether it is a
    // group, and the model, not the file, whether it journals.
    constexpr uint32_t ours = kDRFlagGhost | kDRFlagGroup | kDRFlagJournals;
    uint32_t stored = uint32_t(GetI32(st));
    o->flags = (stored & ~ours) | (o->flags & ours);
    if (st->s->date < kDRDateDisplayable) o->flags |= kDRFlagDisplayable;
    o->style = GetI16(st);
    if (o->style != kDRStyleDefault && model) WSMSubscribe(model->StyleManager(), o->style, 1);
    int32_t placement = GetI32(st);
    if (placement < int32_t(kDRMoveAndSize) || placement > int32_t(kDRFree)) Refuse();
    o->anchoring = uint32_t(placement);
    char name[kNameBytes] = {};
    if (GetString(st, name, sizeof name) && name[0]) {
        o->name = static_cast<char*>(TKMemAlloc(kTKGeneralPool, kNameBytes, kTKMemZeroFill, kTKCleanupKeep));
        std::memcpy(o->name, name, sizeof name);
    }
    o->scaleX = st->s->GetDouble();
    o->scaleY = st->s->GetDouble();
    if (!UsableScale(o->scaleX) || !UsableScale(o->scaleY)) Refuse();
    o->rotation = GetI32(st);
    o->rotationCentre = GetPoint(st);
    o->scaleOrigin = GetPoint(st);
    o->translation = GetPoint(st);
    o->flipBits = uint32_t(GetI32(st)) & 3;
}

void SaveRect(DRcDrawObject* o, DRStream* st)
{
    SaveRoot(o, st);
    PutPoint(st, {o->bounds.left, o->bounds.top});
    PutPoint(st, {o->bounds.right, o->bounds.bottom});
}

void LoadRect(DRcDrawObject* o, DRStream* st, DRcDrawMViewDSet* model)
{
    LoadRoot(o, st, model);
    WGLPOINT a = GetPoint(st), b = GetPoint(st);
    o->bounds = {a.x, a.y, b.x, b.y};
}

// The frame level: border style, colour, on, four insets, label, text style.
void SaveFrame(DRcFramedObject* o, DRStream* st)
{
    SaveRect(o, st);
    PutI32(st, o->borderStyle);
    PutI16(st, o->borderColour);
    PutI16(st, o->borderShown);
    for (int32_t w : {o->insets.top, o->insets.left, o->insets.bottom, o->insets.right}) PutCoord(st, w);
    PutString(st, o->label);
    PutI16(st, o->textStyle);
}

// A width of the band: at least 0 and no wider than a drawing may be.
int32_t GetInset(DRStream* st)
{
    const int32_t w = GetCoord(st);
    if (w < 0 || w > kDRWholeExtent) Refuse();
    return w;
}

void LoadFrame(DRcFramedObject* o, DRStream* st, DRcDrawMViewDSet* model)
{
    LoadRect(o, st, model);
    // A style without a painter is kept as the one it is painted as.
    const int32_t style = GetI32(st);
    o->borderStyle = style < 0 || style > kDRFrameStyleCount ? 1 : style;
    o->borderColour = uint16_t(GetI16(st));
    o->borderShown = GetI16(st) ? 1 : 0;
    o->insets.top = GetInset(st);
    o->insets.left = GetInset(st);
    o->insets.bottom = GetInset(st);
    o->insets.right = GetInset(st);
    char label[kLabelBytes] = {};
    if (GetString(st, label, sizeof label) && label[0]) {
        const size_t n = std::strlen(label) + 1;
        o->label = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(n), 0, kTKCleanupKeep));
        std::memcpy(o->label, label, n);
    }
    o->textStyle = uint16_t(GetI16(st));
    if (o->textStyle != kNoTextStyle && model) WSMSubscribe(model->StyleManager(), o->textStyle, 1);
    // Designer frames written before they kept their band held the cells' rectangle as their
    // bounds: the band grows out of it again.
    const DRFrameInsets none{0, 0, 0, 0};
    if (o->kind == kDRDesignerKind && o->borderShown && o->borderStyle &&
        std::memcmp(&o->insets, &none, sizeof none) == 0) {
        const DRRect inner = o->bounds;
        o->insets = DRFrameStyleInsets(o->borderStyle);
        o->bounds = {inner.left - o->insets.left, inner.top - o->insets.top, inner.right + o->insets.right,
                     inner.bottom + o->insets.bottom};
    }
}

struct ObjectDelete {
    void operator()(DRcDrawObject* o) const { delete o; }
};
using HeldObject = std::unique_ptr<DRcDrawObject, ObjectDelete>;

void LoadList(DRcDrawMViewDSet* model, DRcDrawGroup* group, DRStream* st, uint32_t depth);

// The group's record, its members and its closing record.
void LoadGroupBody(DRcDrawGroup* g, DRcDrawMViewDSet* model, DRStream* st, DRcDrawGroup* into, uint32_t depth)
{
    st->s->Begin(kDRTagGroup);
    LoadRect(g, st, model);
    st->s->End();
    LoadList(model, into, st, depth + 1);
    st->s->Begin(kDRTagGroupEnd);
    st->s->End();
}

HeldObject LoadObject(uint16_t tag, DRcDrawMViewDSet* model, DRStream* st, uint32_t depth)
{
    if (tag == kDRTagGroup) {
        if (depth > kMaxNesting) Refuse();
        auto* g = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawGroup(0);
        HeldObject held(g);
        g->model = model;
        LoadGroupBody(g, model, st, g, depth);
        g->RecomputeBounds();
        return held;
    }
    DRcFramedObject* framed = nullptr;
    DRcRectangle* rectangle = nullptr;
    if (tag == kDRTagDesigner)
        framed = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDesignerFrame({0, 0, 0, 0}, 0);
    else
        framed = rectangle = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 0, 0}, false, 0);
    HeldObject held(framed);
    st->s->Begin(tag);
    LoadFrame(framed, st, model);
    if (rectangle) rectangle->rounded = GetI16(st) ? 1 : 0;
    st->s->End();
    return held;
}

// A record of a kind not made here, with the block pieces and the continuation it may carry.
void StepOverKind(uint16_t tag, DRStream* st)
{
    st->s->Begin(tag);
    st->s->End();
    uint16_t next = 0;
    while (st->s->archive->Peek(&next, nullptr) && next == kTKTagBlockPiece) {
        st->s->Begin(next);
        st->s->End();
    }
    if (st->s->NextIs(kDRTagContinuation)) {
        st->s->Begin(kDRTagContinuation);
        st->s->End();
    }
}

// The records of an embedded object whose class record was read, through its closing record.
void SkipObjectRest(TKcArchive* a)
{
    uint32_t depth = 1;
    uint16_t tag = 0;
    while (depth) {
        if (!a->Peek(&tag, nullptr)) Refuse(kTKErrReadFailed);
        if (tag == kTKTagObjectBegin) ++depth;
        if (tag == kTKTagObjectEnd) --depth;
        a->BeginRecord(tag);
        a->EndRecord();
    }
}

bool StepsOver(uint16_t tag)
{
    return tag == kDRTagUnknownKind || tag == kDRTagContinuation || (tag >= 901 && tag <= 930) ||
           (tag >= 1667 && tag <= 1669) || tag == 1677;
}

struct ProxyDelete {
    void operator()(DRcDrawProxy* p) const { TKObjectDelete(nullptr, p, 0); }
};
using HeldProxy = std::unique_ptr<DRcDrawProxy, ProxyDelete>;

// An embedded object at list level: only a drawn object's proxy is made from a file. Another
// class is passed over whole and refused; a hosted document's proxy goes with its frame, which
// is not made here.
DRcDrawProxy* LoadProxy(DRcDrawMViewDSet* model, DRStream* st)
{
    TKcArchive* a = st->s->archive;
    a->BeginRecord(kTKTagObjectBegin);
    const TKClassId id = TKArchiveGetWord(a);
    a->EndRecord();
    TKArchiveRecord record{0, 1, a, nullptr, nullptr, nullptr};
    if (id != kDRDrawProxyClass) {
        SkipObjectRest(a);
        if (id != kDREmbedProxyClass) Refuse();
        return nullptr;
    }
    HeldProxy proxy(new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawProxy(model, nullptr, 0));
    proxy->Load(&record);
    a->BeginRecord(kTKTagObjectEnd);
    const TKClassId end = TKArchiveGetWord(a);
    a->EndRecord();
    if (end != id) Refuse();
    return proxy.release();
}

void LoadList(DRcDrawMViewDSet* model, DRcDrawGroup* group, DRStream* st, uint32_t depth)
{
    TKcArchive* a = st->s->archive;
    st->s->Begin(kTKTagListBegin);
    st->s->End();
    st->topListOpened = true;
    ++st->openLists;
    HeldProxy pending;
    for (;;) {
        uint16_t tag = 0;
        if (!a->Peek(&tag, nullptr)) Refuse(kTKErrReadFailed);
        if (tag == kTKTagListEnd) break;
        if (tag == kDRTagGroup || tag == kDRTagRectangle || tag == kDRTagDesigner) {
            HeldObject o = LoadObject(tag, model, st, depth);
            if (pending) DRAttachProxy(o.get(), pending.release());
            DRcDrawObject* object = o.release();
            if (group) {
                group->AddChild(object, nullptr, 0);
            } else {
                model->AddObject(object, 0);
                if (!(object->flags & kDRFlagAnchorsLost)) object->UpdateAnchors(0);
            }
        } else if (tag == kTKTagObjectBegin) {
            pending.reset(LoadProxy(model, st));
            continue;
        } else if (StepsOver(tag)) {
            StepOverKind(tag, st);
        } else {
            Refuse();
        }
        // A proxy belongs to the record right after it; one whose object is not made here goes.
        pending.reset();
    }
    st->s->Begin(kTKTagListEnd);
    st->s->End();
    --st->openLists;
}

void SaveObjectList(DRStream* st, uint32_t count, DRcDrawObject* (*at)(const void*, uint32_t),
                    const void* from)
{
    st->s->Begin(kTKTagListBegin);
    st->s->End();
    for (uint32_t i = 0; i < count; ++i) {
        DRcDrawObject* o = at(from, i);
        if (!(o->flags & kDRFlagPersistent)) continue;
        if (o->proxy) {
            TKObjectNumbers numbers;
            TKArchiveRecord record{0, 1, nullptr, st->s->archive, &numbers, nullptr};
            TKArchiveWriteObject(&record, o->proxy);
        }
        DRObjectSave(o, st);
    }
    st->s->Begin(kTKTagListEnd);
    st->s->End();
}

}  // namespace

bool DRStream::WritesOld() const { return s->version < kDRVersionCurrent; }
bool DRStream::Converts() const { return s->version < kDRVersionCurrent || s->date < kDRDateUnconverted; }

uint16_t DRRecordTag(TKClassId kind) { return RecordTagOf(kind); }

void DRObjectSave(DRcDrawObject* o, DRStream* st)
{
    auto* framed = dynamic_cast<DRcFramedObject*>(o);
    uint16_t tag = RecordTagOf(o->kind);
    if (tag != kDRTagGroup && !framed) tag = kDRTagUnknownKind;
    if (tag == kDRTagGroup) {
        auto* g = static_cast<DRcDrawGroup*>(o);
        g->RecomputeBounds();
        st->s->Begin(kDRTagGroup);
        SaveRect(g, st);
        st->s->End();
        SaveObjectList(
            st, g->Count(),
            [](const void* from, uint32_t i) { return static_cast<const DRcDrawGroup*>(from)->At(i); }, g);
        st->s->Begin(kDRTagGroupEnd);
        st->s->End();
        return;
    }
    st->s->Begin(tag);
    if (tag != kDRTagUnknownKind) {
        SaveFrame(framed, st);
        if (tag == kDRTagRectangle) PutI16(st, static_cast<DRcRectangle*>(o)->rounded);
    }
    st->s->End();
}

void DRDrawingSave(DRcDrawMViewDSet* model, DRStream* st)
{
    st->s->Begin(kDRTagDrawing);
    PutI16(st, model->layerFlag ? 1 : 0);
    PutI32(st, int32_t(model->displayFlags));
    st->s->End();
    DRcDrawGroup top(kTKModeNotNew);
    top.flags &= ~kDRFlagGroup;
    for (uint32_t i = 0; i < model->Count(); ++i) {
        DRRect b = model->At(i)->GetTransformedBounds(false);
        if (i == 0)
            top.bounds = b;
        else
            DRUnionRect(b, &top.bounds);
    }
    st->s->Begin(kDRTagGroup);
    SaveRect(&top, st);
    st->s->End();
    SaveObjectList(
        st, model->Count(),
        [](const void* from, uint32_t i) { return static_cast<const DRcDrawMViewDSet*>(from)->At(i); },
        model);
    st->s->Begin(kDRTagGroupEnd);
    st->s->End();
}

// The members of a top list lie at depth 1, as the top group's do.
void DRLoadObjectList(DRcDrawMViewDSet* model, DRcDrawGroup* group, DRStream* st)
{
    LoadList(model, group, st, 1);
}

void DRDrawingLoad(DRcDrawMViewDSet* model, DRStream* st)
{
    st->s->Begin(kDRTagDrawing);
    GetI16(st);
    model->displayFlags = uint32_t(GetI32(st));
    st->s->End();
    DRcDrawGroup top(kTKModeNotNew);
    LoadGroupBody(&top, model, st, nullptr, 0);  // its members go into the model's collection
}

void DRSkipRefusedDrawing(DRStream* st)
{
    TKcArchive* a = st->s->archive;
    uint16_t tag = 0;
    auto take = [&] {
        a->BeginRecord(tag);
        a->EndRecord();
    };
    if (a->cursor) a->EndRecord();  // the record the refusal came in
    while (!st->topListOpened && a->Peek(&tag, nullptr)) {
        take();
        if (tag == kTKTagListBegin) {
            st->topListOpened = true;
            st->openLists = 1;
        }
    }
    while (st->openLists && a->Peek(&tag, nullptr)) {
        take();
        if (tag == kTKTagListBegin) ++st->openLists;
        if (tag == kTKTagListEnd) --st->openLists;
    }
    if (a->Peek(&tag, nullptr) && tag == kDRTagGroupEnd) take();
}
