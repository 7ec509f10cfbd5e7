// Any bytes as a tool's template module: the load accepts it whole or refuses it with the read
// error, never reading past its buffer; every template of an accepted module is found by its
// handle with its steps inside the module.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktemplateset.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        TKMMInit();
        TKSetErrorReportHook(TKQuietReportHook);
        return true;
    }();
    (void)started;
    // An exact-size copy, so that the sanitizer sees a read one past the end.
    std::vector<uint8_t> bytes(data, data + size);
    TKTemplateSet set;
    const TKCaught caught = TKCatch([&] { TKTemplateSetLoad(&set, bytes.data(), bytes.size()); });
    if (caught) {
        if (caught.code != kTKErrReadFailed || !set.bytes.empty()) std::abort();
        return 0;
    }
    const uint16_t count = uint16_t(bytes[6] | bytes[7] << 8);
    std::vector<std::pair<TKTemplateStep, uint32_t>> steps;
    for (uint16_t i = 0; i < count; ++i) {
        const uint32_t offset = uint32_t(bytes[12 + 2 * i] | bytes[13 + 2 * i] << 8);
        if (!TKTemplateFind(&set, set.toolIndex << 16 | offset, &steps)) std::abort();
        if (5 + steps.size() * 5 > size - offset) std::abort();
    }
    return 0;
}
