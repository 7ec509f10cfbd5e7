// What the data parse asks of the engine: letters from the language texts, typed values with
// their detected formats, and the bounds of a cell's or a range's document.
#include "cellengine/cedataparse.h"

#include "cellengine/ceparse.h"
#include "cellengine/cereport.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkresource.h"

namespace {

uint8_t Symbol(uint32_t id)
{
    const char* text = CELoadString(id);
    if (!text) return 0;
    uint8_t first = uint8_t(text[0]);
    TKResourceRelease(text);
    return first;
}

// A number, a date or a time as its number; anything else uses no characters.
uint32_t AsNumber(uint32_t used, const CECellValue& value, uint32_t word, double* out, uint32_t* format)
{
    *format = word;
    if (!used || (value.kind & ~kCEValueFromFormula) != kCEValueNumber) return 0;
    *out = value.payload.number;
    return used;
}

uint32_t ParseValue(const char* text, uint32_t length, double* value, uint32_t* format)
{
    CECellValue v;
    uint32_t word = 0;
    uint32_t used = CEParseValue(text, length, &v, &word, false, nullptr, nullptr);
    return AsNumber(used, v, word, value, format);
}

uint32_t ParseDateTime(uint32_t mode, const char* text, uint32_t length, double* value, uint32_t* format)
{
    CECellValue v;
    uint32_t word = 0;
    uint32_t used = CEParseDateTime(int(mode), text, length, &v, &word, nullptr);
    return AsNumber(used, v, word, value, format);
}

const CMParseHooks kHooks = {.symbol = Symbol,
                             .parseValue = ParseValue,
                             .parseDateTime = ParseDateTime,
                             .checkCell = CECheckGlobalCell,
                             .checkRange = CECheckRange};

}  // namespace

const CMParseHooks* CEDataParseHooks() { return &kHooks; }
