// Any text that compiles comes back from the decompiler as a text that compiles to the same code,
// and whose code decompiles to that same text again. A reference shown by a name it has is the
// one difference allowed: the name's record stands where the range's record stood, over the
// same cells, and a single cell is marked as taken from a name. Every reference record is given
// back after each input.
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/formula.h"
#include "core/formula/tests/english_texts.h"
#include "core/system/cmpool.h"
#include "framework/kernel/tkmemory.h"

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
    if (!StartFormulaEngine(SourceRootOf(__FILE__, "/core/formula/"))) std::abort();
    CMRefRecord range;
    CMRefHandle name = 0;
    if (CMNameDefine("Totals", CMRefMakeRange(&range, 0, CMAddrMake(1, 3, 0)), 0, &name) ||
        CMNameDefine("Rate", CMRefMakeRange(&range, CMAddrMake(2, 2, 0), CMAddrMake(2, 2, 0)), 0, &name) ||
        CMReplaceSheetName(1, 0, TKStrDupIn(CMDataHeap(), 0, kTKCleanupNone, "Sales")))
        std::abort();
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
    if (FMCompileFormula(text.c_str(), cell, h.code, &offset, &h.length, &flags, singleRefCheck) == 0) return true;
    held->pop_back();
    return false;
}

// The text of code, or "" when it does not fit (a cut text is no round trip).
std::string Decompile(const Held& h, FMCellPosition cell, uint32_t flags)
{
    std::string out(20000, '\0');
    FMDecompileRequest request{out.data(), uint32_t(out.size() - 1), h.code, h.length, nullptr, nullptr, 0, 0};
    int32_t n = FMDecompileFormula(&request, cell, flags);
    if (n < 1 || request.needed > request.limit || request.result) return "";
    out.resize(size_t(n - 1));
    return out;
}

// Two reference operands stand for the same cells when they are one record, or when one of them
// is a name whose range is the other's.
bool SameReference(CMRefHandle a, CMRefHandle b)
{
    if (a == b) return true;
    const CMRefRecord *ra = CMRefGet(a), *rb = CMRefGet(b);
    if (!ra || !rb || (CMRefKind(ra) != kCMRefName) == (CMRefKind(rb) != kCMRefName)) return false;
    return CMRefFirstAddr(ra) == CMRefFirstAddr(rb) && CMRefLastAddr(ra) == CMRefLastAddr(rb);
}

bool SameCode(const Held& a, const Held& b)
{
    if (a.length != b.length) return false;
    for (uint32_t at = 0; at < a.length;) {
        const FMCode* p = a.code + at;
        uint32_t n = CMCodeElemLength(p);
        if (n == 0 || at + n > a.length || p[0] != b.code[at]) return false;
        const FMCode* q = b.code + at;
        if (p[0] == kFMOpRef) {
            if (!SameReference(FMGet32(p + 1), FMGet32(q + 1))) return false;
        } else if (p[0] == kFMOpCell) {
            // A cell shown by its name comes back marked as taken from a name.
            if ((p[1] | kFMCellFromName) != (q[1] | kFMCellFromName) || (p[1] & ~q[1] & kFMCellFromName) ||
                std::memcmp(p + 2, q + 2, n - 2) != 0)
                return false;
        } else if (std::memcmp(p, q, n) != 0) {
            return false;
        }
        at += n;
        if (p[0] == kFMOpEnd) return std::memcmp(a.code + at, b.code + at, a.length - at) == 0;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size > 4096) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // the compiler reads a NUL-terminated text
    uint32_t before = CMRefLiveCount();
    // A1 of the first sheet, or B2 of the named second sheet.
    FMCellPosition cell = size & 2 ? FMCellPosition{CMAddrMake(1, 1, 1), 0} : FMCellPosition{0, 0};
    bool singleRefCheck = size & 1;
    std::vector<Held> held;
    held.reserve(8);
    if (Compile(text, cell, singleRefCheck, &held)) {
        for (uint32_t flags : {0u, kFMDecompileAllNames}) {
            std::string back = Decompile(held[0], cell, flags);
            if (back.empty()) continue;
            if (!Compile(back, cell, singleRefCheck, &held)) std::abort();
            if (!SameCode(held[0], held.back())) std::abort();
            if (Decompile(held.back(), cell, flags) != back) std::abort();
        }
    }
    for (const Held& h : held) FMFormulaReleaseRefs(cell, h.code);
    if (CMRefLiveCount() != before) std::abort();
    return 0;
}
