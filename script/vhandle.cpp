// Object handles: construction with the target's script class, binding, the member checks,
// the display name and the live handles by serial.
#include "script/vhandle.h"

#include "script/scerror.h"
#include "script/sceventsink.h"
#include "script/wkvitool.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tksubobject.h"
#include "framework/kernel/tktext.h"
#include "framework/windows/tkwcollholder.h"
#include "shell/vrdscriptholder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace {

constexpr TKCodePage kUiCodePage = 1;

struct LiveHandles {
    std::unordered_map<uint32_t, VHandle*> bySerial;
    uint32_t lastSerial = 0;
};

// The function-local static is built on first use, so a handle made during static initialisation
// still finds a table.
LiveHandles& Live()
{
    static LiveHandles live;
    return live;
}

void Enlist(VHandle* handle)
{
    LiveHandles& live = Live();
    // Serials are never reused, so a stale number from a script finds nothing.
    handle->serial = ++live.lastSerial;
    // After 0xFFFFFFFF the first increment wraps to 0 and this one gives 1, which keeps 0 free to
    // mean no handle.
    if (handle->serial == 0) handle->serial = ++live.lastSerial;
    live.bySerial[handle->serial] = handle;
}

uint32_t TagOfNamed(TKcObject* object)
{
    TKcObject* named = object ? object->GetNamedObject() : nullptr;
    return named ? named->GetOleClassTag() : 0;
}

}  // namespace

VHandle::VHandle(TKcObject* object, uint32_t kindFlags, VHandleList* list, uint16_t zone)
    : TKcObject(kTKModeBase), owner(list)
{
    Enlist(this);
    if (owner) owner->handles_.push_back(this);
    if (object) {
        // VHBindTarget reads kinds to choose between the application's class tag and the object's
        // own, so this flag must be in place before the call. The full flags follow once the class
        // is known.
        kinds = kindFlags & kVHApplication;
        classId = TKScriptClassIdByCode(VHBindTarget(this, object));
    } else {
        TKScriptClassIdDefault(&classId);
    }
    kinds = kindFlags;
    TKConstructed(this, zone);
}

VHandle::VHandle(TKcObject* object, uint32_t kindFlags, const TKScriptClassIdRecord& id, VHandleList* list,
                 uint16_t zone)
    : TKcObject(kTKModeBase), classId(id), owner(list)
{
    Enlist(this);
    if (owner) owner->handles_.push_back(this);
    kinds = kindFlags;
    // Binding is still needed to store the target, but the class code it answers is dropped
    // because the given identifier stands.
    if (object) VHBindTarget(this, object);
    TKConstructed(this, zone);
}

VHandle::~VHandle()
{
    // Set before anything is taken apart, because OnNotice tests it: a notice arriving from here
    // on no longer reaches the list.
    kinds |= kVHRemoving;
    // The engine's registrations on the handle end with it.
    if (WKVIcTool* tool = WKVITool(); tool && tool->sink) SCEventSinkDropHandle(tool->sink, this);
    Live().bySerial.erase(serial);
    if (owner) std::erase(owner->handles_, this);
    TKPtrHolderDtor(&target, 0);
}

// The pointer travels as void* and is cast back to TKcObject*, as VHGetTarget does, so it must be
// the address of that base.
void* VHandle::CastTo(TKClassId id) { return id == 0 ? static_cast<TKcObject*>(this) : nullptr; }

uint32_t VHandle::Listener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (handle->owner && !(handle->kinds & kVHRemoving)) handle->owner->HandleEvent(handle, code, data);
    return 0;
}

// The loop ends only because each handle's destructor erases it from the list named by its owner.
// Owner and list must therefore agree, or the same handle would be deleted again.
VHandleList::~VHandleList()
{
    while (!handles_.empty()) delete handles_.back();
}

void VHandleList::HandleEvent(VHandle*, uint32_t, uintptr_t) {}

VHandle* VHandleList::Find(uint32_t serial) const
{
    auto found =
        std::find_if(handles_.begin(), handles_.end(), [serial](VHandle* h) { return h->serial == serial; });
    return found == handles_.end() ? nullptr : *found;
}

void VHUnlink(VHandle* handle)
{
    if (!handle || !handle->owner) return;
    std::erase(handle->owner->handles_, handle);
    handle->owner = nullptr;
}

void VHAppend(VHandle* handle, VHandleList* list)
{
    // Appending to the list the handle is already in changes nothing, so it keeps its place. Any
    // other move goes through VHUnlink first, since a handle in two lists would be deleted twice.
    if (!handle || !list || handle->owner == list) return;
    VHUnlink(handle);
    handle->owner = list;
    list->handles_.push_back(handle);
}

VHandle* VHFromSerial(uint32_t serial)
{
    auto found = Live().bySerial.find(serial);
    return found == Live().bySerial.end() ? nullptr : found->second;
}

uint32_t VHBindTarget(VHandle* handle, TKcObject* object)
{
    // A null object only rereads the present target: the class code is worked out afresh and the
    // counted reference stays as it is, since each assignment below depends on object.
    TKcObject* subject = object ? object : static_cast<TKcObject*>(handle->target.object);
    if (auto* named = TKCastTo<TKcNRoot>(subject, kTKcNRootId)) {
        TKcAppl* app = TKGetApp();
        uint32_t code =
            handle->kinds & kVHApplication ? (app ? app->GetOleClassTag() : 0) : TagOfNamed(named);
        if (object) TKPtrAssign(&handle->target, named);
        return code;
    }
    if (auto* sub = TKCastTo<TKcSubObject>(subject, kTKcSubObjectId)) {
        if (object) TKPtrAssign(&handle->target, sub);
        return TagOfNamed(sub);
    }
    if (auto* ranges = TKCastTo<TKcSafeObj>(subject, kTKScriptCollectionClass)) {
        if (object) TKPtrAssign(&handle->target, ranges);
        return kTKScriptCollectionClass;
    }
    TKReportError(kTKErrNotSupported, "VHandle object not nameable, safe, or collection", nullptr, nullptr, 0,
                  kTKReportText);
    return 0;
}

TKcObject* VHGetTarget(VHandle* handle)
{
    // An application handle answers the current application and not its stored target, so the
    // target cell plays no part here.
    if (handle->kinds & kVHApplication) return TKGetApp();
    TKcObject* object = handle->target.object;
    return object ? static_cast<TKcObject*>(object->CastTo(0)) : nullptr;
}

bool VHAnswersMember(VHandle* handle, uint32_t memberId)
{
    // Ids up to 511 have nothing left once the low nine bits are masked off, so there is no class
    // to ask for. For 0x1008305 the target is asked for 0x1008200.
    if (memberId <= 511) return false;
    TKcObject* object = VHGetTarget(handle);
    return object && object->CastTo(memberId & ~0x1FFu);
}

bool VHIsMethodMember(VHandle* handle, uint32_t memberId)
{
    // The class part must be present and both 0x100 and 0x1000000 set: 0x1008305 passes if the
    // target answers its class, while 0x1008205 lacks 0x100 and fails.
    return VHAnswersMember(handle, memberId) && (memberId & 0x1FE00) && (memberId & 0x100) &&
           (memberId & 0x1000000);
}

bool VHIsPropertyMember(VHandle* handle, uint32_t memberId)
{
    // Here 0x100 and 0x80 must both be clear: 0x1008205 can be a property, but 0x1008285 is
    // neither property nor method.
    return VHAnswersMember(handle, memberId) && (memberId & 0x1FE00) && !(memberId & 0x180) &&
           (memberId & 0x1000000);
}

char* VHGetName(VHandle* handle, char* buffer, size_t size)
{
    // With no room even for the terminator the buffer is left untouched; otherwise it starts
    // empty, so a kind that yields no name still gives a valid string.
    if (!size) return buffer;
    buffer[0] = 0;
    if (handle->kinds & kVHModule) {
        uint16_t length = 0;
        const char* text = TKLoadString(kSCModuleNameText, &length);
        if (text) {
            // The "%s" format keeps a percent sign in the text from being read as a directive.
            std::snprintf(buffer, size, "%s", text);
            TKResourceRelease(text);
        }
    } else if (handle->kinds & kVHNamed) {
        std::snprintf(buffer, size, "%s", handle->ownName);
    } else if (handle->kinds & kVHApplication) {
        if (auto* app = TKCastTo<TKcNRoot>(TKGetApp(), kTKcNRootId)) app->GetName(buffer, size);
    } else if (!(handle->kinds & kVHRemoving)) {
        if (auto* named = TKCastTo<TKcNRoot>(handle->target.object, kTKcNRootId))
            named->GetName(buffer, size);
    }
    const char* cursor = buffer;
    uint32_t bytes = 0;
    // The limit counts characters, not bytes, so the byte offset comes from the code page walk.
    // The test against size keeps the terminator inside a smaller buffer.
    if (TKStrSkipChars(&cursor, -1, kVHDisplayChars, &bytes, kUiCodePage) == kTKTextDone && bytes < size)
        buffer[bytes] = 0;
    return buffer;
}

VHandle* VHRefreshClass(VHandle* handle)
{
    if (handle->target.object) handle->classId = TKScriptClassIdByCode(VHBindTarget(handle, nullptr));
    return handle;
}

uint32_t VHSetEventLink(VHandle* handle, uint32_t eventId, bool on)
{
    TKcObject* object = handle->kinds & kVHRemoving ? nullptr : VHGetTarget(handle);
    if (!object) return 0;
    if ((handle->kinds & kVHDataLink) && !VHAnswersMember(handle, eventId)) return 0;
    if (auto* source = static_cast<TKcLinkIface*>(object->CastTo(kTKTraitLinkIface))) {
        // Checking for an existing link makes repeated calls harmless: switching an event on twice
        // adds one link, so the listener does not hear each notice twice.
        bool linked = TKHasLink(source, &handle->listener, eventId);
        if (on && !linked) source->AddLink(&handle->listener, eventId, 0);
        if (!on && linked) source->RemoveLinksTo(&handle->listener, eventId, 0);
    }
    auto* holder = static_cast<TKcScriptHolder*>(object->CastTo(kCETraitScriptHolder));
    return holder ? TKScriptHolderSetEvent(holder, eventId, on ? 1 : 0) : 0;
}

TKcObject* VHSplitObjectPath(const char* path, size_t firstComma, VHSegmentResolver resolve)
{
    const std::string text = path ? path : "";
    TKcObject* found = nullptr;
    size_t start = 0;
    size_t comma = firstComma;
    while (comma != std::string::npos && comma < text.size()) {
        std::string segment = text.substr(start, comma - start);
        size_t open = segment.find('<');
        // In "<<x,y>>,z" the comma at 3 leaves "<<x", which has '<' but no '>' after it, so the
        // search moves on to the comma at 7 and "<<x,y>>" is resolved whole. If the reference
        // never closes, the rest of the text becomes the last segment.
        if (open != std::string::npos && segment.find('>', open) == std::string::npos) {
            comma = text.find(',', comma + 1);  // the comma is inside a reference
            continue;
        }
        if (!(found = resolve(found, segment))) return nullptr;
        start = comma + 1;
        comma = start < text.size() ? text.find(',', start) : std::string::npos;
    }
    // After a trailing comma start equals the size, so the object found so far is the answer. An
    // empty path calls no resolver and gives null.
    if (start < text.size()) found = resolve(found, text.substr(start));
    return found;
}

TKcObject* VHHandleTarget(TKcObject* object)
{
    auto* handle = dynamic_cast<VHandle*>(object);
    return handle ? VHGetTarget(handle) : object;
}

void VHDescribe(VHandle* handle, VHObjectRecord* out, uintptr_t moduleWord, bool protectedDocument)
{
    *out = VHObjectRecord{};
    // A module or named handle is described even without a target, since its name comes from the
    // string resource or ownName.
    const bool standsAlone = handle->kinds & (kVHModule | kVHNamed);
    TKcObject* target = VHGetTarget(handle);
    if (!target && !standsAlone) return;
    out->handle = handle->serial;
    out->module = uint32_t(moduleWord);
    out->classId = handle->classId;
    if (target && !(handle->kinds & kVHRemoving))
        if (auto* holder = static_cast<TKcScriptHolder*>(target->CastTo(kCETraitScriptHolder)))
            out->holder = holder->count;
    // A module handle in a protected document gets 3 | 0x10 = 0x13, an ordinary object there 0x10.
    out->flags = (standsAlone ? 3 : 0) | (protectedDocument ? kVHRecordProtected : 0);
    VHGetName(handle, out->name, sizeof out->name);
}
