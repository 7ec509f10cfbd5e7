// The drawing collection: its members, its grouping, flips, rotation and clearing.
#include "draw/drcollection.h"

#include "draw/drgeometry.h"
#include "draw/drgroup.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drproxy.h"
#include "draw/drview.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxmatrix.h"

#include <algorithm>
#include <vector>

namespace {

// Lets a set of selected drawn objects be grouped, flipped, rotated and cleared as one. Commands
// and property calls reach one of three parts, each bound to a trait from this table, and the
// part's Invoke forwards them to the collection. Flips and rotations visit the unprotected members
// through ChangeMember, which wraps each change in notices and repaints. The set's rotation and
// centre persist between calls: SetRotation first takes back the previous turn and then applies
// the new one, and OnNotice forgets the turn once a member reports some other change.
constexpr TKClassId kCollectionTraits[] = {kDRTraitGrouping, kDRTraitTransform, kTKTraitClipboardPart};

WGLPOINT CentreOf(const DRRect& r)
{
    // Half the width is added to the left edge, so the two edges are never summed and cannot
    // overflow that way; 10 to 25 gives 17.
    return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

// A member's change while the set acts on it: notices around it, the member not drawn meanwhile
// and repainted before and after.
template <typename Change>
void ChangeMember(DRcDrawProxy* proxy, uint8_t kind, Change change)
{
    DRcDrawObject* o = proxy->core.object;
    DRProxyChangeNotice(&proxy->core, kind, false);
    if (o->model) DRModelInvalidateViews(o->model);
    // The bit is saved before each write, so undo can bring back its earlier state.
    TKUndoSaveBit(&o->flags, 0, o->UndoZone());
    o->flags &= ~kDRFlagDrawn;
    change(o);
    TKUndoSaveBit(&o->flags, 0, o->UndoZone());
    o->flags |= kDRFlagDrawn;
    if (o->model) DRModelInvalidateViews(o->model);
    DRProxyChangeNotice(&proxy->core, kind, true);
}

// A rotation about a centre as a matrix.
WGLMATRIX RotationAbout(WGLPOINT centre, int32_t tenths)
{
    WGLMATRIX m;
    matClear(&m);
    // The order matters: the centre goes to the origin, the turn is made there, and the centre
    // goes back.
    matTranslate(&m, -double(centre.x), -double(centre.y));
    matRotate(&m, tenths);
    matTranslate(&m, centre.x, centre.y);
    return m;
}

// The member's bounds centre taken through the matrix: the member moves by the difference.
void CarryCentre(DRcDrawObject* o, const WGLMATRIX& m)
{
    const WGLPOINT before = CentreOf(o->GetTransformedBounds(true));
    WGLPOINT after = before;
    matApply(&m, &after, 1);
    // Only the position changes here; the member's own angle is set separately by Rotate.
    o->Offset(after.x - before.x, after.y - before.y);
}

// A counted reference for as long as it lives.
struct Hold {
    explicit Hold(TKcSafeObj* object) { TKPtrSet(&cell, object); }
    ~Hold() { TKPtrFree(&cell, 0); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    TKPtrCell cell;
};

}  // namespace

DRcDrawCollection::DRcDrawCollection(TKcNRoot* owner, uint16_t mode) : TKcViewDSet(owner, mode)
{
    for (uint32_t i = 0; i < 3; ++i) {
        // The traits follow the table's order, and Invoke tells the parts apart by trait, not by
        // index.
        parts[i].collection = this;
        parts[i].trait = kCollectionTraits[i];
    }
}

void* DRcDrawCollection::CastTo(TKClassId id)
{
    if (id == kDRDrawCollectionClass) return static_cast<TKcObject*>(this);
    // The parts are asked before the base class, so the set answers for these traits itself.
    for (DRcCollectionPart& part : parts)
        if (part.trait == id) return static_cast<TKcMemberIface*>(&part);
    return TKcViewDSet::CastTo(id);
}

uint32_t DRcDrawCollection::OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data)
{
    if (code == TKNoticeRefresh) {
        // A refresh from SetRotation carries its own change kind and is let through; any other
        // means the members no longer stand as the set turned them, so the next rotation starts
        // from zero with a new centre.
        if (data != kDRChangeSetRotation) rotation = 0;
        return 0;
    }
    return TKcViewDSet::OnNotice(source, code, data);
}

DRcDrawProxy* DRcDrawCollection::MemberAt(int32_t index)
{
    TKcObject* member = memberPart.At(index);
    auto* proxy = member ? static_cast<DRcDrawProxy*>(member->CastTo(kDRDrawProxyClass)) : nullptr;
    // A proxy whose object is gone counts as no member, so callers may use core.object without a
    // check.
    return proxy && proxy->core.object ? proxy : nullptr;
}

DRRect DRcDrawCollection::UnionOfMembers()
{
    DRRect all{0, 0, 0, 0};
    bool first = true;
    for (int32_t i = 0; i < memberPart.Count(); ++i) {
        DRcDrawProxy* proxy = MemberAt(i);
        if (!proxy) continue;
        const DRRect r = DRNormalizeRect(proxy->core.object->GetTransformedBounds(true));
        // The first member replaces the zero rectangle; joining it would stretch the union to the
        // origin. A set without usable members gives the zero rectangle.
        if (first)
            all = r;
        else
            DRUnionRect(r, &all);
        first = false;
    }
    return all;
}

// The set hears its members' refresh notices, so that another change ends its rotation.
void DRcDrawCollection::ListenToMembers()
{
    for (int32_t i = 0; i < memberPart.Count(); ++i) {
        DRcDrawProxy* proxy = MemberAt(i);
        if (!proxy) continue;
        // Removing first leaves one link per member however often the set is rotated.
        proxy->RemoveLinksTo(this, TKNoticeRefresh, 0);
        proxy->AppendLink(this, TKNoticeRefresh, 0);
    }
}

void DRcDrawCollection::Flip(bool horizontal)
{
    // The centre is taken once, before any member moves, and counts protected members too, though
    // they stay put.
    const WGLPOINT c = CentreOf(UnionOfMembers());
    for (int32_t i = 0; i < memberPart.Count(); ++i) {
        DRcDrawProxy* proxy = MemberAt(i);
        if (!proxy || proxy->core.object->IsProtected()) continue;
        ChangeMember(proxy, kDRChangePosition, [&](DRcDrawObject* o) {
            const WGLPOINT m = CentreOf(o->GetTransformedBounds(true));
            // Mirrors the member's centre about the set's: with the set at 100 and the member at
            // 70, it moves by 60 to 130. The member itself is flipped afterwards.
            o->Offset(horizontal ? 2 * c.x - 2 * m.x : 0, horizontal ? 0 : 2 * c.y - 2 * m.y);
            o->Flip(horizontal, !horizontal);
        });
    }
}

void DRcDrawCollection::SetRotation(int32_t degrees)
{
    const int32_t next = degrees * 10;
    // While a turn is in force the first centre is kept, so repeated settings turn about the same
    // point although the union's bounds change.
    if (!rotation) centre = CentreOf(UnionOfMembers());
    const WGLMATRIX undo = RotationAbout(centre, -rotation);
    const WGLMATRIX turn = RotationAbout(centre, next);
    // Copied because a refresh of another kind arriving during the loop would reset the member
    // variable.
    const int32_t previous = rotation;
    for (int32_t i = 0; i < memberPart.Count(); ++i) {
        DRcDrawProxy* proxy = MemberAt(i);
        if (!proxy || proxy->core.object->IsProtected()) continue;
        ChangeMember(proxy, kDRChangeSetRotation, [&](DRcDrawObject* o) {
            // Going from 30 to 45 degrees, the centre is carried back by 300 tenths and the angle
            // reduced by 300, then both are turned by 450. Setting 0 does only the first half.
            if (previous) {
                CarryCentre(o, undo);
                o->Rotate(o->rotation - previous);
            }
            if (next) {
                CarryCentre(o, turn);
                o->Rotate(o->rotation + next);
            }
        });
    }
    rotation = next;
    ListenToMembers();
}

void DRcDrawCollection::Group(TKValue* result)
{
    DRcDrawProxy* any = nullptr;
    for (int32_t i = 0; i < memberPart.Count() && !any; ++i) any = MemberAt(i);
    // Without a usable member or a model nothing is made and the result is left untouched.
    if (!any || !any->core.model) return;
    DRcDrawMViewDSet* model = any->core.model;
    std::vector<DRcDrawObject*> taken;
    for (int32_t i = 0; i < memberPart.Count(); ++i)
        if (DRcDrawProxy* proxy = MemberAt(i); proxy && !proxy->core.object->IsProtected())
            taken.push_back(proxy->core.object);
    auto* group = new (kTKAllocUndoable, kTKObjectsPool) DRcDrawGroup(0);
    model->AddObject(group, kTKUndoMode);
    // In their stacking order, whatever order they were selected in.
    for (uint32_t i = 0; i < model->Count();) {
        DRcDrawObject* o = model->At(i);
        if (std::find(taken.begin(), taken.end(), o) == taken.end()) {
            ++i;
            continue;
        }
        o->ReleaseAnchors(kTKUndoMode);
        model->RemoveObject(o, kTKUndoMode);
        group->AddChild(o, nullptr, kTKUndoMode);
    }
    // The anchors are worked out once, after the last child has been added.
    group->UpdateAnchors(kTKUndoMode);
    group->GetName();
    TKUndoSaveBit(&group->flags, 19, kTKUndoMode);
    group->flags |= kDRFlagTransformed;
    DRcDrawProxy* proxy = DRGetProxy(group);
    DRProxyChangeNotice(&proxy->core, kDRChangeShape, true);
    DRModelInvalidateViews(model);
    model->selection.Clear();
    model->selection.Select(group, false);
    if (result) TKValueSet(result, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(proxy)), kTKValObject);
}

void DRcDrawCollection::Ungroup()
{
    // The objects are listed before any is ungrouped, so members leaving the set meanwhile cannot
    // shift the indices being walked.
    std::vector<DRcDrawObject*> groups;
    for (int32_t i = 0; i < memberPart.Count(); ++i)
        if (DRcDrawProxy* proxy = MemberAt(i)) groups.push_back(proxy->core.object);
    for (DRcDrawObject* group : groups) DRUngroup(group);
}

void DRcDrawCollection::DeleteMembers()
{
    const Hold hold(this);  // alive while its members go, which takes them out of it
    // Runs from the last member to the first, so a removal does not move those still to be
    // visited.
    for (int32_t i = memberPart.Count() - 1; i >= 0; --i) {
        DRcDrawProxy* proxy = MemberAt(i);
        if (!proxy || !(proxy->core.object->flags & kDRFlagLockPair)) continue;
        proxy->core.object->UndoableDelete();
        memberPart.Remove(proxy, kTKUndoMode);
    }
}

void DRcCollectionPart::Invoke(TKMemberCall& call)
{
    switch (trait) {
    case kDRTraitGrouping:
        if (call.reason == kTKCallCommand && call.callKind == 1) collection->Group(call.value);
        if (call.reason == kTKCallCommand && call.callKind == 2) collection->Ungroup();
        return;
    case kDRTraitTransform:
        if (call.reason == kTKCallCommand && (call.callKind == 1 || call.callKind == 2))
            collection->Flip(call.callKind == 1);
        // Rotation is kept in tenths and passed in whole degrees: 450 is read as 45, and setting
        // 45 stores 450.
        if (call.callKind == 3 && call.reason == kTKCallGet)
            TKValueSet(call.value, uint32_t(collection->rotation / 10), kTKValLong);
        if (call.callKind == 3 && call.reason == kTKCallSet) collection->SetRotation(TKValueLong(call.value));
        return;
    default:
        if (call.reason == kTKCallCommand && call.id == kSHCmdClearParts) collection->DeleteMembers();
        return;
    }
}
