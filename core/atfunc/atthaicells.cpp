// Thai texts measured in display cells (combining vowels, tone marks and signs take none): the
// length, the first, last and middle cells, a search and a replacement; and the digits of Thai
// and Arabic texts exchanged.
#include "core/atfunc/atthai.h"

#include "core/atfunc/atthai_internal.h"
#include "core/formula/fmstack.h"

#include <cstring>

namespace {

constexpr uint8_t kThaiZero = 0xF0;

uint32_t CellsOf(const char* bytes, uint32_t n)
{
    uint32_t cells = 0;
    for (uint32_t i = 0; i < n; ++i) cells += AtThaiCellWidth(uint8_t(bytes[i]));
    return cells;
}

// The bytes from `from` that hold `cells` cells with the zero-width bytes of the last of them.
uint32_t BytesOfCells(const char* bytes, uint32_t from, uint32_t n, uint32_t cells)
{
    uint32_t i = from, width = 0;
    for (; i < n; ++i) {
        uint32_t w = AtThaiCellWidth(uint8_t(bytes[i]));
        if (width + w > cells) break;
        width += w;
    }
    return i - from;
}

// The texts of the arguments in TIS-620 (the texts of a spec, in the order written); false when
// the body must return with its result pushed.
bool TakeThaiArgs(int32_t count, const char* spec, ATTextArgs* args, ATThaiText* texts)
{
    if (!ATTakeTextArgs(count, spec, kATCount16, args)) return false;
    for (uint32_t i = 0, t = 0; spec[i]; ++i) {
        if (spec[i] != 's') continue;
        if (!ATThaiFromStack(args->text[t], &texts[t])) {
            ATReplaceArgsByErr(count);
            return false;
        }
        ++t;
    }
    return true;
}

// The count arguments replaced by bytes of a Thai text.
void ReplaceBySlice(int32_t count, const ATThaiText& source, uint32_t from, uint32_t n)
{
    ATThaiText slice;
    std::memcpy(slice.bytes, source.bytes + from, n);
    slice.bytes[n] = '\0';
    slice.length = n;
    ATThaiReplaceArgs(count, slice);
}

// Every byte of the text argument in first..last moved by `shift`.
void ShiftDigits(int32_t count, uint8_t first, uint8_t last, int shift)
{
    ATTextArgs a;
    ATThaiText t[1];
    if (!TakeThaiArgs(count, "s", &a, t)) return;
    for (uint32_t i = 0; i < t[0].length; ++i) {
        uint8_t b = uint8_t(t[0].bytes[i]);
        if (b >= first && b <= last) t[0].bytes[i] = char(uint8_t(b + shift));
    }
    ATThaiReplaceArgs(count, t[0]);
}

}  // namespace

void AtThaiToArabicDigits(int32_t count) { ShiftDigits(count, kThaiZero, kThaiZero + 9, '0' - kThaiZero); }

void AtArabicToThaiDigits(int32_t count) { ShiftDigits(count, '0', '9', kThaiZero - '0'); }

void AtThaiLength(int32_t count)
{
    ATTextArgs a;
    ATThaiText t[1];
    if (TakeThaiArgs(count, "s", &a, t)) ATReplaceArgsByNumber(count, CellsOf(t[0].bytes, t[0].length));
}

void AtThaiLeft(int32_t count)
{
    if (count == 2 && FMNStackDepth() >= 2) AtCountArgOrAll();
    ATTextArgs a;
    ATThaiText t[1];
    if (!TakeThaiArgs(count, "sn", &a, t)) return;
    ReplaceBySlice(count, t[0], 0, BytesOfCells(t[0].bytes, 0, t[0].length, uint32_t(a.number[0])));
}

void AtThaiRight(int32_t count)
{
    if (count == 2 && FMNStackDepth() >= 2) AtCountArgOrAll();
    ATTextArgs a;
    ATThaiText t[1];
    if (!TakeThaiArgs(count, "sn", &a, t)) return;
    const uint32_t cells = uint32_t(a.number[0]);
    uint32_t start = t[0].length, width = 0;
    if (cells >= CellsOf(t[0].bytes, t[0].length))
        start = 0;
    else
        while (width < cells) width += AtThaiCellWidth(uint8_t(t[0].bytes[--start]));
    ReplaceBySlice(count, t[0], start, t[0].length - start);
}

void AtThaiMid(int32_t count)
{
    ATTextArgs a;
    ATThaiText t[1];
    if (!TakeThaiArgs(count, "snn", &a, t)) return;
    const uint32_t n = t[0].length, start = uint32_t(a.number[0]), cells = uint32_t(a.number[1]);
    if (start >= CellsOf(t[0].bytes, n) || cells == 0) {
        ReplaceBySlice(count, t[0], 0, 0);
        return;
    }
    uint32_t from = BytesOfCells(t[0].bytes, 0, n, start);
    ReplaceBySlice(count, t[0], from, BytesOfCells(t[0].bytes, from, n, cells));
}

void AtThaiFind(int32_t count)
{
    ATTextArgs a;
    ATThaiText t[2];
    if (!TakeThaiArgs(count, "ssn", &a, t)) return;
    const ATThaiText &search = t[0], &text = t[1];
    uint32_t from = BytesOfCells(text.bytes, 0, text.length, uint32_t(a.number[0]));
    const char* match = from < text.length ? std::strstr(text.bytes + from, search.bytes) : nullptr;
    if (match)
        ATReplaceArgsByNumber(count, CellsOf(text.bytes, uint32_t(match - text.bytes)));
    else
        ATReplaceArgsByErr(count);
}

void AtThaiReplace(int32_t count)
{
    ATTextArgs a;
    ATThaiText t[2];
    if (!TakeThaiArgs(count, "snns", &a, t)) return;
    const ATThaiText &text = t[0], &replacement = t[1];
    const uint32_t start = uint32_t(a.number[0]), cells = uint32_t(a.number[1]);
    if (start >= CellsOf(text.bytes, text.length)) {
        ATReplaceArgsByErr(count);
        return;
    }
    uint32_t from = BytesOfCells(text.bytes, 0, text.length, start);
    uint32_t rest = from + BytesOfCells(text.bytes, from, text.length, cells);
    ATThaiText out;
    std::memcpy(out.bytes, text.bytes, from);
    out.bytes[from] = '\0';
    out.length = from;
    if (!out.Append(replacement.bytes) || !out.Append(text.bytes + rest)) {
        ATReplaceArgsByErr(count);
        return;
    }
    ATThaiReplaceArgs(count, out);
}
