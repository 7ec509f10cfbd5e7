// Any bytes as another file's print settings record: nothing is read past the record, a
// refused record gives nothing, and what is taken keeps within its bounds.
#include "print/prsetfile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    // An exact copy, so that a read past the given bytes is caught.
    std::vector<uint8_t> bytes(data, data + size);
    PRSettingsFile taken;
    if (!PRReadSettingsFile(bytes.data(), bytes.size(), &taken)) return 0;
    size_t texts = 0;
    for (int i = 0; i < 3; ++i) {
        texts += taken.header[i].size() + taken.footer[i].size();
        if (std::memchr(taken.header[i].data(), 0, taken.header[i].size())) std::abort();
        if (std::memchr(taken.footer[i].data(), 0, taken.footer[i].size())) std::abort();
    }
    if (texts + 2 + 42 + 21 > kPRSettingsFileBytes) std::abort();
    if (taken.scalePercent < 15 || taken.scalePercent > 1000) std::abort();
    if (taken.fitToPage < 256 || taken.fitToPage > 260) std::abort();
    if (taken.printWhat < 256 || taken.printWhat > 258) std::abort();
    return 0;
}
