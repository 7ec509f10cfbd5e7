// What the file record handlers and the stream share: a WK1 value fed as a cell, the names a
// combining load keeps, the state of the link refresh that reads the file, and paths split.
#pragma once

#include "core/cellmgr/cmload.h"

#include <cstdint>

// A WK1 8-byte value at the file cell: ERR, NA, a string result (blank) or a number.
int32_t CMFileFeedValue(uint16_t column, uint16_t row, const uint8_t* value, CMLoadContext* context);
// Appends a range name met while combining to the context's list; 0 or kCMErrOutOfMemory.
uint32_t CMLoadKeepName(CMLoadContext* context, const char* text, CMCellAddr first, CMCellAddr last);
uint16_t CMFileLinkRefreshBits();  // what CMFileSetLinkRefresh asked for
void CMFileOriginReset();  // a new file's origin is its first cell
// CMFileSplitPath of a file-name object parsed with the flags.
uint32_t CMFileSplitPathAs(const char* path, uint16_t flags, char* full, char* name, char* extension);
