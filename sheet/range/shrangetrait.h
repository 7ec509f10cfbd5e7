// The small operations of the range's trait parts: the Range trait's RangeName property (the
// defined name over exactly the range's cells, defined and deleted through the cell engine)
// and the clear commands of its %Clipboard part.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

// The RangeName handler: mode 16 reads the name (an empty value for none; read-only while
// the layout is locked); a set is refused with 0x8006C102 while the layout is locked, else a
// text defines the name over the range and the empty text deletes the range's name.
void SHRangeNameProperty(TDcRange* range, TKValue* value, uint16_t mode);
// The %Clipboard part's commands: Clear (options, an argument it ignores) clears the parts of
// the options (the data alone without them) through ClearByParts, each cell's whole format
// for the format part; ExtEditClear does nothing; CopyToClipboard, Cut and Paste go to their
// operations (shclipboard.h).
void SHRangeClipboardInvoke(TDcRange* range, TKMemberCall& call);
