// A user dictionary of 1,000, 10,000 and 100,000 words opened into a session of the main
// English dictionary and closed again, through the speller's entries. Counter: lines a second,
// which stays level as the dictionary grows.
#include "platform/speller/speller.h"

#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"
#include "testsupport/scratchfolder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

template <typename F>
F Get(HMODULE module, WORD ordinal)
{
    return reinterpret_cast<F>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

// Distinct words that no dictionary knows: "qz" and the number in letters.
std::string Word(int64_t n)
{
    std::string word = "qz";
    do {
        word += char('a' + n % 26);
        n /= 26;
    } while (n);
    return word;
}

void OpenUserDictionary(benchmark::State& state)
{
    const int64_t lines = state.range(0);
    SPRegisterSpeller();
    HMODULE module = LoadLibraryA("C:\\SPELL\\CUMRAV81.DLL");
    void* work = nullptr;
    if (!module || ScratchRoot().empty() || Get<SPOpenMainFn>(module, 22)(&work, "", 1033) != 1) {
        state.SkipWithError("no speller");
        return;
    }
    const std::string file = ScratchRoot() + "/user" + std::to_string(lines) + ".dic";
    {
        std::ofstream out(file);
        for (int64_t i = 0; i < lines; ++i) out << Word(i) << '\n';
    }
    const std::string dos = W32LinuxToDos(file);
    for (auto _ : state) {
        void* dict = nullptr;
        if (Get<SPOpenAuxFn>(module, 23)(&work, &dict, dos.c_str(), 0, "C:\\") != 1) {
            state.SkipWithError("refused");
            break;
        }
        Get<SPCloseAuxFn>(module, 33)(&work, &dict);
    }
    Get<SPCloseMainFn>(module, 32)(&work);
    FreeLibrary(module);
    const double total = double(lines) * double(state.iterations());
    state.counters["lines_per_second"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(OpenUserDictionary)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
