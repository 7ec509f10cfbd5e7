// What the range's own files share: the hidden test of a row or column of a sheet.
#pragma once

#include "sheet/model/shdimlist.h"

#include <cstdint>

// Whether the line of the sheet is hidden (either kind); a list without the sheet or the
// index hides nothing.
inline bool SHLineHidden(SHDimensionList* list, uint32_t sheet, uint32_t index)
{
    if (!list || sheet >= list->Extent(0) || index >= list->Count()) return false;
    return list->EntryAt(sheet, index)->flags & kSHDimAnyHidden;
}
