// The script runtime (component 1002): per module word its scripts and their machine, runs on
// fibers driven by the task that drives the runtime, events by their bound handlers, global
// subs and @functions defined from texts, the objects shown and the editor.
#pragma once

#include "script/engine/lang/selang.h"
#include "script/engine/semodule.h"
#include "script/seengine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SEcEngineInstance;
class SEcRun;

class SEcEngineRuntime final : public SERuntime {
public:
    SEcEngineRuntime(SEcEngineInstance* instance, SERuntimeCallback callback, std::string title);
    ~SEcEngineRuntime();

    void SetOption(uint32_t value) override { option_ = value; }
    uint16_t CallByName(uintptr_t module, uintptr_t handle, const char* name, uint32_t count,
                        const SCValue* values, uint32_t option) override;
    void LastValue(SCValue* out) override;
    void* SetCurrentTask(void* task) override;
    uint16_t FireEvent(uintptr_t module, uintptr_t handle, uintptr_t iface, uint32_t eventId, uint32_t count,
                       const SCValue* values, uint32_t zero, uint8_t flag) override;
    uint16_t RunDefault(uintptr_t module, uintptr_t handle, uint32_t mode) override;
    uint16_t Signature(uintptr_t module, uintptr_t handle, const char* name, SESignature* out) override;
    uint16_t CallSigned(uintptr_t module, uintptr_t handle, const SESignature* signature, uint32_t count,
                        const SCValue* values, uint32_t option) override;
    uint16_t RunModule(uintptr_t module, uint32_t option) override;
    uint16_t EndOfDefault(uintptr_t, uintptr_t) override { return 0; }
    uint16_t Step() override;
    uint16_t Resume(uintptr_t value, uint8_t kind) override;
    void* CurrentTask() override { return currentTask_; }
    uint32_t TakeMessage(MSG*) override { return 0; }  // the runtime never holds the message hook
    uint16_t AddObject(uintptr_t module, uintptr_t handle) override;
    uint16_t RemoveObject(uintptr_t module, uintptr_t handle) override;
    uint16_t SetCurrentObject(uintptr_t module, uintptr_t handle) override;
    uintptr_t CurrentObject(uintptr_t module) override;
    void ReenterOne(uintptr_t module, uint32_t zero) override;
    void ReenterTwo(uintptr_t module, uint32_t zero) override;
    void SetTitle(uintptr_t module, const char* text) override;
    uint16_t RefreshObject(uintptr_t module, uintptr_t handle, uint32_t zero) override;
    void Modal(uint32_t on) override;
    uint16_t BindHandler(uintptr_t module, uintptr_t handle, uint32_t eventId, const char* name) override;
    uint16_t Define(uintptr_t module, uintptr_t handle, uint32_t kind, uint32_t zero, const char* text,
                    uint32_t zero2, uint32_t value, uint32_t word) override;
    uint16_t Check(uintptr_t module, uintptr_t handle, uint32_t kind, uint32_t zero, const char* text,
                   uint32_t zero2) override;
    uint16_t FreeName(uintptr_t module, uintptr_t handle, uintptr_t object, uint32_t kind,
                      std::string* name) override;
    uint16_t Import(uintptr_t module, uint32_t kind, const char* path, uint32_t zero) override;
    uint16_t ErrorText(uint32_t number, std::string* text) override;
    void Show(uintptr_t module) override;
    void Hide(uintptr_t module) override;
    void Set(uintptr_t module, const char* text) override;
    uint32_t State(uintptr_t module) override;
    uint16_t ShowEditor(uintptr_t module, uintptr_t handle) override;
    // A script file's scripts are no module's object: the record is left as it is.
    void OpenScriptFile(const char*, uint32_t, VHObjectRecord*) override {}
    void ModuleDeleted(uintptr_t module) override;
    void SetClosed(uintptr_t module, uint32_t closed) override;
    void ForgetModule(uintptr_t module) override;
    void Update(uintptr_t module) override;
    uint32_t RunningTest(uintptr_t module) override;
    uint32_t RunState(uintptr_t module) override;
    void EndRun(uintptr_t module) override;
    uint16_t ListText(uintptr_t module, uintptr_t handle, const char* text, std::string* out) override;
    uint16_t Enumerate(uintptr_t module, uintptr_t handle, uint32_t kind, void* data,
                       void (*callback)(void* data, const char* name, uint32_t kind,
                                        uint32_t flags)) override;
    uint16_t LoadScriptFile(const char* path, uint32_t zero, uint32_t mode) override;
    uint16_t RunScriptFile(const char* path, const char* entry, uint32_t zero, uint32_t zero2,
                           uint32_t mode) override;

    // The engine's side.
    uintptr_t FindModuleByName(const std::u16string& name);
    SEModuleScripts* Scripts(uintptr_t module);  // made on first ask, loaded once
    // The source the editor gives back: written, compiled; a syntax error described. 0 or its number.
    uint16_t TakeSource(uintptr_t module, std::u16string source, SESyntaxError* syntax);
    // Runs the Sub named, as the editor's run does; 0, 1 while it runs on, or the error number.
    uint16_t RunSub(uintptr_t module, const std::u16string& name);
    // The scripts a handle holds of its own (a named script's), read on first ask; the module's
    // when the handle is the module's own or none, or, unless evenEmpty, holds no scripts.
    SEScripts* ScriptsOf(SEModuleScripts* scripts, uintptr_t handle, bool evenEmpty);
    // The place and text of a syntax error of the module, as the user is told it.
    std::u16string SyntaxText(uintptr_t module, const SESyntaxError& syntax);
    SEcStreams& Streams() { return streams_; }
    SEcEngineInstance* Instance() const { return instance_; }
    const std::string& Title() const { return title_; }

private:
    // A run of the module's scripts (handle 0) or of the handle's own.
    uint16_t Start(uintptr_t module, uintptr_t handle, std::function<uint32_t(SEScripts*)> body);
    uint16_t Finish(SEcRun* run);
    void Ended(uintptr_t module, uintptr_t handle);
    SEScripts* Find(uintptr_t module, uintptr_t handle);  // kept scripts only; null without
    bool Lives(uintptr_t module, uint32_t handle);  // the module still has the handle
    uint16_t RunMainOf(uintptr_t module, uintptr_t handle);
    uint16_t RunSubOf(uintptr_t module, uintptr_t handle, const std::u16string& name);
    // The scripts replaced by the source (kept for the end of the runs while they run).
    uint16_t Replace(uintptr_t module, SEScripts* scripts, std::u16string source, SESyntaxError* syntax);
    uint16_t ReadScriptFile(uintptr_t module, const char* path, std::u16string* text,
                            std::shared_ptr<const SEModule>* compiled = nullptr);
    std::u16string PlaceText(const std::u16string& name, const SESyntaxError& syntax);
    void TellChanges(uintptr_t module, const SEScripts* scripts, const std::u16string& source);
    SEModuleScripts* Ready(uintptr_t module, uint16_t* error);
    std::vector<SEValue> Arguments(SEModuleScripts* scripts, uint32_t count, const SCValue* values);
    void Remember(uint32_t number, std::u16string text);
    uint16_t FileError(uint32_t number, const char* path);  // remembered with the path; the number
    uint16_t AddText(uintptr_t module, SEScripts* scripts, const std::u16string& text);

    SEcEngineInstance* instance_;
    SEcStreams streams_;
    std::string title_;
    uint32_t option_ = 0;
    void* currentTask_ = nullptr;
    uint32_t modal_ = 1;
    std::map<uintptr_t, std::unique_ptr<SEModuleScripts>> modules_;
    std::vector<std::unique_ptr<SEcRun>> runs_;  // runs begun, in order; the innermost last
    std::map<SEcRun*, std::pair<uintptr_t, uintptr_t>> runModules_;  // its module and own scripts
    std::map<std::string, std::unique_ptr<SEScripts>> files_;  // the script files loaded, by path
    SEValue lastValue_;
    uintptr_t lastModule_ = 0;
    uint32_t lastNumber_ = 0;  // the last error's number and text
    std::u16string lastText_;
};
