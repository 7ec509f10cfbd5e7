// The interchange form of formula code, in which formulas leave and enter the engine through
// the file filters and copies: references as records or text, file-relative addresses, numbers
// in the forms of each format and extended functions as product-prefixed add-in names.
#pragma once

#include "core/cellmgr/cmformula.h"
#include "core/formula/fmcode.h"

#include <cstdint>
#include <vector>

// Format codes, chosen by the file filter; they select the number forms and the row width.
inline constexpr uint32_t kFMFormat4096 = 4096;
inline constexpr uint32_t kFMFormat4098 = 4098;
inline constexpr uint32_t kFMFormat4099 = 4099;
inline constexpr uint32_t kFMFormat4101 = 4101;

// Mode bits. 0 is the internal form (copies inside the engine: records travel as they are).
inline constexpr uint32_t kFMXchgRelativeMarked = 0x01;  // export: the parts marked relative as distances
inline constexpr uint32_t kFMXchgAllRelative = 0x04;  // every part as a distance
inline constexpr uint32_t kFMXchgConvert = 0x1E;  // import: addresses turned back from distances
inline constexpr uint32_t kFMXchgRelink = 0x10;  // import: relinking across documents
inline constexpr uint32_t kFMXchgNames = 0x20;  // export: named references as their names

inline constexpr uint32_t kFMErrXchgRoom = 0x800cc126;  // destination too small
inline constexpr uint32_t kFMImportLimit = 1291;  // imported code stays below this length
inline constexpr char kFMProductPrefix[] = "@<<@Vyn>>";  // extended functions as add-in names

struct FMXchgSource {
    const FMCode* code;
    uint32_t length;
    FMFormulaFlags flags;
};
struct FMXchgResult {
    FMCode* code;  // kFMCodeBuffer bytes
    uint32_t length;
    FMFormulaFlags flags;
};
// What the file filter lends an import: its format word, and the cells whose formulas hold
// text references when it wants them listed (each cell once per formula).
struct FMImportFilterContext {
    uint32_t format;
    std::vector<CMCellAddr>* textRefCells;  // null: not listed
};

// Writes the interchange form of a formula into destination; *length is its capacity in and the
// bytes written out. 0, 0x800cc126 when it does not fit (nothing beyond the capacity written),
// or 0x800cc107 for a relative row that the format's 13 bits cannot hold.
uint32_t FMExportCode(const FMXchgSource* source, FMCode* destination, uint32_t* length, FMCellPosition cell,
                      uint32_t mode, uint32_t format);
// Builds memory code from the interchange form. 0, or 0x800cc115 (the code would reach 1291
// bytes), 0x800cc101 (no reference record), 0x800cc11c (malformed input), the reference-text
// parser's errors or 0x800cc12c. On failure the code is closed and holds no reference.
uint32_t FMImportCode(const FMCode* source, uint32_t sourceLength, FMXchgResult* out, FMCellPosition cell,
                      uint32_t mode, uint32_t format, const FMImportFilterContext* filter);
uint32_t FMImportCodeFor(const FMCode* source, uint32_t sourceLength, FMXchgResult* out, CMCellAddr cell,
                         uint32_t mode);
// The store's load hook (CMLoadHooks::importCode): a file's formula in the file form of a
// format into memory code (kFMCodeBuffer bytes) for a global cell address, its length and the
// low byte of its flags word; 0 or the import's error.
uint32_t FMImportFileCode(const uint8_t* code, uint32_t length, uint32_t format, CMCellAddr cell,
                          uint8_t* out, uint32_t* outLength, uint8_t* flags);

// The store's save hook (CMLoadHooks::exportCode): a formula's code in the file form of a format
// for a global cell, relative parts as distances; 0 or the export's error.
uint32_t FMExportFileCode(const uint8_t* code, uint32_t length, uint32_t format, CMCellAddr cell,
                          uint8_t* out, uint32_t* outLength);

// The extended function named by an add-in element ("@<<@Vyn>>" and its interchange name,
// 288 and 289 exchanged in formats 4096 and 4098), its name copied into name (*nameLength bytes
// of room in, the name's length out); otherwise the element's opcode and an empty name.
uint32_t FMAddInFunctionNumber(const FMCode* element, char* name, uint32_t* nameLength, uint32_t format);

// 10-byte extended reals of the file forms, little-endian.
void FMDoubleToExtended(double x, uint8_t out[10]);
double FMExtendedValue(const uint8_t real[10]);
void FMPushExtended(const uint8_t* real);  // pushed as a number on the value stack
void FMExtendedToDouble(uint8_t* real);  // in place: the first 8 bytes become the double
// The address of an inline cell operand (flags byte, address) with the file's first sheet
// taken from its sheet; 0.
uint32_t FMInlineCellToFile(const FMCode* payload, CMCellAddr* out, int16_t fileId);
int32_t FMPackedToInt(const FMCode* packed);  // the value of a 32-bit packed number, truncated
