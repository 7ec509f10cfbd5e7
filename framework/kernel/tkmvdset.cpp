// Model-view data sets: views made, found, removed, saved and loaded with their model.
#include "framework/kernel/tkmvdset.h"

#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkstream_internal.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"

namespace {

TKcViewData* ViewOfLink(TKListLink* link) { return static_cast<TKcViewData*>(link->object); }

// Each entry of the list is loaded into the next existing view; entries beyond them are skipped.
void LoadViewState(TKcMViewDSet* model, TKArchiveRecord* record)
{
    // The list is closed by its sentinel, so reaching the sentinel means no view is left, which
    // also holds at once for a model without views. Entries pair with views by order alone: with
    // three entries and two views the first two are read and the third is skipped; with one entry
    // the second view keeps its state.
    TKListLink* next = model->views.First();
    while (TKArchiveListHasMore(record)) {
        if (next == &model->views.sentinel) {
            // Skipping still consumes the entry; otherwise the loop would meet the same one again
            // and never reach the end of the list.
            TKArchiveSkipObject(record);
            continue;
        }
        TKcViewData* view = ViewOfLink(next);
        next = next->next;
        TKArchiveReadInto(record, view);
    }
}

}  // namespace

TKcMViewDSet::TKcMViewDSet(uintptr_t context, TKcNRoot* owner, uint16_t mode)
    : TKcDSet(context, owner, kTKModeBase)
{
    classTag = "MVDS";
    TKConstructed(this, mode);
}

TKcMViewDSet::~TKcMViewDSet() { TKObjRemoveChildren(this, 0); }

void TKcMViewDSet::UndoableDelete()
{
    // The views go before the base class's part, while the model they belong to is still whole.
    TKObjRemoveChildren(this, kTKUndoMode);
    TKcDSet::UndoableDelete();
}

void TKcMViewDSet::Save(TKArchiveRecord* record)
{
    TKcDSet::Save(record);
    const bool deep = record->flags & kTKPersistDeep;
    // With neither flag not even an empty list is written. Load returns on the same condition, so
    // the two tests must change together or the reader loses its place in the record.
    if (!deep && !(record->flags & kTKPersistViewState)) return;
    TKArchiveBeginList(record);
    for (TKListLink* l = views.First(); l != &views.sentinel; l = l->next) {
        TKcViewData* view = ViewOfLink(l);
        if (view->AcceptsArchive(record->saving) && (deep || TKPersistInPass(view, record)))
            TKArchiveWriteObject(record, view);
    }
    TKArchiveEndList(record);
}

void TKcMViewDSet::Load(TKArchiveRecord* record)
{
    TKcDSet::Load(record);
    if (!(record->flags & (kTKPersistDeep | kTKPersistViewState))) return;
    TKArchiveOpenList(record);
    // Deep wins when both flags are set, as in Save: views are then created from the record
    // instead of being matched with existing ones.
    if (record->flags & kTKPersistDeep) {
        // A loaded view links itself into this model's views; anything else is damage.
        while (TKArchiveListHasMore(record))
            TKArchiveReadObjectFor(record, this, [](TKcObject* object) {
                auto* view = TKCastTo<TKcViewData>(object, kTKcViewDataId);
                return view && view->viewLink.Linked();
            });
    } else {
        LoadViewState(this, record);
    }
    TKArchiveCloseList(record);
}

void* TKcMViewDSet::CastTo(TKClassId id)
{
    if (id == kTKcMViewDSetId) return static_cast<TKcObject*>(this);
    return TKcDSet::CastTo(id);
}

// The argument is ignored. The owner is asked for its own view of this model, which may climb
// further through owners of this kind, and the answer is then matched against what each view here
// shows; the first match in list order wins.
TKcViewData* TKcMViewDSet::ViewOf(TKcObject*)
{
    auto* ownerSet = TKCastTo<TKcDSet>(owner, kTKcDSetId);
    TKcViewData* shown = ownerSet ? ownerSet->ViewOf(this) : nullptr;
    if (!shown) return nullptr;
    for (TKListLink* l = views.First(); l != &views.sentinel; l = l->next) {
        if (ViewOfLink(l)->Viewed() == shown) return ViewOfLink(l);
    }
    return nullptr;
}

TKcListMViewDSet::TKcListMViewDSet(uintptr_t context, TKcNRoot* owner, uint16_t mode)
    : TKcMemberSetOwner(context, owner, uint16_t(kTKModeBase))
{
    TKConstructed(this, mode);
}

TKcListMViewDSet::~TKcListMViewDSet() { TKDSetRemoveAllMembers(&members, 0); }

void TKcListMViewDSet::UndoableDelete()
{
    TKDSetRemoveAllMembers(&members, kTKUndoMode);
    TKcMViewDSet::UndoableDelete();
}

TKcViewData* TKDSetNewView(TKcMViewDSet* model, TKcSafeObj* object, uint16_t mode, bool flag)
{
    const TKClassId classId = model->GetViewDataClass(object);
    // A model that is its own context (a container) makes its views through the tool that
    // serves their class.
    uintptr_t word = model->GetContextWord();
    // A context word equal to the model's own address must not be cast to a tool; null selects the
    // creation path without one.
    auto* maker = word != reinterpret_cast<uintptr_t>(model) ? reinterpret_cast<TKcTool*>(word) : nullptr;
    TKcObject* made = maker ? TKToolCreateObject(maker, classId, model, nullptr, nullptr, mode, flag)
                            : TKCreateObject(model, classId, nullptr, nullptr, mode, flag);
    auto* view = TKCastTo<TKcViewData>(made, kTKcViewDataId);
    if (!view) return nullptr;
    model->views.Insert(&view->viewLink, model->views.Last(), mode);
    TKPtrAssign(&view->viewed, object);
    return view;
}

void TKObjRemoveChildren(TKcMViewDSet* model, uint16_t mode)
{
    while (!model->views.Empty()) {
        TKListLink* first = model->views.First();
        model->DeleteChild(first->object, mode);
        // Only the link's address is compared, since the view holding it may be gone. An unchanged
        // head would otherwise make the loop endless.
        if (model->views.First() == first) break;  // a mode that deletes nothing
    }
}
