// A started store with a tiny evaluator of its own registered in place of the formula engine:
// numbers (opcode 0), cells (1), ranges summed (2), the end (3), + - * (15 to 17) and one
// function of two arguments (40); dead operands (9 and 10) give ERR. Evaluations can step the
// test clock; the engine's hooks record what the store asks of them.
#pragma once

#include "testsupport/store/store_fixture.h"

#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/cellmgr/cmref.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

using Code = std::vector<uint8_t>;

// Joins the parts in order and adds no end opcode; Formula does that.
inline void Append(Code& c, std::initializer_list<Code> parts)
{
    for (const Code& p : parts) c.insert(c.end(), p.begin(), p.end());
}
// The zero fill already supplies opcode 0 in the first byte; the double follows unaligned, hence
// memcpy here and in the evaluator.
inline Code Num(double d)
{
    Code c(9, 0);
    std::memcpy(&c[1], &d, 8);
    return c;
}
inline Code Word5(uint8_t op, uint32_t w)
{
    return {op, uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
}
// The flags byte goes in behind the opcode and moves the address to offset 2, where TestEvaluate
// reads it; the element is 6 bytes long.
inline Code Cell(CMCellAddr a)
{
    Code c = Word5(1, a);
    c.insert(c.begin() + 1, 0);  // flags byte
    return c;
}
inline Code Op(uint8_t op) { return {op}; }
inline Code End() { return {3}; }
// Operands come before their operator. Formula({Num(2), Num(3), Op(15)}) is 9 + 9 + 1 + 1 = 20
// bytes and evaluates to 5.
inline Code Formula(std::initializer_list<Code> parts)
{
    Code c;
    Append(c, parts);
    c.push_back(3);
    return c;
}

// Settings a test makes and counts the hooks keep, in one place. The hooks are plain functions
// without a context argument, so they reach it through the global gEngine, which
// FormulaTest::SetUp resets for each test.
struct TestEngine {
    uint32_t evaluations = 0;
    uint32_t stepPerEvaluation = 0;  // ms the test clock moves per evaluation
    uint32_t inputWaiting = 0;  // what the yield answers
    uint32_t yields = 0;
    uint32_t valueReports = 0;
    uint32_t contentReports = 0;
    uint32_t recalcReady = 0;
    uint32_t relinkReady = 0;
    std::vector<CMCellAddr> evaluated;
    bool keepOrder = false;
};
inline TestEngine gEngine;

inline uint32_t Get32(const uint8_t* p)
{
    // The top byte is made unsigned before the shift, since 128 or more shifted by 24 would not
    // fit an int.
    return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}
inline void FMPut32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}

// Sets *error when a formula's value is not a number but never clears it, so one flag can gather
// the errors of many cells. Kinds other than number and formula count as 0 without an error.
inline double CellNumber(CMCellAddr a, bool* error)
{
    uint8_t kind;
    void* record = CMCellLookup(a, &kind);
    if (kind == kCMKindNumber) return CMCellNumber(a);
    if (kind == kCMKindFormula) {
        auto* r = static_cast<CMFormulaRecord*>(record);
        if (CMValueKind(r->value) != kCMValueNumber) *error = true;
        return CMValueNumber(r->value);
    }
    return 0;
}

// Must agree with the layouts that Num, Word5 and Cell build: the evaluator steps by these
// lengths, and a wrong one would make it read operand bytes as opcodes.
inline uint32_t TestElementLength(const uint8_t* e)
{
    switch (*e) {
    case 0:
        return 9;
    case 1:
    case 10:
        return 6;
    case 2:
    case 9:
        return 5;
    case 40:
        return 1;
    default:
        return 1;
    }
}

// Runs the code on a small stack: operands push, operators replace the top two entries with one.
// The result is a number if no error was met and exactly one entry is left; otherwise it is ERR,
// still carrying the top entry as its number.
inline void TestEvaluate(const uint8_t* code, CMCellAddr cell, CMEvalValue* out)
{
    gEngine.evaluations++;
    if (gEngine.keepOrder) gEngine.evaluated.push_back(cell);
    if (gEngine.stepPerEvaluation) W32ClockStep(gEngine.stepPerEvaluation);
    double stack[32];
    int depth = 0;
    bool error = false;
    // Stopping at 30 entries keeps pushes inside the array; the depth is then not 1, so the result
    // is ERR.
    for (const uint8_t* p = code; *p != 3 && depth < 30; p += TestElementLength(p)) {
        switch (*p) {
        case 0:
            std::memcpy(&stack[depth++], p + 1, 8);
            break;
        case 1:
            stack[depth++] = CellNumber(Get32(p + 2), &error);
            break;
        case 2: {
            CMRefRecord range;
            double sum = 0;
            // A reference that does not resolve leaves the sum at 0 and raises no error. The cells
            // are taken from the sheet of the range's first corner.
            if (CMRefResolve(CMRefGet(Get32(p + 1)), &range, 2) == 0)
                for (uint32_t c = CMAddrColumn(range.first); c <= CMAddrColumn(range.last); ++c)
                    for (uint32_t r = CMAddrRow(range.first); r <= CMAddrRow(range.last); ++r)
                        sum += CellNumber(CMAddrMake(c, r, CMAddrSheet(range.first)), &error);
            stack[depth++] = sum;
            break;
        }
        case 9:
        case 10:
            // A dead operand still pushes a value, so that a following operator finds its two
            // entries; the error flag decides the result.
            stack[depth++] = 0;
            error = true;
            break;
        case 15:
            --depth, stack[depth - 1] += stack[depth];
            break;
        case 16:
            // The depth drops first, so stack[depth] is the right operand: with 5 and 3 stacked,
            // depth goes from 2 to 1 and stack[0] becomes 5 - 3 = 2.
            --depth, stack[depth - 1] -= stack[depth];
            break;
        case 17:
            --depth, stack[depth - 1] *= stack[depth];
            break;
        case 40:
            --depth, stack[depth - 1] = std::max(stack[depth - 1], stack[depth]);
            break;
        default:
            error = true;
            break;
        }
    }
    *out = {error || depth != 1 ? kCMValueErr : kCMValueNumber, depth ? stack[depth - 1] : 0, nullptr};
}

// The walk of the chain that the engine lends the store's driver, over the test evaluator: from
// the store's start position the dirty and forced formulas, and under the dependency state those
// that read marked cells, are evaluated; one passes its effects on where its value changed, it
// always reports or the pass is full. Sliced (flag 0x02), it stops where the store says so.
inline bool TestEvaluateOne(CMFormulaRecord* p)
{
    uint32_t changed = CMFormulaEvaluate(p);
    uint8_t& flags = CMFormulaFlags(p);
    // Cleared after the evaluation unless the formula is flagged to stay dirty; the loop then
    // reports it with CMRecalcPassLeftDirty.
    if (!(flags & kCMFormulaKeptDirty)) flags &= uint8_t(~kCMFormulaDirty);
    bool full = CMRecalcFullPass(), always = flags & kCMFormulaReport;
    if (changed || (always && !full)) CMExtendValueExtent(p->address);
    // Outside a full pass, an unchanged formula without the report flag ends here: it marks no
    // cell, wakes no dependant and forces nothing after it.
    if (!changed && !full && !always) return false;
    if (flags & kCMFormulaMarking) {
        CMCellMarkSet(p->address);
        // Setting the dependency state makes the loop test later formulas with
        // CMFormulaDependsOnMarks, so readers of this cell are evaluated without being dirty
        // themselves.
        CMRecalcStateSet(kCMStateDependency | kCMStateCellMarks);
    }
    CMFormulaWakeDependant(p);
    // The result becomes the loop's force for the next formula in the chain.
    return (flags & kCMFormulaForceNext) != 0;
}

// Returns 1 when the pass stops before the chain's end, otherwise what CMRecalcPassEnd gives.
inline uint32_t TestRecalcLoop(uint32_t loopFlags)
{
    bool force;
    CMFormulaRecord* p = CMRecalcPassStart(&force);
    bool waitShown = CMRecalcWaitShown();
    while (p) {
        // A formula neither forced nor dirty lets the store look for the next one due; null means
        // none is left and the pass ends.
        if (!force && !(CMFormulaFlags(p) & kCMFormulaDirty)) {
            uint32_t passed;
            if (!(p = CMRecalcNextDue(p, &passed))) break;
        }
        bool due = force || (CMFormulaFlags(p) & kCMFormulaDirty) ||
                   ((CMRecalcState() & kCMStateDependency) && CMFormulaDependsOnMarks(p));
        // Force holds for one formula: each round replaces it with the answer of this evaluation,
        // or false when the formula was not due.
        force = due && TestEvaluateOne(p);
        if (CMFormulaFlags(p) & kCMFormulaDirty) CMRecalcPassLeftDirty(p);
        CMFormulaRecord* next = CMChainNext(p);  // after the evaluation, which may change the chain
        if (!next) break;
        // The evaluation itself may have ended the pass, so this is asked even when the loop is
        // not sliced.
        bool stop = !CMRecalcPassInProgress();
        if (!stop && (loopFlags & 0x02)) {
            if (waitShown) CMRepaintVisibleRows();
            stop = CMRecalcShouldYield();
        }
        if (stop) {
            // Hands over the formula not yet visited together with its force, which would
            // otherwise be lost between slices.
            CMRecalcPassStop(next, force);
            return 1;
        }
        p = next;
    }
    return CMRecalcPassEnd();
}

// Opcode 41 reports -1 arguments although TestEvaluate has no case for it and answers ERR.
inline const CMFormulaHooks kTestFormulaHooks = {
    .evaluate = TestEvaluate,
    .elementLength = TestElementLength,
    .argumentCount = [](uint32_t op) -> int32_t { return op == 40   ? 2
                                                         : op == 41 ? -1
                                                                    : 0; },
    .valuesChanged = [](CMCellAddr, CMCellAddr) { gEngine.valueReports++; },
    .yield =
        [] {
            gEngine.yields++;
            return gEngine.inputWaiting;
        },
    .recalcLoop = TestRecalcLoop,
};

// Compiles "=<number>" only.
inline const CMFormulaTextHooks kTestTextHooks = {
    .compile = [](const char* text, CMCellAddr, uint8_t* code, uint32_t* errorOffset, uint32_t* length,
                  uint32_t* flags) -> uint32_t {
        char* end;
        // strtod sets end only for text starting with "=", and the test below reads *end only in
        // that case. "=5" compiles to 10 bytes, the number and the end opcode; "=5x" fails because
        // "x" is left over.
        double d = text[0] == '=' ? std::strtod(text + 1, &end) : 0;
        if (text[0] != '=' || *end) {
            *errorOffset = 1;
            return 0xFFFFFFFF;
        }
        Code c = Formula({Num(d)});
        std::memcpy(code, c.data(), c.size());
        *length = uint32_t(c.size());
        *flags = 0;
        return 0;
    },
    .decompile = [](const uint8_t* code, uint32_t, CMCellAddr, char* out, uint32_t room,
                    uint32_t) -> int32_t {
        // Takes the code to start with a number element, as compile makes it, and skips the opcode
        // byte.
        double d;
        std::memcpy(&d, code + 1, 8);
        return std::snprintf(out, room, "=%g", d);
    },
};

inline const CMStoreHooks kTestStoreHooks = {
    .readyTask =
        [](uint32_t task) {
            // Task 1 is the recalculation that RunRecalc repeats; task 0 is counted as the relink.
            if (task == 1) gEngine.recalcReady++;
            if (task == 0) gEngine.relinkReady++;
        },
    .contentsChanged = [](CMCellAddr, CMCellAddr) { gEngine.contentReports++; },
};

// Puts the test evaluator in place of the formula engine on top of StoreTest's store. The hooks go
// in once the store runs and come out before it shuts down. Tests write code with Put, run
// RunRecalc, then read Value, Flags and the counts in gEngine.
class FormulaTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        gEngine = TestEngine{};
        CMFormulaSetHooks(&kTestFormulaHooks);
        CMFormulaSetTextHooks(&kTestTextHooks);
        CMStoreSetHooks(&kTestStoreHooks);
        // Undo stays off during these tests unless one turns it on; StoreTest::TearDown enables it
        // again.
        CMSetUndoEnabled(0);
    }
    void TearDown() override
    {
        CMStoreSetHooks(nullptr);
        CMFormulaSetHooks(nullptr);
        CMFormulaSetTextHooks(nullptr);
        StoreTest::TearDown();
    }

public:
    // A failed assertion returns from this helper alone; the calling test runs on.
    static void Put(CMCellAddr a, const Code& code, uint8_t flags = 0, uint32_t mode = 1)
    {
        ASSERT_EQ(CMFormulaStore(a, 0, code.data(), uint32_t(code.size()), flags, nullptr, mode), 0u);
    }
    static void PutNumber(CMCellAddr a, double d) { ASSERT_EQ(CMPutNumber(a, &d), 0u); }
    // Hides StoreTest::Value, which gives text. For a formula this is the number part of its
    // value, so an ERR must be checked by the value's kind.
    static double Value(CMCellAddr a)
    {
        CMFormulaRecord* r = CMCellFormula(a);
        return r ? CMValueNumber(r->value) : CMCellNumber(a);
    }
    static uint8_t Flags(CMCellAddr a) { return CMCellFormula(a) ? CMFormulaFlags(CMCellFormula(a)) : 0; }
    // Runs the "Recalc" task while it makes itself ready again; the number of steps.
    static uint32_t RunRecalc(uint32_t limit = 100000)
    {
        uint32_t steps = 0;
        do {
            // Cleared before the step, so a count above 0 afterwards means that this step asked
            // for another. At least one step runs; a result equal to the limit can mean the
            // recalculation never settled.
            gEngine.recalcReady = 0;
            CMRecalcTaskStep();
            ++steps;
        } while (gEngine.recalcReady && steps < limit);
        return steps;
    }
    // An absolute range: formulas that read it share its record.
    static CMRefHandle Range(CMCellAddr first, CMCellAddr last)
    {
        CMRefRecord r;
        CMRefMakeRange(&r, first, last);
        r.flags = 0;
        return CMRefInternRange(&r, CMAddrSheet(first), 0);
    }
};

inline CMCellAddr A(uint32_t column, uint32_t row) { return CMAddrMake(column, row, 0); }
