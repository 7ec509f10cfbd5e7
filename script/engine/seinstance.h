// The script instance: engine strings (UTF-16, counted), the classes and names the product
// registers and the entries that serve them, the global names, the error a class-control call
// raised, the options, the host and its callback, the search path, the event callback and the
// year window. A runtime opened on the instance finds its modules for it.
#pragma once

#include "script/engine/lang/selang.h"
#include "script/seengine.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SEcEngineRuntime;

// A run-time error a class-control call raised through the instance, waiting to be taken.
struct SEPendingError {
    bool raised = false;
    uint32_t number = 0;
    std::u16string text;
};

struct SEGlobalName {
    std::u16string name;
    uint32_t number = 0;
    uint32_t typeWord = 0;
};

class SEcEngineInstance final : public SEcInstance {
public:
    explicit SEcEngineInstance(SEHostCallback host);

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
    void SetOptions(uint32_t value) override { options = value; }
    void SetHost(void* value) override { host_ = value; }
    void* GetHost() override { return host_; }
    void SetSearchPath(const char* path) override { searchPath = path ? path : ""; }
    void SetEventCallback(SEEventCallback callback) override { eventCallback = callback; }
    uintptr_t FindModule(const char* text) override;
    void SetYearWindow(uint32_t year, uint32_t pivot) override;
    void SetClassControl(SEClassControl control) override { classControl_ = control; }

    // The engine's side.
    uint32_t MakeWide(std::u16string text);
    std::u16string WideOfString(uint32_t handle) const;  // empty for an unknown handle
    void Release(uint32_t handle);  // the string goes with its last reference
    size_t StringCount() const { return strings_.size(); }
    int16_t Host(uint32_t message, const char* text, void* parameters);
    int16_t ClassControl(uint16_t message, SCClassRecord* record, void* parameters);
    // The entry registered for a class (its first word), or "" and "".
    bool EntryOfClass(uint32_t classCode, std::string* module, std::string* entry) const;
    const SEGlobalName* FindGlobal(std::u16string_view name) const;
    SEPendingError TakePendingError();
    void ClearPendingError() { pending_ = {}; }

    uint32_t options = 0;
    std::string searchPath;
    SEEventCallback eventCallback = nullptr;
    uint32_t windowYear = 1999, windowPivot = 99;  // two-digit years: the window's option off
    SEcEngineRuntime* runtime = nullptr;  // the runtime opened on the instance, or null

private:
    struct Text {
        std::u16string text;
        uint32_t references = 1;
    };
    struct ClassEntry {
        std::string module, entry;
    };
    SEHostCallback hostCallback_;
    void* host_ = nullptr;
    SEClassControl classControl_ = nullptr;
    std::map<uint32_t, Text> strings_;
    uint32_t lastString_ = 0;
    std::map<uint32_t, ClassEntry> classes_;
    std::map<std::string, uint16_t> names_;
    std::vector<SEGlobalName> globals_;
    SEPendingError pending_;
};
