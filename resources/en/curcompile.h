// A cursor from its text form, as a cursor resource: its directory (type 12) and its image
// (type 1), both under the cursor's id.
#pragma once

#include "platform/win32/w32resourcepack.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads a cursor file and appends its two resources. The file: "#" comment lines, one line
// "hotspot X Y", then the picture's rows, all of one width (1 to 64 pixels, 1 to 64 rows):
// "." clear, "X" black, "o" white, "-" grey. False (with the reason on standard error) for a
// file that cannot be read or does not hold together.
bool ReadCursorFile(const std::string& where, const std::string& path, uint32_t id,
                    std::vector<W32ResourceBlob>& blobs);
