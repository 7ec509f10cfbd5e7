// Memory streams in pages of 1 KB.
#include "framework/kernel/tkmemstream.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkstream_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// Positions stay within what page offsets can hold.
constexpr uint64_t kLargestPosition = 0xFFFFFFFFull - kTKMemPageSize;

// Each page list has a pool to itself, so all its pages go with one TKPoolDestroy and none is
// freed singly.
TKPoolId NewPool() { return TKPoolCreate(0, 0, "MemoryStream", kTKCleanupKeep); }

}  // namespace

TKcMemoryStream::TKcMemoryStream(uint16_t mode) : TKcPageStream(nullptr, kTKAccessNone)
{
    auto* pages = static_cast<TKPageList*>(
        TKMemAlloc(kTKObjectsPool, sizeof(TKPageList), kTKMemZeroFill, kTKCleanupKeep));
    handle = pages;
    // Makes the destructor free the pool and the list; a stream on a shared list leaves them to
    // whoever owns them.
    flags |= kTKStreamOwnsSource;
    pages->pool = NewPool();
    TKConstructed(this, mode);
}

TKcMemoryStream::TKcMemoryStream(TKPageList* pages, TKcStorageRoot* owner, uint8_t access, uint16_t mode)
    : TKcPageStream(owner, access)
{
    handle = pages;
    if (access == kTKAccessCreate) Reset();
    TKConstructed(this, mode);
}

TKcMemoryStream::~TKcMemoryStream()
{
    if (!(flags & kTKStreamOwnsSource) || !Pages()) return;
    // The pool handle lies in the page list, so the list must be freed last.
    TKPoolDestroy(Pages()->pool);
    TKMemFree(Pages());
    handle = nullptr;
}

void TKcMemoryStream::Reset()
{
    TKPageList* pages = Pages();
    pages->first = pages->current = nullptr;
    pages->size = 0;
    // The old pool goes only once it is replaced: if making the new one raises, the list is
    // already empty and still holds a valid pool.
    TKPoolId old = pages->pool;
    pages->pool = NewPool();
    TKPoolDestroy(old);
}

void TKcMemoryStream::Rewind()
{
    if (access == kTKAccessCreate) Reset();
    position = 0;
}

uint8_t* TKcMemoryStream::PageAt(uint64_t at, bool create)
{
    TKPageList* pages = Pages();
    // The limit, 0xFFFFFBFF, is the last byte of a page, so a run in Write cannot cross it.
    if (at > kLargestPosition) return nullptr;
    TKMemPage* page = pages->current;
    if (!page || at < page->offset || at >= uint64_t(page->offset) + kTKMemPageSize) {
        // Pages are in offset order: a position past the current page is looked for from it.
        if (!page || at < page->offset) page = pages->first;
        if (!page) {
            if (!create) return nullptr;
            page = static_cast<TKMemPage*>(
                TKMemAlloc(pages->pool, sizeof(TKMemPage), kTKMemZeroFill, kTKCleanupKeep));
            pages->first = page;
        }
        while (page->next && page->next->offset <= at) page = page->next;
        // Missing pages are added one by one, gaps included: with only page 0 present, position
        // 2500 adds pages at 1024 and 2048 and answers byte 452 of the latter. Skipped bytes read
        // as zero.
        while (at >= uint64_t(page->offset) + kTKMemPageSize) {
            if (!create) return nullptr;
            auto* added = static_cast<TKMemPage*>(
                TKMemAlloc(pages->pool, sizeof(TKMemPage), kTKMemZeroFill, kTKCleanupKeep));
            added->offset = page->offset + kTKMemPageSize;
            added->next = page->next;
            page->next = added;
            page = added;
        }
        pages->current = page;
    }
    return page->data + (at - page->offset);
}

uint32_t TKcMemoryStream::BytesLeftInPage(uint64_t at)
{
    // Counts to the end of the page, not of the written bytes: position 1030 gives 1018 even if
    // the size is 1031.
    return PageAt(at, false) ? kTKMemPageSize - uint32_t(at % kTKMemPageSize) : 0;
}

void TKcMemoryStream::Write(const void* data, uint32_t count)
{
    const auto* from = static_cast<const uint8_t*>(data);
    while (count) {
        uint8_t* to = PageAt(position, true);
        if (!to) TKStreamFail(kTKErrNotSupported);
        // A run ends at the page border: 100 bytes at position 1000 go as 24 and 76.
        uint32_t run = std::min(count, kTKMemPageSize - uint32_t(position % kTKMemPageSize));
        std::memcpy(to, from, run);
        from += run;
        count -= run;
        position += run;
        // Updated after each run, so the bytes already copied count even if the next page cannot
        // be made.
        Pages()->size = std::max(Pages()->size, position);
    }
}

uint32_t TKcMemoryStream::Read(void* buffer, uint32_t count, uint32_t* got)
{
    if (got) *got = 0;
    if (!buffer) return 0;
    auto* to = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    // A position at or past the size reads nothing; the answer is 0 regardless, and only got tells
    // how much came.
    while (done < count && position < Pages()->size) {
        uint8_t* from = PageAt(position, false);
        if (!from) break;
        uint64_t left =
            std::min<uint64_t>(Pages()->size - position, kTKMemPageSize - position % kTKMemPageSize);
        uint32_t run = uint32_t(std::min<uint64_t>(count - done, left));
        std::memcpy(to + done, from, run);
        done += run;
        position += run;
    }
    if (got) *got = done;
    return 0;
}

uint64_t TKcMemoryStream::Seek(int64_t distance, uint32_t method)
{
    uint64_t base = method == kTKSeekCurrent ? position : method == kTKSeekEnd ? Pages()->size : 0;
    // Going before the start fails, going past the end does not: a later Write fills the gap. With
    // size 3000, -500 from the end gives 2500.
    if (method > kTKSeekEnd || (distance < 0 && uint64_t(-distance) > base))
        TKStreamFail(kTKErrTruncateFailed);
    position = base + uint64_t(distance);
    return position;
}

std::string TKMemoryStreamBytes(TKcMemoryStream* stream)
{
    std::string bytes(stream->Size(), '\0');
    // Seek rather than Rewind, which would empty a stream opened with kTKAccessCreate.
    stream->Seek(0, kTKSeekStart);
    uint32_t got = 0;
    stream->Read(bytes.data(), uint32_t(bytes.size()), &got);
    bytes.resize(got);
    return bytes;
}
