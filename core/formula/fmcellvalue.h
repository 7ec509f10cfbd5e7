// The cell-value record in which the cell API hands a cell's contents across the library
// boundary. The engine reads and writes it, so it lives here; the cell engine offers it on.
// The fields keep the interface's order; on 64-bit the text and code pointers are full width.
#pragma once

#include <cstdint>

enum CECellValueKind : uint8_t {
    kCEValueBlank = 0,
    kCEValueNumber = 1,
    kCEValueFormula = 2,  // raw reads only; as an added bit: a formula produced the value
    kCEValuePacked = 4,  // a packed 32-bit number left packed
    kCEValueString = 16,
    kCEValueErr = 64,
    kCEValueNA = 128,
};
inline constexpr uint8_t kCEValueFromFormula = 0x02;

struct CECellValue {
    uint8_t kind;  // CECellValueKind, with kCEValueFromFormula added for formula results
    uint8_t attribute;  // the cell's attribute byte when asked for, else 0
    union {
        double number;  // numbers, and a formula's current value (raw read)
        const char* text;  // NUL-terminated; into the store or the evaluator's pool
        uint32_t packed;  // an FMPacked32
    } payload;
    uint32_t formulaFlags;  // raw read of a formula: the record's flags byte
    const uint8_t* code;  // raw read of a formula: its FMCode inside the record
    uint32_t codeLength;  // raw read of a formula: the record's code length
};
