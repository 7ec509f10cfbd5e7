// The script machine's inner loop: a Sub adding ten million numbers in a For loop, run
// through SEMachine over a host that answers nothing but the stop poll. Counter: seconds
// per run.
#include "script/engine/lang/selang.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Every product message fails; the stop poll always says go on.
class QuietHost : public SEHost {
public:
    uint32_t GetMember(const SEValue&, std::u16string_view, std::vector<SEValue>&, SEValue*) override
    {
        return 438;
    }
    uint32_t SetMember(const SEValue&, std::u16string_view, std::vector<SEValue>&, const SEValue&,
                       bool) override
    {
        return 438;
    }
    uint32_t CallMember(const SEValue&, std::u16string_view, std::vector<SEValue>&, SEValue*) override
    {
        return 438;
    }
    // Alone among the calls that return a code, this one returns 0, having filled in its answer;
    // the rest leave their out parameters untouched.
    uint32_t SameObject(const SEValue& a, const SEValue& b, bool* same) override
    {
        *same = a.object == b.object;
        return 0;
    }
    uint32_t WalkFirst(const SEValue&, uint32_t*, SEValue*, bool*) override { return 438; }
    uint32_t WalkNext(uint32_t, SEValue*, bool*) override { return 438; }
    void WalkEnd(uint32_t) override {}
    uint32_t BindName(std::u16string_view, SEValue*) override { return 424; }
    uint32_t Constant(std::u16string_view, SEValue*) override { return 5; }
    bool Global(std::u16string_view, SEValue*) override { return false; }
    bool StopRequested() override { return false; }
    void Yield() override {}
    void Beep() override {}
    std::u16string CommandLine() override { return u""; }
    uint32_t MessageBox(std::u16string_view, int32_t, std::u16string_view, int32_t*) override { return 5; }
    uint32_t InputBox(std::u16string_view, std::u16string_view, std::u16string_view, std::u16string*,
                      bool*) override
    {
        return 5;
    }
    uint32_t Evaluate(std::u16string_view, SEValue*) override { return 5; }
    void YearWindow(uint32_t* year, uint32_t* pivot) override
    {
        *year = 2000;
        *pivot = 30;
    }
    std::u16string LastErrorText() override { return u""; }
};

// The script is compiled once, ahead of the measured loop, and each iteration runs that same
// module on a new machine, so neither figure includes compiling.
void TenMillionAdditions(benchmark::State& state)
{
    // The loop adds 1 to 10,000,000 into s, and assigning to Sum, the function's own name, makes
    // the total its return value.
    auto module = SECompile(
        u"Function Sum()\nFor i = 1 To 10000000: s = s + i: Next\nSum = s\nEnd Function\n", nullptr);
    if (!module) {
        state.SkipWithError("the loop did not compile");
        return;
    }
    // Declared ahead of the loop because every machine is handed its address and it has to outlive
    // them all.
    QuietHost host;
    double seconds = 0;
    for (auto _ : state) {
        SEMachine machine(module, &host);
        std::vector<SEValue> none;
        SEValue sum;
        // The clock starts after the machine is built, so the counter covers the call alone, while
        // the library's own time includes building the machine.
        auto t0 = std::chrono::steady_clock::now();
        uint32_t error = machine.Call(u"Sum", none, &sum, nullptr);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // 10,000,000 * 10,000,001 / 2 is 50,000,005,000,000. Every partial sum is a whole number
        // far below 2^53, which a double holds exactly, so the test can be for equality.
        if (error || sum.real != 50000005000000.0) {
            state.SkipWithError("the loop gave a wrong sum");
            return;
        }
    }
    // Holds the last iteration's run, since each one overwrites it.
    state.counters["seconds"] = seconds;
}
BENCHMARK(TenMillionAdditions)->Unit(benchmark::kMillisecond);

}  // namespace
