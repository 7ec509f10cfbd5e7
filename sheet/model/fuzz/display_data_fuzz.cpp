// Any bytes as the records of display components: the runs of a format layer, the runs of a
// column list and a named-style table loaded from them. A load goes through or is refused
// with the component as it was; nothing is read out of bounds and nothing leaks.
#include "framework/kernel/tkframe.h"
#include "sheet/model/fuzz/display_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SHcCADB* cadb = StartDisplayFuzz();
    if (size < 1 || size > 65536) return 0;
    ReadDisplayFuzzInput(data, size, [&](TKcStreamArchive* archive) {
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
    });
    return 0;
}
