// What the runtime keeps per module word: its scripts (the source text and the compiled module
// of the module's attached-script holder), the machine that runs them with its host, the bound
// event handlers, the objects it shows and its editor.
#pragma once

#include "script/engine/lang/selang.h"
#include "script/engine/sehost.h"
#include "script/seengine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class SEcEditor;
class SEcEngineInstance;

// A compiled stream this engine cannot read, without a source to compile again: never run.
inline constexpr uint16_t kSEErrLoad = 1201;
inline constexpr uint32_t kSELoadErrorText = 0xF6800 + kSEErrLoad;  // beside the language's texts

// The scripts of one attached-script holder (or of a script file, which has none): the source
// text, the compiled module and the machine that runs them with its host.
struct SEScripts {
    SEScripts(uintptr_t moduleWord, uint32_t holderSerial, std::shared_ptr<SEcProductHost> productHost);
    virtual ~SEScripts();

    uintptr_t word;
    uint32_t holder;  // the serial of the handle whose holder keeps the streams
    bool loaded = false;
    uint16_t loadError = 0;  // why the scripts cannot run, or 0
    SESyntaxError syntax;  // the source's syntax error while loadError is one
    std::u16string source;
    std::shared_ptr<const SEModule> compiled;
    std::shared_ptr<SEcProductHost> host;  // outlives the machine
    std::unique_ptr<SEMachine> machine;
    uint32_t runs = 0;  // runs going on
    bool stale = false;  // the source changed during a run: compiled once the runs end
};

// A module's scripts: its module handle's, and the scripts of its other objects that hold their
// own (a named script's), by handle; the bound event handlers, the objects it shows and its editor.
struct SEModuleScripts : SEScripts {
    SEModuleScripts(uintptr_t moduleWord, SEcEngineInstance* instance);
    ~SEModuleScripts() override;

    std::map<uintptr_t, std::unique_ptr<SEScripts>> own;  // by handle serial
    std::vector<std::unique_ptr<SEScripts>> dropped;  // own scripts removed while a run went on
    std::map<std::pair<uintptr_t, uint32_t>, std::u16string> handlers;  // (handle, event) -> procedure
    std::set<uintptr_t> objects;  // the handles shown
    uintptr_t currentObject = 0;
    bool closed = false;
    bool forgotten = false;  // gone for good: dropped once its runs end
    uint32_t held = 0;  // runs that gave way and wait for a step
    std::unique_ptr<SEcEditor> editor;
};

// The runtime callback's side of the scripts: streams read and written through the module's
// attached-script holder.
class SEcStreams {
public:
    SEcStreams(SERuntime* runtime, SERuntimeCallback callback) : runtime_(runtime), callback_(callback) {}
    uint32_t HolderOf(uintptr_t module);  // the module handle's serial, 0 without one
    bool Read(uintptr_t module, uint32_t holder, uint32_t part, std::string* bytes);
    bool Write(uintptr_t module, uint32_t holder, uint32_t part, const void* data, size_t size);
    std::u16string Title(uintptr_t module);  // the document's title, "" without one
    uint32_t Ask(uintptr_t module, uint32_t code, uintptr_t in, void* out)
    {
        return callback_ ? callback_(runtime_, module, code, in, out) : 1024;
    }

private:
    SERuntime* runtime_;
    SERuntimeCallback callback_;
};

inline constexpr uint32_t kSESourcePart = 1;
inline constexpr uint32_t kSECompiledPart = 0;

// Loads a holder's scripts once (a module's from its module handle's holder): the compiled stream of this engine's version, else the
// source compiled (its compiled stream written beside it); a compiled stream of another
// version without a source is refused with kSEErrLoad. Answers 0 or the error number; a syntax
// error is described in syntax.
uint16_t SELoadScripts(SEScripts* scripts, SEcStreams* streams, SESyntaxError* syntax);
// The scripts' source replaced (and written to its stream when write), compiled and its
// compiled stream written; a new machine when it compiles. 0 or the syntax error's number.
uint16_t SESetSource(SEScripts* scripts, SEcStreams* streams, std::u16string source, bool write,
                     SESyntaxError* syntax);
