// The members of a drawn object that scripts, menus and the property panel reach by id: the
// parts of its proxy that serve its traits (geometry, arrangement, grouping, object state,
// transform, rounded corners, the style traits and the font, clearing and its text), each
// running its handler by the member's call kind, and the change notice that brackets every
// change a handler makes.
#pragma once

#include "framework/kernel/tkdispatch.h"

#include <cstdint>

class DRcDrawObject;
class DRcDrawProxy;
struct DRProxyCore;

// Kinds of change a notice announces.
enum : uint8_t {
    kDRChangeLock = 2,
    kDRChangePosition = 3,
    kDRChangeShape = 4,
    kDRChangeOrder = 5,
    kDRChangeActivation = 9,
    kDRChangeSetRotation = 10,
};

// The part of a proxy that serves one trait.
class DRcProxyPart : public TKcMemberIface {
public:
    void Invoke(TKMemberCall& call) override;

    DRcDrawProxy* proxy = nullptr;
    TKClassId trait = 0;
};

// The traits a proxy serves, in the order of its parts.
inline constexpr TKClassId kDRProxyTraits[] = {
    kDRTraitGeometry,  kDRTraitArrangement,   kDRTraitGrouping, kDRTraitObjectState, kDRTraitTransform,
    kDRTraitRounded,   kDRTraitArrowheads,    kTKIfaceObjects,  kTKIfaceSelection,   kSHTraitDesignerFrame,
    kTKTraitTextStyle, kTKTraitClipboardPart, kTKIfaceNamed,
};
inline constexpr uint32_t kDRProxyTraitCount = sizeof kDRProxyTraits / sizeof kDRProxyTraits[0];

// The parts of one proxy, one per trait above.
struct DRProxyParts {
    explicit DRProxyParts(DRcDrawProxy* proxy);
    DRcProxyPart* For(TKClassId trait);  // null for a trait it does not serve

    DRcProxyPart parts[kDRProxyTraitCount];
};

// DRProxyChangeNotice (ordinal 1784): before (after false) and after a change of the kind: an
// undo record that has the model refresh the object's selection entry when the change is
// undone (only for a journaling object), that refresh now, after the change the refresh notice
// with the kind through the proxy's link part, and both times the same notice to the active
// view set, when the active object is one.
void DRProxyChangeNotice(DRProxyCore* core, uint8_t kind, bool after);

// Ungrouping: the members of a group, first to last, leave it for its place in its parent's
// stacking order, are anchored again and join the selection; the empty group is deleted, all
// undoably. Nothing for another object.
void DRUngroup(DRcDrawObject* object);
