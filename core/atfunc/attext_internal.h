// What the text and conversion bodies share: the work buffer of a text result, the check of
// their arguments by a spec of texts and numbers, and the replacement of the arguments by the
// result.
#pragma once

#include <cstdint>

inline constexpr uint32_t kATTextRoom = 513;  // the work buffer of a text result
inline constexpr uint32_t kATTextMost = kATTextRoom - 1;  // the longest text result

// How a position, count or width is taken from its number.
enum ATCountConversion {
    kATCount16,  // truncated; 32768 or more, or below -32768, becomes -32768
    kATCount32,  // truncated; outside the 32-bit range it becomes the most negative
};

struct ATTextArgs {
    const char* text[2];  // the text arguments, in the order they are written
    int32_t number[3];  // the numeric arguments, in the order they are written
};

// Checks count arguments against spec, one letter an argument in the order they are written
// ('s' a text, 'n' a number, a text or a blank counted as 0; a one-cell range stands for its
// cell), and takes the texts and the numbers by conversion. The texts stay on the stack. False
// when the body must return with its result pushed: a count other than the spec's length, a
// misfit (ERR, or NA), or a negative number (ERR).
bool ATTakeTextArgs(int32_t count, const char* spec, ATCountConversion conversion, ATTextArgs* out);
// An ERR or NA count on top becomes 512, so that the whole text results.
void AtCountArgOrAll();
// The count arguments replaced by an owned copy of text, which lies outside them (ERR when no
// copy can be made), by the first argument itself, by the number x, or by ERR.
void ATReplaceArgsByText(int32_t count, const char* text);
void ATKeepFirstArg(int32_t count);
void ATReplaceArgsByNumber(int32_t count, double x);
void ATReplaceArgsByErr(int32_t count);
