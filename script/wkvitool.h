// The scripting-interface tool (WKVI): the tool through which the product hosts the script
// engine. It makes and owns the script instance, the object bridge and the placeholder
// handles, and answers the engine's host messages.
#pragma once

#include "framework/kernel/tktool.h"
#include "platform/services/svcengine.h"
#include "script/sctask.h"
#include "script/seengine.h"
#include "script/vhandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IDEcMViewDSet;
class SCcBridge;
class SCcEventSink;
class IDEcDebugSupport;
class SCcUserFunctions;

inline constexpr uint32_t kWKVIPlaceholders = 3;

// Host messages.
enum : uint32_t {
    kWKVIHostBeep = 2,
    kWKVIHostStopPoll = 8,
    kWKVIHostYield = 12,
    kWKVIHostGlobal = 14,
    kWKVIHostSetGlobal = 15,
    kWKVIHostGlobalAlt = 16,
    kWKVIHostInputBox = 25,
    kWKVIHostMessageBox = 26,
    kWKVIHostBind = 28,
    kWKVIHostSetGlobalAlt = 29,
    kWKVIHostTextTest = 32,
    kWKVIHostConstant = 34,
    kWKVIHostFindModule = 35,
    kWKVIHostQuery36 = 36,
};
// Parameters of the host messages.
struct WKVIGlobalParams {
    uint32_t number;
    SCValue value;  // out: a product object
};
struct WKVIMessageBoxParams {
    const char* text;
    const char* caption;
    uint16_t flags;
    int16_t result;  // out
};
struct WKVIBindParams {
    SCClassRecord* record;  // out: the tool's bind record
    uintptr_t words[2];  // out: 0, 0
};
struct WKVIConstantParams {
    int16_t found;  // out
    SCValue value;  // out: the constant's code
};
struct WKVIModuleParams {
    uintptr_t module;  // out
    uint32_t zero;
};

class WKVIcTool final : public TKcTool {
public:
    WKVIcTool(uint32_t module, uint16_t zone);
    ~WKVIcTool() override;

    void* CastTo(TKClassId id) override;  // the safe and counted object, 0
    // A document's script module, and the application's add-in manager; the recorder is not
    // built (null).
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;
    // Puts its menus into the application's bar; reports a failed start once; registers the
    // global names.
    void Initialise() override;
    uint16_t CreateInstance();  // WKVICreateInstance: the engine's status
    // WKVIOpenRuntime: opens the engine's runtime on first use; raises when it cannot (0x800FC105
    // when the library refuses, 0x800FC107 when an error ends it), and the next use tries again.
    void OpenRuntime();
    // WKVIOpenDebugger: opens the engine's debugger with a support object once the runtime is
    // open; a debugger that does not open is reported once (0x800FC105), an error ending the
    // opening reported (0x800FC106) and raised; the next use tries again.
    void OpenDebugger();

    SEcInstance* instance = nullptr;
    uint16_t startStatus = 0;
    bool startReported = false;
    SCcBridge* bridge = nullptr;
    SvcAdapterService* adapter = nullptr;  // the engine's 'ADPT' service; none: no event sink
    SCcEventSink* sink = nullptr;  // made and started with the adapter
    uint32_t engineMark = 0;
    SERuntime* runtime = nullptr;
    SECloseRuntimeFn closeRuntime = nullptr;
    SEDebugger* debugger = nullptr;  // none until opened
    IDEcDebugSupport* debugSupport = nullptr;  // made as the debugger is opened
    bool debuggerReported = false;  // a debugger that would not open was reported
    VHandleList handles;  // the handles made while no script module is current
    VHandleList placeholders;
    SCClassRecord bindRecord;
    uint32_t stopFlag = 0;
    uint32_t queueCalls = 0;  // while a run goes on, procedure calls from dialogs are queued as tasks
    uint32_t addinCallWord = 0;
    uint32_t scriptEvents = 1;
    std::vector<IDEcMViewDSet*> modules;  // the documents' script modules, in order of making
    IDEcMViewDSet* runningModule = nullptr;  // the module a script session runs its files in
    SCPendingCall pending;  // the procedure call being fired
    bool errorReported = false;  // a script's run-time error was reported
    std::unique_ptr<SCcUserFunctions> userFunctions;  // made on first use
};

// WKVIReportScriptError: a script error reported with the runtime's text of its number (cut to
// 127 bytes), or with the number when the runtime gives none; an error of the report is dropped.
void WKVIReportScriptError(WKVIcTool* tool, uint16_t number);
TKcTool* WKVIToolCt(uint32_t module);
WKVIcTool* WKVITool();  // the tool, or null before it is made
// A text of the tool's language module ("" when it has none).
std::string WKVIText(const WKVIcTool* tool, uint32_t id);
// The host callback given to the instance: finds the tool through the instance's host.
int16_t WKVIHostEntry(SEcInstance* instance, uint32_t message, const char* text, void* parameters);
int16_t WKVIHostCallback(WKVIcTool* tool, uint32_t message, const char* text, void* parameters);
// SCMakeHandleFor: a new handle for object, its user word 0, its class identifier copied out.
VHandle* SCMakeHandleFor(TKcObject* object, TKScriptClassIdRecord* classId);
void SCSetHandleWord(VHandle* handle, uintptr_t word);
// The type-library record of the scripting tables, or null.
const TKScriptTypeLibrary* SCGetTypeLibrary();
