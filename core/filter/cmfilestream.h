// Worksheet files read by the cell store itself (link refreshes, range-name searches, the names
// of linked files): a file's worksheet record stream opened by its type, its header, its records
// run through the handler table of its format, and the guarded calls around them that return a
// code instead of showing it. Also the WK1 and WK3-family record handlers that the file filters
// and the stream share, and the add-in @function names of WK1 files. User-interface thread only.
#pragma once

#include "core/cellmgr/cmlinks.h"
#include "core/cellmgr/cmload.h"
#include "core/cellmgr/cmref.h"
#include "framework/ids/ids.h"
#include "shell/base/vrdfilename.h"

#include <cstdint>

class TKcArchive;

// X(name, code)  what the file readers answer besides those of cmref.h and cmlinks.h
// clang-format off
#define CM_FILE_ERROR_CODES(X) \
    X(kCMFileErrNotWorksheet, 0x800cc121) /* the file is not of the expected kind */ \
    X(kCMFileErrNoRange, 0x800cc130) /* a reference or function the file format cannot express */ \
    X(kCMFileErrFormulaRoom, 0x800cc126) /* a formula too long for the file format */ \
    X(kCMFileErrSeveralSheets, 0x800cc138) /* a range over several sheets, or a name without a range */ \
    X(kCMFileWarnCut, 0x400cc132) /* something was cut or left out of the file written */ \
    X(kCMFileErrAddinOpcode, 22) /* an add-in name record of an opcode outside 156 to 253 */
// clang-format on

enum CMFileErrorCode : uint32_t {
#define CM_FILE_ERROR_ENUM(name, code) name = code,
    CM_FILE_ERROR_CODES(CM_FILE_ERROR_ENUM)
#undef CM_FILE_ERROR_ENUM
};

// Worksheet file types (the type codes of file-name objects) that the stream tells apart.
enum : uint8_t {
    kCMFileTypeNative = 3,  // .VYN; 1, 2, 3, 6 and 36 are the native workbook codes
    kCMFileTypeTemplate = 6,
    kCMFileTypeWK4 = 7,  // .WK4, .WT4: a container with the "WK3 Property" value
    kCMFileTypeWK3 = 8,
    kCMFileTypeWK1 = 10,
    kCMFileTypeAddin = 36,
    kCMFileTypeNone = 255,
};

inline constexpr uint32_t kCMFileBodyRoom = 2048;  // the largest body a handler receives
inline constexpr uint32_t kCMFileHeaderSize = 18;  // what CMFileStreamReadHeader fills
inline constexpr uint16_t kCMFileRecordEnd = 1;
inline constexpr uint16_t kCMFileRecordStop = 1796;  // follows the engine's store block

// A record handler: the record (16-bit type, 16-bit body length, the body) of size bytes and the
// load context. 0, -1 to stop reading without an error, or an error code.
using CMFileRecordHandler = int32_t (*)(const uint8_t* record, uint32_t size, CMLoadContext* context);

// --- The record stream ---
// Opens the worksheet record stream of the file: the container's value of a native or WK4 file,
// the whole file of a WK3 or WK1 file. Null for a file that is missing or of another type; errors
// of the storage are raised after what was opened is closed. The caller owns the archive.
TKcArchive* CMFileStreamOpen(const char* path);
void CMFileStreamClose(TKcArchive* archive);  // the archive, its storage and the file; null ignored
// Reads the header record into header (kCMFileHeaderSize bytes) with the file's kind (1 worksheet
// family, 2 other worksheet kinds, 0 unknown) and version; with skip, a native file is then read
// on to its cells. 1, or 0 without a stream.
uint32_t CMFileStreamReadHeader(TKcArchive* archive, uint8_t* header, uint32_t* kind, uint32_t* version,
                                uint32_t skip);
// Runs the records through the handlers of the file's format until the end record, 1796, or a
// handler's nonzero answer, which is returned; a handled record longer than kCMFileBodyRoom is
// refused (kCMErrBadRecord), an unhandled one stepped over. Inside a native file the engine's
// store block is read as the records it holds.
int32_t CMFileStreamReadRecords(TKcArchive* archive, CMLoadContext* context);
TKcArchive* CMFileStreamRewind(TKcArchive* archive);  // back to the first record (native: the cells)
// The 1-based entry of the type in the table of the file type (load mode 2 searches only the
// name records), or 0.
uint32_t CMFileRecordHandlerFind(uint16_t type, uint8_t fileType, uint8_t mode);
uint32_t CMFileFind(const char* path, char* out);  // 1 and the path copied when the file exists
// The file's attributes, size and times; 1, or 0 when there is no such file.
uint32_t CMFileGetStatus(const char* path, VRDFileInfo* status);
uint32_t CMFileSameFile(const char* a, const char* b);  // 1 when both name the same file
uint32_t CMStrCopyLen(char* destination, const char* source);  // bytes copied, NUL included
// The full text (kCMLinkPathRoom bytes), the name part and the extension (each kCMLinkNameRoom)
// of the path; 0 when it is not a file name.
uint32_t CMFileSplitPath(const char* path, char* full, char* name, char* extension);

// --- Guarded calls: no message is shown, the raised code is returned ---
uint32_t CMLoadSetMode(const CMLoadContext* context);  // the mode, kept for the store's puts
uint8_t CMFileSetCharSet(uint8_t letter);  // the file's character-set letter; it is returned
uint8_t CMFileCharSet();
// What a link refresh wants of the file it reads into the link's cache: kCMLinkReread (0x04) its
// range names, kCMLinkSheetsGrew (0x08) its sheet names.
void CMFileSetLinkRefresh(uint16_t bits);
uint32_t CMFileOpenStream(const char* path, TKcArchive** out);  // 0, or kCMLinkErrNotFound
uint32_t CMFileCloseStream(TKcArchive** archive);  // 0; the pointer is cleared
// 0 when the file's kind is the one expected, else kCMLinkErrNoCells when kind 1 was expected and
// kCMFileErrNotWorksheet otherwise.
uint32_t CMFileCheckKind(TKcArchive* archive, uint32_t expected, uint8_t* header);
// Reads the records in the mode (from sheet 0, file 0): 0 (also when a handler stopped it) or the
// handler's error. The range form reads link values (mode 3) of the reference's cells, the
// target sheet being its last sheet (-1: names and sheet names only).
uint32_t CMFileReadRecords(TKcArchive* archive, uint8_t mode, uint8_t combine);
uint32_t CMFileReadRange(TKcArchive* archive, const CMRefRecord* reference, int32_t targetSheet);
// What a link keeps of its file to notice a change: its size and last write as {year, month,
// day, hour, minute, second}.
struct CMFileStamp {
    uint32_t size;
    uint16_t times[6];
};
uint32_t CMFileReadStatus(const char* path, CMFileStamp* stamp);  // 0, or kCMLinkErrNotFound
// CMFileFind, and then the path with "." and the default workbook extension when it has none;
// 0 with the path found in out, or kCMLinkErrNotFound.
uint32_t CMFileFindWithDefaultExt(const char* path, char* out);
// A part of the path into destination (kCMLinkPathRoom bytes): 0 the path, 1 name and extension,
// 2 the name, 3 the extension, 4 the full path. 1, or 0 when there is no such part.
uint32_t CMFileNamePart(char* destination, const char* path, uint32_t part);

// The reader of linked files that are not loaded (CMLinkSetReader): header versions and last
// sheets, and cells, range names and sheet names into the cache of the link being read.
const CMLinkReader* CMFileLinkReader();

// The name of a loaded file (0 and up) or of a link's file as text, "?" for -1 and -2, between the
// file-reference delimiters when asked; within size bytes, always terminated. Characters stored.
uint32_t CMFileRefText(int32_t number, uint32_t unused, uint32_t delimiters, char* destination,
                       uint32_t size);
// The loaded file that holds the link's file while it is open as a document, else -1.
void CMLinkOpenFileNumber(uint32_t unused, int16_t link, int32_t* file);

// --- Record handlers ---
// WK1: range (6), range names (11, 71), blank (12), integer (13), number (14), label (15),
// formula (16), a formula's string value (51), add-in names (104).
int32_t CMFileRangeRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
int32_t CMFileNameRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
int32_t CMFileNameFlagRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
int32_t CMFileBlankRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
int32_t CMFileIntegerRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
int32_t CMFileNumberRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
int32_t CMFileLabelRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
int32_t CMFileFormulaRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
int32_t CMFileStringRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
int32_t CMFileAddinNameRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
void CMFileAddinReset();  // a new file starts: its add-in names and its origin are its own
// WK3 family: range names (9), the end of what a link read wants (19), link data (27, 35).
int32_t CMFileNamedRangeRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
int32_t CMFileLinkStopRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
int32_t CMFileLinkDataRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);

// The origin of a WK1 file's active range, set by its range record.
uint32_t CMFileOriginRow();
uint32_t CMFileOriginColumn();

// Converts a text between the file's character set and code page 1 (direction 0 from the file),
// within size bytes with the terminator; 1, or 0 when it does not fit or cannot be converted.
uint32_t CMStrExportConvert(const char* source, char* destination, uint32_t size, uint32_t direction);
// Marks the opcode as used by a formula (so that a WK1 save writes its add-in name); its formula
// flags (property bits 0x60), 0 for opcodes below 31.
uint8_t CMOpcodeMarkUsed(uint8_t opcode);
bool CMOpcodeUsed(uint8_t opcode);
