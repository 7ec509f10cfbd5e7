// The attribute byte of every opcode and extended function number, made from the descriptor rows,
// and the per-function facts the compiler and the code walks read from it.
#include "core/formula/fmfunctions.h"

#include <array>

namespace {

// The bytes below opcode 31 are not consulted as function attributes; they keep their values.
constexpr uint8_t kOperandBytes[kFMFirstFunction] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x20,
    0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x60, 0x29, 0xC6, 0x00,
};

// The table lives in a struct so that it is filled by a constant expression, in place before any
// static initialiser runs.
struct OpInfoBytes {
    uint8_t bytes[kFMOpInfoSize];
};

constinit OpInfoBytes gOpInfo = [] {
    OpInfoBytes table{};
    for (uint32_t op = 0; op < kFMFirstFunction; ++op) table.bytes[op] = kOperandBytes[op];
    for (const FMFunctionRow& row : kFMFunctionRows) table.bytes[row.number] = FMAttributeByte(row);
    return table;
}();

constexpr std::array<bool, kFMOpInfoSize> kVolatile = [] {
    std::array<bool, kFMOpInfoSize> marks{};
    for (const FMFunctionRow& row : kFMFunctionRows) marks[row.number] = row.traits & kFMFlagVolatile;
    return marks;
}();

}  // namespace

constinit uint8_t (&FMOpInfo)[kFMOpInfoSize] = gOpInfo.bytes;

uint8_t FMOpMarkUsed(uint32_t opcode)
{
    if (opcode < kFMFirstFunction || opcode >= kFMOpInfoSize) return 0;
    FMOpInfo[opcode] |= kFMOpUsed;
    return FMOpInfo[opcode] & kFMOpFormulaBits;
}

int FMOpArgCount(uint32_t opcode)
{
    if (opcode >= kFMOpInfoSize) return 0;
    int count = FMOpInfo[opcode] & kFMOpCountMask;
    return FMOpInfo[opcode] & kFMOpVariable ? -count : count;
}

bool FMOpIsVolatile(uint32_t opcode) { return opcode < kFMOpInfoSize && kVolatile[opcode]; }
