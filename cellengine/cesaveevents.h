// The engine's answers to the cell store's save and its reading back: the records of a document
// save written into its archive, a label's prefix from its cell's alignment, and the column
// records that reserve a file's cells.
#pragma once

#include "core/cellmgr/cmsave.h"

#include <cstdint>

class TKcArchive;

// A column record (sheet, column, n, a spare byte, then n pairs of 16-bit first and last rows):
// the rows of each pair reserved in the column of the file's sheet; load mode 1 ignores it, a
// sheet past the file's last changes nothing. 0, or 0x800cc101 when memory runs out.
uint32_t CEColumnRecordLoad(const uint8_t* record, uint16_t length, int16_t file, uint32_t mode);
// The save event: a record of the store's save goes into the archive of the running document
// save (CESetSaveArchive); without one nothing takes it. 0, or the archive's error.
uint32_t CESaveEvent(uint16_t type, const uint8_t* record, uint16_t length);
void CESetSaveArchive(TKcArchive* archive);  // null when the document save ends
// A name record of the engine's stream (type 9: a range name, an undefined name with its
// annotation; type 10: a defined name, or with its flag an indirect name by its reference text)
// made a name of the file of a load that opens it; other loads read past it. 0, 0x800cc11c for a
// malformed record, or the store's error.
uint32_t CENameRecordLoad(uint16_t type, const uint8_t* record, uint16_t length, CMLoadContext* context);
// The table (static); CEEngineStartup registers it. The save event writes into the archive of a
// document save, and otherwise forwards to the writer of a file filter's save (CEForwardRecord).
const CMSaveHooks* CESaveHooks();
