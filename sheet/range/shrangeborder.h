// The borders of a range: nine groups of cell edges (outline, grid, inner, horizontal and
// vertical lines, the four sides), each with a line style and a colour, read and set as the
// properties of the range's %Border trait, and the outline and shadow toggles of the Range
// trait.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

// Line styles as the properties give them: 256 none, 257 to 264 the edge codes 1 to 8.
inline constexpr uint32_t kSHBorderNone = 256;
inline constexpr uint32_t kSHBorderThin = 257;

// The edge code of a line style (257..264 -> 1..8, anything else 0).
uint32_t SHBorderEdgeCode(uint32_t style);
// SHGetRangeBorder: the group's style or colour (the first edge looked at) into *value, a
// style as 256 + code with translate, else the bare code; 1 when every edge of the group
// agrees, else 0.
uint32_t SHGetRangeBorder(TDcRange* range, uint32_t id, uint32_t* value, bool translate);
// SHSetRangeBorder: the group's edges of every sheet take the style or the colour (a colour
// on a group without a line gives it a thin line first); announces what changed. Ids that
// are no %Border property change nothing (and read as mixed).
void SHSetRangeBorder(TDcRange* range, uint32_t id, uint32_t value);
// The %Border part's handler: mode 16 reads (a 16-bit number, mixed when the edges differ,
// read-only while the layout is locked); other modes set, refused with 0x8006C102 while the
// layout is locked.
void SHRangeBorderProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode);
// The Range trait's ToggleOutline: no line when the outline has one line all round, else a
// thin outline in the default colour.
void SHRangeToggleOutline(TDcRange* range);
// The Range trait's ToggleShadow: a range whose designer frame is the shadow frame (style 1)
// loses the frame and its outline; otherwise it gets the shadow frame and a thin outline, both
// in the default colour.
void SHRangeToggleShadow(TDcRange* range);
