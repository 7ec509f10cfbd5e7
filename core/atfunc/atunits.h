// The unit conversion @function: a number from one measurement unit to another of its kind,
// the units and their one-letter decimal prefixes named by the cell engine's unit words.
#pragma once

#include <cstdint>

// number, from-unit text, to-unit text: the number expressed in the to-unit; ERR for an unknown
// unit, a prefix before a unit that takes none, or units of different kinds.
void AtConvertUnits(int32_t count);
// The unit index (0 to 47) and the prefix index (0 to 15, -1 for none) of a unit text; false
// when the text names no unit.
bool AtParseUnit(const char* text, int32_t* unit, int32_t* prefix);
// Temperature steps of the top number, in place: 0 none, 1 kelvin to Celsius, 2 kelvin to
// Fahrenheit, 4 Celsius to kelvin, 8 Fahrenheit to kelvin.
void AtTemperatureStep(int32_t mode);
