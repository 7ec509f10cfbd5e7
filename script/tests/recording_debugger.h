// A debugger that writes down what it is told ("add 5", "open 5 0", "resume 5 4"...), takes
// the messages it is handed and answers its state as it is set.
#pragma once

#include "script/seengine.h"

#include <string>
#include <vector>

// Turns each notice from the script side into one line of text in a shared list, so a test can
// compare what was said and in which order. Messages go to a list of their own by number, and the
// state answered is whatever the test last set, the same for every module.
class RecordingDebugger final : public SEDebugger {
public:
    // Does nothing: the object's lifetime stays with the test.
    void Release() override {}
    void Enable(uintptr_t module, uint32_t on) override { Note("enable", module, on); }
    uint32_t Message(MSG* message) override
    {
        messages.push_back(message->message);
        return 1;
    }
    void AddModule(uintptr_t module) override { Note("add", module); }
    void RemoveModule(uintptr_t module) override { Note("remove", module); }
    void SetOpen(uintptr_t module, uint32_t open) override { Note("open", module, open); }
    void ModuleNameChanged(uintptr_t module) override { Note("name", module); }
    void DocumentNotice(uintptr_t module, uint32_t zero) override { Note("document", module, zero); }
    void Refresh(uintptr_t module) override { Note("refresh", module); }
    void Resume(uintptr_t module, uint32_t id) override { Note("resume", module, id); }
    uint32_t State(uintptr_t) override { return state; }
    void ProtectedDocument(TKcObject*, uint32_t zero) override
    {
        calls.push_back("protected " + std::to_string(zero));
    }

    std::vector<std::string> calls;
    std::vector<uint32_t> messages;
    uint32_t state = 0;

private:
    // The inner parentheses make a std::string first; two character pointers could not be added.
    void Note(const char* what, uintptr_t module) { calls.push_back(what + (" " + std::to_string(module))); }
    void Note(const char* what, uintptr_t module, uint32_t value)
    {
        calls.push_back(what + (" " + std::to_string(module)) + " " + std::to_string(value));
    }
};
