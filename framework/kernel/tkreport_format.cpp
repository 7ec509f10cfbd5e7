// An error's message text with its inserts, from the resources.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"

#include <cstdio>
#include <cstring>

void TKFormatResMessage(uint32_t id, char* buffer, uint16_t* length, const char* insert1, const char* insert2,
                        const char* insert3, uint32_t)
{
    if (*length == 0) return;
    size_t usable = *length - 1u;
    uint16_t textLength = 0;
    const char* text = TKLoadString(TKErrorTextId(id), &textLength);
    size_t n = 0;
    if (text) {
        const char* inserts[3] = {insert1, insert2, insert3};
        for (const char* p = text; *p && n < usable; ++p) {
            if (p[0] == '%' && p[1] >= '1' && p[1] <= '3') {
                const char* insert = inserts[p[1] - '1'];
                for (; insert && *insert && n < usable; ++insert) buffer[n++] = *insert;
                ++p;
            } else {
                buffer[n++] = *p;
            }
        }
        buffer[n] = '\0';
        TKResourceRelease(text);
    } else {
        int written = std::snprintf(buffer, *length, "0x%lx", static_cast<unsigned long>(id));
        n = written < 0 ? 0 : (size_t(written) < usable ? size_t(written) : usable);
    }
    *length = uint16_t(n + 1);
}
