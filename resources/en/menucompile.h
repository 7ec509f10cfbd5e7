// The menu bar of a tool, from its text form, as the menu resources 305 and 306.
#pragma once

#include "platform/win32/w32resourcepack.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Reads a menus file and appends its two resources; string names stand for their ids (names
// holds them). False (with the reason on standard error) for a file that cannot be read or
// does not hold together.
bool ReadMenuFile(const char* path, const std::map<std::string, uint32_t>& names,
                  std::vector<W32ResourceBlob>& blobs);
