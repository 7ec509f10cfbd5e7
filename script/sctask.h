// Script tasks: scripts never run inside the code that asks for them. A procedure call or an
// object's event becomes a task of the scheduler that drives the script runtime until the
// script has ended and then destroys itself; an event raised while a command or a modal loop
// runs is deferred and run after it.
#pragma once

#include "framework/kernel/tktask.h"
#include "framework/kernel/tkvalue.h"
#include "script/seengine.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class IDEcMViewDSet;
class TKcEventTask;
class VHandle;
class WKVIcTool;

inline constexpr uint8_t kSCScriptTaskPriority = 127;
inline constexpr uint16_t kSCScriptTaskFlags = 0x801;
inline constexpr size_t kSCProcedureNameChars = 120;

// Run modes of a procedure call: by name (or the module's main code without one), the
// handle's default procedure, or by name with the handle removed from the module afterwards.
enum : uint32_t { kSCRunByName = 0, kSCRunDefault = 1, kSCRunAndRemove = 2 };
// Kinds of a firing.
enum : uint32_t { kSCFireEvent = 0, kSCFireProcedure = 1 };

// What the sender of an event gives: the argument records (count of them, then the record
// that receives the handler's result), a word passed to the task, whether the event runs at
// once even inside a command or modal loop, and whether the sender wants the result.
struct SCEventArgs {
    uint16_t count = 0;
    TKArgRecord* args = nullptr;
    uint32_t word = 0;
    uint16_t runAtOnce = 0;
    uint32_t wantResult = 0;
};

// A procedure call waiting to be fired (the tool's pending call).
struct SCPendingCall {
    std::string name;
    std::vector<SCValue> values;
    uint32_t runMode = kSCRunByName;
    uint32_t option = 0;
};

class SCcScriptTask final : public TKcTask {
public:
    // SCScriptTaskInit: the module attached to the runtime when the tool still keeps it open.
    // The task's own message pump, of the modal kind without keyboard and mouse, keeps the
    // windows painted while the script runs; it goes with the task.
    SCcScriptTask(const char* name, IDEcMViewDSet* module, VHandle* handle);
    ~SCcScriptTask() override;
    void Run() override;  // SCScriptTaskRun: one run, then the task destroys itself

    TKcEventTask* pump = nullptr;
    IDEcMViewDSet* module;  // checked against the tool's modules before use
    uint32_t handle = 0;  // the serial of the handle the script is about, or 0
    bool dialogEvent = false;  // an event the runtime raised for one of its dialogs
    uintptr_t data = 0;  // a dialog event's data, handed back to the runtime with it
    uint8_t flag = 0;  // a dialog event's flag
    std::string procedure;  // empty: no name
    std::vector<SCValue> values;
    uint32_t eventId = 0;  // 0: a procedure call
    uint32_t option = 0;
    uint32_t runMode = kSCRunByName;
    TKArgRecord* result = nullptr;  // receives the handler's result, or null
    uint32_t wantResult = 0;
    uint32_t word = 0;
    uintptr_t resumeValue = 0;  // set by the runtime's callback while the script waits
    uint8_t resumeKind = 0;
    bool resumePending = false;
    bool done = false;
    bool sync = false;  // runs at once, its script call depth counted
    bool undoable = false;  // its script runs inside one undoable step, which stays in the log
};

// SCProcTaskCtor2 (ordinal 3012): a procedure call; the name is kept only when the run mode
// is not the default procedure's.
SCcScriptTask* SCProcTaskCtor2(IDEcMViewDSet* module, VHandle* handle, const char* name, uint32_t count,
                               const SCValue* values, uint32_t option, uint32_t runMode, uint32_t wantResult);
// SCEventTaskCtor (ordinal 3013): the script event of an object.
SCcScriptTask* SCEventTaskCtor(IDEcMViewDSet* module, VHandle* handle, uint32_t count, const SCValue* values,
                               TKArgRecord* result, uint32_t eventId, uint32_t wantResult);
// SCDialogEventTaskCtor: an event that the runtime raised for one of its dialogs, with its data,
// argument values and flag; it belongs to no module and no handle.
SCcScriptTask* SCDialogEventTaskCtor(uint32_t eventId, uintptr_t data, uint32_t count, const SCValue* values,
                                     uint8_t flag);
void SCScriptTaskSetSync(SCcScriptTask* task, bool sync);
bool SCScriptTaskIsSync(const SCcScriptTask* task);
// WKVIEventCallback: the runtime's event of one of its dialogs runs as a "DLG Event Task",
// waited for when the caller is a task that may wait.
void WKVIEventCallback(uintptr_t data, uint32_t eventId, uint32_t count, SCValue* arguments, uint32_t flag);

// WKVIFireEvent: runs or defers an event (kind 0) or the tool's pending procedure call (kind
// 1), only while the tool's script events are on. args may be null.
void WKVIFireEvent(WKVIcTool* tool, IDEcMViewDSet* module, VHandle* handle, uint32_t eventId,
                   SCEventArgs* args, uint32_t kind);
// WKVIRunProcedure: the call becomes the tool's pending call and is fired at once.
void WKVIRunProcedure(WKVIcTool* tool, IDEcMViewDSet* module, VHandle* handle, const char* name,
                      uint32_t option, uint32_t runMode);
// WKVIRunDialogProcedure: a dialog's procedure call. While a run goes on (the tool queues
// calls) it runs as a task of its own, waited for; otherwise the runtime calls it at once.
// False when there is no module to call it in.
bool WKVIRunDialogProcedure(WKVIcTool* tool, IDEcMViewDSet* module, VHandle* handle, const char* name,
                            uint32_t count, const SCValue* values);
// A deferred call: an event or procedure call waiting for its command or modal loop to end.
// The handle is known by its serial; the module is checked against the tool's before the run.
class SCcDeferredEvent final : public TKcObject {
public:
    SCcDeferredEvent(IDEcMViewDSet* module, uint32_t handle, uint32_t eventId, uint32_t kind,
                     SCPendingCall call, std::vector<SCValue> values, uint32_t word, uint32_t wantResult);
    void* CastTo(TKClassId id) override;  // 0 only

    IDEcMViewDSet* module;
    uint32_t handle;
    uint32_t eventId;
    uint32_t kind;  // kSCFireProcedure or kSCFireEvent
    SCPendingCall call;  // a procedure call's
    std::vector<SCValue> values;  // an event's arguments, converted as it was deferred
    uint32_t word;
    uint32_t wantResult;
};
// A queue of deferred calls, in order; its cell is null while nothing is queued.
using SCEventQueue = std::deque<SCcDeferredEvent*>;

// SCRunEventQueue (ordinal 1307): empties the queue of the cell, which is null afterwards
// (calls queued meanwhile go to a new queue). Each record becomes its task and a "DeleteObject"
// task that deletes the record after it; an event whose module the tool dropped is skipped, an
// event whose handle has no object makes no task. A task about an object runs at once when the
// running task may wait for it (not the event pump), else when the scheduler reaches it.
void SCRunEventQueue(SCEventQueue** cell);
// The application's queue, which the command dispatch runs at the end of every command.
void SCRunApplicationQueue();
// SCFreeGlobalLists (ordinal 2099): discards every deferred event and resets the modal count.
void SCFreeGlobalLists();
// How many events wait, in the application's queue and in the modal loop's.
size_t SCDeferredCount();
