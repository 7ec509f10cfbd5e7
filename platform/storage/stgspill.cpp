// The scratch file of a value being gathered: an unlinked temporary file that only this
// process can reach, filled in large blocks and read back in order when the value is stored.
#include "platform/storage/storage_internal.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Gathers one value's bytes in order. Appends collect in pending and move to the scratch file once
// a block is full, so the file holds the bytes before inFile and pending the rest up to size;
// reads cross that border.
constexpr size_t kBlock = 1u << 20;

bool WriteAll(int fd, const unsigned char* data, size_t count, uint64_t at)
{
    while (count) {
        const ssize_t put = pwrite(fd, data, count, off_t(at));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        count -= size_t(put);
        at += uint64_t(put);
    }
    return true;
}

}  // namespace

bool StgSpillStart(StgSpill* spill, StgValue value)
{
    StgSpillDrop(spill);
    FILE* scratch = std::tmpfile();
    if (!scratch) return false;
    // The duplicate descriptor keeps the unlinked file alive when fclose closes the stream's own.
    spill->fd = dup(fileno(scratch));
    std::fclose(scratch);
    if (spill->fd < 0) return false;
    spill->value = value;
    spill->pending.reserve(kBlock);
    return true;
}

bool StgSpillAppend(StgSpill* spill, const void* data, uint32_t count)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    spill->pending.insert(spill->pending.end(), bytes, bytes + count);
    spill->size += count;
    if (spill->pending.size() < kBlock) return true;
    // On failure inFile and pending stay as they were, so every byte can still be read from
    // memory, and a later append writes again from the same offset.
    if (!WriteAll(spill->fd, spill->pending.data(), spill->pending.size(), spill->inFile)) return false;
    spill->inFile += spill->pending.size();
    spill->pending.clear();
    return true;
}

bool StgSpillRead(const StgSpill* spill, uint64_t position, void* buffer, uint32_t count)
{
    auto* out = static_cast<unsigned char*>(buffer);
    // With inFile 1048576 and size 1048600, reading 100 bytes at 1048500 takes 76 from the file,
    // then 24 from pending.
    while (count && position < spill->inFile) {
        const size_t want = size_t(std::min<uint64_t>(count, spill->inFile - position));
        const ssize_t got = pread(spill->fd, out, want, off_t(position));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        count -= uint32_t(got);
        position += uint64_t(got);
    }
    if (count > spill->size - position) return false;
    std::memcpy(out, spill->pending.data() + (position - spill->inFile), count);
    return true;
}

void StgSpillDrop(StgSpill* spill)
{
    if (spill->fd >= 0) close(spill->fd);
    spill->fd = -1;
    spill->value = 0;
    spill->size = spill->inFile = 0;
    spill->pending.clear();
    // Clearing alone would keep the block's memory allocated.
    spill->pending.shrink_to_fit();
}
