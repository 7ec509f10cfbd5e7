// The dialog templates of the language module, from their text form.
#pragma once

#include "platform/win32/w32resourcepack.h"

#include <vector>

// Reads a dialogs file and appends each dialog as an RT_DIALOG resource; false (with the
// reason on standard error) for a file that cannot be read or does not hold together.
bool ReadDialogFile(const char* path, std::vector<W32ResourceBlob>& blobs);
