// Numbers in configuration values: decimal, or "0x" followed by hexadecimal digits.
#include "shell/vrdtoolreg.h"

#include <cctype>

// Reads digits up to the first character outside the base and ignores the rest; null or no leading
// digit returns 0 and leaves value untouched.
int VRDParseNumber(const char* text, uint32_t* value)
{
    if (!text) return 0;
    uint32_t base = 10;
    const char* p = text;
    // Without a hexadecimal digit after it, "0x" reads as decimal 0 and succeeds.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit(static_cast<unsigned char>(p[2]))) {
        base = 16;
        p += 2;
    } else if (!std::isdigit(static_cast<unsigned char>(*p))) {
        return 0;
    }
    uint32_t result = 0;
    for (;; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        uint32_t digit;
        if (std::isdigit(c))
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = (std::tolower(c) - 'a') + 10;
        else
            break;
        // Wraps modulo 2^32: "4294967296" gives 0.
        result = result * base + digit;
    }
    if (value) *value = result;
    return 1;
}
