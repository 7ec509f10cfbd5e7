// The two preferences of the data sort, read from the application when a sort starts.
#pragma once

#include <cstdint>

// Whether blanks sort last (preference 0x1740416) and numbers before labels (0x1740415); each 0
// when the application does not answer it.
void CEGetSortPreferences(uint32_t* blanksLast, uint32_t* numbersFirst);
