// The external-database driver of the system over SQLite, "VYNSQL": a built-in library whose
// entry 1 gives its driver table, so that the driver manager loads it by name like any driver.
// Its configuration text "DIR=<folder>" names the folder of its database files; "DIRMODE=<ext>"
// makes each database a folder, named by its path, whose files <table>.<ext> are its tables.
#pragma once

#include <cstdint>

inline constexpr const char* kVSDriverLibrary = "VYNSQL";
inline constexpr uint16_t kVSUtf8CodePage = 0xF100;  // the code-page id of its texts

// Registers the built-in library "VYNSQL.DLL" (once is enough; again does nothing new).
void VSRegisterDriver();
