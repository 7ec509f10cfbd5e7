// Any bytes as a module's source text (one character each): compiling either fails with a
// syntax error that has its place, or gives a module whose compiled stream reads back whole
// and writes the same bytes again.
#include "script/engine/lang/selang.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16384) return 0;
    std::u16string source(data, data + size);
    SESyntaxError error;
    std::shared_ptr<const SEModule> module = SECompile(source, &error);
    if (!module) {
        if (error.number == 0 || error.line == 0 || error.column == 0) std::abort();
        return 0;
    }
    (void)SEProcedures(*module);
    std::vector<uint8_t> bytes = SESaveCompiled(*module);
    std::shared_ptr<const SEModule> again;
    if (SELoadCompiled(bytes.data(), bytes.size(), &again) != SELoad::Loaded) std::abort();
    if (SESaveCompiled(*again) != bytes) std::abort();
    return 0;
}
