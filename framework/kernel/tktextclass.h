// Character tests and classes of multibyte text. A test answers 0 for true and 4099 for
// false; a null position is false. The run-time classification is the kernel's own:
// bits 0x01 upper case, 0x02 digit, 0x04 lower case, 0x08 white space, 0x10 punctuation,
// 0x20 control, 0x40 hexadecimal digit, 0x100 letter, 0x800 kana. Classes of table 13:
// 0x01 letter, 0x02 digit, 0x04 ideograph, kana or hangul, 0x08 space, 0x10 punctuation,
// 0x20 symbol, 0x40 upper case, 0x80 lower case, 0x100 kana.
#pragma once

#include "framework/kernel/tkcodepage.h"

#include <cstdint>

uint16_t TKCharTypeBit01(const char* position, TKCodePage cp);
uint16_t TKCharTypeBit02(const char* position, TKCodePage cp);  // digits
uint16_t TKCharIsSpace(const char* position, TKCodePage cp);  // white space (bit 0x08)
uint16_t TKCharTypeBit40(const char* position, TKCodePage cp);
uint16_t TKCharTypeBit100(const char* position, TKCodePage cp);
uint16_t TKCharTypeBit800(const char* position, TKCodePage cp);
// A double-byte character starts here (in the record's double-byte group, or that of its id).
uint16_t TKCharIsDouble(const char* position, TKCodePage cp);
// The class of the character from table 13: 40966 without the table; a terminator gives
// the class (and status) 4102.
uint16_t TKCharGetClass(const char* position, uint16_t* cls, TKCodePage cp);
uint16_t TKCharHasClass(const char* position, uint16_t mask, bool* flag, TKCodePage cp);
uint16_t TKCharClass80(const char* position, TKCodePage cp);
uint16_t TKCharClass40(const char* position, TKCodePage cp);
