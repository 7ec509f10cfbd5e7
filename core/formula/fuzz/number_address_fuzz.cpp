// Any bytes as number text and as address or reference text: the scanners never read past
// the text's end, leave the cursor within it (unmoved when they refuse), keep digit records
// well formed and hold no reference record once the caller has dropped what it got.
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmaddress.h"
#include "core/formula/fmnumscan.h"
#include "core/formula/fmreftext.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "testsupport/formula/english_texts.h"

#include <cstdlib>
#include <string>

namespace {

void StartOnce()
{
    static bool started = false;
    if (started) return;
    started = true;
    if (!StartFormulaEngine("")) std::abort();
    CMRefRecord range;
    CMRefHandle name = 0;
    CMNameDefine("Totals", CMRefMakeRange(&range, 0, CMAddrMake(1, 3, 0)), 0, &name, 1);
    CMNameDefine("B2", CMRefMakeRange(&range, CMAddrMake(2, 2, 0), CMAddrMake(2, 2, 0)), 0, &name, 1);
}

void Within(const std::string& text, const char* cursor)
{
    if (cursor < text.c_str() || cursor > text.c_str() + text.size()) std::abort();
}

void ScanNumber(const std::string& text, char decimalChar)
{
    const char* cursor = text.c_str();
    FMDigitRecord digits{};
    if (!FMScanNumber(&cursor, decimalChar, &digits)) {
        if (cursor != text.c_str()) std::abort();
        return;
    }
    Within(text, cursor);
    if (cursor == text.c_str()) std::abort();
    for (char d : digits.digits)
        if (d < '0' || d > '9') std::abort();
}

void ParseAddress(const std::string& text, int32_t sheet)
{
    const char* cursor = text.c_str();
    CMRefRecord ref;
    const int result = CMParseRef(&cursor, sheet, &ref, 0);
    if (result < kCMParseRange || result > kCMParseSheetOnly) std::abort();
    Within(text, cursor);
}

void ParseReference(const std::string& text, int32_t sheet, uint32_t flags)
{
    const uint32_t before = CMRefFormulaLiveCount();
    const char* cursor = text.c_str();
    CMRefRecord ref;
    CMRefHandle record = 0;
    if (CMParseRefText(&ref, &cursor, sheet, &record, flags) == 0 && record) {
        if (!CMRefGet(record)) std::abort();
        CMRefUse(record, 0);
    }
    Within(text, cursor);
    if (CMRefFormulaLiveCount() != before) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size < 1 || size > 1024) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.c_str();  // the scanners read NUL-terminated text
    const uint8_t choice = data[0];
    ScanNumber(text, (choice & 1) ? ',' : '.');
    const int32_t sheet = (choice & 2) ? -1 : 0;
    ParseAddress(text, sheet);
    ParseReference(text, sheet, choice >> 2 & 0x7F);
    return 0;
}
