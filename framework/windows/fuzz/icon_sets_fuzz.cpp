// Any bytes as an icon set file: read within the library's limits, every set with a side and
// a name, every icon with a message id of its kind and its texts cut to size.
#include "framework/windows/tkwiconlib_internal.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<TKIconFileSet> sets;
    uint16_t actionId = kTKIconFirstActionId;
    TKIconReadSets(reinterpret_cast<const char*>(data), size, &sets, &actionId);
    if (sets.size() > kTKIconMaxSets) std::abort();
    for (const TKIconFileSet& set : sets) {
        if (set.side < kTKSideLeft || set.side > kTKSideFloating || set.name.size() > kTKIconSetNameBytes)
            std::abort();
        if (set.icons.size() > kTKIconMaxIcons) std::abort();
        for (const TKIconFileIcon& icon : set.icons) {
            if (!icon.messageId || icon.label.size() > kTKIconLabelBytes) std::abort();
            if (icon.action.size() > kTKIconActionBytes) std::abort();
            if (icon.action.empty() != (icon.messageId < kTKIconFirstActionId)) std::abort();
        }
    }
    return 0;
}
