// A range bound again to the file and worksheet its reference names when an external link
// changes: unbound when its name was deleted, else given the loaded file's engine document and
// worksheets, or none when the reference no longer resolves.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TDcRange;

// SHRangeRelinkExternal: without force, a range whose reference stands for a deleted name only
// leaves its document (kCENoticeCutLoose first). Otherwise a resolving reference into an
// external link takes the document of the file loaded behind it, with the worksheet of the
// range's first sheet there as owner and viewed sheet; a reference that does not resolve leaves
// the range with no document, owner or viewed sheet (undoably in zone 0x2000). A reference into
// an open file of its own is left as it is.
void SHRangeRelinkExternal(TDcRange* range, uint32_t force);
