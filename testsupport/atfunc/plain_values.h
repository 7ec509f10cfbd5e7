// The value texts that the database tests lend the formula engine in place of the cell
// engine's: a text is a number where it reads whole as one in plain decimal form.
#pragma once

#include "core/formula/fmvalueconv.h"

#include <cstdlib>
#include <cstring>
#include <string>

// The bytes that read as a number (digits, a point, a sign, an exponent), 0 for none.
inline uint32_t PlainParseValue(const char* text, uint32_t length, CECellValue* out)
{
    std::string digits(text, length);
    digits.resize(std::strspn(digits.c_str(), "0123456789.+-eE"));
    char* end = nullptr;
    double x = std::strtod(digits.c_str(), &end);
    if (end == digits.c_str()) return 0;
    *out = CECellValue{};
    out->kind = kCEValueNumber;
    out->payload.number = x;
    return uint32_t(end - digits.c_str());
}

inline const FMValueConvHooks kPlainValues = {
    .parseValue = PlainParseValue,
    .formatDigits = nullptr,
    .formatExponential = nullptr,
    .formatByCode = nullptr,
    .country = nullptr,
};
