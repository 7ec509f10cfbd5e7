// An error's message text with its inserts, from the resources.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktext.h"

#include <cstdio>
#include <cstring>

namespace {

// The bytes of the character at p in the user-interface code page (1 when it cannot be told).
uint32_t CharBytes(const char* p)
{
    const char* next = p;
    uint32_t length = TKStrAdvanceChar(&next, 1);
    return length ? length : 1;
}

// Copies whole characters while they fit below usable; false once one does not.
bool CopyChars(const char* p, char* buffer, size_t& n, size_t usable)
{
    while (*p) {
        uint32_t bytes = CharBytes(p);
        if (n + bytes > usable || std::memchr(p, 0, bytes)) return false;
        std::memcpy(buffer + n, p, bytes);
        n += bytes;
        p += bytes;
    }
    return true;
}

}  // namespace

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
        // Whole characters are copied, a character that does not fit ending the text.
        for (const char* p = text; *p;) {
            if (p[0] == '%' && p[1] >= '1' && p[1] <= '3') {
                const char* insert = inserts[p[1] - '1'];
                if (insert && !CopyChars(insert, buffer, n, usable)) break;
                p += 2;
                continue;
            }
            uint32_t bytes = CharBytes(p);
            if (n + bytes > usable || std::memchr(p, 0, bytes)) break;
            std::memcpy(buffer + n, p, bytes);
            n += bytes;
            p += bytes;
        }
        buffer[n] = '\0';
        TKResourceRelease(text);
    } else {
        int written = std::snprintf(buffer, *length, "0x%lx", static_cast<unsigned long>(id));
        n = written < 0 ? 0 : (size_t(written) < usable ? size_t(written) : usable);
    }
    *length = uint16_t(n + 1);
}
