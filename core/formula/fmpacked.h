// Packed numbers of compiled code and cell records, the 15-digit decimal record and the decimal
// helpers that several @functions share. These are the value forms; the value-stack entries
// that wrap them pop and push around the same conversions.
#pragma once

#include <cstdint>

// FMPacked32: bits 6-31 mantissa, bit 5 sign, bit 4 divide by the power, bits 0-3 the power.
using FMPacked32 = uint32_t;
// FMPacked16: bit 0 clear: the integer w >> 1; set: (w >> 4) with the factor at (w >> 1) & 7.
using FMPacked16 = uint16_t;

inline constexpr FMPacked32 kFMPackedZero = 0x14;
inline constexpr FMPacked16 kFMPackedShortZero = 13;
inline constexpr uint32_t kFMPackedMantissaMax = 67108863;

// The 15-digit decimal record between the value formatter and parser and this module.
struct FMDigitRecord {
    int16_t exponent;  // the value is the 15-digit integer times 10 to this
    char digits[15];  // '0' to '9'
    char nul;  // written 0 by conversions, so that the digits form a text
    char sign;  // '-' for a negative value
};

// A cell value made from a digit record.
enum FMDigitValueKind : uint8_t { kFMValueNumber = 1, kFMValuePacked = 4, kFMValueErr = 0x40 };
struct FMDigitValue {
    uint8_t kind;
    FMPacked32 packed;  // kFMValuePacked
    double number;  // kFMValueNumber
};

bool FMPackDouble(double x, FMPacked32* out);  // false when x has no packed form
double FMUnpack32(FMPacked32 packed);  // the value of a packed number
// Writes the first n significant digits of a packed number at destination + offset (after
// filling the first 16 characters with '0'), then a NUL; the decimal exponent (digits before
// the point) and the sign. The destination holds at least max(16, offset + max(n, 1) + 1).
void FMPackedToDigits(char* destination, FMPacked32 packed, int n, int offset, int16_t* exponent,
                      bool* negative);
// A digit record as a cell value: packed when allowed and possible, else a number, or ERR on
// overflow. Always 1.
int FMDigitsToValue(const FMDigitRecord* record, FMDigitValue* out, bool packAllowed);

double FMUnpack16(FMPacked16 word);  // the value of a 16-bit packed number
FMPacked32 FMPackedShortTo32(FMPacked16 word);  // the same value as an FMPacked32
bool FMPackShort(double x, FMPacked16* out);  // false when no 16-bit form reproduces x

// floor(log10 |x|), exact at powers of ten; -32768 for zero and denormals.
int FMDecimalExponent(double x);
bool FMIsZeroOrTiny(double x);  // the exponent field is 0
void FMRound15(double* x);  // to 15 significant digits, half away from zero
// The decimal-aware remainder of x by y with the sign of x; false (ERR) for a zero divisor.
bool FMRemainder(double x, double y, double* out);
// Numbers are equal when their difference lies 52 or more binary places below the larger.
bool FMNumbersEqual(double a, double b);

double FMPowerOfTen(int k);  // 10^k for k in -308..308 from the table
