// The byte layout of the conversion tables that code-page records point to.
// The library's table sets are built in this form by the table generator; the kernel's
// character converter reads them. Multi-byte fields are stored high byte first.
//
// Table:  room(1) default(1) output(1) width(1) first-entry-offset(4)
// Entry:  next-offset(4) kind(1) key-width(1) operator(1) 0(1) low(4) high(4) operand(4)
//         followed by the entry's data: kind 0 holds (high - low + 1) elements of `width`
//         bytes; kind 1 holds `high` pairs {key of key-width bytes, element}, sorted by key.
// Set:    0xFF 0 count(2), then count x {record id(2), table offset(4)}.
// Offsets count from the start of the table (or set); 0 means none.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kCPLTableHeaderSize = 8;
constexpr size_t kCPLEntryHeaderSize = 20;
constexpr size_t kCPLSetItemSize = 6;
constexpr uint8_t kCPLSetMarker = 0xFF;
constexpr uint8_t kCPLRoomMask = 0x1F;

// Entry kinds: X(name, value).
#define CPL_ENTRY_KINDS(X) \
    X(Dense, 0) \
    X(Sorted, 1) \
    X(Fixed, 2) \
    X(Computed, 3) \
    X(Skip, 4)

enum CPLEntryKind : uint8_t {
#define CPL_ENTRY_KIND_ENUM(name, value) kCPLEntry##name = value,
    CPL_ENTRY_KINDS(CPL_ENTRY_KIND_ENUM)
#undef CPL_ENTRY_KIND_ENUM
};

// Operators of computed entries (kind 3): output = f(code, operand).
#define CPL_OPERATORS(X) \
    X(IntoHigh, 1) \
    X(Add, 2) \
    X(Sub, 3) \
    X(Mul, 4) \
    X(Div, 5) \
    X(Shl, 6) \
    X(Shr, 7) \
    X(And, 8) \
    X(Or, 9) \
    X(FillEmpty, 10) \
    X(ByHighByte, 11) \
    X(OperandTop, 13) \
    X(HighPlus, 14) \
    X(HighMinus, 15)

enum CPLOperator : uint8_t {
#define CPL_OPERATOR_ENUM(name, value) kCPLOp##name = value,
    CPL_OPERATORS(CPL_OPERATOR_ENUM)
#undef CPL_OPERATOR_ENUM
};

// What happens when no entry holds the code.
#define CPL_DEFAULT_RULES(X) \
    X(Fail, 0, "fail") \
    X(Copy, 1, "copy") \
    X(Zero16, 2, "zero16") \
    X(One16, 3, "one16") \
    X(Zero8, 4, "zero8") \
    X(TwoZero, 5, "zero8x2") \
    X(FourZero, 6, "zero8x4") \
    X(Marker, 7, "marker")

enum CPLDefaultRule : uint8_t {
#define CPL_DEFAULT_ENUM(name, value, text) kCPLDefault##name = value,
    CPL_DEFAULT_RULES(CPL_DEFAULT_ENUM)
#undef CPL_DEFAULT_ENUM
};

// How a found element is written.
#define CPL_OUTPUT_FORMS(X) \
    X(NonZero, 0, "bytes") \
    X(Two, 1, "two") \
    X(Four, 2, "four") \
    X(Terminated, 3, "terminated") \
    X(Qmbcs, 4, "qmbcs") \
    X(Counted, 5, "counted") \
    X(Unit16, 6, "unit16") \
    X(Unit32, 7, "unit32")

enum CPLOutputForm : uint8_t {
#define CPL_OUTPUT_ENUM(name, value, text) kCPLOutput##name = value,
    CPL_OUTPUT_FORMS(CPL_OUTPUT_ENUM)
#undef CPL_OUTPUT_ENUM
};

inline uint32_t CPLRead16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
inline uint32_t CPLRead32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
// Reads n bytes (1 to 4) high byte first.
inline uint32_t CPLReadN(const uint8_t* p, unsigned n)
{
    uint32_t v = 0;
    for (unsigned i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}
