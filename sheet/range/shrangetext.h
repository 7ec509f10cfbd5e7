// The texts by which a range names itself (the defined name over exactly its cells, else its
// address), the name of its first sheet and its renaming, and the value kind of a cell in the
// file the range refers to.
#pragma once

#include "cellengine/cedoc.h"

#include <cstdint>

class TDcRange;

inline constexpr uint32_t kSHRangeNameRoom = 513;  // the name buffer with its NUL
// Modes of GetRangeText: the range's GetName and GetText.
inline constexpr uint32_t kSHRangeTextName = 257;
inline constexpr uint32_t kSHRangeTextPlain = 1;

// SHRangeNameText (ordinal 454): the text of the first range name of the range's file whose
// range is exactly the range's, or null (also for an unresolvable reference, and for a range
// of a linked file unless externalOk and its file is loaded). The tool's buffer, until the
// next call.
const char* SHRangeNameText(TDcRange* range, uint32_t externalOk);
// GetRangeText: the range's name when it has one (copied when shorter than size; returned
// either way), else its address seen from its first sheet in mode (the file part added when
// the range lies in another file than its document's), copied when it fits; null when
// neither could be had or the address did not fit.
const char* GetRangeText(TDcRange* range, char* buffer, uint32_t size, uint32_t mode);
// SHCellKindInRangeFile (ordinal 890): the value kind of cell {column, row, sheet} in the
// file the range refers to; a linked file that is not loaded is read from the link's cells.
uint32_t SHCellKindInRangeFile(CEDocument* doc, uint16_t row, uint16_t column, uint16_t sheet,
                               TDcRange* range);
// SHRangeSheetName (ordinal 2542): the name of the range's first sheet (its letters when it
// has none) into out, which holds 16 bytes; the length with the NUL.
uint16_t SHRangeSheetName(TDcRange* range, char* out);
// SHRangeRenameSheet: names the range's first sheet (the empty text gives it its letters
// back); the store's refusals are reported (a name in use with the name), which raises; any
// other result is answered.
uint32_t SHRangeRenameSheet(TDcRange* range, const char* text);
