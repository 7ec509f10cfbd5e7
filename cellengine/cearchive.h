// Little-endian fields of the engine's archive records: 16-bit words, 8-byte numbers and texts
// with their NUL, written and read at the open record's cursor.
#pragma once

#include "framework/kernel/tkarchive.h"

#include <cstdint>

void CEArchivePutShort(TKcArchive* archive, uint16_t word);
uint16_t CEArchiveGetShort(TKcArchive* archive);
void CEArchivePutByte(TKcArchive* archive, uint8_t byte);
uint8_t CEArchiveGetByte(TKcArchive* archive);
void CEArchivePutDouble(TKcArchive* archive, double number);
double CEArchiveGetDouble(TKcArchive* archive);
void CEArchivePutText(TKcArchive* archive, const char* text);  // with its NUL
// A record of the tag holding only the bytes, or opened and closed when it is next (false when
// another record, or none, is next).
void CEArchiveEmptyRecord(TKcArchive* archive, uint16_t tag);
bool CEArchiveNextIs(TKcArchive* archive, uint16_t tag);
