// An application path setting read into a string cell: the registry's text when the setting
// exists (the default user's copied first), else the cell's own text written as the setting.
#pragma once

#include <cstdint>

// setting: with flag 0 a value record of the registry key table, otherwise a key of the table
// whose language-named value holds the setting. The cell keeps its old text for undo, so it
// must outlive the undo log's use of it. 0, or the conversion's status when the text does not
// convert (nothing is then changed); the registry's failures are reported and raised, and a
// write that the system refuses answers kTKErrRegSetValue.
uint32_t VRDReadPathSetting(char** cell, uint8_t setting, uint32_t flag);
