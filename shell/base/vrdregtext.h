// A text value of a registry key as the preferences store them: at most 1026 bytes.
#pragma once

#include "platform/win32/w32registry.h"

#include <string>

inline constexpr DWORD kVRDRegTextBytes = 1027;  // a text of at most 1026 bytes and its terminator

// The text value name of key, or false when it is missing, longer or not a text.
bool VRDRegReadText(HKEY key, const char* name, std::string* out);
