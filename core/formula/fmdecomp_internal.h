// What the decompiler's walk shares with its operand writers.
#pragma once

#include "core/formula/fmdecomp.h"

#include <cstdint>
#include <string>

// The length of the element at p when all of it lies before end, else 0 (code from outside).
uint32_t FMElementLengthWithin(const FMCode* p, const FMCode* end);

struct FMDecompileText {
    std::string text;  // the whole text; cut to the caller's limit at the end
    uint32_t formulaSheet;  // global sheet of the formula's cell
    int16_t fileId;  // the formula's file
    uint32_t flags;  // kFMDecompileAllNames
    FMNameWriterFn nameWriter;  // null: the store's name text
};

void FMAppendResourceText(std::string& out, uint32_t id);  // nothing when the text is missing
void FMAppendFunctionName(std::string& out,
                          uint32_t number);  // the name of 290, 291, 293 as their classic form
void FMAppendNumber(std::string& out, double x);  // general format; the error text when not finite
// Writes one operand element (opcode below 14) of code; the "+" before a leading reference or
// string is written here.
void FMAppendOperand(FMDecompileText& d, const FMCode* element);
void FMAppendFilePart(std::string& out, int16_t fileId);  // "<<file>>" of an external link, else nothing
// A range name with its file part, "$" first when absolute.
void FMAppendName(FMDecompileText& d, const char* name, int16_t fileId, bool absolute);
// A reference record as range text seen from the formula's sheet.
void FMAppendRangeText(std::string& out, const CMRefRecord& range, uint32_t formulaSheet);
