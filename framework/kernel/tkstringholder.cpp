// The text holder: a text kept with its converted copy.
#include "framework/kernel/tkstring.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tktext.h"

#include <cstring>

void TKTextHolderSet(TKTextHolder* holder, const char* text)
{
    TKMemFree(holder->text);
    TKMemFree(holder->second);
    *holder = {};
    if (!text) return;
    uint32_t bytes = 0;
    TKStrByteLen(text, -1, &bytes, 1);
    TKCharCountRecord count{text, -1, 0, 1};
    TKStrCharCount(&count);
    // The second copy is sized by what the conversion needs, so it is never cut.
    uint32_t size = 0;
    TKCharConvertCount(text, -1, 1, nullptr, &size, 2, 2, nullptr);
    char* first = static_cast<char*>(TKMemAlloc(kTKGeneralPool, bytes, 0, kTKCleanupKeep));
    memcpy(first, text, bytes);
    char* second = nullptr;
    TKCaught caught = TKCatch(
        [&] { second = static_cast<char*>(TKMemAlloc(kTKGeneralPool, size + 1, 0, kTKCleanupKeep)); });
    if (caught) {
        TKMemFree(first);
        TKThrow(caught.code);
    }
    uint32_t converted = size + 1;
    TKCharConvert(text, -1, 1, second, &converted, 2, 2, nullptr);
    holder->text = first;
    holder->count = count.count;
    holder->second = second;
    holder->secondSize = converted;
}
