// Any bytes as a routing object's records: either the state and slip come back and write
// again, or the reader refuses them; nothing crashes or reads past the record.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "mail/tests/mlrecords_bytes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = [] {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        TKSetErrorReportHook(TKQuietReportHook);
        return true;
    }();
    (void)started;
    if (size > 65536) return 0;
    MailRoutingState state;
    std::unique_ptr<MailSlip> slip;
    if (MLReadRecords(std::string(reinterpret_cast<const char*>(data), size), &state, &slip) != 0) return 0;
    if (state.fileName.size() >= kMLFileNameBytes) std::abort();
    if (slip) {
        if (slip->position > slip->count + 1) std::abort();
        if (slip->list && slip->list->recipients.size() > slip->count + 1) std::abort();
        MLRecordBytes([&](TKcArchive* a) {
            MLSaveRoutingState(a, state);
            TKCatch([&] { MLSaveSlip(a, *slip); });
        });
    }
    return 0;
}
