// Any bytes as interchange code, read in every mode and format: the importer never crashes,
// never reads past its input or writes past the code buffer, and holds no reference record after
// a failure; what it accepts decompiles and exports again. The same bytes taken as memory code
// decompile within their length.
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fmxchg.h"
#include "core/formula/formula.h"
#include "testsupport/formula/english_texts.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

void StartOnce()
{
    static bool started = false;
    if (started) return;
    started = true;
    std::string root = SourceRootOf(__FILE__, "/core/formula/");
    if (!StartFormulaEngine("")) std::abort();
    // The formula texts and the interchange names of the @functions, as one language module.
    std::string both = "/tmp/vyn_import_fuzz_texts_" + std::to_string(getpid()) + ".strings";
    {
        std::ofstream out(both);
        for (const char* file : {"/resources/en/formula.strings", "/resources/en/cellwords.strings"})
            out << std::ifstream(root + file).rdbuf() << "\n";
    }
    uint32_t module = W32RegisterModule("TKEN.DLL", nullptr, 0);
    bool attached = AttachFormulaTexts(module, both);
    std::remove(both.c_str());
    if (!attached) std::abort();
    TKSetMainModule(module);
    CMRefRecord range;
    CMRefHandle name = 0;
    CMNameDefine("Totals", CMRefMakeRange(&range, 0, CMAddrMake(1, 3, 0)), 0, &name, 1);
    CMNameDefine("Rate", CMRefMakeRange(&range, CMAddrMake(2, 2, 0), CMAddrMake(2, 2, 0)), 0, &name, 1);
}

constexpr uint32_t kModes[] = {0, 0x02, 0x04, 0x10};
constexpr uint32_t kFormats[] = {4096, 4098, 4099, 4101};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size < 1 || size > 4096) return 0;
    uint32_t mode = kModes[data[0] & 3], format = kFormats[(data[0] >> 2) & 3];
    // The input in a buffer of its own size, so that reading past it is caught.
    std::vector<uint8_t> input(data + 1, data + size);
    uint32_t before = CMRefFormulaLiveCount();
    FMCellPosition cell{CMAddrMake(1, 30, 1), 0};
    FMCode code[kFMCodeBuffer];
    FMXchgResult out{code, 0, 0};
    std::vector<CMCellAddr> cells;
    FMImportFilterContext filter{format, &cells};
    uint32_t rc = FMImportCode(input.data(), uint32_t(input.size()), &out, cell, mode, format,
                               data[0] & 0x40 ? &filter : nullptr);
    if (rc == 0) {
        if (out.length == 0 || out.length >= kFMImportLimit) std::abort();
        std::vector<uint8_t> exact(code, code + out.length);
        char text[600];
        FMDecompileRequest request{
            text, sizeof text - 1, exact.data(), uint32_t(exact.size()), nullptr, nullptr, 0, 0};
        FMDecompileFormula(&request, cell, 0);
        std::vector<uint8_t> again(4 * kFMCodeBuffer);
        uint32_t length = uint32_t(again.size());
        FMXchgSource source{exact.data(), uint32_t(exact.size()), out.flags};
        FMExportCode(&source, again.data(), &length, cell, mode ? 1 : 0, format);
        FMFormulaReleaseRefs(cell, code);
    } else if (out.length != 0) {
        std::abort();
    }
    char raw[300];
    FMDecompileRequest request{raw, sizeof raw - 1, input.data(), uint32_t(input.size()), nullptr, nullptr, 0,
                               0};
    if (FMDecompileFormula(&request, cell, data[0] & 0x80) > int32_t(sizeof raw)) std::abort();
    if (CMRefFormulaLiveCount() != before) std::abort();
    return 0;
}
