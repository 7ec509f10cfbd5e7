// Format lines of the data parse: the field letters of the language, the check of a format
// line, and a format line made from a sample label by guessing what each of its tokens is.
#include "core/cellmgr/cmparse_internal.h"

#include "core/cellmgr/cmevalcell.h"
#include "core/string/cmstring.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

const CMParseHooks* gHooks = nullptr;

// The language texts whose first characters are the field letters.
constexpr uint32_t kTextValue = 0xB0C4B;
constexpr uint32_t kTextLabel = 0xB0C4C;
constexpr uint32_t kTextDate = 0xB0C4D;
constexpr uint32_t kTextTime = 0xB0C4E;
constexpr uint32_t kTextSkip = 0xB0C4F;

// Detected format codes: dates (but the fraction's), times.
constexpr uint32_t kFormatFraction = 0x80700000;
bool IsDateFormat(uint32_t f) { return f > 0x806EFFFF && f <= 0x807D0000 && f != kFormatFraction; }
bool IsTimeFormat(uint32_t f) { return f >= 0x80870000 && f <= 0x808F0000; }

uint8_t Upper(uint8_t c) { return uint8_t(std::toupper(c)); }

uint8_t LetterOf(const CMParseSymbols& s, uint32_t format)
{
    return IsDateFormat(format) ? s.date : IsTimeFormat(format) ? s.time : s.value;
}

// Whether the text's first length bytes read in full as a value; its detected format.
bool ParsesWhole(const char* text, uint32_t length, uint32_t* format)
{
    double value;
    return length && gHooks && gHooks->parseValue &&
           gHooks->parseValue(text, length, &value, format) == length;
}

// The token at character i: its letter and its end (a character index).
uint8_t GuessToken(const CMParseLine& line, uint32_t i, const CMParseSymbols& s, uint32_t* end)
{
    const char* rest = line.text + line.offset[i];
    uint32_t restBytes = line.bytes - line.offset[i];
    double value;
    uint32_t format = 0;
    uint32_t used = gHooks && gHooks->parseValue ? gHooks->parseValue(rest, restBytes, &value, &format) : 0;
    auto indexAt = [&](uint32_t bytes) {
        uint32_t k = i;
        while (k < line.count && line.offset[k] < line.offset[i] + bytes) ++k;
        return k;
    };
    // A value read up to a blank or to the end of the line.
    if (used && (used >= restBytes || line.Blank(indexAt(used)))) {
        uint32_t e = indexAt(std::min(used, restBytes));
        while (e > i && line.Blank(e - 1)) --e;
        *end = e;
        return LetterOf(s, format);
    }
    uint32_t wordEnd = i;
    while (wordEnd < line.count && !line.Blank(wordEnd)) ++wordEnd;
    *end = wordEnd;
    if (!ParsesWhole(rest, line.offset[wordEnd] - line.offset[i], &format)) return s.label;
    uint8_t letter = LetterOf(s, format);
    if (letter == s.time) {
        // A time that reads in full only with the word after it ("10:30 am") is one token.
        uint32_t next = wordEnd;
        while (next < line.count && line.Blank(next)) ++next;
        uint32_t nextEnd = next;
        while (nextEnd < line.count && !line.Blank(nextEnd)) ++nextEnd;
        uint32_t longer;
        if (nextEnd > next && ParsesWhole(rest, line.offset[nextEnd] - line.offset[i], &longer) &&
            IsTimeFormat(longer))
            *end = nextEnd;
    }
    return letter;
}

}  // namespace

void CMParseSetHooks(const CMParseHooks* hooks) { gHooks = hooks; }
const CMParseHooks* CMParseGetHooks() { return gHooks; }

bool CMParseLoadSymbols(CMParseSymbols* out)
{
    if (!gHooks || !gHooks->symbol) return false;
    *out = {Upper(gHooks->symbol(kTextLabel)), Upper(gHooks->symbol(kTextValue)),
            Upper(gHooks->symbol(kTextDate)), Upper(gHooks->symbol(kTextTime)),
            Upper(gHooks->symbol(kTextSkip))};
    return out->label && out->value && out->date && out->time && out->skip;
}

bool CMParseIsLetter(const CMParseSymbols& s, uint8_t c)
{
    c = Upper(c);
    return c == s.label || c == s.value || c == s.date || c == s.time || c == s.skip;
}

bool CMParseLine::Blank(uint32_t i) const { return i < count && CMCharIsBlank(CMMbCharAt(text + offset[i])); }

uint32_t CMParseLine::AtColumn(uint32_t c) const
{
    uint32_t i = 0;
    while (i < count && column[i] < c) ++i;
    return i;
}

void CMParseLineOf(const char* text, CMParseLine* out)
{
    out->text = text;
    out->count = out->columns = 0;
    uint32_t bytes = 0;
    while (text[bytes] && out->count < kCMParseLineMax) {
        uint32_t n = CMMbCharLength(text + bytes);
        if (bytes + n > kCMParseLineMax) break;
        out->offset[out->count] = uint16_t(bytes);
        out->column[out->count] = uint16_t(out->columns);
        ++out->count;
        out->columns += n > 1 ? 2 : 1;
        bytes += n;
    }
    out->bytes = bytes;
    out->offset[out->count] = uint16_t(bytes);
    out->column[out->count] = uint16_t(out->columns);
}

uint32_t CMParseCheckFormat(const char* format)
{
    CMParseSymbols s;
    if (!format || !CMParseLoadSymbols(&s)) return kCMParseErrFormat;
    for (const char* p = format; *p; ++p)
        if (*p != kCMParseGoesOn && *p != kCMParsePadding && !CMParseIsLetter(s, uint8_t(*p)))
            return kCMParseErrFormat;
    return 0;
}

uint32_t CMParseMakeFormat(const CMRefRecord* sample, char* out, size_t room)
{
    if (room) *out = 0;
    CMRefRecord range;
    if (!sample || CMRefResolve(sample, &range, 2)) return kCMRefErrUnusable;
    CMCellView view;
    CMCellViewAt(range.first, &view);
    if (view.kind != kCMViewLabel || !view.text || !view.text[0]) return kCMParseErrNoLabel;
    CMParseSymbols s;
    if (!CMParseLoadSymbols(&s)) return kCMParseErrFormat;
    static CMParseLine line;
    CMParseLineOf(view.text, &line);
    char format[2 * kCMParseLineMax + 1];
    std::memset(format, kCMParsePadding, line.columns);
    format[line.columns] = 0;
    for (uint32_t i = 0; i < line.count;) {
        if (line.Blank(i)) {
            ++i;
            continue;
        }
        uint32_t end;
        uint8_t letter = GuessToken(line, i, s, &end);
        format[line.column[i]] = char(letter);
        for (uint32_t c = line.column[i] + 1; c < line.column[end]; ++c) format[c] = kCMParseGoesOn;
        i = std::max(end, i + 1);
    }
    if (!room) return 0;
    size_t n = std::min(size_t(line.columns), room - 1);
    std::memcpy(out, format, n);
    out[n] = 0;
    return 0;
}
