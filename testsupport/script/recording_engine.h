// A script engine for tests: the script-file library's entries 10 and 11 registered as a
// built-in module, and an instance that records every call made on it and answers with the
// statuses a test scripts. It plays a script's side of the boundary: class-control messages
// through the entry registered for a class, and host messages through the host callback.
#pragma once

#include "script/seengine.h"

#include "platform/services/svcengine.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class RecordingEngine final : public SEcInstance {
public:
    // TKScriptRegistrar
    void RegisterClass(uint32_t kind, const char* module, const char* entry,
                       const TKScriptTypeLibrary* library, const TKScriptClassIdRecord& record) override;
    void RegisterName(uint32_t kind, const char* name, uint16_t code,
                      const TKScriptTypeLibrary* library) override;
    // SEcInstance
    uint32_t MakeString(const char* text, int32_t length) override;
    std::string TextOfString(uint32_t handle) override;
    void AddReference(uint32_t handle) override;
    int CurrencyToReal(const SCValue& value, double* real) override;
    void RegisterGlobal(uint32_t kind, const char* name, uint32_t typeWord, uint32_t number,
                        const TKScriptTypeLibrary* library, const char* help, uint32_t flags) override;
    void RaiseError(uint32_t number, const char* text, uint32_t messageId, const char* caption) override;
    void SetOptions(uint32_t options) override;
    void SetHost(void* host) override;
    void* GetHost() override { return host_; }
    void SetSearchPath(const char* path) override;
    void SetEventCallback(SEEventCallback callback) override;
    uintptr_t FindModule(const char* text) override;
    void SetYearWindow(uint32_t year, uint32_t pivot) override;
    void SetClassControl(SEClassControl control) override { classControl = control; }

    // The script's side: a class-control message through the entry the class was registered
    // with (the default entry's signature for 259), and a host message.
    int16_t ClassControl(uint16_t message, SCClassRecord* record, void* parameters);
    int16_t BindName(SCClassRecord* record, const char* name);
    int16_t Host(uint32_t message, const char* text, void* parameters);
    SCValue String(const char* text);  // a string value of a new engine string

    std::vector<std::string> calls;  // one line per call, in order
    std::map<uint32_t, std::string> strings;
    std::map<std::string, uintptr_t> modules;  // what FindModule answers
    std::string classControlModule, classControlEntry;  // of the first registered class
    SEHostCallback hostCallback = nullptr;
    SEEventCallback eventCallback = nullptr;
    SEClassControl classControl = nullptr;
    int currencyStatus = 0;
    uint32_t raisedNumber = 0;
    std::string raisedText;

private:
    void* host_ = nullptr;
    uint32_t lastString_ = 0;
};

// The engine's runtime: a procedure run plays what the test gives it.
class RecordingRuntime final : public SERuntime {
public:
    void SetOption(uint32_t option) override;
    uint16_t CallByName(uintptr_t module, uintptr_t handle, const char* name, uint32_t count,
                        const SCValue* values, uint32_t option) override;
    void LastValue(SCValue* out) override { *out = lastValue; }
    void* SetCurrentTask(void* task) override;
    uint16_t FireEvent(uintptr_t module, uintptr_t handle, uintptr_t iface, uint32_t eventId, uint32_t count,
                       const SCValue* values, uint32_t zero, uint8_t flag) override;
    uint16_t RunDefault(uintptr_t module, uintptr_t handle, uint32_t mode) override;
    uint16_t Signature(uintptr_t module, uintptr_t handle, const char* name, SESignature* out) override;
    uint16_t CallSigned(uintptr_t module, uintptr_t handle, const SESignature* signature, uint32_t count,
                        const SCValue* values, uint32_t option) override;
    uint16_t RunModule(uintptr_t module, uint32_t option) override;
    uint16_t EndOfDefault(uintptr_t module, uintptr_t handle) override;
    uint16_t Step() override;
    uint16_t Resume(uintptr_t value, uint8_t kind) override;
    void* CurrentTask() override { return currentTask; }
    uint32_t TakeMessage(MSG* message) override;
    uint16_t AddObject(uintptr_t module, uintptr_t handle) override;
    uint16_t RemoveObject(uintptr_t module, uintptr_t handle) override;
    uint16_t SetCurrentObject(uintptr_t module, uintptr_t handle) override;
    uintptr_t CurrentObject(uintptr_t) override { return currentObject; }
    void ReenterOne(uintptr_t module, uint32_t zero) override
    {
        calls.push_back("reenter one " + std::to_string(module) + " " + std::to_string(zero));
    }
    void ReenterTwo(uintptr_t module, uint32_t zero) override
    {
        calls.push_back("reenter two " + std::to_string(module) + " " + std::to_string(zero));
    }
    void SetTitle(uintptr_t module, const char* text) override
    {
        calls.push_back("title " + std::to_string(module) + " " + text);
    }
    uint16_t RefreshObject(uintptr_t module, uintptr_t handle, uint32_t zero) override
    {
        calls.push_back("refresh " + std::to_string(module) + " " + std::to_string(handle) + " " +
                        std::to_string(zero));
        return objectAnswer;
    }
    void Modal(uint32_t on) override { calls.push_back("modal " + std::to_string(on)); }
    uint16_t BindHandler(uintptr_t module, uintptr_t handle, uint32_t eventId, const char* name) override;
    uint16_t Define(uintptr_t module, uintptr_t handle, uint32_t kind, uint32_t zero, const char* text,
                    uint32_t zero2, uint32_t value, uint32_t word) override;
    uint16_t Check(uintptr_t module, uintptr_t handle, uint32_t kind, uint32_t zero, const char* text,
                   uint32_t zero2) override;
    uint16_t FreeName(uintptr_t module, uintptr_t handle, uintptr_t object, uint32_t kind,
                      std::string* name) override;
    uint16_t Import(uintptr_t module, uint32_t kind, const char* path, uint32_t zero) override;
    uint16_t ErrorText(uint32_t number, std::string* text) override;
    void Show(uintptr_t module) override { calls.push_back("show " + std::to_string(module)); }
    void Hide(uintptr_t module) override { calls.push_back("hide " + std::to_string(module)); }
    void Set(uintptr_t module, const char* text) override
    {
        calls.push_back("set " + std::to_string(module) + " " + text);
    }
    uint32_t State(uintptr_t) override { return editorState; }
    // An editor that opens shows the module.
    uint16_t ShowEditor(uintptr_t module, uintptr_t handle) override
    {
        calls.push_back("show editor " + std::to_string(module) + " " + std::to_string(handle));
        if (!showEditorAnswer) editorState = 1;
        return showEditorAnswer;
    }
    void OpenScriptFile(const char* name, uint32_t mode, VHObjectRecord* out) override;
    void ModuleDeleted(uintptr_t module) override
    {
        calls.push_back("module deleted " + std::to_string(module));
    }
    void SetClosed(uintptr_t module, uint32_t closed) override
    {
        calls.push_back("closed " + std::to_string(module) + " " + std::to_string(closed));
    }
    void ForgetModule(uintptr_t module) override { calls.push_back("forget " + std::to_string(module)); }
    void Update(uintptr_t module) override { calls.push_back("update " + std::to_string(module)); }
    uint32_t RunningTest(uintptr_t) override { return running; }
    uint32_t RunState(uintptr_t) override { return runState; }
    void EndRun(uintptr_t module) override { calls.push_back("end run " + std::to_string(module)); }

    // The states that runs and steps answer in turn (0, ended, once they are used up).
    std::vector<uint16_t> states;
    void* currentTask = nullptr;
    std::vector<std::string> calls;
    std::function<void(const char* name, uint32_t count, const SCValue* values)> onCall;
    std::function<void()> onFire;  // as an event's handler runs
    const SCValue* fireValues = nullptr;  // the values of the event whose handler runs
    std::function<void()> onStep;  // as a run goes on a step or is resumed
    uint32_t messages = 0;  // messages taken through the message hook
    uintptr_t currentObject = 0;  // set by SetCurrentObject unless refused
    uint16_t objectAnswer = 0;  // what the object operations and BindHandler answer
    uint16_t defineAnswer = 0;  // what Define answers
    uint16_t checkAnswer = 0;  // what Check answers
    uint16_t freeNameAnswer = 0;  // what FreeName answers, giving freeName when 0
    std::string freeName = "Sub1";
    uint16_t importAnswer = 0;  // what Import answers
    uint32_t editorState = 0;  // what State answers
    uint32_t running = 0;  // what RunningTest answers
    uint32_t runState = 0;  // what RunState answers
    uint16_t showEditorAnswer = 0;  // what ShowEditor answers
    uint16_t errorTextAnswer = 0;  // what ErrorText answers, giving errorText when 0
    uint16_t signatureAnswer = 0;  // what Signature answers, giving signature when 0
    SESignature signature;
    std::string errorText = "Type mismatch";
    uint32_t scriptFileHandle = 0;  // what OpenScriptFile describes, 0: nothing
    // The product's callback, as the runtime was opened with it: Ask calls it for a module.
    SERuntimeCallback callback = nullptr;
    uint32_t Ask(uintptr_t module, uint32_t code, uintptr_t in, void* out)
    {
        return callback(this, module, code, in, out);
    }
    SCValue lastValue;
};

// The engine's adapter service and mark, lent to the services library while a test wants them.
class RecordingAdapterService final : public SvcAdapterService {
public:
    uint32_t CreateAdapter(SvcAdapter** out, void*) override
    {
        *out = nullptr;
        return 1;
    }
    void DestroyAdapter(SvcAdapter*) override {}
};
class RecordingMark final : public SvcEngineMark {
public:
    uint32_t Mark() override { return mark; }
    void Released() override { ++released; }
    uint32_t mark = 0;
    int released = 0;
};

// Registers the engine's library (once per program) and answers the instance that entry 10 made
// last (null before). makeStatus is what entry 10 answers next (0: makes an instance).
void RecordingEngineInstall();
RecordingEngine* RecordingEngineLast();
void RecordingEngineSetMakeStatus(uint16_t status);
// The runtime (component 1002) entry 212 opened last (null before); openStatus is what it
// answers next (0: opens one).
RecordingRuntime* RecordingRuntimeLast();
void RecordingRuntimeSetOpenStatus(uint16_t status);
