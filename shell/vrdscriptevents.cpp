// The handled events of an attached script: registered and listed, the document marked for
// the events that need it, and an event passed on to the document's scripts.
#include "shell/vrdappl.h"
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdscriptholder.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"

namespace {

// Gives the first event with the id. A holder whose list is null, as after an undoable
// destruction, has none, and a link without an object ends the walk as a null link does.
TKcScriptEvent* Find(const TKcScriptHolder* holder, uint32_t id)
{
    if (!holder->events) return nullptr;
    for (TKListLink* link = holder->events->First(); link && link->object; link = link->next) {
        auto* event = static_cast<TKcScriptEvent*>(TKNodeOfLink(link));
        if (event->id == id) return event;
    }
    return nullptr;
}

VRDcCNVardle* Container(const TKcScriptHolder* holder)
{
    TKcObject* document = TKScriptHolderDocument(holder);
    return TKCastTo<VRDcCNVardle>(document, kVRDcCNVardleId);
}

// Documents run their scripts on events only when the user lets them.
bool ScriptsMayRun()
{
    VRDcAppl* app = VRDGetApp();
    if (!app) return false;
    TKValue value;
    TKValueInitRecord(&value);
    // A preference that cannot be read counts as off. The throw is caught here, so the value is
    // cleared on that path too.
    TKCaught caught = TKCatch([&] { TKGetById(app, 0, kVRDEnableAutoExec, &value); });
    const bool on = !caught && value.payload != 0;
    TKValueClear(&value);
    return on;
}

}  // namespace

TKcObject* TKScriptHolderDocument(const TKcScriptHolder* holder)
{
    TKcObject* owner = holder->owner;
    if (!owner) return nullptr;
    VRDcAppl* app = VRDGetApp();
    // Tested before the cast to a node, so the application's own holder follows whichever document
    // is active at the time of the call.
    if (app && owner == app) return TKAppGetActiveDocument(app);
    auto* root = TKCastTo<TKcNRoot>(owner, kTKcNRootId);
    return root ? root->GetContainer() : nullptr;
}

bool TKScriptHolderHasEvent(const TKcScriptHolder* holder, uint32_t id)
{
    return Find(holder, id) != nullptr;
}

bool TKScriptEventMarksDocument(uint32_t id, uint32_t oleTag)
{
    // Both ends of the range count. Outside it only kCEEventFirstCell can mark; a missing owner,
    // which TKScriptHolderSetEvent passes as tag 0, does mark.
    if (id >= kTKEventFirstDropRange && id <= kTKEventLastDropRange) return true;
    return id == kCEEventFirstCell && oleTag != kTKOleTagNoClickMark;
}

bool TKScriptHolderSetEvent(TKcScriptHolder* holder, uint32_t id, uint32_t flag)
{
    VRDcCNVardle* doc = Container(holder);
    if (!holder->events) return false;
    TKcScriptEvent* event = Find(holder, id);
    // Registering an id twice keeps one event, and a flag other than 0 or 1 only asks.
    // Unregistering leaves the document's mark set.
    if (!event && flag == 1) {
        auto* added = new (kTKAllocTracked, kTKGeneralPool) TKcScriptEvent(id, 0);
        holder->events->Append(&added->link, 0);
        if (doc && !(doc->flags & kVRDDocFlagScriptEvents) &&
            TKScriptEventMarksDocument(id, holder->owner ? holder->owner->GetOleClassTag() : 0)) {
            // The old flags are saved before the bit is set; saved afterwards, undo would bring
            // back the marked value.
            TKUndoSaveMasked(&doc->flags, kVRDDocFlagScriptEvents, kTKUndoMode);
            doc->flags |= kVRDDocFlagScriptEvents;
        }
    } else if (event && flag == 0) {
        delete event;
    }
    return event != nullptr;
}

uint32_t TKScriptHolderFireEvent(TKcScriptHolder* holder, uint32_t id, uintptr_t argument)
{
    TKcObject* document = TKScriptHolderDocument(holder);
    auto* scripts =
        document ? static_cast<TKcDocScripts*>(document->QueryIface(kTKIfaceDocScripts)) : nullptr;
    // The preference is read again for each event, so a change counts from the next one. The
    // result is 1 whether or not a handler ran.
    if (scripts && ScriptsMayRun()) scripts->FireEvent(holder->owner, id, argument);
    return 1;
}
