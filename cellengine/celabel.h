// Label prefixes and the alignment of a cell's style: the prefix that a label is shown with, and
// the alignment that a typed prefix sets. The style lives with the worksheet tool (cesheet.h).
#pragma once

#include "cellengine/cedoc.h"

#include <cstdint>

// Alignments of style element 12.
enum : uint32_t {
    kCEAlignGeneral = 0,
    kCEAlignLeft = 4,
    kCEAlignRight = 2,
    kCEAlignCentre = 3,
    kCEAlignRepeat = 5,
    kCEAlignBarred = 6,
};
// Style bits that a vertical bar sets.
inline constexpr uint32_t kCEStyleBar = 0x4000;
inline constexpr uint32_t kCEStyleBarColons = 0x8000;

// Puts before text (room bytes in all) the prefix of the cell's alignment: | a barred
// (non-printing) label, " right, ^ centre, \ repeat, ' anything else; a text that starts with a
// vertical bar is left alone. False when
// the prefix does not fit.
bool CELabelWithPrefix(const CEFileCellAddr& cell, char* text, uint32_t room);
// Sets the cell's alignment from a label prefix: the given one, or the text's own (skipped). With
// checkNext a bar after the prefix on a cell whose format has bit 0x1000 gives the barred
// alignment, and a doubled ^ or " is made one; the text is changed in place. 1 when the style
// was written, 0 when nothing was to do.
uint32_t CESetAlignmentFromPrefix(const CEFileCellAddr& cell, char* text, bool prefixGiven, char prefix,
                                  bool checkNext);
