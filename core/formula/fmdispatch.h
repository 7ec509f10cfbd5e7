// @function dispatch: the run table of opcode bodies and the extended table, the argument
// checks and conversions that bodies apply, the failure exits and the walk of a range argument
// cell by cell. A body takes the number of its arguments (the last on top) and leaves one result.
#pragma once

#include "core/cellmgr/cmref.h"
#include "core/formula/fmcode.h"

#include <cstdint>
#include <cstring>

using FMBody = void (*)(int32_t count);

inline constexpr uint32_t kFMExtendedFirst = 167;
inline constexpr uint32_t kFMExtendedCount =
    kFMLastFunction - kFMExtendedFirst + 1;  // valid entries from 167

// Tag masks of the checks.
enum : uint8_t {
    kFMMaskNumber = 0x01,
    kFMMaskString = 0x06,
    kFMMaskRange = 0x08,
    kFMMaskStringOrRange = 0x0E,
    kFMMaskValue = 0x27,
    kFMMaskNotNA = 0x6F,
    kFMMaskAnyValue = 0xE7,
};

// --- Tables ---
// The body of an opcode (31 to 214) or of an extended function number (from 167); the filler
// (drop the arguments, push NA) where none is registered. Registering null puts the filler back.
FMBody FMOpBody(uint32_t opcode);
FMBody FMExtendedBody(uint32_t number);
void FMSetOpBody(uint32_t opcode, FMBody body);
void FMSetExtendedBody(uint32_t number, FMBody body);
void AtUnassigned(int32_t count);  // every unassigned opcode: drops its arguments, pushes NA
void AtExtendedCall(int32_t count);  // the body of opcode 166: the last argument is the number
// Runs an opcode body, checking in debug builds that it left exactly one result in place of
// its arguments.
void FMCallBody(FMBody body, int32_t count);
extern uint32_t gFMBodyImbalances;  // calls that left the stack unbalanced (debug builds)
const uint8_t* FMOpInfoTable(uint16_t* count);  // attribute bytes from opcode 31; *count of them
void AtCheckArgCount(int32_t count, int32_t popped);  // the failure exit of a body

// --- Argument checks (fail: the arguments become one ERR, or NA when every misfit was NA) ---
uint32_t NStackCheckArgType(uint32_t depth, uint8_t mask);  // 1 fits
uint32_t NStackTestArgsMask(uint32_t count, uint8_t mask);
uint32_t NStackCheckArgsMask(uint32_t count, uint8_t mask);
uint32_t NStackCheckArgsPattern(uint32_t count, const uint8_t* masks);  // masks[i] for depth i
void NStackClassifyArgs(uint32_t n);  // the top n + 1 entries
uint32_t NStackConvertNum(uint32_t n);
uint32_t NStackCheckNum1();
uint32_t NStackCheckNum2();
uint32_t NStackCheckNum4();
uint32_t NStackCheckCompare2();
uint32_t FMNStackCheckStr2();
uint32_t NStackArgToString();
uint32_t NStackCheckValue1();
uint32_t NStackCheckValue2();
uint32_t NStackCheckNoErr(uint32_t n);
// The database @functions (n arguments: inputs, field, criteria): counts the call, checks the
// kinds from the last argument and hands them to the database engine's selection, which leaves
// its three entries in their place; the classified tag of the top (ERR or NA on failure).
uint8_t NStackCheckDbArgs(uint32_t n);
uint32_t NStackDerefRange();  // the top range becomes its single cell's value; 0 gave ERR

// The fixed mask patterns (the first mask is for the last argument).
#define FM_ARG_PATTERNS(X) \
    X(NStackCheckPatA, false, 4, 0x06, 0x08, 0x08, 0x06) \
    X(NStackCheckPatB, false, 3, 0x06, 0x08, 0x06, 0) \
    X(NStackCheckPatC, false, 3, 0x08, 0x08, 0x27, 0) \
    X(NStackCheckPatD, true, 4, 0x06, 0x27, 0x27, 0x06) \
    X(NStackCheckPatE, true, 3, 0x27, 0x27, 0x06, 0) \
    X(NStackCheckPatG, true, 3, 0x27, 0x08, 0x27, 0) \
    X(NStackCheckPatH, true, 2, 0x08, 0x27, 0, 0) \
    X(NStackCheckPatI, true, 2, 0x08, 0x06, 0, 0)
#define FM_ARG_PATTERN_DECL(name, classify, count, m0, m1, m2, m3) uint32_t name();
FM_ARG_PATTERNS(FM_ARG_PATTERN_DECL)
#undef FM_ARG_PATTERN_DECL
uint32_t NStackCheckPatF(uint32_t count);  // 3 or 2: 0x27, 0x06, 0x06
uint32_t NStackCheckPatJ(uint32_t count);  // 3: 0x27, 0x27, 0x08; 4: 0x27, 0x27, 0x27, 0x08
void NStackFailArgs(uint32_t n);

// --- Range walks ---
// The callback finds the value on top of the stack and pops it.
using FMCellCallback = void (*)();
uint32_t FMArgForEachCell(FMCellCallback callback);  // values delivered
uint32_t FMArgWalkAll(FMCellCallback callback);  // blanks of absent cells too (mode 0)
uint32_t FMArgWalkNumeric(FMCellCallback callback);  // numbers only (mode 2048)
uint32_t FMWalkMode();
// A stretch of numbers of a range in walk order (number cells, packed numbers and formulas whose
// values are numbers, each as the walk would deliver it): their 8-byte doubles at bits, valid
// during the call. The callback takes the numbers as they stand in the store; one that is not
// finite is what the stack's classification makes of it (an infinity is ERR).
using FMNumberRunCallback = void (*)(const uint64_t* bits, uint32_t n);
// The i-th number of a stretch.
inline double FMRunNumber(const uint64_t* bits, uint32_t i)
{
    double x;
    std::memcpy(&x, bits + i, sizeof x);
    return x;
}
// The number a slot of a column block shows (CMColumnSlots, CMRowSlots): true with its 8-byte
// double for a number of any form or a formula whose value is a number, as a walk delivers it;
// false for any other slot.
bool FMSlotNumber(uint8_t type, uint64_t payload, uint64_t* bits);
// The walks above, with each stretch of numbers handed to run in one call instead of to callback
// cell by cell; the counts include them.
uint32_t FMArgForEachCellRuns(FMCellCallback callback, FMNumberRunCallback run);
uint32_t FMArgWalkAllRuns(FMCellCallback callback, FMNumberRunCallback run);
uint32_t FMArgWalkNumericRuns(FMCellCallback callback, FMNumberRunCallback run);
