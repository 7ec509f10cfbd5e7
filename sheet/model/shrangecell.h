// What a worksheet range answers of its cells through the model: the text attached to its
// first cell, and its first cell that is not protected.
#pragma once

#include <cstdint>

class RGcRange;
struct TKValue;

inline constexpr uint32_t kSHRequestGet = 16;  // the request that reads; every other one sets

// Request 16 reads the text attached to the range's first cell into the value (empty without
// one); any other request sets it from the value's text: an empty text removes the attachment,
// an equal one changes nothing, another replaces it, and the range's watchers hear of a change.
// 0, or the store's code.
uint32_t SHRangeCellText(RGcRange* range, TKValue* value, uint32_t request);
// The first cell of the range that is not protected, as {column, row, sheet}; without one the
// range code 0x800BC11B is reported and the answer is false.
bool SHRangeCheckUnprotected(RGcRange* range, uint16_t cell[3]);
