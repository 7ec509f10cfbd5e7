// Cell notes of range objects: the note text of the cell where a range is anchored, and the
// stamp of user, date and time put before it, as two properties of the range's cell data.
#pragma once

#include "cellengine/ceids.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class RGcRange;

inline constexpr uint32_t kCENoteRoom = 1024;  // bytes of a note before its terminator
// Bits of a returned value's access word.
inline constexpr uint32_t kCEAccessWritable = 0x04;
inline constexpr uint32_t kCEAccessReadOnly = 0x08;

// The two note properties; mode bit 0x10 reads. A read of the note gives its text (a cell
// without one leaves the value cleared), marked read-only when the document's context refuses
// note changes or the cell is protected. A set replaces the note (an empty text removes it, a
// longer one is cut at 1024 bytes on a character boundary) or reports and raises 0x8006c102 or
// 0x8006c103; the stamp refuses silently and is dropped when it and the note do not fit.
// Another id is returned untouched; handled ids give 0.
uint32_t RGRangeNoteProperty(RGcRange* range, void* unused, TKValue* value, uint32_t id, uint32_t mode);
