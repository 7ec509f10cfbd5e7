// Database tables as files of a workbook: the file kinds of the two database types, the record of
// a file operation that the database tool is handed (its mode bits, the container and the target
// range), the entry the tool lends the shell, and a database file read into a container or
// written from one through it. User-interface thread only.
#pragma once

#include <cstdint>

class TKcObject;
class TKPathRecord;
class VRDcCNVardle;

// Mode bits of an operation's record.
enum : uint32_t {
    kVRDArchiveWholeFile = 0x2,  // the whole file opened into a document of its own
    kVRDArchivePart = 0x8,  // a part of a document: combined at the target, or saved from it
    kVRDArchiveReading = 0x100,
};

// The record of one file operation, as the file's filter is handed it.
struct VRDArchiveRecord {
    uint32_t mode = 0;
    VRDcCNVardle* container = nullptr;
    TKcObject* target = nullptr;  // a range object: its first cell when combining, its block when saving
};

// The file kinds of the database types (dBASE tables, type 24; database tables, type 23).
inline constexpr uint32_t kVRDKindDbaseTable = 13;
inline constexpr uint32_t kVRDKindDatabaseTable = 14;
inline constexpr int32_t kVRDTypeDatabaseTable = 23;
inline constexpr int32_t kVRDTypeDbaseTable = 24;
uint32_t VRDDatabaseKindOf(int32_t typeCode);  // 13, 14, or 0 for any other type

// The database tool's entry: the file opened into the document (reading) or the document
// saved into it, as the record says; 0, else the failure is raised.
using VRDDatabaseFileEntry = uint32_t (*)(VRDcCNVardle* doc, uint32_t kind, TKPathRecord* file, bool reading,
                                          const VRDArchiveRecord* record);
void VRDSetDatabaseFileEntry(VRDDatabaseFileEntry entry);  // null: none

// Runs the database tool on the file: its class made through the application (which loads the
// tool), then its entry. A build without the tool refuses the format (0x8000C16A).
void VRDRunDatabaseFile(VRDcCNVardle* doc, uint32_t kind, TKPathRecord* file, const VRDArchiveRecord* record);
