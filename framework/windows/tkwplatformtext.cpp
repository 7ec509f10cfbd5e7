// Texts of the user-interface code page converted for the platform.
#include "framework/windows/tkwplatformtext.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tktext.h"

#include <algorithm>
#include <cstring>
#include <string>

void TKStrConvertForPlatform(char* buffer, const char* text, uint32_t size)
{
    if (!size) return;
    // A text longer than the room is converted whole, then cut after its last whole character.
    std::string converted(std::strlen(text) * 4 + 4, '\0');
    uint32_t room = uint32_t(converted.size());
    if (TKCharConvert(text, -1, 1, converted.data(), &room, 0x2, 2, nullptr) != kTKTextDone) room = 0;
    uint32_t n = std::min<uint32_t>(room, uint32_t(std::strlen(converted.c_str())));
    if (n >= size) n = TKStrCharStart(converted.data() + size - 1, converted.data(), 2);
    std::memcpy(buffer, converted.data(), n);
    buffer[n] = 0;
}
