// The borders of a range: nine groups of cell edges (outline, grid, inner, horizontal and
// vertical lines, the four sides), each with a line style and a colour, read and set as the
// properties of the range's %Border trait, and the outline and shadow toggles of the Range
// trait.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

inline constexpr uint32_t kSHTraitBorder = 0x01180C00;
inline constexpr uint32_t kSHTraitDesignerFrame = 0x01008E00;

// The %Border properties: a line style (even ids) and its colour (the id after it) per group.
enum : uint32_t {
    kSHPropOutlineBorderStyle = 0x01180C00,
    kSHPropOutlineBorderColor = 0x01180C01,
    kSHPropGridBorderStyle = 0x01180C02,
    kSHPropGridBorderColor = 0x01180C03,
    kSHPropInnerBorderStyle = 0x01180C04,
    kSHPropInnerBorderColor = 0x01180C05,
    kSHPropHorizBorderStyle = 0x01180C06,
    kSHPropHorizBorderColor = 0x01180C07,
    kSHPropVertBorderStyle = 0x01180C08,
    kSHPropVertBorderColor = 0x01180C09,
    kSHPropLeftBorderStyle = 0x01180C0A,
    kSHPropLeftBorderColor = 0x01180C0B,
    kSHPropRightBorderStyle = 0x01180C0C,
    kSHPropRightBorderColor = 0x01180C0D,
    kSHPropTopBorderStyle = 0x01180C0E,
    kSHPropTopBorderColor = 0x01180C0F,
    kSHPropBottomBorderStyle = 0x01180C10,
    kSHPropBottomBorderColor = 0x01180C11,
};
// The designer-frame properties the shadow toggle uses.
enum : uint32_t {
    kSHPropDesignerFrameStyle = 0x01008E00,
    kSHPropShowDesignerFrame = 0x01008E01,
    kSHPropDesignerFrameColor = 0x01008E02,
};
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
