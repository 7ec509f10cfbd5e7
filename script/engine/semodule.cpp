// A module's scripts: the streams of its attached-script holder read through the runtime
// callback, the compiled stream preferred when it is this engine's version, the source
// compiled otherwise.
#include "script/engine/semodule.h"

#include "script/engine/seeditor.h"
#include "script/engine/seinstance.h"
#include "script/engine/setext.h"
#include "script/idecallback.h"
#include "script/vhandle.h"

#include <vector>

namespace {

// Loads, compiles and stores a module's scripts. SEcStreams talks to the product through Ask,
// where a nonzero answer means failure, and a stream it opens is closed again before it returns.
// SELoadScripts reads both streams once and either takes the compiled one or hands the source to
// Compile, while SESetSource replaces the source and compiles it each time. Whenever the compiled
// module changes, NewMachine rebuilds the machine to match.
constexpr uint32_t kReadMode = 0, kWriteMode = 1;
constexpr uint32_t kReadChunk = 4096;
constexpr uint32_t kTitleBytes = 300;

void NewMachine(SEScripts* scripts)
{
    // The old machine goes first, while the host it was given is still there. Without a compiled
    // module nothing replaces it.
    scripts->machine.reset();
    if (scripts->compiled)
        scripts->machine = std::make_unique<SEMachine>(scripts->compiled, scripts->host.get());
}

// Compiles the source; its compiled stream is written beside it when it compiles.
uint16_t Compile(SEScripts* module, SEcStreams* streams, SESyntaxError* syntax)
{
    SESyntaxError error;
    std::shared_ptr<const SEModule> compiled = SECompile(module->source, &error);
    module->syntax = error;
    if (!compiled) {
        if (syntax) *syntax = error;
        // An error numbered 0 is answered as 1, since 0 means compiled. An earlier compiled module
        // and its machine stay in place.
        return uint16_t(error.number ? error.number : 1);
    }
    module->compiled = std::move(compiled);
    const std::vector<uint8_t> bytes = SESaveCompiled(*module->compiled);
    // The answer of the write is not used: the scripts run from memory even if the stream could
    // not be stored.
    streams->Write(module->word, module->holder, kSECompiledPart, bytes.data(), bytes.size());
    NewMachine(module);
    return 0;
}

}  // namespace

SEScripts::SEScripts(uintptr_t moduleWord, uint32_t holderSerial, std::shared_ptr<SEcProductHost> productHost)
    : word(moduleWord), holder(holderSerial), host(std::move(productHost))
{
}

// The machine was built on a bare pointer to host, so it has to go before host does.
SEScripts::~SEScripts() { machine.reset(); }

// Holder 0 means not looked up yet; SELoadScripts asks for it.
SEModuleScripts::SEModuleScripts(uintptr_t moduleWord, SEcEngineInstance* instance)
    : SEScripts(moduleWord, 0, std::make_shared<SEcProductHost>(instance))
{
}

// The base destructor runs after this body, so the module's own machine goes after the editor and
// both lists.
SEModuleScripts::~SEModuleScripts()
{
    editor.reset();
    dropped.clear();
    own.clear();
}

uint32_t SEcStreams::HolderOf(uintptr_t module)
{
    VHObjectRecord record;
    if (Ask(module, kIDEMsgModuleObject, 0, &record) != 0) return 0;
    return record.handle;
}

// A stream of 5000 bytes read in full chunks arrives as 4096, then 904, and a count of 0 ends it.
// After a failed read bytes keeps what came before, so only the answer tells a whole stream from a
// partial one.
bool SEcStreams::Read(uintptr_t module, uint32_t holder, uint32_t part, std::string* bytes)
{
    bytes->clear();
    IDEStreamOpen open{part, kReadMode, holder};
    uintptr_t number = 0;
    if (!holder || Ask(module, kIDEMsgOpenStream, reinterpret_cast<uintptr_t>(&open), &number) != 0 ||
        !number)
        return false;
    bool good = true;
    std::vector<char> buffer(kReadChunk);
    for (;;) {
        IDEStreamData data{kReadChunk, 0, buffer.data()};
        if (Ask(module, kIDEMsgRead, number, &data) != 0) {
            good = false;
            break;
        }
        if (data.count == 0) break;
        bytes->append(buffer.data(), data.count);
    }
    Ask(module, kIDEMsgCloseStream, number, nullptr);
    return good;
}

bool SEcStreams::Write(uintptr_t module, uint32_t holder, uint32_t part, const void* data, size_t size)
{
    IDEStreamOpen open{part, kWriteMode, holder};
    uintptr_t number = 0;
    if (!holder || Ask(module, kIDEMsgOpenStream, reinterpret_cast<uintptr_t>(&open), &number) != 0 ||
        !number)
        return false;
    // The cast is needed because the same struct serves reads, which fill the buffer.
    IDEStreamData block{0, uint32_t(size), const_cast<void*>(data)};
    const bool good = size == 0 || Ask(module, kIDEMsgWrite, number, &block) == 0;
    Ask(module, kIDEMsgCloseStream, number, nullptr);
    return good;
}

std::u16string SEcStreams::Title(uintptr_t module)
{
    char buffer[kTitleBytes] = {};
    IDEText text{buffer, sizeof buffer};
    if (Ask(module, kIDEMsgTitle, 0, &text) != 0) return {};
    return SEWideOf(buffer);
}

uint16_t SELoadScripts(SEScripts* module, SEcStreams* streams, SESyntaxError* syntax)
{
    if (module->loaded) return module->loadError;
    // Set before the work, so the streams are read once even if loading fails; later calls answer
    // loadError and leave syntax untouched.
    module->loaded = true;
    if (!module->holder) module->holder = streams->HolderOf(module->word);
    std::string source, compiled;
    streams->Read(module->word, module->holder, kSESourcePart, &source);
    streams->Read(module->word, module->holder, kSECompiledPart, &compiled);
    module->source = SEWideOf(source.data(), int32_t(source.size()));
    if (!compiled.empty()) {
        std::shared_ptr<const SEModule> loaded;
        const SELoad load =
            SELoadCompiled(reinterpret_cast<const uint8_t*>(compiled.data()), compiled.size(), &loaded);
        if (load == SELoad::Loaded) {
            module->compiled = std::move(loaded);
            NewMachine(module);
            return 0;
        }
        // Another version or a damaged stream is never run: the source is compiled again, and
        // without a source the scripts cannot load.
        if (module->source.empty()) return module->loadError = kSEErrLoad;
    }
    // With neither a compiled stream nor a source the load succeeds, and there is no machine.
    if (module->source.empty()) return 0;
    return module->loadError = Compile(module, streams, syntax);
}

// The writes need a holder already set by the constructor or SELoadScripts, as Write refuses 0.
// The new source is kept even when it does not compile.
uint16_t SESetSource(SEScripts* module, SEcStreams* streams, std::u16string source, bool write,
                     SESyntaxError* syntax)
{
    module->source = std::move(source);
    if (write) {
        const std::string bytes = SENarrowOf(module->source);
        streams->Write(module->word, module->holder, kSESourcePart, bytes.data(), bytes.size());
    }
    module->loadError = Compile(module, streams, syntax);
    return module->loadError;
}
