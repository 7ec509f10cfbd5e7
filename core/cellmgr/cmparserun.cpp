// The data parse itself: every label down the input column is a format line (prefix '|') or a
// data line, and a data line is cut into fields by the blocks of the current format line, each
// stored as a label or as a number with its detected format in the next cell of the output row.
#include "core/cellmgr/cmparse_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmiter.h"
#include "core/cellmgr/cmworksheet.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kBuffer = kCMParseLineMax + 1;
constexpr uint16_t kSlotData = 0, kSlotFormat = 1, kSlotAdjusted = 2;
constexpr uint32_t kFormatFraction = 0x80700000;
constexpr uint32_t kFormatQuotient = 126;
constexpr uint32_t kFormatMask = 0xFFFF007F;
constexpr uint32_t kLastRow = 65535, kLastColumn = 255;

// One block of a format line: its letter and three columns (its letter, the column after its
// last '>' where the field ends, the column after its last '*' where the next block starts).
struct Block {
    uint8_t letter;
    uint32_t letterColumn, end, next;
};

// The next block at or after column from; false when the format has no further letter.
bool NextBlock(const char* format, const CMParseSymbols& s, uint32_t from, Block* out)
{
    uint32_t length = uint32_t(std::strlen(format)), c = from;
    while (c < length && !CMParseIsLetter(s, uint8_t(format[c]))) ++c;
    if (c >= length) return false;
    uint32_t e = c + 1;
    while (e < length && format[e] == kCMParseGoesOn) ++e;
    uint32_t n = e;
    while (n < length && format[n] == kCMParsePadding) ++n;
    *out = {uint8_t(std::toupper(uint8_t(format[c]))), c, e, n};
    return true;
}

// Where the output goes: its first column and the cell of the field to store next.
struct Output {
    uint32_t firstColumn, column, row, sheet;
};

struct Field {
    uint32_t start = 0, end = 0;  // characters of the line
    bool lineEnds = false;
    bool none = false;  // the data ended before a field began
};

uint32_t WordEnd(const CMParseLine& line, uint32_t i)
{
    while (i < line.count && !line.Blank(i)) ++i;
    return i;
}

uint32_t SkipBlanks(const CMParseLine& line, uint32_t i)
{
    while (i < line.count && line.Blank(i)) ++i;
    return i;
}

// The field of block b from the data cursor (moved past it).
Field FieldText(const CMParseLine& line, uint32_t* cursor, const Block& b, const Block* next,
                const CMParseSymbols& s)
{
    Field f;
    auto rest = [&] {
        f.end = line.count;
        f.lineEnds = true;
        *cursor = line.count;
        return f;
    };
    auto until = [&](uint32_t end) {
        f.end = end;
        *cursor = end;
        return f;
    };
    if (b.letter == s.skip) {
        f.start = *cursor;
        return until(std::max(*cursor, line.AtColumn(b.end)));
    }
    uint32_t p = SkipBlanks(line, *cursor);
    if (p == line.count) {
        f.none = f.lineEnds = true;
        return f;
    }
    // Blanks that run past the letter's column belong to the field from that column on.
    f.start = line.column[p] <= b.letterColumn ? p : std::max(*cursor, line.AtColumn(b.letterColumn));
    if (line.column[p] >= b.end) return until(std::max(f.start, line.AtColumn(b.end)));
    bool label = b.letter != s.value && b.letter != s.date && b.letter != s.time;
    if (label && next && next->letter == s.skip) return until(std::max(f.start, line.AtColumn(b.next)));
    uint32_t wordEnd = WordEnd(line, p);
    if (line.column[wordEnd] <= b.letterColumn) return rest();
    // Whole words while they start before the field's end column.
    uint32_t last = wordEnd;
    for (uint32_t w = SkipBlanks(line, last); w < line.count && line.column[w] < b.end;
         w = SkipBlanks(line, last))
        last = WordEnd(line, w);
    if (next && line.column[last] >= b.next) return until(std::max(f.start, line.AtColumn(b.next)));
    if (!label) return until(last);
    if (!next) return rest();
    for (;;) {
        uint32_t w = SkipBlanks(line, last);
        if (w == line.count) return rest();
        uint32_t e = WordEnd(line, w);
        if (line.column[e] >= b.next) return until(last);
        last = e;
    }
}

// "integer/integer" as their quotient; false for anything else and for a zero divisor.
bool Quotient(const char* text, double* out)
{
    char* slash;
    long a = std::strtol(text, &slash, 10);
    if (slash == text || *slash != '/' || !std::isdigit(uint8_t(slash[1])) || !std::isdigit(uint8_t(text[0])))
        return false;
    char* end;
    long b = std::strtol(slash + 1, &end, 10);
    if (*end || b == 0) return false;
    *out = double(a) / double(b);
    return true;
}

uint32_t Store(const char* text, uint8_t letter, CMCellAddr cell, const CMParseSymbols& s)
{
    const CMParseHooks* h = CMParseGetHooks();
    bool parsed = false;
    double value = 0;
    uint32_t format = 0;
    if (letter == s.value || letter == s.date || letter == s.time) {
        const char* t = text;
        while (*t == ' ') ++t;
        uint32_t length = uint32_t(std::strlen(t)), used = 0;
        if (letter == s.value && h && h->parseValue)
            used = h->parseValue(t, length, &value, &format);
        else if (letter != s.value && h && h->parseDateTime)
            used = h->parseDateTime(letter == s.date ? 3 : 4, t, length, &value, &format);
        parsed = length && used == length && std::isfinite(value);
        // A fraction the format detection reads as a date form is the quotient; a zero divisor
        // makes it text.
        if (parsed && letter == s.value && format == kFormatFraction) {
            parsed = Quotient(t, &value);
            format = kFormatQuotient;
        }
    }
    if (h && h->checkCell)
        if (uint32_t rc = h->checkCell(cell)) return rc;
    if (!parsed) {
        int32_t file = CMSheetFileIndex(CMAddrSheet(cell));
        if (file < 0) return kCMErrOutOfBounds;
        CMCellAddr local = CMAddrMake(CMAddrColumn(cell), CMAddrRow(cell),
                                      CMAddrSheet(cell) - uint32_t(CMFileFirstSheet(file)));
        return CMSetCellFromText(local, uint16_t(file), text, '\'', 0);
    }
    if (uint32_t rc = CMPutNumber(cell, &value)) return rc;
    CMRefRecord one;
    return CMApplyCellFormat(CMRefMakeRange(&one, cell, cell), kFormatMask, format);
}

// One data line into the output row; *stored counts the fields stored.
uint32_t ParseLine(const CMParseLine& line, const char* format, const CMParseSymbols& s, Output* out,
                   uint32_t* stored, char* field)
{
    uint32_t cursor = 0;
    Block b, next;
    bool more = NextBlock(format, s, 0, &b);
    while (more) {
        bool hasNext = NextBlock(format, s, b.next, &next);
        Field f = FieldText(line, &cursor, b, hasNext ? &next : nullptr, s);
        if (f.none) return 0;
        uint32_t from = line.offset[f.start], to = line.offset[f.end];
        while (to > from && (line.text[to - 1] == ' ' || line.text[to - 1] == '\t')) --to;
        if (to > from && b.letter != s.skip) {
            if (out->column > kLastColumn) return kCMParseErrPastGrid;
            std::memcpy(field, line.text + from, to - from);
            field[to - from] = 0;
            if (uint32_t rc = Store(field, b.letter, CMAddrMake(out->column, out->row, out->sheet), s))
                return rc;
            ++*stored;
        }
        if (b.letter != s.skip) ++out->column;
        if (f.lineEnds) return 0;
        more = hasNext;
        b = next;
    }
    return 0;
}

// Where the data line holds a double-width character at column c, a '>' at c + 2 of the format
// takes the format's character at c + 1.
void AdjustForWide(const CMParseLine& line, char* format)
{
    size_t length = std::strlen(format);
    for (uint32_t i = 0; i < line.count; ++i) {
        uint32_t c = line.column[i];
        if (line.Wide(i) && c + 2 < length && format[c + 2] == kCMParseGoesOn) format[c + 2] = format[c + 1];
    }
}

// The three work buffers in their string slots, given back however the parse ends.
struct Buffers {
    char* data = nullptr;
    char* format = nullptr;
    char* adjusted = nullptr;
    bool Take()
    {
        data = static_cast<char*>(CMStrPoolAllocToSlot(0, kBuffer, kSlotData));
        format = data ? static_cast<char*>(CMStrPoolAllocToSlot(0, kBuffer, kSlotFormat)) : nullptr;
        adjusted = format ? static_cast<char*>(CMStrPoolAllocToSlot(0, kBuffer, kSlotAdjusted)) : nullptr;
        return adjusted != nullptr;
    }
    ~Buffers()
    {
        Give(kSlotData, data, kBuffer);
        Give(kSlotFormat, format, kBuffer);
        Give(kSlotAdjusted, adjusted, kBuffer);
    }
    static void Give(uint16_t slot, char* block, uint32_t size)
    {
        if (!block) return;
        CMStrPoolRelease(block, size);
        CMStringSlot(slot) = nullptr;
    }
};

// The text of a label after its prefix, and the prefix; false for other cells.
bool LabelOf(CMCellAddr a, const char** text, char* prefix)
{
    const char* record = CMLabelText(a);
    if (!record) return false;
    CMCellView view;
    CMCellViewAt(a, &view);
    *text = view.text ? view.text : "";
    *prefix = *text != record ? record[0] : 0;
    return true;
}

}  // namespace

uint32_t CMParseRun(const CMRefRecord* input, const CMRefRecord* output, const char* format)
{
    if (!format || !*format || std::strlen(format) > kCMParseLineMax || CMParseCheckFormat(format))
        return kCMParseErrFormat;
    CMParseSymbols s;
    CMParseLoadSymbols(&s);
    CMRefRecord in, to;
    if (!input || !output || CMRefResolve(input, &in, 2) || CMRefResolve(output, &to, 2))
        return kCMRefErrUnusable;
    const CMParseHooks* h = CMParseGetHooks();
    if (h && h->checkRange)
        if (uint32_t rc = h->checkRange(output)) return rc;
    if (CMAddrSheet(in.first) != CMAddrSheet(in.last)) return kCMParseErrSheets;
    if (CMRefIsNotRange(output)) return kCMParseErrNotRange;
    CMRecalcIfNeeded(0);
    CMRangeIter it;
    if (!CMRangeIterInit(&in, 0, 0, &it)) return kCMRefErrUnusable;
    Buffers buffers;
    if (!buffers.Take()) return kCMErrOutOfMemory;
    std::strcpy(buffers.format, format);
    Output out{CMAddrColumn(to.first), CMAddrColumn(to.first), CMAddrRow(to.first), CMAddrSheet(to.first)};
    static CMParseLine line;
    while (CMRangeIterNextInCol(&it)) {
        const char* text;
        char prefix;
        if (!LabelOf(it.current, &text, &prefix)) continue;
        if (prefix == '|' && std::strncmp(text, "::", 2) != 0 && text[0] != '|') {
            if (uint32_t rc = CMParseCheckFormat(text)) return rc;
            std::strncpy(buffers.format, text, kCMParseLineMax);
            buffers.format[kCMParseLineMax] = 0;
            continue;
        }
        if (std::strcmp(text, format) == 0) continue;
        std::strncpy(buffers.data, text, kCMParseLineMax);
        buffers.data[kCMParseLineMax] = 0;
        CMParseLineOf(buffers.data, &line);
        std::strcpy(buffers.adjusted, buffers.format);
        AdjustForWide(line, buffers.adjusted);
        uint32_t stored = 0;
        char field[kBuffer];
        if (uint32_t rc = ParseLine(line, buffers.adjusted, s, &out, &stored, field)) return rc;
        if (stored) {
            if (out.row == kLastRow) return kCMParseErrPastGrid;
            ++out.row;
        }
        out.column = out.firstColumn;
    }
    return 0;
}
