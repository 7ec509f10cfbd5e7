// The compiled module: byte code over an operand stack, the tables it indexes, and the
// operations the machine, the built-ins and the compiled stream share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "script/engine/lang/selang.h"

// X(name, comment). Operands: a (32 bits), b (32 bits), x (8 bits), y (16 bits). Between
// statements the operand stack is empty; every jump leaves and lands on an empty stack.
#define SE_OPCODES(X) \
    X(Const, "push constant a") \
    X(LoadLocal, "push local a") \
    X(LoadModule, "push module variable a") \
    X(RefLocal, "push a reference to local a") \
    X(RefModule, "push a reference to module variable a") \
    X(StoreLocal, "pop into local a, converted to type x") \
    X(StoreModule, "pop into module variable a, converted to type x") \
    X(SetLocal, "pop an object into local a (Set)") \
    X(SetModule, "pop an object into module variable a (Set)") \
    X(LoadName, "push host global name a, else local y (x 1), a reference to it (x 2) or error 35 (x 0)") \
    X(Bind, "push the host's binding of name a") \
    X(HostConstant, "push the host's constant a") \
    X(Missing, "push an argument left out") \
    X(Pop, "drop the top") \
    X(Unary, "apply unary operator x to the top") \
    X(Binary, "pop b, pop a, push a (operator x) b") \
    X(Jump, "go to a") \
    X(JumpFalse, "pop; go to a when not true") \
    X(Call, "pop x arguments, call procedure a, push its result") \
    X(Builtin, "pop x arguments, push built-in a's result") \
    X(GetMember, "pop x arguments and an object, push member name a (empty name: default)") \
    X(SetMember, "pop the value, x arguments and an object; set member a (y 1: Set)") \
    X(CallMember, "pop x arguments and an object, call method a, push its result (y 1: unused)") \
    X(Index, "pop x indexes and a value: push the array item or the object's default member") \
    X(StoreItem, "pop the value and x indexes; store into array local a (y bit 8: module) of type y") \
    X(Return, "end the procedure, push its result to the caller") \
    X(ForPrep, "pop step, limit, start; counter y (x: type, bit 7 module), hidden b, b+1; exit to a") \
    X(ForNext, "step counter y; while within the limit go to a") \
    X(EachPrep, "pop a collection; walk into hidden b, b+1, the item to y (x as ForPrep); exit to a") \
    X(EachNext, "next item into y; go to a while there is one") \
    X(EachEnd, "end the walk of hidden b") \
    X(OnError, "x 0 off, 1 resume next, 2 go to a") \
    X(Resume, "x 0 the failed statement, 1 the one after it, 2 go to a") \
    X(ErrRaise, "pop x arguments (number, source, description): raise") \
    X(ErrClear, "clear the error") \
    X(ErrGet, "push field x of the error (0 number, 1 description, 2 source)") \
    X(ReDim, "pop y pairs of bounds; array local a (x bit 7 module, bit 6 Preserve), items of type b") \
    X(End, "end the run")

enum class SEOp : uint8_t {
#define SE_OP_ENUM(name, comment) name,
    SE_OPCODES(SE_OP_ENUM)
#undef SE_OP_ENUM
        Count
};

// Operators of Unary and Binary.
enum class SEOperator : uint8_t {
    Neg,
    Not,  // unary
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    Pow,
    Concat,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Is,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
    Count
};

inline constexpr uint8_t kSEModuleFlag = 0x80;  // ForPrep, ReDim: the variable is a module one
inline constexpr uint8_t kSEPreserveFlag = 0x40;
inline constexpr uint16_t kSEItemModuleFlag = 0x100;

struct SEInstr {
    SEOp op = SEOp::Pop;
    uint8_t x = 0;
    uint16_t y = 0;
    int32_t a = 0;
    int32_t b = 0;
    uint32_t line = 0;
};

// Whether the instruction's operand a is a place in its procedure's code: jumps, loops, and
// the handler of On Error GoTo and Resume to a label (kind 2).
inline bool SEJumps(const SEInstr& in)
{
    switch (in.op) {
    case SEOp::Jump:
    case SEOp::JumpFalse:
    case SEOp::ForPrep:
    case SEOp::ForNext:
    case SEOp::EachPrep:
    case SEOp::EachNext:
        return true;
    case SEOp::OnError:
    case SEOp::Resume:
        return in.x == 2;
    default:
        return false;
    }
}

// A statement's code [start, end): where Resume and Resume Next go after an error in it.
struct SEStatement {
    uint32_t start = 0, end = 0;
};

struct SEParameter {
    std::u16string name;
    SEType type = kSEVariant;
    bool byRef = true;
    bool optional = false;
    int32_t defaultConst = -1;  // an Optional parameter's default, a constant's index
};

struct SEProcedure {
    std::u16string name;
    bool isFunction = false;
    SEType result = kSEVariant;
    std::vector<SEParameter> parameters;
    std::vector<SEType> locals;  // parameters first, then the result, declared and hidden ones
    uint32_t line = 0;
    uint32_t start = 0, end = 0;  // its code
    std::vector<SEStatement> statements;  // by start
};

// The module's procedures; the last one is the main code, whose first part (up to init end)
// sets the module's constants and arrays when a machine starts.
class SEModule {
public:
    std::vector<SEValue> constants;  // Empty, numbers, dates, texts
    std::vector<std::u16string> names;
    std::vector<SEType> moduleVariables;
    std::vector<SEProcedure> procedures;
    std::vector<SEInstr> code;
    uint32_t initEnd = 0;  // main code: the module's set-up ends here
    bool hasMainCode = false;
};

inline constexpr uint32_t kSEMaxLocals = 0xFFFF;
inline constexpr uint32_t kSEMaxArguments = 64;
inline constexpr uint32_t kSEMaxDimensions = 8;
inline constexpr size_t kSEMaxText = size_t{1} << 26;  // characters of one text: longer is error 7

// Values and operators (sevalue.cpp).
uint32_t SEToLong(const SEValue& value, int64_t* out);  // rounded to even, error 6 past 32 bits
uint32_t SEToBoolean(const SEValue& value, bool* out);
// kSEVariant keeps it; a text made a date reads two-digit years by the host's window.
uint32_t SEConvert(const SEValue& value, SEType type, SEValue* out, SEHost* host);
uint32_t SEApply(SEOperator op, const SEValue& a, const SEValue& b, SEValue* out);
uint32_t SEApplyUnary(SEOperator op, const SEValue& a, SEValue* out);
bool SEIsNumeric(const SEValue& value);
SEValue SEMakeLong(int64_t v);
SEValue SEMakeDouble(double v);
SEValue SEMakeText(std::u16string text);
SEValue SEMakeBoolean(bool v);
SEValue SEDefault(SEType type);  // a declared variable's first value
int SECompareText(std::u16string_view a, std::u16string_view b);  // binary
std::u16string SEWiden(std::string_view ascii);
std::string SENarrow(std::u16string_view text);  // ASCII, others as '?'
std::u16string SELower(std::u16string_view text);
