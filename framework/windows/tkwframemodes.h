// The frame-mode table: per mode its flags, indicator id, name string id, property id and
// property value.
#pragma once

#include <cstdint>

// The first word (the flags) of a mode's record in the frame-mode table; 0 past mode 24.
uint32_t TKFrameModeWord(uint32_t mode);
// A mode's record: flags, indicator id, name string id, property id, property value.
const uint32_t* TKFrameModeRecord(uint32_t mode);  // null past mode 24
// The text of a mode's name string id, or null for an id that names no mode here. The main
// module keeps only an id's low bits, where these ids are the formula engine's names: the
// frame keeps its mode names itself.
const char* TKFrameModeText(uint32_t nameId);
