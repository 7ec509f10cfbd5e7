// Any bytes as a run of WK1 and WK3-family cell records handed to their handlers one by one, as
// the cell engine's record entries do, in each load mode: lengths are checked against what the
// caller holds, so no handler reads past a record, and damaged records are refused with codes.
#include "core/filter/cmfilestream.h"
#include "core/filter/fuzz/fuzz_store.h"

#include <vector>

namespace {

CMFileRecordHandler HandlerOf(uint16_t type)
{
    switch (type) {
    case 6:
        return CMFileRangeRecord;
    case 9:
        return CMFileNamedRangeRecord;
    case 11:
        return CMFileNameRecord;
    case 12:
        return CMFileBlankRecord;
    case 13:
        return CMFileIntegerRecord;
    case 14:
        return CMFileNumberRecord;
    case 15:
        return CMFileLabelRecord;
    case 16:
        return CMFileFormulaRecord;
    case 19:
        return CMFileLinkStopRecord;
    case 27:
    case 35:
        return CMFileLinkDataRecord;
    case 51:
        return CMFileStringRecord;
    case 71:
        return CMFileNameFlagRecord;
    case 104:
        return CMFileAddinNameRecord;
    default:
        return [](const uint8_t* r, uint32_t n, CMLoadContext* c) { return CMFileCellRecord(r, n, c); };
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzStore(__FILE__);
    if (size < 1 || size > 16384) return 0;
    CMLoadContext context{};
    context.mode = uint8_t(data[0] & 3);
    context.combine = uint8_t(data[0] >> 2 & 3);
    context.sheetCount = 3;
    context.lastSheet = data[0] & 0x10 ? 2 : uint32_t(-1);
    context.wholeFile = data[0] >> 5 & 1;
    context.wantedName = "TOTAL";
    CMFileAddinReset();
    CMLoadSetMode(&context);
    // Each record in a buffer of its own stated size (or what is left), so a read past it is caught.
    for (size_t at = 1; at + 4 <= size;) {
        const uint16_t type = uint16_t(data[at] | data[at + 1] << 8);
        const size_t length = size_t(data[at + 2] | data[at + 3] << 8);
        const size_t held = std::min(size - at, length + 4);
        std::vector<uint8_t> record(data + at, data + at + held);
        HandlerOf(type)(record.data(), uint32_t(record.size()), &context);
        at += held;
    }
    return 0;
}
