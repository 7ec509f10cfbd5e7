// The dialog number fields' services: a decimal number read from a text, and a number
// written in a format code, on the engine's parser and number formats.
#include "cellengine/cedlgnumber.h"

#include "cellengine/ceformat.h"
#include "cellengine/ceparse.h"
#include "framework/windows/tkwdlgiface.h"

#include <cstring>

namespace {

uint32_t Parse(const char* text, uint32_t length, double* out)
{
    CECellValue value{};
    const uint32_t used = CEParseNumberText(text, length, &value, false, nullptr);
    if (!used || value.kind != kCEValueNumber) return 0;
    *out = value.payload.number;
    return used;
}

uint32_t Format(double number, uint32_t code, char* out, uint32_t size)
{
    if (!size) return 0;
    CECellValue value{};
    value.kind = kCEValueNumber;
    value.payload.number = number;
    char room[kCETextRoom] = {};
    uint32_t length = CEFormatValueText(room, size - 1, &value, code, nullptr);
    if (length >= size) length = size - 1;
    std::memcpy(out, room, length);
    out[length] = '\0';
    return length;
}

const TKNumberTextServices kServices = {.parse = Parse, .format = Format};

}  // namespace

const TKNumberTextServices* CEDlgNumberServices() { return &kServices; }
