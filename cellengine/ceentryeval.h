// An entry's text evaluated where it is typed (F9 in the edit line): the formula is compiled for
// the entry's cell and computed without being stored, and the text gives way to its value.
#pragma once

#include <cstdint>

struct CEDocument;

// 1 with text replaced by the value's text (at most limit bytes with the terminator) and
// *position after it; -1 with *position at the error; 0 (text left alone) for a label or a
// result that has no text.
int32_t CEEvaluateEntryText(CEDocument* doc, const uint16_t cell[3], char* text, uint32_t limit,
                            int32_t* position);
