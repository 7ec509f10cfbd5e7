// Any text that compiles comes back from the decompiler as a text that compiles to the same code,
// and whose code decompiles to that same text again. A reference shown by a name it has is the
// one difference allowed: the name's record stands where the range's record stood, over the
// same cells, and a single cell is marked as taken from a name. Every reference record is given
// back after each input.
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/formula.h"
#include "core/formula/fuzz/fuzz_engine.h"
#include "core/system/cmpool.h"
#include "framework/kernel/tkmemory.h"
#include "testsupport/formula/english_texts.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void StartOnce()
{
    static bool started = false;
    if (started) return;
    started = true;
    StartFuzzEngine(__FILE__);
    if (CMReplaceSheetName(1, 0, TKStrDupIn(CMDataHeap(), 0, kTKCleanupNone, "Sales"))) std::abort();
    double x = 2.5;
    if (CMPutNumber(CMAddrMake(0, 0, 0), &x) || CMPutLabel(CMAddrMake(1, 0, 0), "text", '\'') ||
        CMPutNumber(CMAddrMake(2, 2, 1), &x))
        std::abort();
}

// One compiled formula whose records stay held until the input is done.
struct Held {
    FMCode code[kFMCodeBuffer] = {};
    uint32_t length = 0;
};

bool Compile(const std::string& text, FMCellPosition cell, bool singleRefCheck, std::vector<Held>* held)
{
    Held& h = held->emplace_back();
    uint32_t offset = 0;
    FMFormulaFlags flags = 0;
    if (FMCompileFormula(text.c_str(), cell, h.code, &offset, &h.length, &flags, singleRefCheck) == 0)
        return true;
    held->pop_back();
    return false;
}

// The text of code, or "" when it does not fit (a cut text is no round trip).
std::string Decompile(const Held& h, FMCellPosition cell, uint32_t flags)
{
    std::string out(20000, '\0');
    FMDecompileRequest request{out.data(), uint32_t(out.size() - 1), h.code, h.length, nullptr, nullptr, 0,
                               0};
    int32_t n = FMDecompileFormula(&request, cell, flags);
    if (n < 1 || request.needed > request.limit || request.result) return "";
    out.resize(size_t(n - 1));
    return out;
}

// The cells an operand stands for (its corners), and whether it was taken from a name. The one
// file starts at the first global sheet, so an inline cell's address is global already.
struct Operand {
    bool reference = false, fromName = false;
    CMCellAddr first = 0, last = 0;
};

Operand OperandAt(const FMCode* p)
{
    Operand o;
    if (p[0] == kFMOpCell) {
        o = {true, (p[1] & kFMCellFromName) != 0, FMGet32(p + 2), FMGet32(p + 2)};
    } else if (p[0] == kFMOpRef) {
        const CMRefRecord* r = CMRefGet(FMGet32(p + 1));
        if (r) o = {true, CMRefKind(r) == kCMRefName, CMRefFirstAddr(r), CMRefLastAddr(r)};
    }
    return o;
}

bool Identical(const Held& a, const Held& b)
{
    return a.length == b.length && std::memcmp(a.code, b.code, a.length) == 0;
}

// The same code, but that a reference of a may come back in b as a name over the same cells
// (with the name's own marks, and inline where the name is a single cell).
bool SameCode(const Held& a, const Held& b)
{
    uint32_t i = 0, j = 0;
    while (i < a.length && j < b.length) {
        const FMCode *p = a.code + i, *q = b.code + j;
        uint32_t n = CMCodeElemLength(p), m = CMCodeElemLength(q);
        if (n == 0 || m == 0 || i + n > a.length || j + m > b.length) return false;
        if (n != m || std::memcmp(p, q, n) != 0) {
            Operand x = OperandAt(p), y = OperandAt(q);
            if (!x.reference || !y.reference || !y.fromName || x.first != y.first || x.last != y.last)
                return false;
        }
        i += n, j += m;
        if (p[0] == kFMOpEnd || q[0] == kFMOpEnd) {
            // The annotation after the end.
            return p[0] == q[0] && a.length - i == b.length - j &&
                   std::memcmp(a.code + i, b.code + j, a.length - i) == 0;
        }
    }
    return i == a.length && j == b.length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size > 4096) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // the compiler reads a NUL-terminated text
    uint32_t before = CMRefFormulaLiveCount();
    // A1 of the first sheet, or B2 of the named second sheet.
    FMCellPosition cell = size & 2 ? FMCellPosition{CMAddrMake(1, 1, 1), 0} : FMCellPosition{0, 0};
    bool singleRefCheck = size & 1;
    std::vector<Held> held;
    held.reserve(8);  // no reallocation: references into it stay valid
    if (Compile(text, cell, singleRefCheck, &held)) {
        for (uint32_t flags : {0u, kFMDecompileAllNames}) {
            std::string back = Decompile(held[0], cell, flags);
            if (back.empty()) continue;
            if (!Compile(back, cell, singleRefCheck, &held) || !SameCode(held[0], held.back())) std::abort();
            std::string again = Decompile(held.back(), cell, flags);
            if (again == back) continue;
            // A name came in for a range: the text shows the name's own marks now, and from
            // there on text and code stay as they are.
            const Held& named = held.back();
            if (Identical(held[0], named) || !Compile(again, cell, singleRefCheck, &held) ||
                !Identical(held[held.size() - 2], held.back()) ||
                Decompile(held.back(), cell, flags) != again)
                std::abort();
        }
    }
    for (const Held& h : held) FMFormulaReleaseRefs(cell, h.code);
    if (CMRefFormulaLiveCount() != before) std::abort();
    return 0;
}
