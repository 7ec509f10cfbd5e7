// The cells of a component's runs and run lists, carved from blocks of its pool, and the
// directory of every arena's blocks that turns cell numbers into cells and back.
#include "sheet/model/shnodearena.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kCellBits = 12;  // a block holds 4096 cells of four bytes
static_assert(SHNodeArena::kBlockBytes == 4u << kCellBits);

// The blocks by number (0 is none) and by address, with the block found last. It lives as
// long as the process, since arenas may go after any static object; it exists once a block
// does.
struct Directory {
    std::vector<char*> blocks{nullptr};
    std::vector<uint32_t> freeNumbers;
    std::vector<std::pair<const char*, uint32_t>> byAddress;
    const char* lastBlock = nullptr;
    uint32_t lastNumber = 0;
};
Directory* gDirectory;

Directory& Blocks()
{
    if (!gDirectory) gDirectory = new Directory;
    return *gDirectory;
}

void Enter(char* block)
{
    Directory& d = Blocks();
    uint32_t number;
    if (!d.freeNumbers.empty()) {
        number = d.freeNumbers.back();
        d.freeNumbers.pop_back();
        d.blocks[number] = block;
    } else {
        number = uint32_t(d.blocks.size());
        if (number >> (32 - kCellBits)) TKThrow(kTKErrOutOfMemory);
        d.blocks.push_back(block);
    }
    auto at =
        std::lower_bound(d.byAddress.begin(), d.byAddress.end(), std::pair<const char*, uint32_t>(block, 0));
    d.byAddress.insert(at, {block, number});
}

void Leave(char* block)
{
    Directory& d = Blocks();
    auto at =
        std::lower_bound(d.byAddress.begin(), d.byAddress.end(), std::pair<const char*, uint32_t>(block, 0));
    assert(at != d.byAddress.end() && at->first == block);
    d.blocks[at->second] = nullptr;
    if (d.lastBlock == block) d.lastBlock = nullptr;
    d.freeNumbers.push_back(at->second);
    d.byAddress.erase(at);
}

}  // namespace

// A free cell holds the link to the next free one, so cells take at least its bytes.
size_t SHNodeArena::ClassOf(size_t size) { return (std::max(size, sizeof(void*)) + kStep - 1) / kStep - 1; }

void* SHArenaCellAt(uint32_t number)
{
    if (!number) return nullptr;
    return gDirectory->blocks[number >> kCellBits] + (number & ((1u << kCellBits) - 1)) * 4;
}

uint32_t SHArenaCellNumber(const void* cell)
{
    if (!cell) return 0;
    Directory& d = *gDirectory;
    auto* p = static_cast<const char*>(cell);
    // Runs linked together were mostly carved one after another.
    if (!d.lastBlock || p < d.lastBlock || p >= d.lastBlock + SHNodeArena::kBlockBytes) {
        auto after = std::upper_bound(
            d.byAddress.begin(), d.byAddress.end(), p,
            [](const char* q, const std::pair<const char*, uint32_t>& e) { return q < e.first; });
        assert(after != d.byAddress.begin());
        --after;
        d.lastBlock = after->first;
        d.lastNumber = after->second;
    }
    return d.lastNumber << kCellBits | uint32_t(p - d.lastBlock) / 4;
}

SHNodeArena::~SHNodeArena()
{
    while (blocks_) {
        Block* next = blocks_->next;
        Leave(reinterpret_cast<char*>(blocks_));
        TKMemFree(blocks_);
        blocks_ = next;
    }
}

void* SHNodeArena::Alloc(size_t size)
{
    assert(size > 0 && size <= kLargest);
    size_t klass = ClassOf(size);
    if (void* cell = free_[klass]) {
        std::memcpy(&free_[klass], cell, sizeof(void*));
        ++inUse_;
        return cell;
    }
    size_t bytes = (klass + 1) * kStep;
    size_t align = bytes % 8 == 0 ? 8 : 4;
    size_t skip = bump_ ? (align - size_t(reinterpret_cast<uintptr_t>(bump_) % align)) % align : 0;
    if (!bump_ || size_t(bumpEnd_ - bump_) < skip + bytes) {
        auto* block = static_cast<Block*>(TKMemAlloc(pool, kBlockBytes, 0, kTKCleanupKeep));
        Enter(reinterpret_cast<char*>(block));
        block->next = blocks_;
        blocks_ = block;
        bump_ = reinterpret_cast<char*>(block) + 8;  // after the link, eight-byte aligned
        bumpEnd_ = reinterpret_cast<char*>(block) + kBlockBytes;
        skip = 0;
    }
    void* cell = bump_ + skip;
    bump_ += skip + bytes;
    ++inUse_;
    return cell;
}

void SHNodeArena::Free(void* cell, size_t size)
{
    if (!cell) return;
    size_t klass = ClassOf(size);
    std::memcpy(cell, &free_[klass], sizeof(void*));
    free_[klass] = cell;
    --inUse_;
}
