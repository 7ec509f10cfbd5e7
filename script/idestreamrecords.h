// The records in which the debugger keeps its own data per module: each an id and a chunked
// stream (or none), kept in list order, with the count of the debugger's uses of them. While
// the use count is not zero the records are saved with the document.
#pragma once

#include "framework/kernel/tkstreamchunk.h"

#include <cstdint>
#include <list>
#include <memory>

struct IDEStreamRecord {
    uint32_t id = 0;
    std::unique_ptr<TKcChunkStream> stream;  // null until the debugger writes to it
};

class IDEStreamRecords {
public:
    // A record with the id appended, owning the stream (which may be null).
    IDEStreamRecord* Add(uint32_t id, TKcChunkStream* stream);
    // The first record with the id, or null.
    IDEStreamRecord* Find(uint32_t id);
    // The first record with the id is freed with its stream; false when there is none.
    bool Free(uint32_t id);
    uint32_t Count() const { return uint32_t(records.size()); }

    std::list<IDEStreamRecord> records;
    uint32_t useCount = 0;  // raised and lowered by the debugger
};
