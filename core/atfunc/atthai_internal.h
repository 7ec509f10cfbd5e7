// What the Thai-language bodies share: texts of the value stack converted into the Thai code page
// and back, the display width of its bytes, and a bounded builder of Thai text.
#pragma once

#include "core/atfunc/attext_internal.h"

#include <cstdint>

// A text in TIS-620 in a work buffer.
struct ATThaiText {
    char bytes[kATTextRoom] = {};
    uint32_t length = 0;

    // Appends a terminated text; false (and nothing appended) when it does not fit.
    bool Append(const char* text);
};

// A code-page 1 text in TIS-620; false when a character has no Thai form or the text does not fit.
bool ATThaiFromStack(const char* text, ATThaiText* out);
// The count arguments replaced by the Thai text in code page 1, or by ERR when it does not fit.
void ATThaiReplaceArgs(int32_t count, const ATThaiText& text);

// The display cells of a TIS-620 byte: 0 for control bytes, combining vowels, tone marks and signs.
uint32_t AtThaiCellWidth(uint8_t byte);
