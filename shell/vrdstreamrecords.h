// The records of a native workbook's record stream that the container writes itself: the
// header (tag 0), the password record (tag 2) after which payloads are enciphered, the end
// (tag 1), the container record (266) with its seal field and counter table, and the record
// of a container window (265). Every record is checked against its length on reading.
#pragma once

#include "shell/vrdarchive.h"

#include <cstdint>

enum : uint16_t {
    kVRDTagHeader = 0,
    kVRDTagPassword = 2,
    kVRDTagWindow = 265,
    kVRDTagContainer = 266,
};
inline constexpr uint32_t kVRDContainerVersion = 990408;
inline constexpr uint32_t kVRDOldestContainerVersion = 961009;
inline constexpr uint32_t kVRDCaptionVersion = 960423;  // windows of later streams keep number and caption

// The header's values.
struct VRDStreamHeader {
    uint16_t format;  // 0x1003 for file type 1, 0x1004 for type 2, 0x1005 for the others
    uint16_t word;  // 4, or 5 for file type 36
    uint32_t engine[2];  // the cell engine's header values
    uint16_t revision;
    uint8_t charset;  // of the user-interface code page
    uint8_t flags;
};
// Header flag bits.
enum : uint8_t { kVRDHeaderState40 = 0x02, kVRDHeaderNoEngine = 0x08 };

// The header of a file type with its values.
VRDStreamHeader VRDStreamHeaderFor(uint8_t fileType, uint16_t revision, uint8_t charset);
// Writes the header and, with a password object, the password record; the object then
// enciphers every later record.
void VRDWriteStreamHeader(VRDcStreamArchive* archive, const VRDStreamHeader& header,
                          VRDcFileCipher* password);
// Reads the header (another format: 0x8000C13A) and, when one follows, the password record
// into the check object (status 1). A file with a password opens only with the right one:
// otherwise 0x4000C10B is answered and nothing is attached; with it, the check object
// deciphers the rest. 0 when the stream may be read on.
uint32_t VRDReadStreamHeader(VRDcStreamArchive* archive, VRDStreamHeader* header, VRDcFileCheck* check,
                             const char* password);
void VRDWriteStreamEnd(VRDcStreamArchive* archive);

// The counter table of a container: numbers handed out by key.
struct VRDCounter {
    uint32_t key;
    uint32_t next;
};
struct VRDCounterTable {
    VRDCounter* entries = nullptr;  // general pool, in blocks of 16
    uint16_t count = 0;
    uint16_t capacity = 0;
};
// The key's next number (a new key starts at initial); the stored number grows by one.
uint32_t VRDCounterNext(VRDCounterTable* table, uint32_t key, uint32_t initial);
void VRDCounterFree(VRDCounterTable* table);

// What record 266 holds of the container.
struct VRDContainerRecord {
    uint32_t version = kVRDContainerVersion;
    uint16_t flags = 0;  // 0x01 sealed, 0x02, 0x04 states, 0x08 format 0x1004, 0x10 seal is a check value
    uint8_t seal[16] = {};
    VRDCounterTable counters;
};
enum : uint16_t { kVRDSealed = 0x01, kVRDSealChecked = 0x10 };
void VRDWriteContainerRecord(VRDcStreamArchive* archive, const VRDContainerRecord& record);
// Reads record 266 into the record (its counters replaced); a version before 961009 raises
// 0x8000C137.
void VRDReadContainerRecord(VRDcStreamArchive* archive, VRDContainerRecord* record);

// What record 265 holds of a container window.
struct VRDWindowRecord {
    int32_t left, top, width, height;  // 0x80000000 each when unset
    uint16_t number;
    char caption[781];  // code page of the user interface; empty: none of its own
};
void VRDWriteWindowRecord(VRDcStreamArchive* archive, const VRDWindowRecord& window);
// Reads record 265; number and caption only from streams after version 960423.
void VRDReadWindowRecord(VRDcStreamArchive* archive, uint32_t streamVersion, VRDWindowRecord* window);
