// The current range of a view: setting it, with the events about the range that gives way and
// the range that comes, and their delivery.
#include "cellengine/ceviewrange.h"

#include "cellengine/ceitemgroup.h"
#include "cellengine/cenotify.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkviewiface.h"
#include "framework/kernel/tkviewset.h"

namespace {

// Changes the current range of a view and tells the ranges, the view's owner or its event part
// about it. TKViewSetCurrentRange checks the new range, retires the old one, stores the new state
// and then sends the activation; a null range goes to Clear instead. CENotifyRangeEvent delivers
// the events, and Hold keeps a range referenced while they go out, since a listener may drop other
// references. Current, previous and item live in the view and are changed before the matching
// event, so listeners see the new state.
TKcContext* DocumentOf(TKcObject* range)
{
    TKcNRoot* root = TKCastTo<TKcNRoot>(range, kTKcNRootId);
    return root ? root->GetContext27() : nullptr;
}

CERangeViewData* ViewDataOf(TKcViewIface* view)
{
    return view ? static_cast<CERangeViewData*>(view->CastTo(kTKTraitSelectionEvents)) : nullptr;
}

// A counted use of the range while its event goes out.
class Hold {
public:
    // An object that is null or not a TKcSafeObj leaves safe_ null, and then nothing is counted or
    // released.
    explicit Hold(TKcObject* object) : safe_(TKCastTo<TKcSafeObj>(object, kTKcSafeObjId))
    {
        if (safe_) safe_->AddRef(0);
    }
    ~Hold()
    {
        if (safe_) safe_->Release(0);
    }
    // A copy would release a second time for a single AddRef.
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    TKcSafeObj* safe_;
};

// The item that holds the range: from the range's object up its owners to the first model, the
// group of that model that holds the range's object, or else one of its owners.
TKcObject* ItemOf(TKcViewIface* view)
{
    TKcNRoot* shown = TKCastTo<TKcNRoot>(view->GetNamedObject(), kTKcNRootId);
    TKcNRoot* model = shown ? shown->owner : nullptr;
    while (model && !model->CastTo(kTKcMViewDSetId)) model = model->owner;
    if (!model) return nullptr;
    // The search starts at the range's own object and climbs, so the nearest one held by a group
    // decides; the model itself is not tried.
    for (TKcNRoot* candidate = shown; candidate && candidate != model; candidate = candidate->owner)
        if (TKcObject* group = CEFindGroupOfItem(model, candidate)) return group;
    return nullptr;
}

// The old range becomes the previous one. Without a current range only the item is dropped, and no
// event goes out.
void Clear(CEcRangeView* view)
{
    TKcSafeObj* old = view->current.object;
    if (!old) {
        TKPtrClear(&view->item);
        return;
    }
    // Keeps the old range referenced after current lets go of it, until its event is delivered.
    Hold hold(old);
    if (view->rangeView) view->rangeView->SetActive(0);
    view->rangeView = nullptr;
    view->dataSet = nullptr;
    view->flags &= ~kCEViewRangeIsSet;
    TKPtrSet(&view->previous, old);
    TKPtrClear(&view->current);
    TKPtrClear(&view->item);
    // The range itself is not told (0), only the view's side.
    CENotifyRangeEvent(view, kTKEventDeactivated, old, 0, 1);
}

}  // namespace

CEcRangeView::~CEcRangeView()
{
    TKPtrFree(&item, 0);
    TKPtrFree(&previous, 0);
    TKPtrFree(&current, 0);
}

// Returns 1 when the range is set, cleared or already current, and 0 when it is refused. A refusal
// comes before the first change, so the view keeps its range and its setAgain mark.
uint32_t TKViewSetCurrentRange(CEcRangeView* view, TKcObject* range, TKcObject* item, uint32_t tellRange,
                               uint32_t remember)
{
    // The comparison uses the range as passed in, before substitution. A range whose substitute is
    // already current therefore runs through the whole change: its events go out, but SetActive is
    // not called again.
    if (range && TKCastTo<TKcSafeObj>(range, kTKcSafeObjId) == view->current.object && !view->setAgain)
        return 1;
    if (!range) {
        view->setAgain = false;
        Clear(view);
        return 1;
    }
    TKcViewIface* iface = TKViewIfaceOf(range);
    if (!iface || !iface->IsSelectable()) return 0;
    // The required interface is asked of the range passed in, not of the substitute that may
    // replace it below.
    if (view->required && !range->QueryIface(view->required)) return 0;
    view->setAgain = false;
    // The range's view interface may name the range that stands for it.
    if (TKcObject* target = iface->Substitute()) {
        if (TKcViewIface* targetView = TKViewIfaceOf(target)) {
            range = target;
            iface = targetView;
        }
    }
    TKcSafeObj* next = TKCastTo<TKcSafeObj>(range, kTKcSafeObjId);
    // Taken after substitution, so it holds the range that really becomes current.
    Hold hold(range);
    TKcSafeObj* old = view->current.object;
    const bool changed = old != next;
    TKcContext* oldDocument = DocumentOf(old);
    // Must be worked out while the old range is still current; it also decides below whether the
    // old range is told and whether the extra event is sent.
    const bool otherDocument = oldDocument != DocumentOf(range);
    if (otherDocument && oldDocument) oldDocument->LostCurrentRange();
    if (old) {
        Hold held(old);
        if (changed && view->rangeView) view->rangeView->SetActive(0);
        TKPtrSet(&view->previous, old);
        TKPtrClear(&view->current);
        CERangeViewData* data = ViewDataOf(iface);
        // The old range goes untold only if the caller did not ask for it, the document stays the
        // same and the new range's view data shows the new range.
        const bool tellOld = tellRange || otherDocument || !data || !data->Shows(range);
        CENotifyRangeEvent(view, kTKEventDeactivated, old, tellOld, 1);
    }
    view->rangeView = iface;
    TKPtrSet(&view->current, next);
    // An item given by the caller wins; otherwise the owners are searched, which may find none.
    TKPtrSet(&view->item, TKCastTo<TKcSafeObj>(item ? item : ItemOf(iface), kTKcSafeObjId));
    // Saved before the flag is updated, so that the refresh below can tell whether it flipped.
    const uint32_t before = view->flags;
    view->dataSet = static_cast<TKcViewSetMembers*>(range->CastTo(kTKTraitViewSetMembers));
    view->flags = view->dataSet ? view->flags | kCEViewRangeIsSet : view->flags & ~kCEViewRangeIsSet;
    if (changed) iface->SetActive(1);
    if (remember && !(view->flags & kCEViewOwnerHearsEvents)) {
        // True only when the flag flips: going from one range with a data set to another leaves it
        // false, though the refresh is still queued.
        view->dataSetChanged = ((before ^ view->flags) & kCEViewRangeIsSet) != 0;
        view->QueueRefresh();
    }
    CENotifyRangeEvent(view, kTKEventActivated, range, tellRange, 1);
    if (otherDocument) CENotifyRangeEvent(view, kCEEventRangeOtherDocument, range, 0, 1);
    return 1;
}

// Of the view's side, either the owner or the event part hears the event, not both. The owner
// hears it even when tellView is 0. With a null range, the view data of the view's current
// rangeView is used.
void CENotifyRangeEvent(CEcRangeView* view, uint32_t event, TKcObject* range, uint32_t tellRange,
                        uint32_t tellView)
{
    Hold hold(range);
    if (tellRange)
        if (CERangeViewData* data = ViewDataOf(range ? TKViewIfaceOf(range) : view->rangeView))
            data->RangeEvent(event, range);
    if (view->flags & kCEViewOwnerHearsEvents) {
        if (CERangeEventSink* owner = view->Owner()) owner->RangeEvent(event, range);
    } else if (tellView) {
        if (CERangeEventSink* part = view->EventPart()) part->RangeEvent(event, range);
    }
}
