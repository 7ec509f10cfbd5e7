// The bridge object, the class-control dispatch with its error path, and binding by name.
#include "script/scbridge.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkscript.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwframeops.h"
#include "framework/windows/tkwplatform.h"
#include "script/scerror.h"
#include "script/scmember.h"
#include "script/scwalk.h"
#include "script/vhandle.h"
#include "shell/base/vrdappmode.h"
#include "shell/vrddesktop.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Carries the script engine's object messages to framework objects through one current bridge.
// SCRegisterClassControl installs the callback and makes its bridge current; SCHandleClassControl
// then turns the record's serial into a handle, and SCClassControl runs Dispatch inside a catch
// with an error capture of its own. SCCaptureError fills the bridge's error fields during the
// call, and ReportToEngine turns them into a run-time error after a throw. Binding by name leads
// from a text to a handle, whose serial goes into the record. The engine's callbacks find the
// bridge through gCurrent, so registration has to come first.
constexpr uint8_t kScriptCallMode = 15;
constexpr const char* kMainLibrary = "MAINVYNW.DLL";
// Repeats the name of SEDefaultClassControl as text, so renaming that function means changing this
// too.
constexpr const char* kDefaultEntry = "SEDefaultClassControl";

SCcBridge* gCurrent = nullptr;

// The captured error of one call; a nested call keeps its own and gives the outer one back.
struct CapturedError {
    uint32_t code;
    std::string text;
    uint8_t flags;
};

// Copies the error out and clears it, so a nonzero errorCode later in the call was captured by
// that call.
CapturedError Take(SCcBridge* bridge)
{
    CapturedError saved{bridge->errorCode, bridge->errorText, bridge->errorFlags};
    bridge->errorCode = 0;
    bridge->errorText[0] = 0;
    bridge->errorFlags = 0;
    return saved;
}

void GiveBack(SCcBridge* bridge, const CapturedError& saved)
{
    bridge->errorCode = saved.code;
    std::snprintf(bridge->errorText, sizeof bridge->errorText, "%s", saved.text.c_str());
    bridge->errorFlags = saved.flags;
}

// The word lives outside the bridge and is read anew each time; a null pointer counts as no add-in
// call.
bool AddinCall(const SCcBridge* bridge) { return bridge->addinCallWord && *bridge->addinCallWord; }

// The text is copied before its resource is released; an id without text gives an empty string.
std::string ResourceText(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    std::string copy = text ? text : "";
    if (text) TKResourceRelease(text);
    return copy;
}

// Clears the mode only when it is set, so SCClassControl can call this again after ReportToEngine
// has.
void LeaveScriptMode(const SCcBridge* bridge)
{
    if (!AddinCall(bridge) && TKAppModeIsSet(kScriptCallMode)) TKAppSetMode(kScriptCallMode, false);
}

// An error caught in a call becomes the engine's run-time error; severity 0 is dropped.
void ReportToEngine(SCcBridge* bridge, SEcInstance* instance, uint32_t code)
{
    // Only a nonzero code is tested for severity; code 0 goes on and is reported.
    if (code != 0 && TKErrorSeverity(code) == 0) return;
    uint32_t number = kSCErrorNumberUncaptured;
    std::string text;
    if (bridge->errorCode) {
        // With the text given, the captured code itself is the number. Otherwise
        // TKScriptErrorNumber maps it, and a result of 0 becomes kSCErrorNumberDefault. Without a
        // captured code the number stays kSCErrorNumberUncaptured.
        bool given = bridge->errorFlags & kSCErrorTextGiven;
        number = given ? 0 : TKScriptErrorNumber(bridge->errorCode);
        if (!number) number = given ? bridge->errorCode : kSCErrorNumberDefault;
        text = bridge->errorText;
    } else {
        text = ResourceText(kSCErrNoErrorText);
    }
    // Number and text are local copies by now, so a class-control call made from the nested event
    // loop cannot change what is raised.
    LeaveScriptMode(bridge);
    TKFlushInputMessages(1, 1);
    TKRunNestedEventLoop(TKGetApp());
    if (instance)
        instance->RaiseError(number, text.c_str(), kSCErrorCaption, ResourceText(kSCErrorCaption).c_str());
}

// Runs one message; a throw passes through to SCClassControl. Get, set, item and walk messages
// answer kSCNoObject when the handle or the parameters are missing, while reference counting and
// event registration skip a null handle and answer kSCDone, as an unknown message does.
int16_t Dispatch(SCcBridge* bridge, VHandle* handle, uint16_t message, void* parameters)
{
    switch (message) {
    case kSCMsgRefused:
        TKReportError(kSCErrMessage258, nullptr, nullptr, nullptr, 0, 0);
        return kSCDone;
    case kSCMsgAddRef:
        if (handle) ++handle->references;
        return kSCDone;
    case kSCMsgRelease:
        // The count is tested before it is lowered, so a release at 0 neither wraps nor deletes.
        // Going from 1 to 0 ends the walks first, while the handle can still give its serial.
        if (handle && handle->references && --handle->references == 0) {
            SCEndWalks(bridge, handle->serial);
            delete handle;
        }
        return kSCDone;
    case kSCMsgGet: {
        auto* p = static_cast<SCGetParams*>(parameters);
        return handle && p && p->value ? SCGetMember(bridge, handle, p->memberId, p->value) : kSCNoObject;
    }
    case kSCMsgSet: {
        auto* p = static_cast<SCSetParams*>(parameters);
        return handle && p && p->value ? SCSetMember(bridge, handle, p->memberId, p->value) : kSCNoObject;
    }
    case kSCMsgCall: {
        auto* p = static_cast<SCCallParams*>(parameters);
        // A null array is accepted with count 0, but count 2 without arguments is refused. This
        // test precedes the handle's, so bad parameters win over a missing object.
        if (!p || (p->count && !p->arguments)) return kSCBadArguments;
        return handle ? SCCallMember(bridge, handle, p->memberId, p->count, p->arguments) : kSCNoObject;
    }
    case kSCMsgAdvise:
    case kSCMsgUnadvise: {
        TKcObject* object = handle ? VHGetTarget(handle) : nullptr;
        if (!object || !parameters) return kSCNoObject;
        // The throw leaves for SCClassControl's catch before VHSetEventLink is reached, so no link
        // changes.
        if (!object->CastTo(kTKTraitLinkIface)) {
            TKReportError(kSCErrNoLinks, nullptr, nullptr, nullptr, 0, 0);
            TKThrow(kSCErrNoLinks);
        }
        VHSetEventLink(handle, *static_cast<const uint32_t*>(parameters), message == kSCMsgAdvise);
        return kSCDone;
    }
    case kSCMsgQuery270:
        return kSCAnswer270;
    case kSCMsgItem:
        return handle && parameters && static_cast<SCItemParams*>(parameters)->value
                   ? SCIterItem(bridge, handle, static_cast<SCItemParams*>(parameters))
                   : kSCNoObject;
    case kSCMsgFirst:
        return handle && parameters ? SCIterFirst(bridge, handle, static_cast<SCWalkParams*>(parameters))
                                    : kSCNoObject;
    case kSCMsgNext:
        return handle && parameters ? SCIterNext(bridge, handle, static_cast<SCWalkParams*>(parameters))
                                    : kSCNoObject;
    case kSCMsgEnd:
        return handle && parameters ? SCIterEnd(bridge, handle, static_cast<SCWalkParams*>(parameters))
                                    : kSCNoObject;
    case kSCMsgUserWord:
        // Without a handle the output keeps its old value although the status is kSCDone;
        // kSCMsgSameObject does the same.
        if (handle && parameters) *static_cast<uintptr_t*>(parameters) = handle->userWord;
        return kSCDone;
    case kSCMsgSameObject: {
        auto* p = static_cast<SCSameParams*>(parameters);
        if (handle && p) p->result = SCSameObject(handle, p->otherHandle);
        return kSCDone;
    }
    case kSCMsgRegisterEvents:
        if (handle && bridge->events) bridge->events->Register(handle, parameters);
        return kSCDone;
    case kSCMsgUnregisterEvents:
        if (handle && bridge->events) bridge->events->Unregister(handle, parameters);
        return kSCDone;
    default:
        return kSCDone;
    }
}

TKcObject* Find(const std::string& name) { return VRDFindDocumentByName(nullptr, name.c_str(), nullptr); }

// "}" and the decimal serial of a handle of the current module: digits only, within 32 bits.
VHandle* LiveHandleOf(SCcBridge* bridge, const char* digits)
{
    // 64 bits let the test after each digit see the overflow: 4294967295 passes, 4294967296 gives
    // null.
    uint64_t serial = 0;
    if (!*digits) return nullptr;
    for (const char* c = digits; *c; ++c) {
        if (*c < '0' || *c > '9') return nullptr;
        serial = serial * 10 + uint64_t(*c - '0');
        if (serial > UINT32_MAX) return nullptr;
    }
    return bridge->handles ? bridge->handles->Find(uint32_t(serial)) : nullptr;
}

}  // namespace

SCcBridge::SCcBridge(SEcInstance* engine, TKcObject* owner, VHandleList* list, uint16_t zone)
    : TKcObject(kTKModeBase), instance(engine), tool(owner), handles(list)
{
    TKConstructed(this, zone);
}

SCcBridge::~SCcBridge()
{
    SCEndWalks(this, 0);
    // Compared first, so destroying an older bridge leaves a newer one current.
    if (gCurrent == this) gCurrent = nullptr;
}

void* SCcBridge::CastTo(TKClassId id) { return id == 0 ? static_cast<TKcObject*>(this) : nullptr; }

SCcBridge* SCCurrentBridge() { return gCurrent; }

void SCRegisterClassControl(SCcBridge* bridge)
{
    TKClassControlEntry entry{kMainLibrary, kDefaultEntry};
    TKScriptRegisterClassControl(bridge->instance, &entry);
    bridge->instance->SetClassControl(SCHandleClassControl);
    gCurrent = bridge;
}

void SCCaptureError(uint8_t, uint32_t code, const char* text, uint16_t length, uint8_t flags)
{
    SCcBridge* bridge = gCurrent;
    if (!bridge) return;
    bridge->errorCode = code;
    // One byte is kept for the terminator. If the cut falls after the first byte of a two-byte
    // UTF-8 character, text[n] is its second byte (0x80 to 0xBF), so n drops by one and the whole
    // character is left out. Uncut text skips the loop.
    size_t n = text ? std::min<size_t>(length, sizeof bridge->errorText - 1) : 0;
    // Cut at a character's start, never inside one.
    while (n && n < length && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    if (n) std::memcpy(bridge->errorText, text, n);
    bridge->errorText[n] = 0;
    bridge->errorFlags = flags;
}

// Puts the outer call's error aside and installs the capture hook, then restores both whether or
// not Dispatch throws. A nested call, such as one from ReportToEngine's event loop, therefore
// leaves the outer error intact.
int16_t SCClassControl(VHandle* handle, SEcInstance* instance, uint16_t message, SCClassRecord*,
                       void* parameters)
{
    SCcBridge* bridge = gCurrent;
    if (!bridge) return kSCNoObject;
    CapturedError outer = Take(bridge);
    TKErrorReportHook previous = TKSetErrorReportHook(SCCaptureError);
    int16_t status = kSCDone;
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        if (!AddinCall(bridge)) TKAppSetMode(kScriptCallMode, true);
        status = Dispatch(bridge, handle, message, parameters);
    });
    // Restored before the report, so errors reported while ReportToEngine runs go to the previous
    // hook.
    TKSetErrorReportHook(previous);
    if (caught) {
        // A failure reaches the script through RaiseError, not through the status.
        status = kSCDone;
        ReportToEngine(bridge, instance, caught.code);
    }
    LeaveScriptMode(bridge);
    GiveBack(bridge, outer);
    return status;
}

int16_t SCHandleClassControl(SEcInstance* instance, uint16_t message, SCClassRecord* record, void* parameters)
{
    return SCClassControl(record ? VHFromSerial(record->handle) : nullptr, instance, message, record,
                          parameters);
}

// "}123" looks up the live handle with serial 123. Other text is tried whole as a document name,
// and only when that fails is it split at its first comma and resolved by segments. A null or
// empty name binds nothing.
int16_t SCBindObjectByName(SCcBridge* bridge, SCClassRecord* record, uint32_t requestedTag, const char* name,
                           int mode, TKScriptClassIdRecord* classId)
{
    VHandle* handle = nullptr;
    if (name && name[0] == '}') {
        // Hands out the existing handle; no new one is made and no reference is added here.
        handle = LiveHandleOf(bridge, name + 1);
    } else if (name && *name) {
        TKcObject* object = Find(name);
        if (const char* comma = object ? nullptr : std::strchr(name, ','))
            object = VHSplitObjectPath(name, size_t(comma - name), SCResolveListItem);
        if (object) handle = new (kTKAllocTracked, kTKGeneralPool) VHandle(object, 0, bridge->handles, 0);
        // Mode 2 insists on the requested class, except for data links. On a mismatch the handle
        // is deleted and the name is tried with ":" and each part name until one fits; if none
        // does, the result is kSCNoObject.
        if (handle && mode == 2 && handle->classId.words[0] != requestedTag &&
            !(handle->kinds & kVHDataLink)) {
            delete handle;
            handle = nullptr;
            uint32_t count = 0;
            const char* const* parts = TKScriptPartNames(&count);
            for (uint32_t i = 0; !handle && i < count; ++i) {
                TKcObject* object = Find(std::string(name) + ":" + parts[i]);
                TKcObject* named = object ? object->GetNamedObject() : nullptr;
                // The tag is compared on the named object, but the handle is made for the object
                // that Find returned.
                if (named && named->GetOleClassTag() == requestedTag)
                    handle = new (kTKAllocTracked, kTKGeneralPool) VHandle(object, 0, bridge->handles, 0);
            }
        }
    }
    // Written on failure too, so an earlier serial does not survive a failed bind.
    if (record) record->handle = handle ? handle->serial : 0;
    if (handle && mode == 1 && classId) *classId = handle->classId;
    return handle ? kSCDone : kSCNoObject;
}

// Resolves one path segment for VHSplitObjectPath: as a document name without a container, else
// among the container's items. A container without the enumeration trait gives null.
TKcObject* SCResolveListItem(TKcObject* container, const std::string& segment)
{
    if (!container) return Find(segment);
    auto* items = static_cast<TKcEnumIface*>(container->CastTo(kTKTraitEnumIface));
    TKEnumKey key{reinterpret_cast<uintptr_t>(segment.c_str()), 1};
    TKcObject* item = items ? items->FindItem(&key) : nullptr;
    // TKEnumEnd is a marker, not an object, so it is turned into null like a missing item.
    return item && item != TKEnumEnd ? item : nullptr;
}

int16_t SEDefaultClassControl(uint16_t message, SCClassRecord* record, const char* name)
{
    if (message != kSCMsgBindName || !gCurrent) return kSCDone;
    uint32_t tag = record ? record->classId.words[0] : 0;
    // Set before the catch, so a throw during binding leaves kSCNoObject as the answer.
    int16_t status = kSCNoObject;
    // Nothing raised may reach the engine: an object that cannot be bound binds nothing.
    TKCatch([&] {
        TKQuietSection quiet;
        status = SCBindObjectByName(gCurrent, record, tag, name, 2, nullptr);
    });
    return status;
}
