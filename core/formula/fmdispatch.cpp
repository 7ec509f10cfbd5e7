// The run table and extended table of @function bodies, the extended call and the failure exit.
#include "core/formula/fmdispatch.h"

#include "core/formula/fmcode.h"
#include "core/formula/fmstack.h"

#include <iterator>
#include <utility>

namespace {

// Opcode 214 is the one direct opcode above the extended call; 167 to 213 keep the filler.
constexpr uint32_t kLastDirectOpcode = 214;

FMBody gOpBodies[kLastDirectOpcode + 1] = {};  // by opcode
FMBody gExtendedBodies[kFMExtendedCount] = {};
uint32_t gExtendedBase = 0;

}  // namespace

uint32_t gFMBodyImbalances = 0;

void AtUnassigned(int32_t count) { NStackDropPushNA(uint32_t(count)); }

FMBody FMOpBody(uint32_t opcode)
{
    if (opcode == kFMOpExtended) return AtExtendedCall;
    FMBody b = opcode < std::size(gOpBodies) ? gOpBodies[opcode] : nullptr;
    return b ? b : AtUnassigned;
}

FMBody FMExtendedBody(uint32_t number)
{
    uint32_t i = number - kFMExtendedFirst;
    FMBody b = i < kFMExtendedCount ? gExtendedBodies[i] : nullptr;
    return b ? b : AtUnassigned;
}

void FMSetOpBody(uint32_t opcode, FMBody body)
{
    if (opcode >= kFMFirstFunction && (opcode < kFMOpExtended || opcode == kLastDirectOpcode))
        gOpBodies[opcode] = body;
}

void FMSetExtendedBody(uint32_t number, FMBody body)
{
    uint32_t i = number - kFMExtendedFirst;
    if (i < kFMExtendedCount) gExtendedBodies[i] = body;
}

void FMCallBody(FMBody body, int32_t count)
{
    // A run-table body runs with no extended-call base, also inside an extended body's nested
    // evaluation, so that its failure exit replaces only its own arguments.
    uint32_t outerBase = std::exchange(gExtendedBase, 0);
#ifdef NDEBUG
    body(count);
#else
    uint32_t before = FMNStackDepth();
    body(count);
    // Every body pops its arguments and pushes exactly one result; one that does not is counted
    // and its result made ERR, so that the enclosing operands stay where they were.
    uint32_t expected = before - uint32_t(count) + 1;
    if (FMNStackDepth() != expected) {
        ++gFMBodyImbalances;
        if (FMNStackDepth() >= expected) FMNStackDropN(FMNStackDepth() - expected + 1);
        while (FMNStackDepth() < expected) FMNStackPushErr();
    }
#endif
    gExtendedBase = outerBase;
}

const uint8_t* FMOpInfoTable(uint16_t* count)
{
    *count = uint16_t(kFMLastFunction - kFMFirstFunction + 1);
    return FMOpInfo + kFMFirstFunction;
}

void AtExtendedCall(int32_t count)
{
    int32_t b = NStackPopInt();
    uint32_t rest = count > 0 ? uint32_t(count - 1) : 0;
    if (b - 166 < 1 || uint32_t(b - 166) > kFMExtendedCount) {
        NStackDropPushNA(rest);
        return;
    }
    bool scan = b != 281 && b != 301 && b != 305 && b != 309;
    bool na = false;
    for (uint32_t d = 0; scan && d < rest; ++d) {
        uint8_t tag = NStackClassifyAt(d);
        if (tag == kFMTagErr) {
            NStackDropPushErr(rest);
            return;
        }
        na |= tag == kFMTagNA;
    }
    if (na) {
        NStackDropPushNA(rest);
        return;
    }
    uint32_t saved = gExtendedBase;
    gExtendedBase = FMNStackDepth() - rest;
    FMExtendedBody(uint32_t(b))(int32_t(rest));
    gExtendedBase = saved;
}

void AtCheckArgCount(int32_t count, int32_t popped)
{
    uint32_t m =
        gExtendedBase ? FMNStackDepth() - gExtendedBase : uint32_t(count > popped ? count - popped : 0);
    if (m == 1) {
        uint8_t tag = NStackClassifyAt(0);
        if (tag == kFMTagErr || tag == kFMTagNA) return;
    }
    NStackDropPushErr(m);
}
