// Stored print settings: the object header, the list of embedded objects, record 1024 (the
// measures, style ids, references, option bits, page numbers, choices, name, description and
// heights) and six records 1025 (the header and footer texts), little-endian. Files are outside
// input: every text is bounded by its record, and a record that does not hold what it says is
// refused with kTKErrReadFailed before anything changes.
#pragma once

#include "framework/kernel/tkpersist.h"

#include <cstdint>

class PRcSetObj;

inline constexpr uint16_t kPRTagSettings = 1024;
inline constexpr uint16_t kPRTagText = 1025;
inline constexpr uint16_t kPRFormatCurrent = 4101;
inline constexpr uint16_t kPRFormatSeparate = 4100;  // below it collections printed separately
inline constexpr uint32_t kPRDateWritten = 990408;
inline constexpr uint32_t kPRDateEmbeddedList = 960705;  // streams from then on carry the list

// The format a stream's records are in: its version and the writer's date stamp.
struct PRRecordFormat {
    uint16_t version = kPRFormatCurrent;
    uint32_t date = kPRDateWritten;
};

// Writes the settings in the format; true when something the format cannot hold was left out
// (the caller gives the archive's data-loss warning).
bool PRSettingsWrite(PRcSetObj* settings, TKArchiveRecord* record, PRRecordFormat format);
// Reads settings written in the format; the settings become named settings (kind 1). A refusal
// leaves the settings as they were.
void PRSettingsRead(PRcSetObj* settings, TKArchiveRecord* record, PRRecordFormat format);

// Save and Load of the settings object: the format from the document's archive and date stamp,
// the data-loss warning once per archive.
void PRSettingsSave(PRcSetObj* settings, TKArchiveRecord* record);
void PRSettingsLoad(PRcSetObj* settings, TKArchiveRecord* record);
