// The shared contents of format runs: records found by content through buckets of record
// numbers chained in the records, made on first use and freed with their last.
#include "sheet/model/shformatvalue.h"

#include "framework/kernel/tkframe.h"

#include <cassert>

namespace {

// Use looks a content up and adds a use, or makes its record; Release takes a use back and unlinks
// the record with the last one. Number 0 means both the default content and the end of a chain, so
// a zero-filled bucket is empty. The bucket count must stay a power of two, as Bucket masks the
// hash with the count less 1.
constexpr uint32_t kFirstBuckets = 8;

uint32_t Hash(uint32_t code, uint32_t styleIndex)
{
    return (code * 0x9E3779B1u) ^ (styleIndex * 0x85EBCA77u);
}

bool IsDefault(uint32_t code, uint32_t styleIndex) { return code == kSHFormatFresh && styleIndex == 0; }

}  // namespace

SHFormatValueTable::~SHFormatValueTable() { TKMemFree(buckets_); }

uint32_t* SHFormatValueTable::Bucket(uint32_t code, uint32_t styleIndex) const
{
    return &buckets_[Hash(code, styleIndex) & (bucketCount_ - 1)];
}

// Records stay where they are and are relinked in place, so the numbers held by runs remain valid.
void SHFormatValueTable::Grow()
{
    uint32_t count = bucketCount_ ? bucketCount_ * 2 : kFirstBuckets;
    auto* grown = static_cast<uint32_t*>(TKMemAlloc(arena_->pool, count * 4, kTKMemZeroFill, kTKCleanupKeep));
    uint32_t* old = buckets_;
    uint32_t oldCount = bucketCount_;
    buckets_ = grown;
    bucketCount_ = count;
    for (uint32_t i = 0; i < oldCount; ++i) {
        for (uint32_t n = old[i]; n;) {
            SHFormatValue* v = At(n);
            // Read first, because v->next is about to be overwritten with the new bucket's chain.
            uint32_t next = v->next;
            uint32_t* bucket = Bucket(v->code, v->styleIndex);
            v->next = *bucket;
            *bucket = n;
            n = next;
        }
    }
    TKMemFree(old);
}

uint32_t SHFormatValueTable::Use(uint32_t code, uint32_t styleIndex)
{
    if (IsDefault(code, styleIndex)) return 0;
    if (bucketCount_) {
        for (uint32_t n = *Bucket(code, styleIndex); n; n = At(n)->next) {
            SHFormatValue* v = At(n);
            if (v->code == code && v->styleIndex == styleIndex) {
                ++v->uses;
                return n;
            }
        }
    }
    // Done before the new record's bucket is looked up, since growing replaces the array; with 8
    // buckets the ninth record doubles them to 16.
    if (count_ >= bucketCount_) Grow();
    auto* v = static_cast<SHFormatValue*>(arena_->Alloc(sizeof(SHFormatValue)));
    uint32_t* bucket = Bucket(code, styleIndex);
    *v = {code, styleIndex, 1, *bucket};
    uint32_t number = SHArenaCellNumber(v);
    *bucket = number;
    ++count_;
    return number;
}

void SHFormatValueTable::Release(uint32_t number)
{
    if (!number) return;
    SHFormatValue* v = At(number);
    assert(v->uses > 0);
    if (--v->uses) return;
    // link is the slot that names the record, a bucket or a predecessor's next, so both cases
    // unlink alike.
    uint32_t* link = Bucket(v->code, v->styleIndex);
    while (*link != number) link = &At(*link)->next;
    *link = v->next;
    arena_->Free(v, sizeof(SHFormatValue));
    --count_;
}
