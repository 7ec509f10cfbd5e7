// The properties of the application interface's slot 9: whether the property panel shows, the
// display names of the tool registry's view kinds of one kind bit as new lists, and the last
// cell entry; a set goes to VRDApplSetProperty.
#include "shell/vrdappl.h"
#include "shell/vrdlastentry.h"

#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwinfo.h"

namespace {

// The kind bits each list property asks of a view kind (all of them); 0 for another id.
uint32_t KindMask(uint32_t id)
{
    switch (id) {
    case 0x0100600F:
    case 0x01006010:
        return kVRDViewSheet;
    case 0x01006011:
        return kVRDViewFrame;
    case 0x01006012:
        return kVRDViewWindow;
    case 0x01006013:
        return kVRDViewTool;
    case 0x01006014:
        return kVRDViewFile;
    case 0x01006015:
        return kVRDViewDefFile;
    default:
        return 0;
    }
}

// A new list, owned by the value, of the names of the view kinds in table order; the first
// item is marked.
void ReplyKinds(const VRDToolRegistry& registry, uint32_t mask, TKValue* value)
{
    auto* list = new TKCollection(0, 0);
    for (uint16_t i = 0; i < registry.viewKindCount; ++i) {
        const VRDViewKindRecord& kind = registry.viewKinds[i];
        if ((kind.kind & mask) == mask && kind.name) TKCollectionAdd(list, kind.name, 0, kTKItemOwnsName, 0);
    }
    if (list->Count()) TKCollectionMarkItem(list, 0, true);
    TKValueClear(value);
    TKValueSet(value, uintptr_t(static_cast<TKcPtrArrayBase*>(list)),
               uint16_t(kTKValCollection | (kTKValOwned << 8)));
}

}  // namespace

void VRDAppListProperty(VRDcAppl* app, TKMemberCall& call)
{
    TKValue* value = call.value;
    if (call.reason == kTKCallSet) {
        VRDApplSetProperty(value, call.id);
        return;
    }
    if (call.reason != kTKCallGet) return;
    if (call.id == kTKPropQandelVisible) {
        TKcInfo* panel = TKFrameActiveView(app);
        TKValueClear(value);
        TKValueSet(value, panel && TKQandelVisible(panel) ? 1 : 0, kTKValBool);
    } else if (call.id == kVRDAppPropLastCellEntry) {
        TKValueClear(value);
        TKValueSetString(value, VRDAppLastCellEntry(), 0);
    } else if (const uint32_t mask = KindMask(call.id)) {
        ReplyKinds(app->registry, mask, value);
    } else {
        TKValueClear(value);
        value->flags |= kTKValMissing;
    }
}
