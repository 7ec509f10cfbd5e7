// A range object's cells moved in one piece to and from a flat array block of the run-time heap:
// cell texts, formula texts or numbers read into a block, a block written back into the range,
// and the block freed. Called with the kernel's argument records, so that scripts and the
// sibling libraries can use them; the block belongs to the caller.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class RGcRange;

// The block: this header, then count elements of 8 bytes (numbers, or pointers to texts, each
// its own malloc block; a null text leaves its cell alone when writing). Elements go sheet by
// sheet, column by column, rows fastest, from the range's first corner.
struct RGArrayHeader {
    uint16_t headerSize;  // always 20
    uint16_t numbers;  // 1 numbers, 0 texts
    uint32_t count;  // rows x columns x sheets
    uint32_t rows;
    uint32_t columns;
    uint32_t sheets;
};
static_assert(sizeof(RGArrayHeader) == 20);
inline constexpr uint16_t kRGArrayHeaderSize = 20;

// Request kinds of the read.
enum : uint32_t {
    kRGArrayTexts = 256,  // the cells as shown by the general format; ERR and NA by their texts
    kRGArrayFormulas = 257,  // formula texts; other cells the empty text
    kRGArrayNumbers = 258,
};

// The element k of a block: its number, or its text pointer.
double RGArrayNumber(const void* block, uint32_t k);
char* RGArrayText(const void* block, uint32_t k);

// args[0] the request kind; the new block goes into args[1] (a plain pointer value). Another
// kind makes no block. Extent and formula-load errors, and a heap that cannot supply the block or
// a text, free what was made and are reported (CEReportError raises them).
void RGRangeReadArray(RGcRange* range, TKValue* args);
// args[0] holds the block. Nothing happens for a null block, a wrong header size or a count
// that is not the range's. Numbers are stored into every cell; non-null texts are entered as
// typed, and a refusal of the data entry is raised and ends the write at that cell.
void RGRangeWriteArray(RGcRange* range, void* unused, TKValue* args);
void RGRangeFreeArray(void* unused, void* unused2, TKValue* args);  // texts, then the block
