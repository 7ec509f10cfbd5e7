// The contents of format runs, each kept once per layer: a record of a format code and a
// named-style index, shared by every run that holds it with a use count and found by its
// content in the layer's table, so that a run names its content by a 32-bit cell number. The
// content {kSHFormatFresh, 0} of a fresh cell has no record: number 0.
#pragma once

#include "sheet/model/shnodearena.h"

#include <cstdint>

// The code of a cell never formatted: the default format (0x7F), protected (0x80), so that
// sealing a sheet guards every cell the user has not unprotected.
inline constexpr uint32_t kSHFormatFresh = 0xFF;

struct SHFormatValue {
    uint32_t code;
    uint32_t styleIndex;
    uint32_t uses;
    uint32_t next;  // the next record of its bucket
};

class SHFormatValueTable {
public:
    explicit SHFormatValueTable(SHNodeArena* arena) : arena_(arena) {}
    ~SHFormatValueTable();  // the buckets; the records go with the arena
    SHFormatValueTable(const SHFormatValueTable&) = delete;
    SHFormatValueTable& operator=(const SHFormatValueTable&) = delete;

    // The number of the content's record with a use taken (made when missing; raises out of
    // memory). Every use goes back through Release.
    uint32_t Use(uint32_t code, uint32_t styleIndex);
    void Release(uint32_t number);  // the last use frees the record
    uint32_t Count() const { return count_; }  // records

    static uint32_t Code(uint32_t number) { return number ? At(number)->code : kSHFormatFresh; }
    static uint32_t StyleIndex(uint32_t number) { return number ? At(number)->styleIndex : 0; }

private:
    static SHFormatValue* At(uint32_t number) { return static_cast<SHFormatValue*>(SHArenaCellAt(number)); }
    uint32_t* Bucket(uint32_t code, uint32_t styleIndex) const;
    void Grow();

    SHNodeArena* arena_;
    uint32_t* buckets_ = nullptr;  // record numbers, in the arena's pool
    uint32_t bucketCount_ = 0;  // a power of two
    uint32_t count_ = 0;
};
