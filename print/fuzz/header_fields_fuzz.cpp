// Any bytes as a header or footer text and a file name: the fields are expanded into a result
// that grows with them, a text without codes comes back as it was, and the lines are counted
// as the settings count them.
#include "print/prhffields.h"
#include "print/prsetobj.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void StartOnce()
{
    static bool started = false;
    if (started) return;
    started = true;
    TKMMInit();
    TKUndoCreate();
    TKSetErrorReportHook(TKQuietReportHook);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size < 2 || size > 65536) return 0;
    // The first byte picks the part and where the file name starts; no text holds a 0.
    const int index = data[0] % kPRTexts;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    const size_t split = bytes.empty() ? 0 : (data[0] * 7u) % (bytes.size() + 1);
    const std::string text = bytes.substr(0, split), file = bytes.substr(split);

    auto* settings = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
    for (int i = 0; i < kPRTexts; ++i) settings->SetText(i, i == index ? text.c_str() : nullptr, 0);
    PRHFTables tables = PRHFPrepare(settings, {int32_t(size), file});
    if (std::optional<PRHFTable>& table = tables[index]) {
        if (table->partText.size() > kPRTextMost) std::abort();
        PRHFSetPage(&tables, int32_t(split));
        // The whole text, past what the settings keep, expands too.
        table->partText = text;
        table->flags |= kPRHFRebuild;
        const std::string& result = PRHFSubstitute(&*table);
        if (text.find_first_of("@+#%^") == std::string::npos && result != text) std::abort();
        if (PRHFLines(result).size() != PRTextLines(result.c_str())) std::abort();
    }
    delete settings;
    return 0;
}
