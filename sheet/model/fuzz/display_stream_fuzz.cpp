// Any bytes as a document's display database stream, in the current or the old form: the load
// goes through or is refused with the container as it was; nothing is read out of bounds and
// nothing leaks.
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkpersist.h"
#include "sheet/model/fuzz/display_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SHcCADB* cadb = StartDisplayFuzz();
    if (size < 1 || size > 65536) return 0;
    ReadDisplayFuzzInput(data, size, [&](TKcStreamArchive* archive) {
        TKArchiveRecord record{0, 1, archive, nullptr, nullptr, nullptr};
        SHStream s{archive, 0, (data[0] & 1) ? kSHVersionOld : kSHVersionCurrent,
                   (data[0] & 2) ? 960101u : kSHDateCurrent};
        TKCatch([&] { cadb->LoadStream(&record, s); });
    });
    return 0;
}
