// What the engine's benchmarks share: a fresh store for every workload (the engine started anew
// over the English texts with one file of three sheets, undo off, manual recalculation) or one
// store for the whole program, formulas stored from their text and read back, evaluations
// counted, one formula evaluated over and over, and what a workload's cells cost in bytes, as the
// process's heap holds them and as the pools count them.
#pragma once

#include "cellengine/cestartup.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "core/formula/formula.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "testsupport/formula/english_texts.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// Bytes the process's heap hands out now: small blocks and blocks mapped on their own.
inline size_t HeapBytes()
{
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

inline uint64_t gEvaluations = 0;
inline void (*gEvaluate)(const uint8_t*, CMCellAddr, CMEvalValue*) = nullptr;
inline CMFormulaHooks gCounting;

inline void CountedEvaluate(const uint8_t* code, CMCellAddr cell, CMEvalValue* out)
{
    ++gEvaluations;
    gEvaluate(code, cell, out);
}

// The engine for one workload, taken down again when the workload ends, so that no workload
// sees the cells of another.
class FreshStore {
public:
    FreshStore()
    {
        static bool texts = false;
        if (!texts) {
            texts = true;
            if (!StartFormulaEngine(VYN_SOURCE_ROOT, CEEngineStartup)) std::abort();
            CEEngineShutdown();
        }
        heap_ = HeapBytes();
        int32_t file = -1;
        if (CEEngineStartup() || CMFileAddSheets(0, 3, -1, 0, &file)) std::abort();
        CMSetUndoEnabled(0);
        CMSetRecalcManual();
        gCounting = *CMFormulaGetHooks();
        gEvaluate = gCounting.evaluate;
        gCounting.evaluate = CountedEvaluate;
        CMFormulaSetHooks(&gCounting);
    }
    ~FreshStore() { CEEngineShutdown(); }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    // The heap's growth since the store started, and what the file's pool and the core's string
    // pool count, each per cell of the workload.
    double HeapBytesPerCell(double cells) const { return double(HeapBytes() - heap_) / cells; }
    static double PoolBytesPerCell(double cells)
    {
        return double(TKPoolBytesInUse(CMSheetHeap(0)) + TKPoolBytesInUse(CMCoreStringPool())) / cells;
    }

private:
    size_t heap_ = 0;
};

inline void Store(CMCellAddr a, const std::string& text)
{
    FMCode code[kFMCodeBuffer];
    uint32_t offset, length;
    FMFormulaFlags flags;
    if (FMCompileFormula(text.c_str(), {a, 0}, code, &offset, &length, &flags, false) ||
        CMFormulaStore(a, 0, code, length, 0, nullptr, 0)) {
        std::fprintf(stderr, "cannot store %s\n", text.c_str());
        std::abort();
    }
}

// A journalled iteration's undo step: opened outside the timing, then closed with its records
// let go.
inline void OpenStepUntimed(benchmark::State& state)
{
    state.PauseTiming();
    TKUndoBeginStep(0, kTKStepUndoable, true);
    state.ResumeTiming();
}
inline void CloseStep()
{
    TKUndoEndStep();
    TKUndoFlush();
}

inline double Value(CMCellAddr a) { return CMValueNumber(CMCellFormula(a)->value); }

// A formula cell's text, "(none)" for another cell.
inline std::string Text(CMCellAddr a)
{
    CMFormulaRecord* r = CMCellFormula(a);
    if (!r) return "(none)";
    char out[256];
    FMDecompileFormulaFor(out, sizeof out - 1, CMFormulaCode(r), CMFormulaLength(r), a, nullptr, nullptr);
    return out;
}

// The engine for the whole program, over the English texts, undo off, manual recalculation:
// true the first time, when the caller builds the cells that its benchmarks share.
inline bool StartOnce()
{
    static bool started = false;
    if (started) return false;
    started = true;
    if (!StartFormulaEngine(VYN_SOURCE_ROOT, CEEngineStartup)) std::abort();
    CMSetUndoEnabled(0);
    CMSetRecalcManual();
    return true;
}

// "C:A1" for a cell of sheet C.
inline std::string Name(CMCellAddr a)
{
    std::string column;
    for (uint32_t c = CMAddrColumn(a) + 1; c; c = (c - 1) / 26) column.insert(0, 1, char('A' + (c - 1) % 26));
    return std::string(1, char('A' + CMAddrSheet(a))) + ":" + column + std::to_string(CMAddrRow(a) + 1);
}

// The step and the recalculation after it, on their own so that a profiler can be pointed at
// what is timed (valgrind --toggle-collect='*TimedStep*').
template <typename Step>
[[gnu::noinline]] void TimedStep(Step& step)
{
    step();
    CMRecalcNow(0);
}

// Times the step (an edit, or every formula marked dirty, with the recalculation after it) once
// per iteration; counters: evaluations per step, formula cells evaluated per second, and the
// heap's and the pools' bytes per cell of the workload.
template <typename Step>
void Recalculate(benchmark::State& state, const FreshStore& store, double cells, Step step)
{
    CMRecalcNow(0);
    double heap = store.HeapBytesPerCell(cells), pools = FreshStore::PoolBytesPerCell(cells);
    uint64_t evaluated = 0;
    for (auto _ : state) {
        gEvaluations = 0;
        TimedStep(step);
        evaluated += gEvaluations;
    }
    state.counters["evaluations"] = double(evaluated) / double(state.iterations());
    state.counters["cells_per_second"] = benchmark::Counter(double(evaluated), benchmark::Counter::kIsRate);
    state.counters["heap_bytes_per_cell"] = heap;
    state.counters["pool_bytes_per_cell"] = pools;
}

// Evaluates a formula compiled for the cell at once per iteration; counter: values read per
// second, values being what one evaluation reads.
inline void EvaluateFormula(benchmark::State& state, CMCellAddr at, const char* formula, double values)
{
    std::vector<FMCode> code(kFMCodeBuffer);
    uint32_t offset, length;
    FMFormulaFlags flags;
    if (FMCompileFormula(formula, {at, 0}, code.data(), &offset, &length, &flags, false)) {
        state.SkipWithError("does not compile");
        return;
    }
    for (auto _ : state) {
        FMEvalFormula(code.data());
        if (FMNStackClassifyTop() != kFMTagNumber) state.SkipWithError("no number");
        FMNStackDrop();
    }
    FMFormulaReleaseRefs({at, 0}, code.data());
    state.counters["values_per_second"] =
        benchmark::Counter(values * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace bench
