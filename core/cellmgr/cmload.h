// Loading cells from files: the load context that a file filter hands to every record, the
// mapping of a file's cell addresses to their destinations, and the entry through which the
// filters feed cell records (numbers, labels, errors and formulas) into the store.
// User-interface thread only.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "framework/kernel/tkchunk.h"

#include <cstdint>

// One per load, made by whoever starts it; the fields follow the order of the filters' record.
struct CMLoadContext {
    uint32_t sheetBase;  // added to a file sheet in modes 0 and 2
    uint32_t sheetCount;  // file sheets below it are accepted in modes 0 and 2
    uint32_t lastSheet;  // highest destination sheet in mode 1
    CMCellAddr rangeFirst;  // mode 3: the cells wanted
    CMCellAddr rangeLast;
    uint16_t fileNumber;  // the loaded file that receives the records
    uint8_t combine;  // mode 1: 1 replace, 2 add, 3 subtract
    uint32_t pastTarget;  // set when mode 3 meets a cell beyond the target sheet
    uint8_t mode;  // 0 open, 1 combine into the current file, 2 name search, 3 link values
    uint64_t translation;  // handed to the formula translation
    uint32_t originRow, originColumn, originSheet;  // mode 1: the source's origin
    uint32_t destRow, destColumn, destSheet;  // mode 1: where the origin goes
    uint32_t reserved1;
    uint32_t wholeFile;  // mode 1: every cell of the file, else only the source range
    CMCellAddr destRelative;  // the current destination, relative to its file
    uint16_t destFile;
    uint32_t valuesOnly;  // mode 1 with operation 1: formulas store their values only
    uint32_t reserved2;
    CMCellAddr sourceFirst;  // mode 1 without the whole file: the cells taken (mode 2: the name's)
    CMCellAddr sourceLast;
    const char* wantedName;  // mode 2: the range name looked for
    uint32_t reserved3;
    uint32_t keepNames;  // an unresolvable name the file already has is left as it is
    uint8_t reserved4[20];
    TKChunkIter names;  // mode 1: CMLoadName elements of the names met (a list of the caller's)
    uint32_t nameFound;  // mode 2: set when the wanted name was found
};
// A range name met while combining.
struct CMLoadName {
    char text[16];
    CMCellAddr first, last;
};
enum : uint8_t {
    kCMLoadOpen = 0,
    kCMLoadCombine = 1,
    kCMLoadNameSearch = 2,
    kCMLoadLinkValues = 3,
};

// The destination of a file's cell address (the file sheet in bits 16-23) under the context;
// *accepted 0 (and the address back unchanged) when the cell is not wanted; a link read past
// its target sheet sets the context's pastTarget.
CMCellAddr CMLoadMapAddress(CMCellAddr a, CMLoadContext* context, uint32_t* accepted);

// What the formula engine registers for loading and saving; every entry may be null.
struct CMLoadHooks {
    // Builds compiled code (kCMCompileRoom bytes) for the cell from a file's formula in the
    // format given (4098 foreign, 4099 the library's own): 0 or an error.
    uint32_t (*importCode)(const uint8_t* code, uint32_t length, uint32_t format, CMCellAddr cell,
                           uint8_t* out, uint32_t* outLength, uint8_t* flags) = nullptr;
    double (*extendedValue)(const uint8_t* real) = nullptr;  // a file's 10-byte extended real as a double
    // Writes compiled code in the file form of the format for the cell (*outLength bytes of room
    // in, the bytes written out): 0, or an error when it does not fit or cannot be written.
    uint32_t (*exportCode)(const uint8_t* code, uint32_t length, uint32_t format, CMCellAddr cell,
                           uint8_t* out, uint32_t* outLength) = nullptr;
};
void CMLoadSetHooks(const CMLoadHooks* hooks);  // the table stays the caller's
const CMLoadHooks* CMLoadGetHooks();

// Record types fed by the file filters.
enum : uint16_t {
    kCMFileErr = 20,
    kCMFileNA = 21,
    kCMFileLabel = 22,
    kCMFileReal10 = 23,
    kCMFileShortPacked = 24,
    kCMFileForeignFormula = 25,
    kCMFileString = 26,
    kCMFilePacked = 37,
    kCMFileNumber = 39,
    kCMFileFormula = 40,
};
// Stores one cell record: 16-bit type, 16-bit length of what follows, the packed file address,
// then the payload; size is the bytes the caller holds. Cells of a load are not checked with
// their document: only the load's own reader calls it. 0, an error (0x800cc11c for an unknown
// or malformed record), or -1 when a link read has passed its target and should stop.
int32_t CMFileCellRecord(const uint8_t* record, uint32_t size, CMLoadContext* context);
