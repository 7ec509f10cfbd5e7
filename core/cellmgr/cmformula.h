// Formula cells of the store: the formula record with its compiled code and current value, the
// one chain of formula cells of the whole store, and what the formula engine registers so that
// the store can evaluate and walk code. User-interface thread only.
#pragma once

#include "core/cellmgr/cmaddr.h"

#include <cstddef>
#include <cstdint>

// Formula flags (the compiler supplies the first byte; the store and the recalculation change
// bits 0 and 3).
enum : uint8_t {
    kCMFormulaDirty = 0x01,  // evaluated by the next recalculation pass
    kCMFormulaReport = 0x02,  // reported after every evaluation, changed or not
    kCMFormulaVolatile = 0x04,  // its precedents through ranges get flag 0x02 too
    kCMFormulaMarking = 0x08,  // every evaluation sets its cell's recalculation mark
    kCMFormulaRangeSeen = 0x10,  // met as a formula of a range by the natural order
    kCMFormulaByName = 0x20,  // kept dirty through a pending range change
    kCMFormulaKeptDirty = 0x40,  // evaluation leaves it dirty (it closes a circle)
    kCMFormulaForceNext = 0x80,  // the next formula of the chain is evaluated after it
};

// Code length word: bits 0-11 the length, bit 12 the report flag the compiler gave (ordering
// derives the others again from what it meets).
enum : uint16_t {
    kCMCodeLengthMask = 0x0FFF,
    kCMGivenReport = 0x1000,
};

// Value kinds of a formula (under the non-number mark, and the kinds the evaluator hands over).
enum : uint32_t {
    kCMValueNone = 0,
    kCMValueNumber = 1,
    kCMValueString = 224,
};
inline constexpr uint64_t kCMNonNumber = 0xFFFF000000000000ull;

// A formula's value as a cell's formula block hands it out: a double, or a non-number whose top
// 16 bits are 0xFFFF with its kind in bits 40-47 (0 none, 192 ERR, 208 NA, 224 string with its
// length byte in bits 32-39), and a string's text (in "Core MM") beside it.
struct CMCellValue {
    uint64_t bits;
    char* text;
};
uint32_t CMValueKind(const CMCellValue& value);  // 1 for a number, else the kind byte
double CMValueNumber(const CMCellValue& value);  // 0 for a non-number

// The value as the record keeps it, in 8 bytes: a string's text is held through a 32-bit handle
// in the low word (0: no text).
struct CMStoredValue {
    uint64_t bits;
    operator CMCellValue() const;  // the text looked up
};
inline uint32_t CMValueKind(const CMStoredValue& value)
{
    return (value.bits & kCMNonNumber) != kCMNonNumber ? kCMValueNumber : uint32_t(value.bits >> 40) & 0xFF;
}
double CMValueNumber(const CMStoredValue& value);

// What an evaluation leaves: kind 0 blank, 1 number, 192 ERR, 208 NA, 224 string whose text is
// handed over (a string that could not be made has no text).
struct CMEvalValue {
    uint32_t kind;
    double number;
    char* text;
};

// The record of a formula cell, allocated in its sheet's pool with the code right after the
// flags byte. While the record is in the chain, its flags and its order link live with its
// position there (CMFormulaFlags, CMFormulaOrderLink); out of it, the flags byte keeps them.
struct CMFormulaRecord {
    CMStoredValue value;
    uint32_t position;  // in the chain, kCMNoPosition out of it
    CMCellAddr address;  // packed global address
    uint16_t lengthWord;
    uint8_t flags;
};
inline constexpr uint32_t kCMNoPosition = 0xFFFFFFFFu;
inline constexpr size_t kCMFormulaHeader = offsetof(CMFormulaRecord, flags) + 1;
static_assert(kCMFormulaHeader == 19);
inline uint8_t* CMFormulaCode(CMFormulaRecord* r) { return reinterpret_cast<uint8_t*>(r) + kCMFormulaHeader; }
inline const uint8_t* CMFormulaCode(const CMFormulaRecord* r)
{
    return reinterpret_cast<const uint8_t*>(r) + kCMFormulaHeader;
}
inline uint32_t CMFormulaLength(const CMFormulaRecord* r) { return r->lengthWord & kCMCodeLengthMask; }
const char* CMFormulaText(const CMFormulaRecord* r);  // a string value's text, else null

// The chain's positions as walks read them inline: the formula at each (null: a hole left by one
// that went), its flags, and the position of its order link. The store's own; it changes them.
struct CMChainView {
    CMFormulaRecord** records;
    uint8_t* flags;
    uint32_t* links;
    uint32_t end;  // positions in use
};
extern CMChainView gCMChainView;
inline uint8_t& CMFormulaFlags(CMFormulaRecord* r)
{
    return r->position != kCMNoPosition ? gCMChainView.flags[r->position] : r->flags;
}
inline uint8_t CMFormulaFlags(const CMFormulaRecord* r)
{
    return r->position != kCMNoPosition ? gCMChainView.flags[r->position] : r->flags;
}
CMFormulaRecord* CMFormulaOrderLink(const CMFormulaRecord* r);  // the dependant to wake, or null

// What the formula engine and the cell engine register at start-up; every entry may be null
// except where said.
struct CMFormulaHooks {
    // Evaluates code with the cell as the current cell and hands its one value over.
    void (*evaluate)(const uint8_t* code, CMCellAddr cell, CMEvalValue* out) = nullptr;
    uint32_t (*elementLength)(const uint8_t* element) = nullptr;  // bytes of one code element (required)
    int32_t (*argumentCount)(uint32_t opcode) = nullptr;  // fixed count, or -1: the count byte follows
    // Event 5 for a range of global sheets
    void (*valuesChanged)(CMCellAddr first, CMCellAddr last) = nullptr;
    void (*setBarrier)(uint32_t* breakWord) = nullptr;  // the running task becomes the barrier; null ends it
    // Sets the word to 1 when work ahead of the barrier is due
    void (*checkBreak)(uint32_t* breakWord) = nullptr;
    uint32_t (*yield)() = nullptr;  // runs pending input; nonzero when input is waiting
    void (*recalcDone)() = nullptr;  // the application hears that a recalculation finished
    // One pass over the chain for the driver; 1 stopped early
    uint32_t (*recalcLoop)(uint32_t flags) = nullptr;
};
void CMFormulaSetHooks(const CMFormulaHooks* hooks);  // the table stays the caller's
const CMFormulaHooks* CMFormulaGetHooks();

// The formula engine's text side, registered apart.
struct CMFormulaTextHooks {
    // Compiles text for a cell into code (kCMCompileRoom bytes): 0 or an error, with the
    // offset where reading stopped, the code length and the compiler's flags.
    uint32_t (*compile)(const char* text, CMCellAddr cell, uint8_t* code, uint32_t* errorOffset,
                        uint32_t* length, uint32_t* flags) = nullptr;
    // Writes code as text for a cell into out (room bytes); the text's length or an error.
    int32_t (*decompile)(const uint8_t* code, uint32_t length, CMCellAddr cell, char* out, uint32_t room,
                         uint32_t options) = nullptr;
};
void CMFormulaSetTextHooks(const CMFormulaTextHooks* hooks);  // the table stays the caller's
const CMFormulaTextHooks* CMFormulaGetTextHooks();
inline constexpr uint32_t kCMCompileRoom = 1300;

// The formula block of CMFormulaGet, CMFormulaEvalInto and CMFormulaEvalPlain.
struct CMFormulaBlock {
    CMCellValue value;
    uint32_t kind;  // 1 number, 224 string, 192 ERR, 208 NA, 0 none
    uint32_t flags;  // the record's flags byte
    uint8_t* code;  // filled by CMFormulaGet (room bytes), read by the evaluations
    uint32_t length;
    uint32_t room;  // bytes of the code buffer for CMFormulaGet
};

// --- Formula records ---
// Stores compiled code into a cell (file-relative address); value, when given, becomes the
// record's value. Mode bit 0: evaluated at once when recalculation is manual. 0 or an error.
// The code's uses of reference records are the store's from the call on, also when it fails.
uint32_t CMFormulaStore(CMCellAddr a, uint16_t file, const uint8_t* code, uint32_t length, uint8_t flags,
                        const CMEvalValue* value, uint32_t mode);
// CMFormulaStore for a global address; a nonzero rc is returned at once (the value dropped).
uint32_t CMFormulaStoreAt(CMCellAddr g, uint32_t rc, const uint8_t* code, uint32_t length, uint8_t flags,
                          const CMEvalValue* value, uint32_t mode);
// Copies the formula of a cell out (a string value's text stays the record's): 0, -1 when it
// holds none, kCMErrFormulaTooLong when the code does not fit the room.
int32_t CMFormulaGet(CMCellAddr a, uint16_t file, CMFormulaBlock* block);
// Compiles text for a cell (global address) and stores it as typed (mode 1); 0 or an error.
uint32_t CMFormulaCompileStore(CMCellAddr a, const char* text, uint32_t* errorOffset);
// The cell's formula as text (option 128): its length, 0 when the cell holds no formula.
int32_t CMFormulaDecompile(CMCellAddr a, char* out, uint32_t room);
CMFormulaRecord* CMCellFormula(CMCellAddr a);  // the record of a formula cell, or null
const uint8_t* CMCellFormulaCode(CMCellAddr a);  // the code of the cell's formula record, or null
uint32_t CMFormulaEvalInto(CMCellAddr a, uint16_t file, CMFormulaBlock* block);  // current cell set
uint32_t CMFormulaEvalPlain(CMFormulaBlock* block);
// Stores an evaluated value into the record (a string's text is taken over); nonzero when the
// value changed.
uint32_t CMFormulaStoreValue(CMFormulaRecord* r, CMEvalValue* value);
void CMFormulaMarkDirty(CMFormulaRecord* r);
void CMFormulaFree(CMFormulaRecord* r);  // references released, out of the chain, freed

// --- The chain of formula cells ---
CMFormulaRecord* CMChainHead();
CMFormulaRecord* CMChainTail();
// The formula after r in the chain; null after the tail. Inline: every walk takes this step.
inline CMFormulaRecord* CMChainNext(const CMFormulaRecord* r)
{
    if (r->position == kCMNoPosition) return nullptr;
    for (uint32_t p = r->position + 1; p < gCMChainView.end; ++p)
        if (gCMChainView.records[p]) return gCMChainView.records[p];
    return nullptr;
}
CMFormulaRecord* CMChainPrevious(const CMFormulaRecord* r);  // null before the head
uint32_t CMChainCount();
bool CMFormulaChainAppend(CMFormulaRecord* r);  // false when the chain cannot grow
void CMFormulaChainRemove(CMFormulaRecord* r);
void CMChainRemoveSheets(uint32_t firstSheet, uint32_t lastSheet);
