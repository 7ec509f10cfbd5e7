// What the base-conversion bodies share: the digit text of a conversion operand, the reader of
// digit texts in a base and the writer of a number as digits of another base.
#pragma once

#include <cstdint>

inline constexpr int32_t kATBaseLeast = 2;
inline constexpr int32_t kATBaseMost = 100;
inline constexpr uint32_t kATBaseBufferSize = 516;
// Bases up to this one write a digit as one character; above it as a blank and two decimals.
inline constexpr int32_t kATBaseOneCharMost = 16;
inline constexpr int32_t kATBaseComplementPlaces = 10;  // digits of a two's-complement text

// The decimal separator of the international settings, as digit texts carry it.
struct ATBaseSeparator {
    const char* text;
    uint32_t length;
};
ATBaseSeparator AtBaseSeparator();

// A conversion operand: the number, and the digit text written from the end of the buffer
// towards its start, so that text always points at the first character built so far.
struct ATBaseOperand {
    double value = 0;
    const char* text = nullptr;
    char buffer[kATBaseBufferSize];
};

// Bases 2, 8 and 16 write negative numbers as two's complements.
constexpr bool AtBaseHasComplement(int32_t base) { return base == 2 || base == 8 || base == 16; }
// True in bases 2, 8 and 16 for a first digit that marks a two's-complement negative number.
bool AtBaseIsSignDigit(int32_t base, int32_t digit);

// How a digit text is read.
struct ATBaseParseMode {
    int32_t base;
    int32_t placesLimit;  // 0: none
    bool placesCheck;  // more digits than the limit only for a 10-digit complement
    bool complement;  // bases 2, 8, 16: a sign digit counts only in a text of 10 digits
};
// The number a digit text stands for; false when the text is no number of the base.
bool AtBaseParse(const char* text, const ATBaseParseMode& mode, const ATBaseSeparator& separator,
                 double* out);

// How a number is converted.
struct ATBaseFormatMode {
    int32_t from, to;
    int32_t limit;  // digits at most, 0: none
    bool fractional;  // write the fraction's digits too
    bool exactPlaces;  // negative numbers as 10-digit complements, the limit exact
    bool zeroFill;  // with exactPlaces, fill the text with zeros up to the limit
    bool complement;  // read and read back in complement mode
};
// Reads operand->text in the source base and writes it in the target base: operand->text then
// points at the written text and operand->value holds the number it reads back as. False when
// the text cannot be read, the number cannot be written, or the result does not read back.
bool AtBaseFormat(ATBaseOperand* operand, const ATBaseFormatMode& mode);
