// Operand spans in compiled code: where the operands of an operator begin and where a
// subexpression ends, from the stack effect of each element (postfix code).
#include "core/cellmgr/cmspan.h"

#include "core/cellmgr/cmrecalc_internal.h"

namespace {

constexpr uint8_t kOpEnd = 3;
constexpr uint32_t kWalkLimit = 0x1000;  // no code is longer: a walk past it met damaged code

int32_t ArgumentCount(uint32_t opcode)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    return h && h->argumentCount ? h->argumentCount(opcode) : 0;
}

bool IsOperand(const uint8_t* e)
{
    uint8_t op = *e;
    if (op < 14) return op != 4;
    if (op == 215 || op == 216 || op == 218) return true;
    if (op == 122) return e[1] == 0;
    if (op == 166) return e[1] == 1;
    return op >= 31 && op != 217 && op != 219 && ArgumentCount(op) == 0;
}

}  // namespace

uint32_t CMCodeArity(const uint8_t* e)
{
    uint8_t op = *e;
    if (IsOperand(e)) return 0;
    if (op == 4 || op == 14 || op == 28 || op == 29) return 1;
    if ((op >= 14 && op <= 30) || op == 217 || op == 219) return 2;
    if (op == 122) return e[1];
    int32_t count = ArgumentCount(op);
    return count < 0 ? e[1] : uint32_t(count);
}

int32_t CMCodeEffect(const uint8_t* e) { return IsOperand(e) ? 1 : 1 - int32_t(CMCodeArity(e)); }

const uint8_t* CMCodeOperandsStart(const uint8_t* start, const uint8_t* position, uint32_t n)
{
    for (const uint8_t* candidate = start;; candidate = CMCodeElemNextEx(candidate)) {
        int32_t sum = 0;
        for (const uint8_t* p = candidate; p < position;) {
            sum += CMCodeEffect(p);
            p = CMCodeElemNextEx(p);
            if (sum < 1) {
                candidate = p;
                sum = 0;
            }
        }
        if (candidate >= position || sum <= int32_t(n)) return candidate;
    }
}

const uint8_t* CMCodeArgsStart(const uint8_t* start, const uint8_t* op)
{
    return CMCodeOperandsStart(start, op, CMCodeArity(op));
}

const uint8_t* CMCodeSplitOperands(const uint8_t** start, const uint8_t* op)
{
    *start = CMCodeArgsStart(*start, op);
    return CMCodeOperandsStart(*start, op, 1);
}

const uint8_t* CMCodeSubexprEnd(const uint8_t* element)
{
    int32_t depth = 1;
    const uint8_t* p = element;
    do {
        p = CMCodeElemNextEx(p);
        if (*p == kOpEnd || uint32_t(p - element) >= kWalkLimit) return p;
        depth += CMCodeEffect(p);
    } while (depth > 1);
    return p;
}

uint8_t CMCodeSubexprEndOpcode(const uint8_t* element) { return *CMCodeSubexprEnd(element); }
