// The formula decompiler: FMCode back into formula text, left to right in one walk of the
// postfix code. Parentheses come only from the code's markers and calls. One decompilation at a
// time; not re-entrant.
#pragma once

#include "core/formula/fmcode.h"

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kFMAddInsOpenMax = 24;

// Decompile flags.
inline constexpr uint32_t kFMDecompileAllNames = 0x80;  // names for every reference that has one

// Writes a range name at *cursor (room bytes there) and advances it; flags 258, plus 4 for the
// absolute form.
using FMNameWriterFn = void (*)(char** cursor, size_t room, const char* name, int16_t fileId, uint32_t flags);

struct FMDecompileRequest {
    char* out;  // room for limit + 1 bytes
    uint32_t limit;  // most bytes of text
    const FMCode* code;
    uint32_t codeLength;  // end opcode and annotation included
    const FMCode** end;  // when set: the position after the end opcode; no annotation written
    FMNameWriterFn nameWriter;  // null: the store's name text
    uint32_t needed;  // out: bytes the whole text takes (more than limit when it was cut)
    uint32_t result;  // out: 0, or 0x800cc115 when more than 24 add-in calls open at once
};

// Writes the text of the code at the formula's cell; the text's length plus one. A text longer
// than the limit is cut on a character boundary (request->needed tells the whole length).
int32_t FMDecompileFormula(FMDecompileRequest* request, FMCellPosition cell, uint32_t flags);
// The same for a global cell address, with all names and the given name writer.
int32_t FMDecompileFormulaFor(char* out, uint32_t limit, const FMCode* code, uint32_t codeLength,
                              CMCellAddr cell, FMNameWriterFn nameWriter, const FMCode** end);
// The store's text hook (CMFormulaTextHooks::decompile): the text of code at a global cell
// address into room bytes; its length, or 0x800cc114 when it does not fit.
int32_t FMDecompileCellText(const uint8_t* code, uint32_t length, CMCellAddr cell, char* out, uint32_t room,
                            uint32_t options);

// What the cell engine lends the formula text side: value parsing and the general number
// format live above the engine. A missing entry falls back to the engine's own number text.
struct FMValueTextHooks {
    uint32_t (*parseLength)(const char* text,
                            uint32_t length) = nullptr;  // bytes a value parse uses, 0 for none
    uint32_t (*formatGeneral)(char* out, double x) = nullptr;  // format 113 into 513 bytes; its length
    CMCellAddr (*currentCell)() = nullptr;  // the cell pointer, global
};
void FMSetValueTextHooks(const FMValueTextHooks* hooks);  // the table stays the caller's
const FMValueTextHooks* FMGetValueTextHooks();
uint32_t FMParseValueLength(const char* text, uint32_t length);  // without a parser: a (signed) number
uint32_t FMFormatGeneral(char* out, double x);  // without a formatter: 15 digits
CMCellAddr FMCurrentCell();  // without one: A1 of the first sheet
