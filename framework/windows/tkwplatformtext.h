// Texts of the user-interface code page converted for the platform.
#pragma once

#include <cstdint>

// A text of the user-interface code page for the platform, at most size bytes with its zero.
void TKStrConvertForPlatform(char* buffer, const char* text, uint32_t size);
