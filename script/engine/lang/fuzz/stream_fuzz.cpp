// Any bytes as a compiled stream: the reader refuses it or gives a module that writes the
// same bytes back, whose main code and procedures run against the recording host to their
// end or to a run-time error, the stop poll ending every loop after a few rounds.
#include "script/engine/lang/selang.h"
#include "script/engine/lang/tests/fakehost.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16384) return 0;
    std::shared_ptr<const SEModule> module;
    if (SELoadCompiled(data, size, &module) != SELoad::Loaded) {
        if (module) std::abort();  // a refused stream gives nothing
        return 0;
    }
    std::vector<uint8_t> bytes = SESaveCompiled(*module);
    std::shared_ptr<const SEModule> again;
    if (SELoadCompiled(bytes.data(), bytes.size(), &again) != SELoad::Loaded || SESaveCompiled(*again) != bytes)
        std::abort();
    FakeHost host;
    host.stopAfter = 64;
    SEMachine machine(module, &host);
    (void)machine.RunMain(nullptr);
    for (const SEProcedureInfo& p : SEProcedures(*module)) {
        host.polls = 0;
        SEValue one;
        one.type = SEType::Long;
        one.integer = 1;
        std::vector<SEValue> arguments(p.parameters.size(), one);
        SEValue result;
        (void)machine.Call(p.name, arguments, &result, nullptr);
    }
    return 0;
}
