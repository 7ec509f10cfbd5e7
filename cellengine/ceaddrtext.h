// Cell addresses written as text by the cell API.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes "$" (unless noDollar), the letters of column (0 "A", 27 "AB") and ":" (withColon) at
// *cursor and advances it; a NUL follows the text, the cursor stays on it. Room for 5 bytes.
void CEColumnText(char** cursor, uint32_t column, bool noDollar, bool withColon);
void CEAppendDecimal16(char** cursor, uint16_t number);  // its decimal digits and a NUL, as above
// The text of a cell of the file (sheet counted in the file) into out (room bytes), with the
// address writer's flags (cmaddr.h): false, with an empty text, when it does not fit or the
// triple lies outside the grid.
bool CECellAddrText(const uint16_t triple[3], char* out, size_t room, uint32_t flags);
// The text of the range between two cells, as above.
bool CERangeCornersText(const uint16_t first[3], const uint16_t last[3], char* out, size_t room);
