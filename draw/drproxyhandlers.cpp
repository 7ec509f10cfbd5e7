// The handlers of a drawn object's traits, run through its proxy's parts.
#include "draw/drproxyhandlers.h"

#include "draw/drdocframe.h"
#include "draw/drerror.h"
#include "draw/drframed.h"
#include "draw/drgroup.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drproxy.h"
#include "draw/drrectangle.h"
#include "draw/drview.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwfontprop.h"
#include "platform/gfx/wsm.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Turns member calls on a drawn object's traits into reads and edits of the object.
// DRcProxyPart::Invoke picks a handler by the part's trait; the handler takes the member from
// callKind or id and the kind of access from reason. Edits of position, shape, order and lock run
// inside Changing, whose notices before and after refresh the selection entry, log that refresh
// for undo and tell the listeners. Where a handler tests the object's flags it does so ahead of
// the bracket, so a refused edit sends no notice.
constexpr uint32_t kEditable = kDRFlagEditable | kDRFlagPointsEditable;
// The frame properties as the elements of a framed object's values.
constexpr uint16_t kElemBorderStyle = 80, kElemBorderColour = 81, kElemBorderShown = 82;

// Both flags are needed; a plain test for a nonzero result would pass with one.
bool Editable(const DRcDrawObject* o) { return (o->flags & kEditable) == kEditable; }

bool Hosted(const DRcDrawObject* o)
{
    // A document frame counts once it holds a document; an empty one is treated like other
    // objects.
    auto* frame = dynamic_cast<const DRcDocumentFrame*>(o);
    return frame && frame->Document();
}

void ReadLong(TKValue* value, int32_t number) { TKValueSet(value, uint32_t(number), kTKValLong); }
void ReadBool(TKValue* value, bool on) { TKValueSet(value, on ? 1 : 0, kTKValBool); }
// The panel shows the property and refuses edits.
void MarkReadOnly(TKValue* value) { value->extra = (value->extra | 0x8) & ~0x4u; }
void NotAvailable(TKValue* value) { value->flags |= kTKValUnreadable; }
int32_t Argument(const TKMemberCall& call, uint32_t i)
{
    // A missing argument reads as 0, so a move given one argument shifts sideways only.
    return i < call.count ? TKValueLong(&call.args[i]) : 0;
}

// DRCheckPointInExtent: a point outside is shown and raised.
void CheckInExtent(const DRcDrawObject* o, int32_t x, int32_t y)
{
    // An object in no model has no extent, so every point passes.
    if (o->model && !o->model->ExtentContains(x, y))
        TKReportError(kTKErrListPosition, nullptr, nullptr, nullptr, 0, 0);
}

// A change bracketed by its notices; the one after is sent only when the change ends normally.
template <typename Change>
void Changing(DRProxyCore* core, uint8_t kind, Change change)
{
    DRProxyChangeNotice(core, kind, false);
    change();
    DRProxyChangeNotice(core, kind, true);
}

void Repaint(DRcDrawObject* o)
{
    if (o->model) DRModelInvalidateViews(o->model);
}

void Repaint(DRcDrawMViewDSet* model) { DRModelInvalidateViews(model); }

// The place of an object among a collection's members.
template <typename Collection>
int32_t IndexIn(const Collection* collection, const DRcDrawObject* object)
{
    for (uint32_t i = 0; i < collection->Count(); ++i)
        if (collection->At(i) == object) return int32_t(i);
    // The same answer as for the first member, so callers may ask only about an object that is in
    // the collection.
    return 0;
}

struct ChangeRecord {
    DRcDrawObject* object;
    DRcDrawMViewDSet* model;
    uint8_t kind;
};

// The model's object-changed operation: the selection's entry of the object, or of the group
// that encloses it, made again.
void ObjectChanged(DRcDrawMViewDSet* model, DRcDrawObject* object)
{
    // Climbs from the object through its enclosing groups and stops at the first one selected;
    // with none selected nothing happens.
    for (DRcDrawObject* o = object; o; o = o->parent) {
        if (model->selection.Contains(o)) {
            model->selection.Refresh(o);
            return;
        }
    }
}

void RestoreChange(void* payload)
{
    // Refreshes the selection entry only and restores none of the object's values.
    auto* record = static_cast<ChangeRecord*>(payload);
    ObjectChanged(record->model, record->object);
}

// --- Geometry ---

void MoveOrigin(DRProxyCore* core, int32_t x, int32_t y)
{
    DRcDrawObject* o = core->object;
    Changing(core, kDRChangePosition, [&] {
        // Inside the bracket: a point outside raises after the first notice, with the object
        // unmoved and the second notice unsent.
        CheckInExtent(o, x, y);
        o->MoveTo(x, y, o->UndoZone());
    });
}

void SetFarCorner(DRProxyCore* core, int32_t x, int32_t y)
{
    DRcDrawObject* o = core->object;
    Changing(core, kDRChangeShape, [&] {
        CheckInExtent(o, x, y);
        o->SetCorner(x, y, o->UndoZone());
    });
}

void Geometry(DRProxyCore* core, TKMemberCall& call)
{
    DRcDrawObject* o = core->object;
    const WGLPOINT origin = o->GetOrigin(), corner = o->GetCorner();
    const bool get = call.reason == kTKCallGet, set = call.reason == kTKCallSet;
    // The property sets below ask for this flag alone, while the two commands need both flags of
    // Editable.
    const bool points = o->flags & kDRFlagPointsEditable;
    const int32_t v = set ? TKValueLong(call.value) : 0;
    switch (call.callKind) {
    case 1:  // move by (dx, dy)
        if (call.reason == kTKCallCommand && Editable(o))
            MoveOrigin(core, origin.x + Argument(call, 0), origin.y + Argument(call, 1));
        break;
    case 2:  // size (width, height)
        if (call.reason == kTKCallCommand && Editable(o))
            SetFarCorner(core, origin.x + Argument(call, 0), origin.y + Argument(call, 1));
        break;
    case 3:  // left
        if (get) ReadLong(call.value, origin.x);
        if (set && points) MoveOrigin(core, v, origin.y);
        break;
    case 4:  // top
        if (get) ReadLong(call.value, origin.y);
        if (set && points) MoveOrigin(core, origin.x, v);
        break;
    case 5:  // width
        // The corner can lie left of the origin, hence the absolute value.
        if (get) ReadLong(call.value, std::abs(corner.x - origin.x));
        // With the origin at 100 a width of 250 puts the corner at 350; a negative width counts as
        // 0 and puts it on the origin. The corner's y is passed back unchanged.
        if (set && points) SetFarCorner(core, origin.x + std::max(v, 0), corner.y);
        break;
    case 6:  // height
        if (get) ReadLong(call.value, std::abs(corner.y - origin.y));
        if (set && points) SetFarCorner(core, corner.x, origin.y + std::max(v, 0));
        break;
    case 7:  // shown
        if (get) {
            ReadBool(call.value, o->flags & kDRFlagShown);
            if (o->IsProtected() || Hosted(o)) MarkReadOnly(call.value);
        }
        if (set && !o->IsProtected()) o->Show(v != 0);
        break;
    default:
        break;
    }
}

// --- Arrangement ---

// Designer frames and the like stay below every other object of their collection.
int32_t FirstFreeIndex(const DRcDrawObject* o)
{
    // Counts the leading kept-first members: two of them followed by others give 2, the lowest
    // place a free object may take.
    int32_t i = 0;
    if (o->parent) {
        while (uint32_t(i) < o->parent->Count() && (o->parent->At(i)->flags & kDRFlagKeptFirst)) ++i;
    } else {
        while (uint32_t(i) < o->model->Count() && (o->model->At(i)->flags & kDRFlagKeptFirst)) ++i;
    }
    return i;
}

void Arrange(DRProxyCore* core, TKMemberCall& call)
{
    DRcDrawObject* o = core->object;
    if (call.reason != kTKCallCommand || !Editable(o) || (o->flags & kDRFlagKeptFirst) || !o->model) return;
    if (call.callKind != 1 && call.callKind != 2) return;
    Changing(core, kDRChangeOrder, [&] {
        const uint32_t count = o->parent ? o->parent->Count() : o->model->Count();
        const int32_t last = int32_t(count) - 1;
        // Stays below count, because the object itself is in the collection and is not kept first,
        // which ends the scan there at the latest.
        const int32_t first = FirstFreeIndex(o);
        DRcDrawObject* at = o->parent ? o->parent->At(call.callKind == 1 ? last : first)
                                      : o->model->At(call.callKind == 1 ? last : first);
        if (at != o) {
            // The index is the one to go after. Among five objects with two kept first, callKind 1
            // goes after 4 and callKind 2 after 1; with none kept first there is no index before
            // the lowest, so kTKIndexFront stands for it.
            const int32_t after = call.callKind == 1 ? last : (first ? first - 1 : kTKIndexFront);
            if (o->parent)
                o->parent->RestackChild(o, after, kTKUndoMode);
            else
                o->model->Restack(o, after, kTKUndoMode);
        }
        Repaint(o);
    });
}

// --- Grouping: a single object is its own group ---

void Grouping(DRProxyCore* core, TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) return;
    // Answers the object's own proxy. The cast to TKcObject comes before the one to a number,
    // since the reader gets a bare address and the bases lie at different offsets.
    if (call.callKind == 1 && call.value)
        TKValueSet(call.value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(core->object->proxy)),
                   kTKValObject);
    if (call.callKind == 2) DRUngroup(core->object);
}

// --- Object state ---

void ObjectState(DRProxyCore* core, TKMemberCall& call)
{
    DRcDrawObject* o = core->object;
    const bool get = call.reason == kTKCallGet, set = call.reason == kTKCallSet;
    const int32_t v = set ? TKValueLong(call.value) : 0;
    const bool fixed = o->IsProtected() || Hosted(o);
    switch (call.callKind) {
    case 1:  // rectangle (x1, y1, x2, y2)
        if (call.reason != kTKCallCommand || !Editable(o)) break;
        Changing(core, kDRChangeShape, [&] {
            const int32_t x1 = Argument(call, 0), y1 = Argument(call, 1);
            const int32_t x2 = Argument(call, 2), y2 = Argument(call, 3);
            // Both corners are tested before either is applied, so a bad second corner leaves the
            // object as it was.
            CheckInExtent(o, x1, y1);
            CheckInExtent(o, x2, y2);
            if (Hosted(o))
                o->MoveHandle(7, {x1, y1}, o->UndoZone());
            else
                o->MoveTo(x1, y1, o->UndoZone());
            // Set last and from absolute coordinates, so it holds whatever the move did to the
            // corner.
            o->SetCorner(x2, y2, o->UndoZone());
        });
        break;
    case 2: {  // locked
        // Goes by the model's answer and not by fixed, which a locked object would fail and so
        // could not be unlocked.
        const bool allowed = !o->model || o->model->CheckProtection(o, nullptr);
        if (get) {
            ReadBool(call.value, o->IsProtected());
            if (!allowed) MarkReadOnly(call.value);
        }
        if (set && allowed) Changing(core, kDRChangeLock, [&] { o->Lock(v != 0); });
        break;
    }
    case 3:  // anchoring mode
        if (get) {
            ReadLong(call.value, int32_t(o->anchoring));
            if (fixed) MarkReadOnly(call.value);
        }
        if (set && !fixed && v >= int32_t(kDRMoveAndSize) && v <= int32_t(kDRFree))
            o->SetCellPlacement(uint32_t(v));
        break;
    case 4:  // hidden
        if (get) {
            ReadBool(call.value, !(o->flags & kDRFlagShown));
            if (fixed) MarkReadOnly(call.value);
        }
        // The value is inverted: 0 shows the object, anything else hides it.
        if (set && !fixed) o->Show(v == 0);
        break;
    default:
        break;
    }
}

// --- Transform ---

void Transform(DRProxyCore* core, TKMemberCall& call)
{
    DRcDrawObject* o = core->object;
    if (call.reason == kTKCallCommand && (call.callKind == 1 || call.callKind == 2)) {
        if (!Editable(o)) return;
        Changing(core, kDRChangeShape, [&] {
            Repaint(o);
            o->Flip(call.callKind == 1, call.callKind == 2);
            Repaint(o);
        });
        return;
    }
    if (call.callKind != 3) return;
    if (call.reason == kTKCallGet) {
        // Rotation is kept in tenths of a degree and the division drops the rest: 455 reads as 45,
        // and setting 45 passes 450 on.
        ReadLong(call.value, o->rotation / 10);
        if (o->IsProtected()) MarkReadOnly(call.value);
    }
    if (call.reason == kTKCallSet && (o->flags & kDRFlagPointsEditable)) {
        const int32_t degrees = TKValueLong(call.value);
        Changing(core, kDRChangeShape, [&] { o->Rotate(degrees * 10); });
    }
}

// --- Rounded corners: rectangles only ---

void Rounded(DRProxyCore* core, TKMemberCall& call)
{
    auto* r = dynamic_cast<DRcRectangle*>(core->object);
    if (call.callKind != 1) return;
    // Classes derived from DRcRectangle pass the cast too, so the kind is compared as well.
    if (!r || r->kind != kDRRectangleKind) {
        if (call.reason == kTKCallGet) NotAvailable(call.value);
        return;
    }
    if (call.reason == kTKCallGet) {
        ReadLong(call.value, r->rounded);
        if (r->IsProtected()) MarkReadOnly(call.value);
        return;
    }
    if (call.reason != kTKCallSet) return;
    const int32_t v = TKValueLong(call.value);
    Changing(core, kDRChangeShape, [&] {
        r->SetRounded(v != 0);
        // Rounding takes the border away and announces it; turning rounding off does not bring the
        // border back here.
        if (v) {
            r->SetValue(kElemBorderShown, 0, r->UndoZone());
            VRDNotifyPropertyChanged(kSHPropShowDesignerFrame);
        }
    });
}

// --- Style elements ---

uint16_t ElementOf(uint32_t id)
{
    switch (id) {
    case kSHPropDesignerFrameStyle:
        return kElemBorderStyle;
    case kSHPropShowDesignerFrame:
        return kElemBorderShown;
    case kSHPropDesignerFrameColor:
        return kElemBorderColour;
    case kDRPropArrowheads:
        return kDRElemArrowheads;
    default:
        // Any other id goes to the style manager's lookup, which can answer WSM_NONE; Supports
        // refuses that.
        return WSMTraitIDtoStyleElem(id);
    }
}

// Relies on the three elements being consecutive, style lowest and shown highest: 80 to 82.
bool IsFrameElement(uint16_t element) { return element >= kElemBorderStyle && element <= kElemBorderShown; }

bool Supports(DRcDrawObject* o, uint16_t element)
{
    if (element == WSM_NONE) return false;
    if (IsFrameElement(element)) return dynamic_cast<DRcFramedObject*>(o) != nullptr;
    if (element == kDRElemArrowheads) return o->kind == kDRLineKind || o->kind == kDRArcKind;
    return o->model != nullptr;
}

void Style(DRProxyCore* core, TKMemberCall& call)
{
    DRcDrawObject* o = core->object;
    const uint16_t element = ElementOf(call.id);
    if (call.reason == kTKCallGet) {
        // The object can be null here, because Invoke sends font calls on before its own test.
        if (!o || !Supports(o, element)) {
            NotAvailable(call.value);
            return;
        }
        const intptr_t v = IsFrameElement(element) ? o->Value(element) : o->GetStyleProperty(element);
        ReadLong(call.value, int32_t(v));
        if (o->IsProtected()) MarkReadOnly(call.value);
        return;
    }
    if (call.reason != kTKCallSet || !o || !Supports(o, element) || o->IsProtected()) return;
    const int32_t v = TKValueLong(call.value);
    auto apply = [&] {
        if (IsFrameElement(element))
            o->SetValue(element, v, o->UndoZone());
        else
            o->SetStyleProperty(element, v);
    };
    // The frame's style counts as a change of shape and gets the notices; other elements are set
    // without them.
    if (call.id == kSHPropDesignerFrameStyle)
        Changing(core, kDRChangeShape, apply);
    else
        apply();
    Repaint(o);
    // Showing or hiding the frame also announces the three properties below, so that a panel
    // showing them can read them again.
    if (call.id == kSHPropShowDesignerFrame) {
        VRDNotifyPropertyChanged(kSHPropDesignerFrameStyle);
        VRDNotifyPropertyChanged(kSHPropDesignerFrameColor);
        VRDNotifyPropertyChanged(kDRPropRounded);
    }
}

void Font(DRcDrawProxy* proxy, TKMemberCall& call)
{
    const uint32_t kind = call.reason == kTKCallGet   ? uint32_t(kCEFontGet)
                          : call.reason == kTKCallSet ? uint32_t(kCEFontSet)
                                                      : 0u;
    // A command gives kind 0, and what the font handler does not take goes on to Style, which
    // handles gets and sets alone.
    if (kind && proxy->core.object && CEFontPropHandler(proxy, 0, &call, call.value, call.id, kind)) return;
    Style(&proxy->core, call);
}

// --- Clearing ---

void Clear(DRProxyCore* core, TKMemberCall& call)
{
    DRcDrawObject* o = core->object;
    if (call.reason != kTKCallCommand || call.id != kSHCmdClearParts) return;
    if (!(o->flags & kDRFlagLockPair)) {
        TKReportError(kDRErrNotDeletable, nullptr, nullptr, nullptr, 0, 0);
        return;
    }
    o->UndoableDelete();
}

// --- Its text ---

void Text(DRcDrawProxy* proxy, TKMemberCall& call)
{
    // A null object fails the cast as well, so its calls go to the named part.
    auto* framed = dynamic_cast<DRcFramedObject*>(proxy->core.object);
    if (call.id != kVRDDocDescription || !framed) {
        proxy->namedIface.Invoke(call);
        return;
    }
    if (call.reason == kTKCallGet)
        TKValueSetString(call.value, framed->GetLabel() ? framed->GetLabel() : "", 0);
    if (call.reason == kTKCallSet) framed->SetLabel(TKValueText(call.value));
}

}  // namespace

void DRUngroup(DRcDrawObject* object)
{
    auto* group = dynamic_cast<DRcDrawGroup*>(object);
    DRcDrawMViewDSet* model = group ? group->model : nullptr;
    // A null object, one that is no group and a group without a model all end here.
    if (!model || !(group->flags & kDRFlagGroup)) return;
    DRcDrawGroup* parent = group->parent;
    Repaint(group);
    // Each member in turn goes just below the group in its parent's stacking order.
    while (group->Count()) {
        // Always member 0, since removal moves the rest down. With the group at 4, A goes after 3
        // and takes 4, pushing the group to 5; B then goes after 4, so the members keep their
        // order.
        DRcDrawObject* member = group->At(0);
        group->RemoveChild(member, kTKUndoMode);
        if (parent) {
            parent->AddChild(member, nullptr, kTKUndoMode);
            parent->RestackChild(member, IndexIn(parent, group) - 1, kTKUndoMode);
        } else {
            model->AddObject(member, kTKUndoMode);
            model->Restack(member, IndexIn(model, group) - 1, kTKUndoMode);
        }
        member->UpdateAnchors(kTKUndoMode);
        model->selection.Select(member, true);
    }
    // Deleted only once empty, so that the members do not go with it.
    group->UndoableDelete();
    Repaint(model);
}

void DRcProxyPart::Invoke(TKMemberCall& call)
{
    DRProxyCore* core = &proxy->core;
    // These two come before the null test, as Font and Text deal with a missing object themselves.
    if (trait == kTKTraitTextStyle) return Font(proxy, call);
    if (trait == kTKIfaceNamed) return Text(proxy, call);
    // Without an object a read is not available and nothing changes.
    if (!core->object) {
        if (call.reason == kTKCallGet) NotAvailable(call.value);
        return;
    }
    switch (trait) {
    case kDRTraitGeometry:
        return Geometry(core, call);
    case kDRTraitArrangement:
        return Arrange(core, call);
    case kDRTraitGrouping:
        return Grouping(core, call);
    case kDRTraitObjectState:
        return ObjectState(core, call);
    case kDRTraitTransform:
        return Transform(core, call);
    case kDRTraitRounded:
        return Rounded(core, call);
    case kTKTraitClipboardPart:
        return Clear(core, call);
    default:
        return Style(core, call);
    }
}

DRProxyParts::DRProxyParts(DRcDrawProxy* proxy)
{
    // One part per trait of the table, each pointing back at the proxy so that Invoke can reach
    // the core.
    for (uint32_t i = 0; i < kDRProxyTraitCount; ++i) {
        parts[i].proxy = proxy;
        parts[i].trait = kDRProxyTraits[i];
    }
}

DRcProxyPart* DRProxyParts::For(TKClassId trait)
{
    for (DRcProxyPart& part : parts)
        if (part.trait == trait) return &part;
    // Null lets DRcDrawProxy::CastTo try its remaining answers.
    return nullptr;
}

void DRProxyChangeNotice(DRProxyCore* core, uint8_t kind, bool after)
{
    DRcDrawObject* object = core->object;
    DRcDrawMViewDSet* model = core->model;
    if (!object || !model) return;
    // Both halves log a record, so the change's own records lie between two refreshes and a replay
    // in either direction ends with one.
    if (!TKUndoIsSuspended() && object->UndoZone() == kTKUndoMode) {
        auto* record =
            static_cast<ChangeRecord*>(TKUndoAlloc(RestoreChange, nullptr, sizeof(ChangeRecord), true));
        *record = {object, model, kind};
        TKUndoCommit();
    }
    ObjectChanged(model, object);
    // Linked listeners hear just the second half, when the object has its new state.
    if (after && object->proxy) object->proxy->PostNotice(TKNoticeRefresh, kind);
    // The active view set (a selection of several objects) hears both halves of the change.
    TKcObject* active = TKAppActiveObject();
    if (!active || !active->CastTo(kTKIfaceViewSetScript) || !object->proxy) return;
    if (auto* receiver = static_cast<TKcListenIface*>(active->CastTo(kTKTraitListenIface)))
        receiver->OnNotice(object->proxy, TKNoticeRefresh, kind);
}
