// Any bytes as stored print settings (the header, the list, record 1024 and the six texts), read
// in the format version and date the first byte chooses: nothing is read out of bounds, a refusal
// changes nothing, and what is taken keeps within its bounds.
#include "print/prsetobj.h"
#include "print/prsetrecord.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <cstdlib>
#include <cstring>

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
    if (size < 1 || size > 65536) return 0;
    auto* settings = new (kTKAllocUnmanaged, kTKGeneralPool) PRcSetObj(nullptr, nullptr, 0);
    TKcMemoryStream stream(kTKModeNotNew);
    stream.Write(data + 1, uint32_t(size - 1));
    stream.Seek(0, kTKSeekStart);
    TKcStreamArchive archive(kTKModeNotNew);
    archive.Open(&stream, kTKArchiveReading);
    TKArchiveRecord record{0, TKPersistNewPass(), &archive, nullptr, nullptr, nullptr};
    PRRecordFormat format;
    format.version = (data[0] & 1) ? 4099 : (data[0] & 2) ? 4100 : kPRFormatCurrent;
    format.date = (data[0] & 4) ? 960101 : kPRDateWritten;
    const bool refused = bool(TKCatch([&] { PRSettingsRead(settings, &record, format); }));
    // A refusal takes nothing: the settings are still as made.
    if (refused && (settings->pages[kPRPagesTo] != 9999 || settings->measures[kPRTopMargin] != 720 ||
                    settings->Text(0) || settings->description[0]))
        std::abort();
    for (int i = 0; i < kPRTexts; ++i)
        if (settings->Text(i) && (!*settings->Text(i) || std::strlen(settings->Text(i)) > kPRTextMost))
            std::abort();
    if (settings->fitToPage < kPRFitNone || settings->fitToPage > kPRFitLast) std::abort();
    if (settings->pages[kPRCopies] == 0 || settings->pages[kPRScale] < 15 || settings->pages[kPRScale] > 1000)
        std::abort();
    if (std::strlen(settings->name) >= kPRNameBytes) std::abort();
    delete settings;
    return 0;
}
