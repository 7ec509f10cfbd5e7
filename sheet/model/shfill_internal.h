// What the fill items' files share: the example's document and cells, the comparison of their
// texts, and the label recognizers.
#pragma once

#include "cellengine/cedoc.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shfill.h"

#include <cstdint>

// Items made in zone 0x2000 are undoable.
inline TKAllocType SHFillAlloc(uint16_t zone)
{
    return zone == kTKUndoMode ? kTKAllocUndoable : kTKAllocUnmanaged;
}

CEDocument* SHFillDocument(const SHFillItem* item);
uint32_t SHFillFormatCode(const CEDocument* doc, const uint16_t cell[3]);  // the cell's shown code
bool SHFillCellValue(const CEDocument* doc, const uint16_t cell[3], CECellValue* out);
bool SHFillIsNumber(const CECellValue& v);
// The first a and b bytes equal, case ignored unless exact (the kernel's lenient collation).
bool SHFillSameText(const char* a, int32_t an, const char* b, int32_t bn, bool exact);
// The item for a label: a list entry, a number in a text or a letter, else the plain item.
SHFillItem* SHFillItemForLabel(RGcRange* range, const uint16_t example[6], uint16_t zone, const char* text);
