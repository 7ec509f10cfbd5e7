// Copy, cut and paste of a worksheet range, the commands of its %Clipboard part (trait
// 0x01000400): they hand the block to the application's clipboard service
// (shclipboardservice.h), a copy or cut of a block that reaches the sheet's far edge trimmed to
// the used cells first; a cut refuses protected cells and clears its source.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

// The paste mode that a locked document allows (the third argument of Paste).
inline constexpr uint32_t kSHPasteModePlain = 1;

// CopyToClipboard.
void SHRangeCopyToClipboard(TDcRange* range, TKValue* request, const TKValue* argument);
// Cut: refused with 0x8006C103 for a protected cell of a protected sheet; the source keeps only
// its formats in a locked document, else only the protection of its cells.
void SHRangeCut(TDcRange* range, TKValue* request, const TKValue* argument);
// Paste, the arguments as the method's records; in a locked document a paste mode other than 1
// (the third argument) is refused with 0x8006C102 and a paste without one takes mode 1.
void SHRangePaste(TDcRange* range, TKValue* request, TKValue* arguments, uint32_t count);
