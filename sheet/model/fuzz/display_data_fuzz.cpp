// Any bytes as the records of display components: the runs of a format layer, the runs of a
// column list and a named-style table loaded from them. A load goes through or is refused
// with the component as it was; nothing is read out of bounds and nothing leaks.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/sheetmodel.h"

namespace {

SHcCADB* cadb = nullptr;

void StartOnce()
{
    if (cadb) return;
    TKMMInit();
    TKSetUpCodePages(1, 0, "", 1252, "");
    TKSetErrorReportHook(TKQuietReportHook);
    W32SetTextBackend(W32TextBackend::FixedMetric);
    cadb = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
    cadb->InitForOwner(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size < 1 || size > 65536) return 0;
    auto* stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
    auto* archive = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0);
    stream->Write(data + 1, uint32_t(size - 1));
    stream->Seek(0, 0);
    archive->Open(stream, kTKArchiveReading);
    SHStream s{archive, 0, (data[0] & 1) ? kSHVersionOld : kSHVersionCurrent};
    SHcCadbComponent* component = (data[0] & 2) ? static_cast<SHcCadbComponent*>(cadb->columnList)
                                                : static_cast<SHcCadbComponent*>(cadb->formatLayer);
    TKCatch([&] {
        if (data[0] & 4) {
            SHNamedStyleTable table(cadb->manager, kTKModeNotNew);
            table.LoadFrom(s);
        } else {
            component->LoadRuns(s);
        }
    });
    delete archive;
    delete stream;
    return 0;
}
