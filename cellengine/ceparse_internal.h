// The detected-format word shared by the parse files.
#pragma once

#include <cstdint>

extern uint32_t gCEDetectedFormat;

// Blanks from position i of a counted text: the position after them.
uint32_t CESkipBlanks(const char* text, uint32_t length, uint32_t i);
