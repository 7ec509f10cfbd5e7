// The field primitives of the drawing's records and the root, rectangle and frame levels.
#include "draw/drstreamfields.h"

#include "draw/drdesigner.h"
#include "draw/drframed.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drstream.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkreport.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shstream.h"
#include "shell/base/vrderror.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace {

// A stored name is read into a buffer as large as a name may be (849 characters and the
// terminator), so that every name this drawing writes comes back whole; a longer one is cut.
constexpr uint32_t kNameBytes = 850;
constexpr uint32_t kLabelBytes = 850;

// Beyond any drawing and the older format's clipped words, yet near enough that the span of
// two coordinates, or one grown by a frame's band, still fits in 32 bits.
constexpr int32_t kFarthestCoord = 1 << 30;

bool UsableScale(double v) { return std::isfinite(v) && v != 0.0 && std::fabs(v) < 1e9; }

// A width of the band: at least 0 and no wider than a drawing may be.
int32_t GetInset(DRStream* st)
{
    const int32_t w = DRGetCoord(st);
    if (w < 0 || w > kDRWholeExtent) DRStreamRefuse();
    return w;
}

}  // namespace

// Reported and raised, as the archive does with the damage it finds itself.
void DRStreamRefuse(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

int16_t DRGetI16(DRStream* st) { return int16_t(st->s->GetU16()); }
int32_t DRGetI32(DRStream* st) { return int32_t(st->s->GetU32()); }
void DRPutI16(DRStream* st, int32_t v) { st->s->PutU16(uint16_t(v)); }
void DRPutI32(DRStream* st, int32_t v) { st->s->PutU32(uint32_t(v)); }

uint16_t DRGetStyleId(DRStream* st, DRcDrawMViewDSet* model)
{
    const auto id = uint16_t(DRGetI16(st));
    return id != kDRStyleDefault && model ? WSMMapID(model->StyleManager(), id, 1) : id;
}

void DRStreamWarnLoss(DRStream* st)
{
    if (st->warned) return;
    st->warned = true;
    TKReportError(kVRDInfoRecordLeftOut, nullptr, nullptr, nullptr, 0, kTKReportReturn);
}

// A coordinate of the older format: x 128 / 10 in 64 bits, clipped to 32 bits with one
// data-loss warning per stream.
int32_t DRStoredCoord(DRStream* st, int32_t v)
{
    if (!st->WritesOld()) return v;
    int64_t w = int64_t(v) * 128 / 10;
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    if (w > high || w < -high) {
        w = w > 0 ? high : -high;
        DRStreamWarnLoss(st);
    }
    return int32_t(w);
}

int32_t DRLoadedCoord(DRStream* st, int32_t v, bool convert)
{
    const int32_t c = convert && st->Converts() ? int32_t((int64_t(v) * 10 + 64) / 128) : v;
    if (c <= -kFarthestCoord || c >= kFarthestCoord) DRStreamRefuse();
    return c;
}

void DRPutCoord(DRStream* st, int32_t v) { DRPutI32(st, DRStoredCoord(st, v)); }

int32_t DRGetCoord(DRStream* st) { return DRLoadedCoord(st, DRGetI32(st), true); }

void DRPutPoint(DRStream* st, WGLPOINT p)
{
    DRPutCoord(st, p.x);
    DRPutCoord(st, p.y);
}

WGLPOINT DRGetPoint(DRStream* st)
{
    int32_t x = DRGetCoord(st);
    return {x, DRGetCoord(st)};
}

// A 16-bit length counting the terminator (0: none), then the bytes.
void DRPutString(DRStream* st, const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    if (n == 0 || n + 1 > size_t(std::numeric_limits<int16_t>::max())) {
        DRPutI16(st, 0);
        return;
    }
    DRPutI16(st, int16_t(n + 1));
    st->s->PutBytes(text, uint32_t(n + 1));
}

// The stored text into buffer (size bytes, cut at a character); false when none is stored. The
// length must be positive, lie within the record and end on the terminator.
bool DRGetString(DRStream* st, char* buffer, uint32_t size)
{
    int16_t length = DRGetI16(st);
    if (length == 0) return false;
    TKcArchive* a = st->s->archive;
    if (length < 0 || a->recordEnd - a->cursor < length || a->cursor[length - 1] != 0) DRStreamRefuse();
    uint8_t* end = a->cursor + length;
    a->ReadText(buffer, size);
    a->cursor = end;
    return true;
}

// --- Field levels ---

void DRSaveRootFields(DRcDrawObject* o, DRStream* st)
{
    DRPutI32(st, o->nameNumber);
    DRPutI32(st, int32_t(o->flags));
    DRPutI16(st, o->style);
    DRPutI32(st, int32_t(o->anchoring));
    DRPutString(st, o->name);
    st->s->PutDouble(o->scaleX);
    st->s->PutDouble(o->scaleY);
    DRPutI32(st, o->rotation);
    DRPutPoint(st, o->rotationCentre);
    DRPutPoint(st, o->scaleOrigin);
    DRPutPoint(st, o->translation);
    DRPutI32(st, int32_t(o->flipBits));
}

void DRLoadRootFields(DRcDrawObject* o, DRStream* st, DRcDrawMViewDSet* model)
{
    o->nameNumber = DRGetI32(st);
    // A stored object is no tracking copy; its kind, not the stored word, says whether it is a
    // group, and the model, not the file, whether it journals.
    constexpr uint32_t ours = kDRFlagGhost | kDRFlagGroup | kDRFlagJournals;
    uint32_t stored = uint32_t(DRGetI32(st));
    o->flags = (stored & ~ours) | (o->flags & ours);
    if (st->s->date < kDRDateDisplayable) o->flags |= kDRFlagDisplayable;
    o->style = DRGetStyleId(st, model);
    int32_t placement = DRGetI32(st);
    if (placement < int32_t(kDRMoveAndSize) || placement > int32_t(kDRFree)) DRStreamRefuse();
    o->anchoring = uint32_t(placement);
    char name[kNameBytes] = {};
    if (DRGetString(st, name, sizeof name) && name[0]) {
        o->name = static_cast<char*>(TKMemAlloc(kTKGeneralPool, kNameBytes, kTKMemZeroFill, kTKCleanupKeep));
        std::memcpy(o->name, name, sizeof name);
    }
    o->scaleX = st->s->GetDouble();
    o->scaleY = st->s->GetDouble();
    if (!UsableScale(o->scaleX) || !UsableScale(o->scaleY)) DRStreamRefuse();
    o->rotation = DRGetI32(st);
    o->rotationCentre = DRGetPoint(st);
    o->scaleOrigin = DRGetPoint(st);
    o->translation = DRGetPoint(st);
    o->flipBits = uint32_t(DRGetI32(st)) & 3;
}

void DRSaveRectFields(DRcDrawObject* o, DRStream* st)
{
    DRSaveRootFields(o, st);
    DRPutPoint(st, {o->bounds.left, o->bounds.top});
    DRPutPoint(st, {o->bounds.right, o->bounds.bottom});
}

void DRLoadRectFields(DRcDrawObject* o, DRStream* st, DRcDrawMViewDSet* model)
{
    DRLoadRootFields(o, st, model);
    WGLPOINT a = DRGetPoint(st), b = DRGetPoint(st);
    o->bounds = {a.x, a.y, b.x, b.y};
}

// The frame level: border style, colour, on, four insets, label, text style.
void DRSaveFrameFields(DRcFramedObject* o, DRStream* st)
{
    DRSaveRectFields(o, st);
    DRPutI32(st, o->borderStyle);
    DRPutI16(st, o->borderColour);
    DRPutI16(st, o->borderShown);
    for (int32_t w : {o->insets.top, o->insets.left, o->insets.bottom, o->insets.right}) DRPutCoord(st, w);
    DRPutString(st, o->label);
    DRPutI16(st, o->textStyle);
}

void DRLoadFrameFields(DRcFramedObject* o, DRStream* st, DRcDrawMViewDSet* model)
{
    DRLoadRectFields(o, st, model);
    // A style without a painter is kept as the one it is painted as.
    const int32_t style = DRGetI32(st);
    o->borderStyle = style < 0 || style > kDRFrameStyleCount ? 1 : style;
    o->borderColour = uint16_t(DRGetI16(st));
    o->borderShown = DRGetI16(st) ? 1 : 0;
    o->insets.top = GetInset(st);
    o->insets.left = GetInset(st);
    o->insets.bottom = GetInset(st);
    o->insets.right = GetInset(st);
    char label[kLabelBytes] = {};
    if (DRGetString(st, label, sizeof label) && label[0]) {
        const size_t n = std::strlen(label) + 1;
        o->label = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(n), 0, kTKCleanupKeep));
        std::memcpy(o->label, label, n);
    }
    o->textStyle = DRGetStyleId(st, model);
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

void DRcDrawObject::SaveFields(DRStream* st) { DRSaveRectFields(this, st); }
void DRcDrawObject::LoadFields(DRStream* st, DRcDrawMViewDSet* model) { DRLoadRectFields(this, st, model); }
void DRcFramedObject::SaveFields(DRStream* st) { DRSaveFrameFields(this, st); }
void DRcFramedObject::LoadFields(DRStream* st, DRcDrawMViewDSet* model)
{
    DRLoadFrameFields(this, st, model);
}

uint32_t DRReferenceNumber(const DRStream* st, TKcRefCountObj* object)
{
    TKArchiveRecord* r = st->s->record;
    if (!object || !r || !r->numbers || object->savedPass != r->pass) return 0;
    if (object->savePass != r->pass || !object->saveId) return 0;
    return TKPersistNumber(object, r);
}

void DRPutReference(DRStream* st, TKcRefCountObj* object)
{
    DRPutI32(st, int32_t(DRReferenceNumber(st, object)));
}

TKcSafeObj* DRGetReference(DRStream* st)
{
    const auto number = uint32_t(DRGetI32(st));
    const TKArchiveRecord* r = st->s->record;
    TKcRefCountObj* object = number && r && r->loadMap ? TKLoadMapFind(r->loadMap, number) : nullptr;
    return TKCastTo<TKcSafeObj>(object, kTKcSafeObjId);
}
