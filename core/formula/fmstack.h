// The evaluator value stack: one process-wide stack of entries with a number slot that always
// holds the entry's numeric view, a tag byte, a pointer (text or reference handle) and the
// source cell. ERR and NA are NaN patterns in the slot. User-interface thread only; nested
// evaluations share the stack.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmcellvalue.h"

#include <cmath>
#include <cstdint>

// Tag bits.
enum : uint8_t {
    kFMTagNumber = 0x01,
    kFMTagLabel = 0x02,  // text inside a cell's label record, not owned
    kFMTagBorrowed = 0x04,  // text owned by the code or the caller
    kFMTagOwned = 0x06,  // a "Core MM" copy freed when the entry is popped
    kFMTagString = 0x06,  // mask: any string
    kFMTagRange = 0x08,  // pointer: a CMRefHandle
    kFMTagFromCell = 0x10,
    kFMTagBlank = 0x20,
    kFMTagErr = 0x40,
    kFMTagNA = 0x80,
};
inline constexpr uint64_t kFMErrBits = 0xFFF8010000000002ull;
inline constexpr uint64_t kFMNABits = 0xFFF8000000000001ull;
double FMErrValue();
double FMNAValue();
// 0 for a finite number, kFMTagNA for the NA pattern, kFMTagErr for any other non-finite value.
uint8_t FMNumberErrKind(double x);

// Entries beyond the deepest formula the compiler accepts, for nested evaluations. A push on a
// full stack is refused (the entry is not written) and counted as an overflow.
inline constexpr uint32_t kFMStackCapacity = 1024;

struct FMStackValue {
    double number;
    uint8_t tag;
    union {
        const char* text;
        CMRefHandle ref;
    };
    CMCellAddr source;
};

// The stack itself, read inline by the interpreter's every step; changed only by this file's
// operations.
extern FMStackValue gFMStack[kFMStackCapacity];
extern uint32_t gFMDepth;

// --- Start-up and state ---
void FMNStackInit();  // empty stack, temporaries forgotten
inline uint32_t FMNStackDepth() { return gFMDepth; }  // entries on the stack
// The entry at depth (0 the top), or null; the stack's own.
inline FMStackValue* FMNStackAt(uint32_t depth)
{
    return depth < gFMDepth ? &gFMStack[gFMDepth - 1 - depth] : nullptr;
}
uint32_t FMNStackOverflows();  // pushes refused since start-up
FMStackValue* FMNStackRefusePush();  // counts a push refused on a full stack; null
void FMNStackFreeText(FMStackValue& v);  // frees an owned text of an entry leaving the stack
// The new top entry with its tag and slot, pointer and source cleared; null on a full stack.
// Inline: every operand of every evaluation comes through here.
inline FMStackValue* FMNStackPushEntry(uint8_t tag, double number)
{
    if (gFMDepth >= kFMStackCapacity) return FMNStackRefusePush();
    FMStackValue& v = gFMStack[gFMDepth++];
    v.number = number;
    v.tag = tag;
    v.text = nullptr;
    v.source = 0;
    return &v;
}
inline uint32_t FMNStackRoom() { return kFMStackCapacity - gFMDepth; }  // entries that may still be pushed
extern uint32_t gFMCheckResult;  // 0 fit, 1 an argument was NA, 2 ERR or a wrong kind

// --- Pushes ---
double* FMNStackPushNumber(const double* x);  // the new top slot (null when refused)
uint32_t FMNStackPushDouble(const double* x);  // 8
uint32_t FMNStackPushLong(int32_t x);  // 4
uint32_t FMNStackPushShort(int32_t x);  // 2, the whole argument used
uint32_t NStackPushUnsigned(uint32_t x);  // 2
inline void NStackPushReal(double x) { FMNStackPushEntry(kFMTagNumber, x); }
void FMNStackPushZero();
void FMNStackPushOne();
void FMNStackPushPi();
void FMNStackPushBlank();
void FMNStackPushErr();
void FMNStackPushNA();
void FMNStackPushStringRef(const char* text);  // borrowed
void FMNStackPushLabel(const char* record);  // a label record: the text after its prefix
void NStackPushOwnedString(char* block);  // the stack takes the "Core MM" block over
void FMNStackPushString(const char* text);  // an owned copy, ERR when no copy can be made
uint8_t FMNStackPushCopy(uint32_t depth);  // the copy's tag; an owned text is duplicated
void FMNStackDup();
void FMNStackPushPacked32(uint32_t packed);
void FMNStackPushPackedShort(uint16_t word);
void FMNStackPushRange(CMRefHandle ref, double slot);  // a range entry with the given number view

// --- Pops and reads ---
inline void FMNStackDrop()  // an owned text is freed
{
    if (!gFMDepth) return;
    FMStackValue& v = gFMStack[gFMDepth - 1];
    if (v.tag == kFMTagOwned) FMNStackFreeText(v);
    --gFMDepth;
}
void FMNStackDrop2();
void FMNStackDropN(uint32_t n);
void NStackDropPushErr(uint32_t n);
void NStackDropPushNA(uint32_t n);
int32_t FMNStackPopNumber();  // truncated; INT32_MIN for ERR, NA and numbers out of range
uint32_t FMNStackPopDouble(double* out);  // the slot, unchecked; 1
uint32_t FMNStackPopValue(double* out);  // 192 ERR, 208 NA, 0 blank, 1 otherwise
int32_t FMNStackPopInt();  // rounded to nearest even; INT32_MIN when out of range
int32_t NStackPopInt();  // truncated; -32768 outside -32768..32767
char* FMNStackPopString();  // a "Core MM" text the caller frees, null when no copy
CMRefHandle FMNStackPopPointer();  // the reference of a range entry (0 for others)
// Pops a formula's result for its cell: 1 number or blank (*number), 224 string (*text, the
// caller's), 192 when its copy failed, 0 range (*ref), 192 ERR, 208 NA.
uint32_t FMNStackPopToCell(double* number, char** text, CMRefHandle* ref);
// Pushes what the store shows of a cell, marked as coming from the cell at a.
void FMNStackPushCellView(const CMCellView& view, CMCellAddr a);
// The number a view shows in any of its number forms, unpacked; false for the other kinds.
bool FMCellViewNumber(const CMCellView& view, double* out);
void FMNStackPushFixed16(uint32_t value);  // integer part high, fraction/65535 low
void FMNStackPopFixed16(uint32_t* out);
const char* FMNStackStringAt(uint32_t depth);
int FMNStackTopSign();
uint8_t FMNStackClassifyTop();
uint8_t NStackClassifyEntry(FMStackValue* v);  // the classification of an entry of the stack
// The tag without the from-a-cell bit, a non-finite number sorted out into ERR or NA; ERR
// below the bottom. Inline: every value of every walk is classified.
inline uint8_t NStackClassifyAt(uint32_t depth)
{
    FMStackValue* v = FMNStackAt(depth);
    if (v && std::isfinite(v->number)) return v->tag & uint8_t(~kFMTagFromCell);
    return NStackClassifyEntry(v);
}
uint32_t NStackIsRange();

// --- Cell-value records, typed values and stored formula values ---
// Pushes by the record's kind (the formula bit ignored); a text as a cell-label string; other
// kinds push nothing.
void FMNStackPushValue(const CECellValue* value);
// Pushes the 8-byte field at value by a tag kind: 1 number, 2 and 4 the text it points at, 6 a
// copy of it owned, 8 the reference handle it holds, 64 ERR, 128 NA, else blank. The bytes it
// read: 8, a pointer's size, the text's length plus 1, 12, 0 for ERR and NA, 8 for blank.
uint32_t FMNStackPushTyped(const void* value, uint8_t kind);
uint32_t FMNStackPushCellNumber(const CMCellValue* stored);  // number, ERR or NA: 1; else nothing, 0
// Pops the top into a record: number or blank kind 1, a string kind 16 with a "Core MM" copy
// the caller frees (ERR when no copy can be made), ERR 64, NA 128; a range as its single cell.
void FMNStackPopToValue(CECellValue* out);
// A cell's contents as a record: a label or a formula's text kind 16 pointing into the store,
// numbers (packed ones unpacked) kind 1, errors 64 or 128, an empty cell 0; a formula's value
// gets kCEValueFromFormula, after a recalculation when one is due and recalculate is set.
void CMCellToValueRecord(CMCellAddr a, CECellValue* out, uint32_t recalculate);

// --- Rearranging ---
void NStackExchange(uint32_t depth);
void NStackSwap();
void NStackCollapse(uint32_t depth);
void NStackStoreTopAt(uint32_t depth);
void NStackOwnTopString();

// --- Arithmetic (second op top; the result replaces both) ---
void FMNStackAdd();
void FMNStackSub();
void FMNStackMul();
void FMNStackDiv();
void NStackPower();
void FMFracOperand();  // top minus top truncated toward zero
void FMNStackRemainder();
uint32_t packNumber();  // the packed top (popped), or 0 with the stack unchanged
uint16_t FMNStackPackShort();  // the same for the 16-bit form

// --- Comparisons (sign of top - second) ---
int FMNStackCompare(uint32_t mode);  // modes 0 to 4; does not pop
int FMCompareNumbers();  // the two top numbers with the equality tolerance
void FMNStackEqual();
void NStackNotEqual();
void FMNStackLess();  // 1 when the top is less than the second
void FMNStackGreater();
void NStackLessEqual();
void NStackGreaterEqual();
void NStackReplace2Int(int32_t value);
// Replaces the two top entries by a number, in place.
inline void NStackReplace2Real(double r)
{
    if (gFMDepth < 2) {
        while (gFMDepth) FMNStackDrop();
        NStackPushReal(r);
        return;
    }
    FMStackValue& second = gFMStack[gFMDepth - 2];
    FMStackValue& top = gFMStack[gFMDepth - 1];
    if (top.tag == kFMTagOwned) FMNStackFreeText(top);
    if (second.tag == kFMTagOwned) FMNStackFreeText(second);
    --gFMDepth;
    second.number = r;
    second.tag = kFMTagNumber;
    second.text = nullptr;
    second.source = 0;
}
// The data sort's order of the two top entries, with the same sign convention.
int FMNStackSortCompare(bool plainOrder, bool blanksLast, bool numbersFirst);
// The same order of two cell values, the top one against the second; the store's data sort
// compares its rows' key cells with it. The options count unless plainOrder (a descending key).
int32_t FMSortCompareValues(const CMCellView* top, const CMCellView* second, uint32_t plainOrder,
                            uint32_t blanksLast, uint32_t numbersFirst);

// --- Temporaries of an evaluation ---
// Each evaluation keeps its own: a nested one releases only what it registered.
uint32_t NStackRegisterTempRef(CMRefHandle ref);  // 0, or 0x800cc101
void NStackPushTempRange(const CMRefRecord* range);  // a shared record pushed as a range, ERR on no memory
extern uint32_t gFMTempCount;  // temporaries registered by the evaluations in progress
inline uint32_t NStackTempMark() { return gFMTempCount; }  // where the current evaluation's start
void NStackEndCleanup(uint32_t mark);  // releases the temporaries above mark; a label result owned
