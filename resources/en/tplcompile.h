// The user-interface templates of a tool, from their text form, as its template module.
#pragma once

#include "platform/win32/w32resourcepack.h"

#include <vector>

// Reads a templates file and appends the module (resource 300). False (with the reason on
// standard error) for a file that cannot be read or does not hold together.
bool ReadTemplateFile(const char* path, std::vector<W32ResourceBlob>& blobs);
