// The drawing's records: the model's state, groups with their member lists, and each object's
// fields level by level, with the older format's coordinates and every stored count checked.
#include "draw/drstream.h"

#include "draw/drdesigner.h"
#include "draw/drerror.h"
#include "draw/drgeometry.h"
#include "draw/drgroup.h"
#include "draw/drhyperlink.h"
#include "draw/drkinds.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drproxy.h"
#include "draw/drrectangle.h"
#include "draw/drstreamfields.h"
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

constexpr uint32_t kMaxNesting = 64;  // groups within groups a stream may hold

struct ObjectDelete {
    void operator()(DRcDrawObject* o) const { delete o; }
};
using HeldObject = std::unique_ptr<DRcDrawObject, ObjectDelete>;

void LoadList(DRcDrawMViewDSet* model, DRcDrawGroup* group, DRStream* st, uint32_t depth);

// The group's record, its members and its closing record.
void LoadGroupBody(DRcDrawGroup* g, DRcDrawMViewDSet* model, DRStream* st, DRcDrawGroup* into, uint32_t depth)
{
    st->s->Begin(kDRTagGroup);
    DRLoadRectFields(g, st, model);
    st->s->End();
    LoadList(model, into, st, depth + 1);
    st->s->Begin(kDRTagGroupEnd);
    st->s->End();
}

// The hyperlink part of an object that carries a link (flag bit 29), or null.
DRcHyperlinkPart* LinkOf(DRcDrawObject* o)
{
    if (!(o->flags & kDRFlagHyperlink)) return nullptr;
    return static_cast<DRcHyperlinkPart*>(o->CastTo(kVRDIfaceHyperlinkable));
}

HeldObject LoadObject(uint16_t tag, DRcDrawMViewDSet* model, DRStream* st, uint32_t depth)
{
    if (tag == kDRTagGroup) {
        if (depth > kMaxNesting) DRStreamRefuse();
        auto* g = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawGroup(0);
        HeldObject held(g);
        g->model = model;
        LoadGroupBody(g, model, st, g, depth);
        g->RecomputeBounds();
        return held;
    }
    HeldObject held(DRStoredKindOfTag(tag)->make());
    st->s->Begin(tag);
    held->LoadFields(st, model);
    st->s->End();
    if (DRcHyperlinkPart* link = LinkOf(held.get())) link->Load(st);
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
        if (!a->Peek(&tag, nullptr)) DRStreamRefuse(kTKErrReadFailed);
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
        if (id != kDREmbedProxyClass) DRStreamRefuse();
        return nullptr;
    }
    HeldProxy proxy(new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawProxy(model, nullptr, 0));
    proxy->Load(&record);
    a->BeginRecord(kTKTagObjectEnd);
    const TKClassId end = TKArchiveGetWord(a);
    a->EndRecord();
    if (end != id) DRStreamRefuse();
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
        if (!a->Peek(&tag, nullptr)) DRStreamRefuse(kTKErrReadFailed);
        if (tag == kTKTagListEnd) break;
        if (tag == kDRTagVersionFrame) {
            LoadObject(tag, model, st, depth);
        } else if (DRStoredKindOfTag(tag)) {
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
            DRStreamRefuse();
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
        if (!o->WantsSave(st)) continue;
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

void DRObjectSave(DRcDrawObject* o, DRStream* st)
{
    const uint16_t tag = DRRecordTag(o->kind);
    if (tag == kDRTagGroup) {
        auto* g = static_cast<DRcDrawGroup*>(o);
        g->RecomputeBounds();
        st->s->Begin(kDRTagGroup);
        DRSaveRectFields(g, st);
        st->s->End();
        SaveObjectList(
            st, g->Count(),
            [](const void* from, uint32_t i) { return static_cast<const DRcDrawGroup*>(from)->At(i); }, g);
        st->s->Begin(kDRTagGroupEnd);
        st->s->End();
        return;
    }
    st->s->Begin(tag);
    o->SaveFields(st);
    st->s->End();
    if (DRcHyperlinkPart* link = tag != kDRTagUnknownKind ? LinkOf(o) : nullptr) link->Save(st);
}

void DRDrawingSave(DRcDrawMViewDSet* model, DRStream* st)
{
    st->s->Begin(kDRTagDrawing);
    DRPutI16(st, model->layerFlag ? 1 : 0);
    DRPutI32(st, int32_t(model->displayFlags));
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
    DRSaveRectFields(&top, st);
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
    DRGetI16(st);
    model->displayFlags = uint32_t(DRGetI32(st));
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
