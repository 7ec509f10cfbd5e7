// @functions between dates and texts: a date or time text read as a serial or a fraction of a
// day, and a serial written as the country's long date text.
#include "core/atfunc/atdate.h"

#include "core/atfunc/atinfo.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fminfohooks.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"

#include <cstring>

namespace {

constexpr uint32_t kCatalogueFormat = 0x80000000u;  // a format word naming a catalogue entry
constexpr uint32_t kTextMax = 512;

uint32_t CatalogueWord(uint32_t entry) { return kCatalogueFormat | entry << 16; }

// A date (kFMParseDate) or time text on top replaced by its value; any other value stays.
void ValueOfText(int32_t count, int mode)
{
    if (count != 1 || !FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!NStackCheckValue1() || !(NStackClassifyAt(0) & kFMTagString)) return;
    const char* text = FMNStackStringAt(0);
    CMStrSkipBlanks(&text);
    uint32_t length = uint32_t(std::strlen(text));
    CECellValue value{};
    uint32_t used = length ? FMParseDateTime(mode, text, length, &value) : 0;
    const char* rest = text + used;
    CMStrSkipBlanks(&rest);
    double x = 0;
    bool number = used && !*rest;
    if (number && (value.kind & ~kCEValueFromFormula) == kCEValueNumber)
        x = value.payload.number;
    else if (number && (value.kind & ~kCEValueFromFormula) == kCEValuePacked)
        x = FMUnpack32(value.payload.packed);
    else
        number = false;
    FMNStackDrop();
    number ? NStackPushReal(x) : FMNStackPushErr();
}

}  // namespace

void AtDateValueOfText(int32_t count) { ValueOfText(count, kFMParseDate); }

void AtTimeValueOfText(int32_t count) { ValueOfText(count, kFMParseTime); }

void AtLocalDateText(int32_t count)
{
    if (!ATTakeNumbers(count, 1, 1)) return;
    double x = 0;
    FMNStackPopDouble(&x);
    int32_t country = AtPrefsCountry();
    bool asian = country == 82 || country == 86 || country == 886;
    uint32_t word = country == 81 ? CatalogueWord(0x85) : asian ? CatalogueWord(0x82) : 0x79;
    char text[kFMInfoTextRoom + 2];
    // Room for two more characters in front: the century of a two-digit era year.
    uint32_t length = FMFormatValue(text + 2, x, word);
    const char* start = text + 2;
    if (asian && length >= 3 && uint8_t(start[2]) == 0xB3) {
        text[0] = '1';
        text[1] = '9';
        start = text;
        length += 2;
    }
    if (!length || length > kTextMax) {
        FMNStackPushErr();
        return;
    }
    FMNStackPushString(start);
}
