// Values into display text: by the format word (classic code or catalogue entry), and the
// positional, exponential and grouped layouts built on one digit generator. Buffers are the
// caller's and hold at least 512 bytes unless a size is passed; every text is NUL-terminated
// (except the zero text of CEFormatValueCounted) and at most 511 bytes long. Values that are
// not numbers (texts, ERR, NA) have no number text: the length is 0. A blank is zero.
#pragma once

#include "core/formula/fmcellvalue.h"

#include <cstdint>

inline constexpr uint32_t kCETextRoom = 512;  // bytes of every formatting buffer
inline constexpr int kCEZeroExponent = -32768;  // CEDecimalExponent of zero (0x8000)
inline constexpr uint32_t kCEGeneralDecimals = 0xFFFF;

// value by word (zeroText, when given, stands for a zero value): the length written. The
// catalogue path ignores width; a failing catalogue format gives an empty text and 0.
// CEFormatValueText also asks for four-digit years when the SHEET tool's setting is on, and
// terminates the zero text; CEFormatValueCounted does not.
uint32_t CEFormatValueCounted(char* buffer, uint32_t width, const CECellValue* value, uint32_t word,
                              const char* zeroText);
uint32_t CEFormatValueText(char* buffer, uint32_t width, const CECellValue* value, uint32_t word,
                           const char* zeroText);

// Mantissa with decimals (kCEGeneralDecimals: as many as needed) and E, sign and three
// exponent digits; 0 (nothing written) when the decimal exponent lies outside -308..308.
uint32_t CEFormatExponential(char* buffer, const CECellValue* value, uint32_t decimals);
// value times 10^power with decimals, a leading '-' when negative.
uint32_t CEFormatFixed(char* buffer, const CECellValue* value, int decimals, int power);
// Grouped thousands; a negative value in parentheses when the settings' negative style says so.
uint32_t CEFormatComma(char* buffer, const CECellValue* value, int decimals);
// By the country's currency entry of the catalogue; 0 while no number-format tool is there.
uint32_t CEFormatCurrency(char* buffer, const CECellValue* value, int decimals);

// How a number is laid out in positions; the defaults are the general layout with a minus.
struct CEDigitLayout {
    int last = 0;  // the exponent of the last position shown: 0, or -2 for a percentage
    // -1 general: significant digits up to 15, trailing zeros trimmed, the separator kept
    int decimals = -1;
    bool grouping = false;  // thousands separators between the integer positions
    bool minus = true;  // a leading '-' for a negative value
    int* exponent = nullptr;  // the decimal exponent to use; null: the value's
    bool updateExponent = false;  // a rounding carry raises *exponent, and last with it
};
// Positional layout into buffer (size bytes); *sign gets '+' or '-'. The length, or 0 and an
// empty text when the layout does not fit.
uint32_t CELayOutDigits(const CECellValue* value, char* buffer, uint32_t size, const CEDigitLayout& layout,
                        char* sign);
// CELayOutDigits with the layout's fields as arguments, in their order: the entry that sibling
// libraries call.
uint32_t CEFormatDigits(const CECellValue* value, char* buffer, uint32_t size, int last, int decimals,
                        bool grouping, bool minus, int* exponent, char* sign, bool updateExponent);
// floor(log10 |value|); kCEZeroExponent for zero and for values that are not numbers.
int CEDecimalExponent(const CECellValue* value);
int CEValueSign(const CECellValue* value);  // -1, 0 or 1
void CENegateValue(CECellValue* value);  // numbers and packed numbers, in place
// 'E', the sign and the absolute exponent as three digits at buffer; the end (at the NUL).
char* CEWriteExponent(char* buffer, int exponent);
// Moves end back over '0' characters, not before start, and terminates there; the new end.
char* CETrimTrailingZeros(char* start, char* end);
// The first n significant digits of x at out (NUL-terminated), rounded; *exponent in: the
// decimal exponent of x, out: raised by one when rounding carried into a new leading digit
// (then the digits read 1 and zeros). n at most 15; n <= 0 gives no digits (carry possible at 0).
bool CEDigitsOfNumber(double x, int n, char* out, int* exponent);
// "NA" for kind bit 128, "ERR" for 64, "PEND" otherwise; the number of letters.
uint32_t CESpecialValueText(char* buffer, uint32_t kind);

// The digit generator: the first n (1..15) significant digits of |x| at out, rounded half up
// on its 15-digit decimal form, with the decimal exponent of the leading digit and the sign;
// true when rounding carried into a new leading digit. Zero gives n zeros and exponent 0.
bool DRDecimalDigits(double x, int n, char* out, int* exponent, char* sign);
