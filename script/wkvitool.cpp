// The scripting-interface tool: construction with the script instance, the bridge and the
// placeholder handles, the start report, the global names and the handle services.
#include "script/wkvitool.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkscript.h"
#include "framework/kernel/tktext.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32resource.h"
#include "script/amaddinmgr.h"
#include "script/idecallback.h"
#include "script/idedebug.h"
#include "script/idemodule.h"
#include "script/scbridge.h"
#include "script/scerror.h"
#include "script/sceventsink.h"
#include "script/sctask.h"
#include "script/scuserfn.h"
#include "script/wsltool.h"

#include <iterator>
#include <utility>

namespace {

// Ties the script engine to the application and owns what that takes. The constructor makes the
// engine instance first and builds the bridge, event sink and placeholder handles only if that
// worked; otherwise the status is kept for Initialise to report. Initialise registers the global
// names. The runtime and then the debugger are opened on request by separate calls, the debugger
// needing an open runtime. The destructor closes them in the opposite order before freeing the
// instance and bridge. Other code finds the tool through one shared pointer, which is null when
// there is none.
constexpr uint32_t kOutOfMemoryStatus = 14;
constexpr uint32_t kInstanceOptions = 0x8000;
constexpr uint32_t kGlobalHelpText = 0xF0703;
constexpr uint32_t kGlobalFlags = 0x2E00;
constexpr uint32_t kRuntimeFlags = 0x10;
constexpr uint32_t kRuntimeOption = 8;
constexpr size_t kErrorTextBytes = 128;  // a script error's text and its end
constexpr TKCodePage kErrorTextCodePage = 1;

WKVIcTool* gTool = nullptr;

// The text is a string id that Initialise resolves through WKVIText; the other two words go to
// RegisterGlobal unchanged.
struct GlobalName {
    uint32_t text;
    uint32_t typeWord;
    uint32_t number;
};
const GlobalName kGlobals[] = {
    {0xF0307, 0x778209, 1}, {0xF0309, 0x78209, 3}, {0xF0308, 0, 2},
    {0xF030A, 0x28209, 4},  {0xF030B, 0x78209, 8},
};

[[noreturn]] void Refuse()
{
    TKReportError(kSCErrNoRuntime, nullptr, nullptr, nullptr, 0, 0);
    // The throw keeps the noreturn promise should the report return, so callers need no code for
    // the failed case.
    TKThrow(kSCErrNoRuntime);
}

}  // namespace

std::string WKVIText(const WKVIcTool* tool, uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadStringFrom(tool->resourceModule, id, &length);
    // The text is copied before its resource is released, so the result stays valid on its own. A
    // missing string gives an empty one.
    std::string copy = text ? text : "";
    if (text) TKResourceRelease(text);
    return copy;
}

WKVIcTool::WKVIcTool(uint32_t module, uint16_t zone) : TKcTool(module, kTKModeBase)
{
    // Set before the instance is made, so code reached during construction already finds the tool
    // through WKVITool.
    gTool = this;
    startStatus = CreateInstance();
    if (startStatus == 0) {
        bridge = new (kTKAllocTracked, kTKGeneralPool) SCcBridge(instance, this, &handles, 0);
        // The bridge shares the tool's word by address, so a change on either side is seen at once
        // by the host messages that test it.
        bridge->addinCallWord = &addinCallWord;
        SCRegisterClassControl(bridge);
        // The event sink needs the engine's adapter: without 'ADPT' there is none, and event
        // registrations do nothing.
        adapter = static_cast<SvcAdapterService*>(SvcGetService(kSvcTagAdapter));
        if (adapter) {
            sink = new (kTKAllocTracked, kTKGeneralPool) SCcEventSink(adapter);
            SCEventSinkStart(sink, instance);
            bridge->events = sink;
        }
        // The results of new can be dropped because each constructor puts its handle in the
        // placeholders list, which deletes it later. Without a target they carry the default class
        // identifier.
        for (uint32_t i = 0; i < kWKVIPlaceholders; ++i)
            new (kTKAllocTracked, kTKGeneralPool) VHandle(nullptr, kVHPlaceholder, &placeholders, 0);
        // The result is kept so that the destructor ends the mark only if one was taken.
        if (SvcEngineMark* mark = SvcScriptEngineMark()) engineMark = mark->Mark();
    }
    TKConstructed(this, zone);
}

WKVIcTool::~WKVIcTool()
{
    // Modules outliving the tool run no script after it.
    for (IDEcMViewDSet* module : modules) module->tool = nullptr;
    // The debugger was opened on the runtime and handed debugSupport, so it is released before
    // either of them goes.
    if (debugger) debugger->Release();
    delete debugSupport;
    if (runtime && closeRuntime) closeRuntime(runtime);
    if (sink) {
        SCEventSinkStop(sink);
        // The bridge outlives the sink by a few lines and must not keep a pointer to it. The
        // exchange below likewise clears the tool's own pointer before the sink's destructor runs.
        bridge->events = nullptr;
        delete std::exchange(sink, nullptr);
    }
    if (adapter) SvcReleaseService(kSvcTagAdapter);
    if (instance) FreeScriptInstance(instance);
    delete bridge;
    if (engineMark) SvcScriptEngineMarkEnd();
    // The handle lists are members and are destroyed after this body; with the pointer cleared,
    // their handles find no tool and skip the sink. A tool made later and already in place is left
    // alone.
    if (gTool == this) gTool = nullptr;
}

void* WKVIcTool::CastTo(TKClassId id)
{
    // Only these three ids are passed on to the base; any other id answers null, even one the base
    // class might know.
    if (id == kTKcSafeObjId || id == kTKcRefCountObjId || id == 0) return TKcTool::CastTo(id);
    return nullptr;
}

TKcObject* WKVIcTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    if (classId == kAMcAddinMgrDsetId)
        return new (kTKAllocTracked, kTKGeneralPool)
            AMcAddinMgrDset(reinterpret_cast<uintptr_t>(this), TKCastTo<TKcNRoot>(owner, kTKcNRootId), mode);
    if (classId != kIDEcMViewDSetId) return nullptr;
    return new (kTKAllocTracked, kTKGeneralPool)
        IDEcMViewDSet(this, TKCastTo<TKcNRoot>(owner, kTKcNRootId), mode);
}

uint16_t WKVIcTool::CreateInstance()
{
    // Without the engine's library the product has no engine: a status of its own, reported once.
    uint16_t status =
        MakeScriptInstance("TVYNR6", "DOCUMENT", WKVIHostEntry, "en", 1, 256, 5, &instance, 0, 1);
    // Success without an instance is turned into status 1, so a status of 0 always means that
    // instance is usable. Nulling it on failure keeps the destructor from freeing it.
    if (status || !instance) {
        instance = nullptr;
        return status ? status : 1;
    }
    // WKVIHostEntry finds the tool through this pointer; without it every host message would
    // simply be answered as done.
    instance->SetHost(this);
    instance->SetOptions(kInstanceOptions);
    return 0;
}

void WKVIcTool::OpenRuntime()
{
    if (runtime) return;
    if (!instance) Refuse();
    // The runtime is opened into a local and stored in the member only after its callback and
    // option are set. A failed attempt thus leaves runtime null and a later call tries again.
    SERuntime* opened = nullptr;
    uint16_t status = 0;
    TKCaught caught = TKCatch([&] {
        uint32_t library = TKLoadComponentLibrary(TKGetApp(), kSERuntimeComponent, 0);
        auto open =
            reinterpret_cast<SEOpenRuntimeFn>(TKGetProcByOrdinal(nullptr, library, kSERuntimeOpenEntry));
        closeRuntime =
            reinterpret_cast<SECloseRuntimeFn>(TKGetProcByOrdinal(nullptr, library, kSERuntimeCloseEntry));
        std::string file = WKVIText(this, kSCRuntimeFileText);
        std::string title = WKVIText(this, kSCRuntimeTitleText);
        // A missing entry point counts as status 1 and so ends in Refuse, without calling through
        // a null pointer.
        status = open && closeRuntime ? open(module, 0, IDERuntimeCallback, instance, kRuntimeFlags,
                                             file.c_str(), 0, title.c_str(), &opened)
                                      : 1;
    });
    if (caught) {
        // The interruption is reported with a flag that lets the call return, and then the caught
        // code is thrown on, so callers see the runtime as not opened.
        TKReportError(kSCErrRuntimeInterrupted, nullptr, nullptr, nullptr, 0, kTKReportReturn);
        TKThrow(caught.code);
    }
    if (status || !opened) Refuse();
    instance->SetEventCallback(WKVIEventCallback);
    opened->SetOption(kRuntimeOption);
    runtime = opened;
}

void WKVIcTool::OpenDebugger()
{
    // Asking again, or asking before OpenRuntime has succeeded, does nothing.
    if (debugger || !runtime) return;
    uint16_t status = 0;
    TKCaught caught = TKCatch([&] {
        uint32_t library = TKLoadComponentLibrary(TKGetApp(), kSEDebuggerComponent, 0);
        auto open =
            reinterpret_cast<SEOpenDebuggerFn>(TKGetProcByOrdinal(nullptr, library, kSEDebuggerOpenEntry));
        // The support object is kept from one attempt to the next, so a retry after a failure does
        // not make a second one.
        if (!debugSupport) debugSupport = new IDEcDebugSupport(this);
        status = open ? open(module, runtime, debugSupport, &debugger) : 1;
    });
    if (caught) {
        // A failed open may have written to the member, and the destructor releases whatever is
        // there, so it is cleared on every failing path.
        debugger = nullptr;
        TKReportError(kSCErrDebuggerInterrupted, nullptr, nullptr, nullptr, 0, kTKReportReturn);
        TKThrow(caught.code);
    }
    if (status == 0 && debugger) return;
    debugger = nullptr;
    // The product goes on without a debugger: said once.
    if (!debuggerReported) TKReportError(kSCErrNoRuntime, nullptr, nullptr, nullptr, 0, kTKReportReturn);
    debuggerReported = true;
}

void WKVIcTool::Initialise()
{
    if (startStatus) {
        if (!startReported)
            TKReportError(
                startStatus == kOutOfMemoryStatus ? uint32_t(kTKErrOutOfMemory) : uint32_t(kSCErrStartFailed),
                nullptr, nullptr, nullptr, 0, kTKReportReturn);
        startReported = true;
        return;
    }
    std::string help = WKVIText(this, kGlobalHelpText);
    for (const GlobalName& global : kGlobals)
        instance->RegisterGlobal(5, WKVIText(this, global.text).c_str(), global.typeWord, global.number,
                                 SCGetTypeLibrary(), help.c_str(), kGlobalFlags);
}

void WKVIReportScriptError(WKVIcTool* tool, uint16_t number)
{
    std::string text;
    // The name is used only when a tool with an open runtime knows the number. Otherwise the
    // number itself is shown: an unknown 1004 is reported with the insert "1004".
    const bool named = tool && tool->runtime && tool->runtime->ErrorText(number, &text) == 0;
    // The runtime's text is cut at a character to what the report holds.
    char buffer[kErrorTextBytes] = {};
    char* out = buffer;
    const TKCopyTruncatedRecord copy{text.c_str(), -1, &out, uint32_t(sizeof buffer), 0, kErrorTextCodePage};
    if (named) TKStrCopyTruncated(&copy);
    const std::string insert = named ? std::string(buffer) : std::to_string(number);
    // An error thrown by the report is caught and dropped here, so telling the user about a script
    // error does not raise another in the caller.
    TKCatch([&] {
        TKReportError(named ? kSCErrScriptText : kSCErrScriptNumber, insert.c_str(), nullptr, nullptr, 0,
                      kTKReportReturn);
    });
}

TKcTool* WKVIToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) WKVIcTool(module, 0); }
WKVIcTool* WKVITool() { return gTool; }

VHandle* SCMakeHandleFor(TKcObject* object, TKScriptClassIdRecord* classId)
{
    // Without a tool the handle belongs to no list, so no list will delete it, but VHFromSerial
    // still finds it.
    auto* handle =
        new (kTKAllocTracked, kTKGeneralPool) VHandle(object, 0, gTool ? &gTool->handles : nullptr, 0);
    handle->userWord = 0;
    if (classId) *classId = handle->classId;
    return handle;
}

void SCSetHandleWord(VHandle* handle, uintptr_t word)
{
    if (handle) handle->userWord = word;
}

const TKScriptTypeLibrary* SCGetTypeLibrary()
{
    const TKScriptTablesRecord* tables = TKScriptTables();
    return tables ? tables->typeLibrary : nullptr;
}
