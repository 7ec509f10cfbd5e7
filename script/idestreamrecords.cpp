// The debugger's stream records of a module: appended, found by id and freed with their streams.
#include "script/idestreamrecords.h"

#include <algorithm>

IDEStreamRecord* IDEStreamRecords::Add(uint32_t id, TKcChunkStream* stream)
{
    IDEStreamRecord& record = records.emplace_back();
    record.id = id;
    record.stream.reset(stream);
    return &record;
}

IDEStreamRecord* IDEStreamRecords::Find(uint32_t id)
{
    auto at =
        std::find_if(records.begin(), records.end(), [id](const IDEStreamRecord& r) { return r.id == id; });
    return at == records.end() ? nullptr : &*at;
}

bool IDEStreamRecords::Free(uint32_t id)
{
    auto at =
        std::find_if(records.begin(), records.end(), [id](const IDEStreamRecord& r) { return r.id == id; });
    if (at == records.end()) return false;
    records.erase(at);
    return true;
}
