// Operand spans in compiled code: where the operands of an operator begin and where a
// subexpression ends, from the stack effect of each element (postfix code).
#include "core/cellmgr/cmspan.h"

#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmrecalc_internal.h"

namespace {

// Finds the bounds of operands in postfix code by adding up stack effects: an operand adds 1, an
// operator taking n values adds 1 - n. The arity comes from the shape table, the element's count
// byte or the formula hook. Searches for a start retry from later elements, while the search for
// an end walks forward until one value is left.
int32_t ArgumentCount(uint32_t opcode)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    return h && h->argumentCount ? h->argumentCount(opcode) : 0;
}

bool IsOperand(const uint8_t* e)
{
    uint8_t op = *e;
    const CMOpShape& s = kCMOpShapes[op];
    if (s.what & (kCMOpOperand | kCMOpDatabase)) return s.taken == 0;
    if (s.what & kCMOpOperator) return false;
    // A call with no arguments only adds a value, so it behaves like an operand.
    if (s.taken == kCMTakesCountByte) return e[1] == 0;
    // An extended call with no argument besides its function number counts as an operand.
    if (op == kCMOpExtended) return e[1] == 1;
    return ArgumentCount(op) == 0;
}

}  // namespace

uint32_t CMCodeArity(const uint8_t* e)
{
    uint8_t op = *e;
    if (IsOperand(e)) return 0;
    const CMOpShape& s = kCMOpShapes[op];
    if (s.taken >= 0) return uint32_t(s.taken);
    if (s.taken == kCMTakesCountByte) return e[1];
    int32_t count = ArgumentCount(op);
    // A negative answer from the hook means that the element carries its own count.
    return count < 0 ? e[1] : uint32_t(count);
}

int32_t CMCodeEffect(const uint8_t* e) { return IsOperand(e) ? 1 : 1 - int32_t(CMCodeArity(e)); }

const uint8_t* CMCodeOperandsStart(const uint8_t* start, const uint8_t* position, uint32_t n)
{
    // For a b c + with n = 1, starting at a leaves 2 values, so b is tried; it leaves 1 and is
    // returned.
    for (const uint8_t* candidate = start;; candidate = CMCodeElemNextEx(candidate)) {
        int32_t sum = 0;
        for (const uint8_t* p = candidate; p < position;) {
            sum += CMCodeEffect(p);
            p = CMCodeElemNextEx(p);
            // The element took values from before the candidate, so no span starting there can
            // include it; the search resumes behind it.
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
        // The end is tested before its effect is added, and the distance limit bounds the walk.
        if (*p == kCMOpEnd || uint32_t(p - element) >= kCMCodeMax) return p;
        depth += CMCodeEffect(p);
    } while (depth > 1);
    return p;
}

uint8_t CMCodeSubexprEndOpcode(const uint8_t* element) { return *CMCodeSubexprEnd(element); }
