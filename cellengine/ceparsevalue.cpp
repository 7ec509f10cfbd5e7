// Typed values: the number forms first, then the catalogue's dates, times and currencies
// through the number-format tool; label prefixes and value leads.
#include "cellengine/ceformatintl.h"
#include "cellengine/ceformattool.h"
#include "cellengine/ceparse.h"
#include "cellengine/ceparse_internal.h"

#include <cstring>

namespace {

// CEParseValue returns its count in 16 bits, and this is the longest text whose length fits.
constexpr uint32_t kLongestText = 0xFFFF;

// A parse request handed to the tool; the detected word becomes the request's format word.
uint32_t AskTool(int mode, const char* text, uint32_t length, CECellValue* value, uint32_t* word, bool packed,
                 const CECellValue* baseDate, uint32_t number, int scanner)
{
    *value = CECellValue{};
    *word = 0;
    CENumberFormatTool* tool = CENumberFormatToolGet();
    uint32_t used = 0;
    if (tool && length > 0 && length <= kLongestText) {
        UFParseRequest request{mode, text, length, packed ? 1u : 0u, baseDate, value, word, 0};
        // A negative scanner asks by category and ignores number; otherwise number picks the
        // format and 1 selects the date scanner.
        used = scanner < 0 ? tool->ParseByCategory(&request)
                           : tool->ParseByFormat(&request, number, scanner == 1);
        if (used > length) used = 0;  // a tool that claims more than the text is not believed
    }
    // Whatever a failed attempt wrote is discarded, and the word becomes 0 both for the caller and
    // in the shared variable.
    if (!used) *value = CECellValue{};
    gCEDetectedFormat = used ? *word : 0;
    *word = gCEDetectedFormat;
    return used;
}

uint32_t ByFormat(const char* text, uint32_t length, CECellValue* value, uint32_t* word, bool packed,
                  const CECellValue* baseDate, const uint32_t* format, bool dateScanner)
{
    *value = CECellValue{};
    *word = 0;
    gCEDetectedFormat = 0;
    // Bit 31 must be set for the word to name a format of the tool, and bits 16 to 30 hold its
    // number: 0x80050000 asks for format 5.
    if (!format || !(*format & 0x80000000u)) return 0;
    return AskTool(kUFParseNumbers, text, length, value, word, packed, baseDate, (*format >> 16) & 0x7FFF,
                   dateScanner ? 1 : 0);
}

}  // namespace

uint32_t CEParseDateTime(int mode, const char* text, uint32_t length, CECellValue* value, uint32_t* word,
                         const CECellValue* baseDate)
{
    return AskTool(mode, text, length, value, word, false, baseDate, 0, -1);
}

uint32_t CEParseCurrency(const char* text, uint32_t length, CECellValue* value, uint32_t* word, bool packed)
{
    return AskTool(kUFParseCurrency, text, length, value, word, packed, nullptr, 0, -1);
}

uint32_t CEParseByFormat(const char* text, uint32_t length, CECellValue* value, uint32_t* word, bool packed,
                         const CECellValue* baseDate, const uint32_t* format)
{
    return ByFormat(text, length, value, word, packed, baseDate, format, false);
}

uint32_t CEParseDateByFormat(const char* text, uint32_t length, CECellValue* value, uint32_t* word,
                             bool packed, const CECellValue* baseDate, const uint32_t* format)
{
    return ByFormat(text, length, value, word, packed, baseDate, format, true);
}

// The cell's own format comes first, then numbers and currencies, then dates, then times. The
// result counts the leading blanks too, and 0 means no value.
uint16_t CEParseValue(const char* text, uint32_t length, CECellValue* value, uint32_t* word, bool packed,
                      const CECellValue* baseDate, const uint32_t* cellFormat)
{
    *value = CECellValue{};
    *word = 0;
    gCEDetectedFormat = 0;
    if (length == 0 || length > kLongestText) return 0;
    uint32_t blanks = CESkipBlanks(text, length, 0);
    if (blanks == length) return 0;
    const char* rest = text + blanks;
    uint32_t restLength = length - blanks;
    if (restLength == 1 && (rest[0] == '(' || rest[0] == '-')) return 0;

    if (cellFormat && (*cellFormat & 0x80000000u)) {
        CECellValue v;
        uint32_t w = 0;
        // The cell's own format counts when it reads the whole text. A partial reading stays in
        // the locals and is dropped.
        if (CEParseByFormat(rest, restLength, &v, &w, packed, baseDate, cellFormat) == restLength) {
            *value = v;
            *word = w;
            return uint16_t(length);
        }
    }
    uint32_t n = CEParseNumber(rest, restLength, value, packed);
    // The date and time attempts below overwrite the shared word, so the number's word is kept
    // here.
    uint32_t detected = gCEDetectedFormat;
    if (n != restLength) {
        CECellValue scratch;
        uint32_t scratchWord = 0;
        uint32_t d = CEParseDateTime(kUFParseDates, rest, restLength, &scratch, &scratchWord, baseDate);
        // The time attempt reuses scratch, so it replaces a partly read date.
        if (d != restLength)
            d = CEParseDateTime(kUFParseTimes, rest, restLength, &scratch, &scratchWord, baseDate);
        // A date or time must read further than the number did. If the tool reads all of "12:30",
        // its five characters beat the two of "12".
        if (d > n) {
            *value = scratch;
            detected = scratchWord;
            n = d;
        }
    }
    gCEDetectedFormat = detected;
    *word = detected;
    return n ? uint16_t(blanks + n) : 0;  // leading blanks alone are no part of a value
}

int CELabelPrefixTest(const char* text)
{
    switch (text[0]) {
    case '\'':
    case '"':
    case '^':
    case '|':
        return 1;
    case '\\': {
        if (!CEIsAsianCountry(15)) return 1;
        // There '\' is the yen sign: a currency text is a value.
        uint32_t saved = gCEDetectedFormat, word = 0;
        // The bound stops the count one past the limit. A longer text is then not tried as a
        // currency and stays a label.
        size_t length = strnlen(text, kLongestText + 1);
        CECellValue value;
        bool currency =
            length <= kLongestText && CEParseCurrency(text, uint32_t(length), &value, &word, false) == length;
        // This is a test, so the word found by an earlier parse must survive it.
        gCEDetectedFormat = saved;
        return currency ? 0 : 1;
    }
    default:
        return 0;
    }
}

int CEIsValueLead(const char* text)
{
    char c = text[0];
    // strchr also finds the terminating null, so without the check on c an empty text would pass
    // as a value lead.
    if (c && std::strchr("#$(+-=@", c)) return 1;
    if (c >= '0' && c <= '9') return 1;
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    // Comparing zero characters reports equality, so an empty separator has to be ruled out first.
    return intl->decimalLength && std::strncmp(text, intl->decimal, intl->decimalLength) == 0 ? 1 : 0;
}

void CEGetDecimalSeparator(char* text, uint32_t* length)
{
    const CEIntlSettingsRecord* intl = CEIntlSettings();
    // The length is capped one below the size of the settings field, so text needs room for that
    // size and the null always fits.
    uint32_t n =
        intl->decimalLength < sizeof intl->decimal ? intl->decimalLength : uint32_t(sizeof intl->decimal - 1);
    std::memcpy(text, intl->decimal, n);
    text[n] = '\0';
    *length = n;
}
