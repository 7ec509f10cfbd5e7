// Any bytes as a document's display database stream, in the current or the old form: the load
// goes through or is refused with the container as it was; nothing is read out of bounds and
// nothing leaks.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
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
    TKArchiveRecord record{0, 1, archive, nullptr, nullptr, nullptr};
    SHStream s{archive, 0, (data[0] & 1) ? kSHVersionOld : kSHVersionCurrent,
               (data[0] & 2) ? 960101u : kSHDateCurrent};
    TKCatch([&] { cadb->LoadStream(&record, s); });
    delete archive;
    delete stream;
    return 0;
}
