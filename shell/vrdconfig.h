// The built-in configuration table: every section, key and value that a configuration
// file would hold, compiled in. Profile queries are answered from it alone.
#pragma once

#include <cstdint>

// Answers a profile query from the built-in table: when the section (case ignored) holds
// the key (case ignored), copies the value into buffer and returns its length; otherwise
// returns 0 and leaves the buffer untouched. The mode, directory, file name and default are
// ignored; a value longer than size - 1 is cut there and terminated.
uint32_t TKGetBuiltinProfileString(uint32_t mode, const char* directory, const char* fileName,
                                   const char* section, const char* key, const char* defaultText,
                                   char* buffer, uint32_t size);
