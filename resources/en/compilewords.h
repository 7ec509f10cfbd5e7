// The words and bytes the resource compilers share: their error line, numbers, item ids by
// number or by menu name of the id registry, and little-endian words.
#pragma once

#include "framework/ids/idnames.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace compilewords {

// Says what is wrong where on standard error; false, for the caller to return.
inline bool Fail(const std::string& where, const char* what)
{
    std::fprintf(stderr, "vyn_strc: %s: %s\n", where.c_str(), what);
    return false;
}

// A 32-bit number in C notation, nothing after it.
inline bool Number(const std::string& text, uint32_t& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(text.c_str(), &end, 0);
    if (*end || errno || v > 0xFFFFFFFFul) return false;
    value = uint32_t(v);
    return true;
}

// An item's id: the name of a menu of the id registry, its one place; a bare number is refused.
inline bool ItemId(const std::string& text, uint32_t& value)
{
    for (const VYNIdName& row : kVYNIdNames)
        if (row.kind == VYNIdKind::Menu && text == row.name) {
            value = row.value;
            return true;
        }
    return false;
}

inline void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

inline void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace compilewords
