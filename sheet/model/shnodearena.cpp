// The cells of a component's runs and run lists, carved from blocks of its pool.
#include "sheet/model/shnodearena.h"

#include "framework/kernel/tkframe.h"

#include <cassert>

SHNodeArena::~SHNodeArena()
{
    while (blocks_) {
        Block* next = blocks_->next;
        TKMemFree(blocks_);
        blocks_ = next;
    }
}

void* SHNodeArena::Alloc(size_t size)
{
    assert(size > 0 && size <= kLargest);
    size_t klass = (size + kStep - 1) / kStep - 1;
    ++inUse_;
    if (void* cell = free_[klass]) {
        free_[klass] = *static_cast<void**>(cell);
        return cell;
    }
    size_t bytes = (klass + 1) * kStep;
    if (!bump_ || size_t(bumpEnd_ - bump_) < bytes) {
        auto* block = static_cast<Block*>(TKMemAlloc(pool, kBlockBytes, 0, kTKCleanupKeep));
        block->next = blocks_;
        blocks_ = block;
        bump_ = reinterpret_cast<char*>(block) + sizeof(Block) + (kStep - sizeof(Block) % kStep) % kStep;
        bumpEnd_ = reinterpret_cast<char*>(block) + kBlockBytes;
    }
    void* cell = bump_;
    bump_ += bytes;
    return cell;
}

void SHNodeArena::Free(void* cell, size_t size)
{
    if (!cell) return;
    size_t klass = (size + kStep - 1) / kStep - 1;
    *static_cast<void**>(cell) = free_[klass];
    free_[klass] = cell;
    --inUse_;
}
