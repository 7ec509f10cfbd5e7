// How WK1 code expresses each compiled opcode, the one table that the WK1 formula reader and the
// writer both read: expanded from the WK1 column of the operators' rows (core/cellmgr/cmcode.h)
// and of the @function rows (core/formula/functions/*.def). A table that breaks the rules below
// does not compile.
#pragma once

#include "core/cellmgr/cmcode.h"
#include "core/formula/fmfunctions.h"
#include "resources/stringids.h"

#include <array>
#include <cstdint>

enum class CMWk1Form : uint8_t {
    None,  // WK1 code cannot express the opcode
    Same,  // its WK1 opcode, both ways, without a count byte
    Counted,  // its WK1 opcode, both ways, followed by the argument count
    Three,  // its WK1 opcode with three arguments (the count byte dropped, and 3 read back);
    // with another count the add-in opcode and the count, its name written
    AddIn,  // an add-in opcode and the count, its name written among the file's add-in names
    Lossy,  // a WK1 opcode and the count, with the warning: read back only as the file names it
    Then,  // written only: two WK1 opcodes, the second applied to the first (TODAY as @INT(@NOW))
};

struct CMWk1Row {
    CMWk1Form form = CMWk1Form::None;
    uint8_t code = 0;  // the WK1 opcode
    uint8_t second = 0;  // Three: the add-in opcode; Then: the second WK1 opcode
};

inline constexpr uint32_t kCMWk1FirstAddin = 156;  // add-in opcodes run from here to 253
inline constexpr uint32_t kCMWk1LastAddin = 253;
// The call-by-name marker add-in is named as the call by name itself (opcode 122), so that the
// files the writer makes read back as calls by name.
// (kStrFunctionNames holds the texts of the @function names, opcode 31 first, that add-in names
// are made of and read by.)
inline constexpr uint32_t kCMWk1MarkerName = kStrFunctionNames + kCMOpAddIn - kCMFirstFunction;
// Opcodes past the extended call are never compiled: only the add-in names of a WK1 file make
// them, and they are written 40 past their number.
inline constexpr uint32_t kCMWk1PastExtended = 40;

// The row of a function by its column: the opcode's own number for the two-way forms.
constexpr CMWk1Row CMWk1Of(uint32_t number, CMWk1Form form, uint32_t code = 0, uint32_t second = 0)
{
    switch (form) {
    case CMWk1Form::Same:
    case CMWk1Form::Counted:
        return {form, uint8_t(number), 0};
    case CMWk1Form::Three:
        if (code < kCMWk1FirstAddin || code > kCMWk1LastAddin)
            throw "a three-argument form without an add-in";
        return {form, uint8_t(number), uint8_t(code)};
    case CMWk1Form::AddIn:
        if (code < kCMWk1FirstAddin || code > kCMWk1LastAddin) throw "an add-in form outside the add-ins";
        return {form, uint8_t(code), 0};
    default:
        return {form, uint8_t(code), uint8_t(second)};
    }
}

// Per compiled opcode.
inline constexpr std::array<CMWk1Row, 256> kCMWk1Forms = [] {
    std::array<CMWk1Row, 256> t{};
#define CM_WK1_OPERATOR(name, op, length, taken, left, what, wk1) t[op] = {CMWk1Form::Same, wk1, 0};
    CM_OPERATOR_OPCODES(CM_WK1_OPERATOR)
#undef CM_WK1_OPERATOR
#define WK1_SAME CMWk1Form::Same
#define WK1_COUNTED CMWk1Form::Counted
#define WK1_THREE(addin) CMWk1Form::Three, addin
#define WK1_ADDIN(addin) CMWk1Form::AddIn, addin
#define WK1_LOSSY(code) CMWk1Form::Lossy, code
#define WK1_THEN(code, second) CMWk1Form::Then, code, second
#define FM_FUNCTION(number, name, args, traits, widened, body, ...) \
    __VA_OPT__(t[number] = CMWk1Of(number, __VA_ARGS__);)
#include "core/formula/fmfunctions.def"
#undef FM_FUNCTION
#undef WK1_THEN
#undef WK1_LOSSY
#undef WK1_ADDIN
#undef WK1_THREE
#undef WK1_COUNTED
#undef WK1_SAME
    for (uint32_t op = kCMOpExtended + 1; op + kCMWk1PastExtended <= kCMWk1LastAddin; ++op)
        t[op] = {CMWk1Form::Lossy, uint8_t(op + kCMWk1PastExtended), 0};
    // What reads back in one form has its count byte in the compiled code too, and the reverse.
    for (const FMFunctionRow& row : kFMFunctionRows) {
        const CMWk1Form form = row.number < t.size() ? t[row.number].form : CMWk1Form::None;
        const bool variable = FMAttributeByte(row) & kFMOpVariable;
        if (form == CMWk1Form::Same && variable) throw "a variable count that WK1 code would lose";
        if (form == CMWk1Form::Three && !variable) throw "a fixed count in the three-argument form";
    }
    return t;
}();

// Per WK1 opcode below the add-ins: the compiled opcode it reads as, 0 for none. Two opcodes
// that read as one do not compile.
inline constexpr std::array<uint8_t, kCMWk1FirstAddin> kCMWk1Read = [] {
    std::array<uint8_t, kCMWk1FirstAddin> t{};
    for (uint32_t op = 0; op < kCMWk1Forms.size(); ++op) {
        const CMWk1Row& row = kCMWk1Forms[op];
        if (row.form != CMWk1Form::Same && row.form != CMWk1Form::Counted && row.form != CMWk1Form::Three)
            continue;
        if (row.code >= t.size()) throw "a two-way form among the add-ins";
        if (t[row.code]) throw "two opcodes of one WK1 opcode";
        t[row.code] = uint8_t(op);
    }
    return t;
}();
