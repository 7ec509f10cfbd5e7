// The format code language: the operation bytes of a section's code text, the section's
// condition, flags and digits record, and the status codes of the format manager. A code text
// is bytes ending with 0; every byte is an operation, and a literal carries its bytes after it.
#pragma once

#include "cellengine/ceformattool.h"

#include <cstdint>

// Status codes (with -9, -10 and -13 of the cell engine's number-format interface).
inline constexpr int kUFStatusDuplicate = -7;  // another entry of the category has that code
inline constexpr int kUFStatusFixedCode = -8;  // the code may not be replaced, or no section
inline constexpr int kUFStatusBadField = -11;  // a digit field failed its check, or no digits
inline constexpr int kUFStatusLongSymbol = -12;  // a symbol of more than 15 characters

// X(name, byte)  operations of date and time sections
// clang-format off
#define UF_DATE_OPS(X) \
    X(Second, 16) X(Second2, 17) X(Minute, 18) X(Minute2, 19) X(Hour, 20) X(Hour2, 21) \
    X(Day, 22) X(Day2, 23) X(Month, 24) X(Month2, 25) X(Year, 26) X(Year4, 27) \
    X(MonthShort, 28) X(MonthLong, 29) X(MonthShortUpper, 30) X(MonthLongUpper, 31) \
    X(MonthShortLower, 32) X(MonthLongLower, 33) X(DayShort, 34) X(DayLong, 35) \
    X(DayShortUpper, 36) X(DayLongUpper, 37) X(DayShortLower, 38) X(DayLongLower, 39) \
    X(Text, 60) X(Literal, 61) X(Char, 62) X(Nothing, 81) X(AmPm, 99) \
    X(DateSeparator, 0x81) X(TimeSeparator, 0x82) X(SubCode, 0x83)
// clang-format on

// X(name, byte)  operations of number sections; 0, 6 and any byte not listed end the code
// clang-format off
#define UF_NUMBER_OPS(X) \
    X(End, 0) X(Digit, 1) X(Digit2, 2) X(Skip, 3) X(Point, 4) X(Percent, 5) X(End6, 6) \
    X(WholeNumber, 7) X(Exponent, 8) X(Exponent9, 9) X(Exponent10, 10) X(Exponent11, 11) \
    X(NumText, 60) X(NumLiteral, 61) X(NumChar, 62) X(Skip50, 0x50) X(NumberRest, 0x80) \
    X(NumSubCode, 0x83)
// clang-format on

enum UFDateOp : uint8_t {
#define UF_OP_ENUM(name, byte) kUFOp##name = byte,
    UF_DATE_OPS(UF_OP_ENUM)
};
enum UFNumberOp : uint8_t { UF_NUMBER_OPS(UF_OP_ENUM) };
#undef UF_OP_ENUM

// Condition operators: the section formats when the sign of value - constant satisfies it.
enum UFCondition : int32_t {
    kUFCondAlways = 0,
    kUFCondLess = 1,
    kUFCondLessEqual = 2,
    kUFCondNotEqual = 3,
    kUFCondEqual = 4,
    kUFCondGreaterEqual = 5,
    kUFCondGreater = 6,
};

// Section flags.
inline constexpr uint32_t kUFSecTime = 0x1;  // uses time parts
inline constexpr uint32_t kUFSec12Hour = 0x2;
inline constexpr uint32_t kUFSecDate = 0x4;  // uses date parts
inline constexpr uint32_t kUFSecGrouping = 0x8;  // thousands separators
inline constexpr uint32_t kUFSecRequestDecimals = 0x20;  // decimals come from the request
inline constexpr uint32_t kUFSecReplaceable = 0x200;  // the code text may be replaced
inline constexpr uint32_t kUFSecReplaced = 0x400;  // the user replaced the code text
inline constexpr uint32_t kUFSecCodeLayout = 0x800;  // the number is laid out by the code text
inline constexpr uint32_t kUFSecNumber = 0x1000;
inline constexpr uint32_t kUFSecIntlShift = 16;  // bits 16..19: the international layout
inline constexpr uint32_t kUFSecIntlMask = 0xF0000;
// International layouts: date without year, the same with time, date with year, the same with
// time, time with seconds, time without seconds.
enum : uint32_t {
    kUFIntlDate = 1,
    kUFIntlDateTime = 2,
    kUFIntlDateYear = 3,
    kUFIntlDateYearTime = 4,
    kUFIntlTimeSeconds = 5,
    kUFIntlTime = 6,
};

// The digits record of a section.
struct UFDigits {
    uint8_t integer;  // integer positions of the code
    uint8_t spare;
    uint8_t decimals1;  // takes part in the check of a section without number text
    uint8_t decimals2;  // the decimals a section formats with
    uint8_t exponent;  // exponent positions; set: the section makes no number text
    uint8_t spare2;
};

// Symbol positions of a currency code.
inline constexpr uint32_t kUFSymbolBefore = 256;
inline constexpr uint32_t kUFSymbolAfter = 257;
inline constexpr uint32_t kUFMaxSymbolChars = 15;
