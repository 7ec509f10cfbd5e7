// Recalculation of a million-cell chain A(n) = A(n-1) + 1 with a small evaluator of the
// benchmark's own: a full recalculation (every formula dirty, the chain put in natural order
// first) and an incremental one (the first cell changed). Counter: cells recalculated per second.
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmrecalc.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kCells = 1000000;
uint64_t gEvaluations = 0;

CMCellAddr At(uint32_t n) { return CMAddrMake(n / 65536, n % 65536, 0); }
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

double Read(CMCellAddr a)
{
    uint8_t kind;
    void* record = CMCellLookup(a, &kind);
    if (kind == kCMKindFormula) return CMValueNumber(static_cast<CMFormulaRecord*>(record)->value);
    return kind == kCMKindNumber ? CMCellNumber(a) : 0;
}

uint32_t Length(const uint8_t* e) { return *e == 0 ? 9 : *e == 1 ? 6 : *e == 2 ? 5 : 1; }

// Numbers, cells and + only: enough for the chain.
void Evaluate(const uint8_t* code, CMCellAddr, CMEvalValue* out)
{
    ++gEvaluations;
    double stack[8];
    int depth = 0;
    for (const uint8_t* p = code; *p != 3; p += Length(p)) {
        if (*p == 0) std::memcpy(&stack[depth++], p + 1, 8);
        else if (*p == 1) stack[depth++] = Read(Get32(p + 2));
        else if (*p == 15) --depth, stack[depth - 1] += stack[depth];
    }
    *out = {kCMValueNumber, stack[0], nullptr};
}

const CMFormulaHooks kHooks = {Evaluate, Length, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, FMRecalcLoop};

void Build()
{
    CMStoreStartup();
    CMSetUndoEnabled(0);
    CMFileAddSheets(0, 1, -1, 0, nullptr);
    double zero = 0;
    CMPutNumber(At(0), &zero);
    uint8_t code[] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 15, 3};  // cell, 1.0, +
    for (uint32_t n = 1; n < kCells; ++n) {
        uint32_t a = At(n - 1);
        std::memcpy(code + 2, &a, 4);
        CMFormulaStore(At(n), 0, code, sizeof code, 0, nullptr, 0);
    }
}

void Recalc(benchmark::State& state, bool incremental)
{
    TKMMInit();
    TKErrorReportHook quiet = TKSetErrorReportHook(TKQuietReportHook);
    CMFormulaSetHooks(&kHooks);
    uint64_t cells = 0;
    double value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Build();
        if (incremental) CMRecalcNow(0);
        double first = 5;
        gEvaluations = 0;
        state.ResumeTiming();
        if (incremental) CMPutNumber(At(0), &first);
        else CMRecalcAll();
        CMRecalcNow(0);
        state.PauseTiming();
        cells += gEvaluations;
        value = Read(At(kCells - 1));
        CMRefTableTerm();
        CMStoreShutdown();
        state.ResumeTiming();
    }
    state.counters["cells_per_second"] = benchmark::Counter(double(cells), benchmark::Counter::kIsRate);
    state.counters["last_value"] = value;
    CMFormulaSetHooks(nullptr);
    TKSetErrorReportHook(quiet);
    TKMMTerm();
}

void BM_RecalcFull(benchmark::State& state) { Recalc(state, false); }
void BM_RecalcIncremental(benchmark::State& state) { Recalc(state, true); }

}  // namespace

BENCHMARK(BM_RecalcFull)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecalcIncremental)->Unit(benchmark::kMillisecond)->Iterations(3);
