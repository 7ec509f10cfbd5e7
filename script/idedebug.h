// Debugger support: the object through which the script debugger reaches the spreadsheet
// (names, the runtime taken and given back, runs of its own objects while it waits, nested
// message loops and the stream records it keeps its data in), the task that runs one of its
// objects ("DLG Run Task") and the scheduler's barrier for the running task.
#pragma once

#include "framework/kernel/tktask.h"
#include "script/seengine.h"

#include <atomic>
#include <cstdint>

class IDEcMViewDSet;
class WKVIcTool;

class IDEcDebugSupport final : public SEDebugSupport {
public:
    explicit IDEcDebugSupport(WKVIcTool* tool) : tool(tool) {}  // IDEDebugSupportCtor
    ~IDEcDebugSupport();  // its message hook goes
    IDEcDebugSupport(const IDEcDebugSupport&) = delete;
    IDEcDebugSupport& operator=(const IDEcDebugSupport&) = delete;

    void WindowAndTitle(uintptr_t module, HWND* window, char* buffer, size_t size) override;
    void DebuggerTitle(char* buffer, size_t size) override;
    void ModuleName(uintptr_t module, char* buffer, size_t size) override;
    void Enable(uintptr_t module, uint32_t on) override;
    uint16_t RunDefault(uintptr_t module, uintptr_t handle, uint32_t code) override;
    void DocumentCommand(uintptr_t module) override;
    void DocumentChanged(uintptr_t module) override;
    void UpdatePanel(uint32_t* word) override;
    uint32_t FireDialogEvent(uint32_t event, uintptr_t module, uintptr_t text, TKValue* record,
                             uint32_t count, SCValue* arguments, uint32_t flags) override;
    void LinkDocument(uintptr_t module) override;
    void UnlinkDocument(uintptr_t module) override;
    uint32_t BreakOrRun(SEDebugRunnable* object, uintptr_t module, uint32_t id, uint32_t mode) override;
    uint32_t RunLater(SEDebugRunnable* object, uintptr_t module, uint32_t value) override;
    void BeginWait(uintptr_t module, uint32_t id, uint32_t on) override;
    void EndWait(uintptr_t module, uint32_t id, uint32_t mode) override;
    void MessageHook(SEDebugger* debugger, uintptr_t module, uint32_t on) override;
    void StreamUseUp(uintptr_t module) override;
    void StreamUseDown(uintptr_t module, uint32_t id) override;
    TKcChunkStream* OpenStream(uintptr_t module, uint32_t id, uint32_t write) override;
    uint32_t WriteStream(TKcChunkStream* stream, const void* data, uint32_t length) override;
    uint32_t ReadStream(TKcChunkStream* stream, void* buffer, uint32_t length) override;
    uint32_t SeekStream(TKcChunkStream* stream, uint32_t position) override;
    uint32_t StreamLength(TKcChunkStream* stream) override;
    uint32_t CloseStream(TKcChunkStream* stream) override;

    // The record of the application's message hook while the debugger takes the messages.
    struct HookRecord {
        uint32_t kind = 0;  // 2: the debugger receives the messages
        SEDebugger* debugger = nullptr;
    };

    WKVIcTool* tool;
    HookRecord hook;
};
inline constexpr uint32_t kIDEHookDebugger = 2;

// IDEDebuggerHook: the application's message hook while the debugger takes the messages.
uint32_t IDEDebuggerHook(uintptr_t record, MSG* message);

// The module of a runtime word among the tool's modules, or null.
IDEcMViewDSet* IDEDebugModule(const WKVIcTool* tool, uintptr_t word);

// "DLG Run Task": runs one of the debugger's objects for a module, its break run (mode 0) or its
// deferred run after an empty undo step (mode 1), and then, while the run goes on, yields and
// waits for window messages until the debugger ends the wait (the done flag). It is the
// scheduler's barrier while it runs, and destroys itself at the end.
class IDEcRunTask final : public TKcTask {
public:
    // IDERunTaskCtor
    IDEcRunTask(SERuntime* runtime, SEDebugRunnable* object, IDEcMViewDSet* module, uint32_t value,
                uint32_t mode);
    void Run() override;  // IDERunTaskRun

    SERuntime* runtime;
    SEDebugRunnable* object;
    IDEcMViewDSet* module;  // null once the module went
    uint32_t value;
    uint32_t mode;
    bool done = false;
};
inline constexpr uint32_t kIDERunBreak = 0;
inline constexpr uint32_t kIDERunDeferred = 1;

// TKRunningTaskBarrier (ordinal 276): the scheduler's running task becomes its barrier with the
// wake word, or (null) stops being it; 0 when no task is running.
uint32_t TKRunningTaskBarrier(std::atomic<uint32_t>* wakeWord);
