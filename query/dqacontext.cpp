// The query tool's context cell and options: the context opened and closed in its cell (closing
// ends every criteria matrix with the matrices' pool), and the tool-wide query options read from
// the "Database Options" values, whose defaults the first start writes.
#include "query/dqa.h"

#include "core/dbase/dqc/dqc.h"
#include "framework/kernel/tkregkey.h"

namespace {

// The "Database Options" values: record of the key table, option bit, default.
struct OptionValue {
    uint16_t record;
    uint32_t bit;
    uint32_t standard;
};
constexpr OptionValue kFlags[] = {
    {105, kDQAOptAllowUpdates, 0}, {106, kDQAOptUniqueRecords, 0}, {108, kDQAOptAutoRefresh, 1},
    {109, kDQAOptAutoConnect, 1},  {110, kDQAOptLimitRecords, 0},
};
constexpr uint16_t kExternalLimitRecord = 112, kOnSheetLimitRecord = 113;
constexpr uint32_t kExternalLimit = 15, kOnSheetLimit = 0xFFFF;

// The value, or its default written so that it is there next time.
uint32_t ReadOrWrite(uint16_t record, uint32_t standard)
{
    TKRegData data{};
    data.kind = 0;
    uint32_t size = sizeof(uint32_t);
    if (TKRegReadIfPresent(record, &data, &size)) return data.number;
    data.number = standard;
    TKRegWrite(record, &data, sizeof(uint32_t), true);
    return standard;
}

}  // namespace

uint32_t DQAOpenContext(DCLContext** cell, uint32_t value, DCLDocIface* doc)
{
    if (!cell) return kDQAErrNoCell;
    if (*cell) return kDQAErrOpen;
    *cell = DCLCreateContext(value, doc);
    return *cell ? 0 : uint32_t(kDCLErrNoMemory);
}

void DQACloseContext(DCLContext** cell)
{
    if (!cell) return;
    DCLFreeContext(*cell);
    *cell = nullptr;
    DQAReleaseMatrices();
}

DQAOptions DQAReadOptions()
{
    DQAOptions options{0, kExternalLimit, kOnSheetLimit};
    for (const OptionValue& v : kFlags)
        if (ReadOrWrite(v.record, v.standard)) options.bits |= v.bit;
    options.externalLimit = ReadOrWrite(kExternalLimitRecord, kExternalLimit);
    if (options.externalLimit > 65534) options.externalLimit = kExternalLimit;
    options.onSheetLimit = ReadOrWrite(kOnSheetLimitRecord, kOnSheetLimit);
    if (options.onSheetLimit > kOnSheetLimit) options.onSheetLimit = kOnSheetLimit;
    return options;
}
