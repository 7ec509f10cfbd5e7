// A script engine for tests: the script-file library's entries 10 and 11 registered as a
// built-in module, and an instance that records every call made on it and answers with the
// statuses a test scripts. It plays a script's side of the boundary: class-control messages
// through the entry registered for a class, and host messages through the host callback.
#pragma once

#include "script/seengine.h"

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

// Registers the engine's library (once per program) and answers the instance that entry 10 made
// last (null before). makeStatus is what entry 10 answers next (0: makes an instance).
void RecordingEngineInstall();
RecordingEngine* RecordingEngineLast();
void RecordingEngineSetMakeStatus(uint16_t status);
