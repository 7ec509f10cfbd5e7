// Database files as worksheets, as the file layer asks for them: the request that opens a
// database file into a workbook (a file of its own, or combined into the current sheet) or saves
// a workbook's table into one, built from the file's path, folder and name and handed to the
// driver layer. User-interface thread only.
#pragma once

#include <cstdint>

class TKcObject;
class TKPathRecord;
struct VRDArchiveRecord;

// The longest connect text the request's driver, folder and table make, with their separators.
inline constexpr uint32_t kDQDatabaseFileTextRoom = 79;

// Opens the file into the document (its container or its engine document) or saves the document
// into it; the record's part bit
// combines into the current sheet at its target's cell, and a save with a target makes a new
// table from that range. 0; a refusal is reported and raised (the driver's message raised
// silently).
uint32_t DQDatabaseFileRequest(TKcObject* document, uint32_t format, TKPathRecord* file, bool open,
                               const VRDArchiveRecord* view);

// Lends the entry to the shell's file layer (null takes it back).
void DQLendDatabaseFileEntry(bool lend);
