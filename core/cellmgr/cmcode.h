// The opcodes of compiled formula code and what each element is: its length in bytes and the
// values it takes from the evaluator's stack and leaves there. The one list that the store's code
// walks and the formula engine's walkers and interpreter read. Code is postfix and ends with
// kCMOpEnd; multi-byte fields are little-endian and unaligned.
#pragma once

#include <array>
#include <cstdint>

// Lengths that the element gives itself.
inline constexpr int8_t kCMLengthText = -1;  // opcode, text bytes, NUL
inline constexpr int8_t kCMLengthAddIn = -2;  // 4 + the 16-bit length at offset 2
inline constexpr int8_t kCMLengthFunction = -3;  // 2 when the attribute byte marks a count byte, else 1
// Values taken that the element gives itself.
inline constexpr int8_t kCMTakesCountByte = -1;  // the count byte after the opcode
inline constexpr int8_t kCMTakesFunction = -2;  // the attribute byte's count, or its count byte

// What an opcode makes; 0 for a byte that is no opcode.
inline constexpr uint8_t kCMOpOperand = 0x01;  // an operand or marker, 0 to 13
inline constexpr uint8_t kCMOpOperator = 0x02;  // an operator, 14 to 30: one byte, fixed operands
inline constexpr uint8_t kCMOpFunction = 0x04;  // an @function number or a call as its opcode, 31 to 214
inline constexpr uint8_t kCMOpDatabase = 0x08;  // the database engine's criteria code, 215 to 219
inline constexpr uint8_t kCMOpPassThrough = 0x10;  // leaves the value before it as it is: 4 and 29

// X(name, opcode, length, taken, left, what)  operands and markers
// clang-format off
#define CM_OPERAND_OPCODES(X) \
    X(Number,    0, 9,             0, 1, kCMOpOperand) /* 8-byte double */ \
    X(Cell,      1, 6,             0, 1, kCMOpOperand) /* flags byte, CMCellAddr */ \
    X(Ref,       2, 5,             0, 1, kCMOpOperand) /* reference record handle */ \
    X(End,       3, 1,             0, 0, kCMOpOperand) /* end of code */ \
    X(Paren,     4, 1,             1, 1, kCMOpOperand | kCMOpPassThrough) /* written in parentheses */ \
    X(Packed,    5, 5,             0, 1, kCMOpOperand) /* packed number */ \
    X(String,    6, kCMLengthText, 0, 1, kCMOpOperand) /* text bytes, NUL */ \
    X(TextRef7,  7, 5,             0, 1, kCMOpOperand) /* interchange text references, never compiled */ \
    X(TextRef8,  8, 5,             0, 1, kCMOpOperand) \
    X(DeadRef,   9, 5,             0, 1, kCMOpOperand) /* opcode 2 whose target was destroyed */ \
    X(DeadCell, 10, 6,             0, 1, kCMOpOperand) /* opcode 1 whose target was destroyed */ \
    X(Reserved, 11, 9,             0, 1, kCMOpOperand) \
    X(HeldCell, 12, 5,             0, 1, kCMOpOperand) /* inline cell held back while the store relinks */ \
    X(Hidden,   13, 5,             0, 1, kCMOpOperand) /* packed number hidden inside one decompilation */
// clang-format on

// X(name, opcode, length, taken, left, what, wk1)  operators; binary ones take the earlier operand
// as the left one; wk1 is the operator's opcode in WK1 code (core/filter/cmfilewk1forms.h)
// clang-format off
#define CM_OPERATOR_OPCODES(X) \
    X(Negate,       14, 1, 1, 1, kCMOpOperator,  8) \
    X(Add,          15, 1, 2, 1, kCMOpOperator,  9) \
    X(Subtract,     16, 1, 2, 1, kCMOpOperator, 10) \
    X(Multiply,     17, 1, 2, 1, kCMOpOperator, 11) \
    X(Divide,       18, 1, 2, 1, kCMOpOperator, 12) \
    X(Power,        19, 1, 2, 1, kCMOpOperator, 13) \
    X(Equal,        20, 1, 2, 1, kCMOpOperator, 14) \
    X(NotEqual,     21, 1, 2, 1, kCMOpOperator, 15) \
    X(LessEqual,    22, 1, 2, 1, kCMOpOperator, 16) \
    X(GreaterEqual, 23, 1, 2, 1, kCMOpOperator, 17) \
    X(Less,         24, 1, 2, 1, kCMOpOperator, 18) \
    X(Greater,      25, 1, 2, 1, kCMOpOperator, 19) \
    X(And,          26, 1, 2, 1, kCMOpOperator, 20) \
    X(Or,           27, 1, 2, 1, kCMOpOperator, 21) \
    X(Not,          28, 1, 1, 1, kCMOpOperator, 22) \
    X(Plus,         29, 1, 1, 1, kCMOpOperator | kCMOpPassThrough, 23) \
    X(Concat,       30, 1, 2, 1, kCMOpOperator, 24)
// clang-format on

// X(name, opcode, length, taken, left, what)  the function numbers that walkers know by name: the
// conditional (only the chosen branch runs), the add-in call (count byte, 16-bit length L, L bytes
// of name text), the extended call (its function number is the packed operand before it) and
// DAYS360, the one number past 166 written as its own opcode. Every other number from 31 to 214
// is an @function too.
// clang-format off
#define CM_CALL_OPCODES(X) \
    X(If,        59, kCMLengthFunction, kCMTakesFunction,  1, kCMOpFunction) \
    X(AddIn,    122, kCMLengthAddIn,    kCMTakesCountByte, 1, kCMOpFunction) \
    X(Extended, 166, kCMLengthFunction, kCMTakesFunction,  1, kCMOpFunction) \
    X(Days360,  214, kCMLengthFunction, kCMTakesFunction,  1, kCMOpFunction)
// clang-format on

// X(name, opcode, length, taken, left, what)  the database engine's criteria code
// clang-format off
#define CM_DATABASE_OPCODES(X) \
    X(DbField,    215, 5, 0, 1, kCMOpDatabase) /* field descriptor: its cell in the current record */ \
    X(DbRange,    216, 5, 0, 1, kCMOpDatabase) /* reference record of a range in a table's data rows */ \
    X(DbJoin,     217, 1, 2, 1, kCMOpDatabase) /* the equality of a join condition */ \
    X(DbDate,     218, 9, 0, 1, kCMOpDatabase) /* 8-byte date serial number */ \
    X(DbNotMatch, 219, 1, 2, 1, kCMOpDatabase) /* two strings that do not match */
// clang-format on

#define CM_OPCODES(X) CM_OPERAND_OPCODES(X) CM_OPERATOR_OPCODES(X) CM_CALL_OPCODES(X) CM_DATABASE_OPCODES(X)

enum CMOpcode : uint8_t {
#define CM_OPCODE_ENUM(name, op, length, taken, left, what, ...) kCMOp##name = op,
    CM_OPCODES(CM_OPCODE_ENUM)
#undef CM_OPCODE_ENUM
};

inline constexpr uint32_t kCMFirstFunction = 31;
// Stored code is shorter (its length word keeps 12 bits): a walk that goes this far met damaged code.
inline constexpr uint32_t kCMCodeMax = 0x1000;

// One opcode's element.
struct CMOpShape {
    int8_t length;  // bytes, or kCMLengthText, kCMLengthAddIn, kCMLengthFunction
    int8_t taken;  // values consumed, or kCMTakesCountByte, kCMTakesFunction
    uint8_t left;  // values pushed
    uint8_t what;  // kCMOpOperand ... kCMOpPassThrough
};

constexpr std::array<CMOpShape, 256> CMMakeOpShapes()
{
    std::array<CMOpShape, 256> t{};
    for (uint32_t op = 0; op < t.size(); ++op) {
        bool function = op >= kCMFirstFunction && op <= kCMOpDays360;
        t[op] = {kCMLengthFunction, kCMTakesFunction, 1, function ? kCMOpFunction : uint8_t(0)};
    }
#define CM_OPCODE_SHAPE(name, op, length, taken, left, what, ...) t[op] = {length, taken, left, what};
    CM_OPCODES(CM_OPCODE_SHAPE)
#undef CM_OPCODE_SHAPE
    return t;
}
// Per byte: the element it begins. A byte that is no opcode reads as a function number.
inline constexpr std::array<CMOpShape, 256> kCMOpShapes = CMMakeOpShapes();
