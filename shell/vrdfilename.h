// A file-name object given a new text as a whole, as sibling libraries set it by ordinal.
#pragma once

#include <cstdint>

class VRDFileName;

inline constexpr uint32_t kVRDFileNameTextRoom = 256;

// The text becomes the name's path: at most 255 bytes of it, cut at a character, parsed again
// with every part (kVRDParseAll, missing parts from the working folder). Answers the type code
// the parsed extension gives (255 for none or an unknown one). A completed path over 259
// characters raises 0x8000C10F and leaves the name as it was.
int32_t VRDFileNameSetText(VRDFileName* name, const char* text);
