// Names with a counter.
#pragma once

#include <cstdint>

// The text into destination (the caller makes room for it), followed by the decimal digits of
// number when the text's length and the digits fit in room characters; the text alone when not.
void VRDAppendNumber(char* destination, uint16_t room, const char* text, uint16_t number);
