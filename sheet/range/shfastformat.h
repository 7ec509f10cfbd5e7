// The fast-format mode of the worksheet ranges (the Range trait's DoFastFormatOn, 0x01181519,
// and DoFastFormatOff, 0x0118151A): one toggle that makes a range the source whose formats
// the mode copies, or ends the mode, with the menu item that shows it.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TDcRange;

// Either method: while the mode is off, the range becomes its source (held by a counted
// reference) and the mode begins; while it is on, the source is let go and the mode ends. The
// menu item of the range's worksheet is checked while the mode is on and runs the method that
// toggles back.
void SHRangeToggleFastFormat(TDcRange* range);
// The source of the mode while it is on, else null (also once the source has been deleted).
TDcRange* SHFastFormatSource();
