// Any bytes as a dialog resource for the dialog component: read or refused, never read past
// its end, and every item read lies inside the bytes.
#include "framework/windows/tkwqcomponent_internal.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TKQTemplate dialog;
    const bool ok = TKQReadTemplate(data, size, &dialog);
    if (dialog.items.size() > dialog.header.cdit) std::abort();
    if (ok && dialog.items.size() != dialog.header.cdit) std::abort();
    for (const TKQTemplateItem& item : dialog.items) {
        if (item.className.size() + item.title.size() > size) std::abort();
        if (!item.bound && item.header.id) std::abort();
    }
    return 0;
}
