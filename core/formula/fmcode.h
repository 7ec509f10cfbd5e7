// Compiled formula code (FMCode): the opcodes of core/cellmgr/cmcode.h in postfix order ending with
// kFMOpEnd. Multi-byte fields are little-endian and unaligned; a reference operand is a 32-bit
// CMRefHandle.
#pragma once

#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmref.h"
#include "core/system/cmerror.h"  // kCMErrOutOfMemory: no memory for a record

#include <algorithm>
#include <cstdint>

using FMCode = uint8_t;  // code is a byte sequence; FMCode* points at an element

// Where a formula lives: its file-relative cell address and its file.
struct FMCellPosition {
    CMCellAddr address;
    int16_t fileId;
};
// The position of a global cell address in the file that holds its sheet.
FMCellPosition FMCellPositionOf(CMCellAddr cell);

// The opcodes by the engine's names: kFMOpNumber .. kFMOpConcat, kFMOpIf, kFMOpAddIn (count
// byte, 16-bit length L, L name bytes), kFMOpExtended (count byte; the function number is the
// packed operand before it), kFMOpDays360 and the database codes kFMOpDbField .. kFMOpDbNotMatch.
enum FMOpcode : uint8_t {
#define FM_OPCODE_ENUM(name, op, length, taken, left, what, ...) kFMOp##name = op,
    CM_OPCODES(FM_OPCODE_ENUM)
#undef FM_OPCODE_ENUM
};

inline constexpr uint32_t kFMFirstFunction = kCMFirstFunction;
// The highest number of the @function descriptor rows (core/formula/fmfunctions.h).
inline constexpr uint32_t kFMLastFunction = std::max({
#define FM_FUNCTION(number, ...) uint32_t(number),
#include "core/formula/fmfunctions.def"
#undef FM_FUNCTION
});
inline constexpr uint32_t kFMOpInfoSize = kFMLastFunction + 1;

// Attribute byte of an opcode or extended function number.
inline constexpr uint8_t kFMOpCountMask = 0x07;
inline constexpr uint8_t kFMOpUsed = 0x08;
inline constexpr uint8_t kFMOpRefArg = 0x10;
inline constexpr uint8_t kFMOpFormulaBits = 0x60;
inline constexpr uint8_t kFMOpVariable = 0x80;

// FMFormulaFlags: the flags word that comes with every compiled formula.
using FMFormulaFlags = uint32_t;
inline constexpr FMFormulaFlags kFMFlagRestored = 0x01;  // set by the interchange importer
inline constexpr FMFormulaFlags kFMFlagVolatile = 0x04;  // uses a function whose value can change by itself
inline constexpr FMFormulaFlags kFMFlagAttr5 = 0x20;
inline constexpr FMFormulaFlags kFMFlagAttr6 = 0x40;

// Flags byte of an inline cell reference.
inline constexpr uint8_t kFMCellFromName = 0x08;

// Limits of one compiled formula.
inline constexpr uint32_t kFMCodeBuffer = 1300;
inline constexpr uint32_t kFMCodeLimit = 1292;  // bytes written
inline constexpr uint32_t kFMCountedLimit = 1092;  // bytes counted (inline flags bytes left out)
inline constexpr uint32_t kFMDepthLimit = 50;
inline constexpr uint32_t kFMWalkLimit = 1299;

// X(name, code)  the formula engine's own error codes; references answer the store's
// kCMRefErrUnusable and kCMRefErrFileName
#define FM_ERROR_CODES(X) \
    X(kFMErrEngine, 0x800cc100) /* a broken table of the engine (a duplicate word) */ \
    X(kFMErrTooComplex, 0x800cc115) /* formula too long or too complex */ \
    X(kFMErrTooDeep, 0x800cc12c) /* formula too deep to evaluate */

enum FMErrorCode : uint32_t {
#define FM_ERROR_ENUM(name, code) name = code,
    FM_ERROR_CODES(FM_ERROR_ENUM)
#undef FM_ERROR_ENUM
};
inline constexpr int32_t kFMSyntaxError = -1;

// The attribute table, writable (the used marks are set at run time).
extern uint8_t (&FMOpInfo)[kFMOpInfoSize];

uint32_t CMCodeElemLength(const FMCode* element);  // bytes of the element
// The next element at or after code that is kFMOpCell, kFMOpRef, kFMOpEnd or kFMOpHeldCell; null
// after kFMWalkLimit bytes.
const FMCode* FMFormulaEnd(const FMCode* code);
// Releases every reference operand of code (names drop a use); the bytes walked. Gives up past
// kFMWalkLimit bytes without an end opcode.
uint32_t FMFormulaReleaseRefs(FMCellPosition cell, const FMCode* code);
// The evaluation-depth walk: 0 or kFMErrTooDeep; sets kFMFlagVolatile in *flags as it goes.
uint32_t FMCodeCheckDepth(const FMCode* code, FMFormulaFlags* flags);
uint8_t FMOpMarkUsed(uint32_t opcode);  // sets the used mark; bits 5 and 6 of the byte (0 below 31)
int FMOpArgCount(uint32_t opcode);  // the count, negated when it is a minimum
bool FMOpIsVolatile(uint32_t opcode);  // opcodes 91 to 97, 127, 133, 134

// Little-endian fields of code.
inline uint32_t FMGet32(const FMCode* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t FMGet16(const FMCode* p) { return uint16_t(p[0] | p[1] << 8); }
inline void FMPut32(FMCode* p, uint32_t v)
{
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}
inline void FMPut16(FMCode* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
