// Named styles from a range: defined, redefined, renamed and deleted, from the look of the range's first
// cell (its text style, format code and four edges), the definer the file filters call, and
// the two methods that throw a range's own formatting away.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"
#include "platform/gfx/wsm.h"

#include <cstdint>

class TDcRange;

// Every one refuses a locked layout with 0x8006C102 and a name of 0 or more than 64
// characters with 0x8006C118 (the argument marked with flag 0x10).
// DefineNamedStyle {name}: 0x8006C104 when a style of that name (or the default style's) exists.
void SHRangeDefineNamedStyle(TDcRange* range, TKValue* args, uint32_t count);
// ModifyNamedStyle {name}: 0x8006C105 for no such style or the default style; every sheet is
// drawn anew.
void SHRangeModifyNamedStyle(TDcRange* range, TKValue* args, uint32_t count);
// RenameNamedStyle {old name, new name}: 0x8006C104 when the new name is taken, 0x8006C105
// when the old one is no user style.
void SHRangeRenameNamedStyle(TDcRange* range, TKValue* args, uint32_t count);
// DeleteNamedStyle {name}: 0x8006C105 for no such style or the default style; the style loses
// its name, and goes when no cell uses it (undoably).
void SHRangeDeleteNamedStyle(TDcRange* range, TKValue* args, uint32_t count);
// SHDefineNamedStyle (ordinal 2581): a new entry of the name (unchecked, duplicates allowed)
// with a style made from base, the format code (bit 0x800 cleared) and the non-zero edges of
// {top, left, right, bottom} (line code << 8 | colour); its index.
uint32_t SHDefineNamedStyle(TDcRange* range, const char* name, WSMID base, uint32_t formatCode,
                            const uint32_t edges[4]);
// The cells keep only their named styles: own format codes, edges (also right of and below
// the range) and text styles go; rows refitted, a change announced.
void SHRangeRevertToNamedStyle(TDcRange* range);
// The range's own text styles and lines go (a clear of those parts); rows refitted.
void SHRangeStyleFontReset(TDcRange* range);
