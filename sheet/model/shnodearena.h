// Memory of a component's runs and run lists: cells of a few fixed sizes carved from blocks
// of the display database's pool and kept on free lists by size, so that a run costs its
// own bytes and no block header. The blocks go back to the pool with the arena.
#pragma once

#include "framework/kernel/tkmemory.h"

#include <cstddef>
#include <cstdint>

class SHNodeArena {
public:
    explicit SHNodeArena(TKPoolId pool) : pool(pool) {}
    ~SHNodeArena();
    SHNodeArena(const SHNodeArena&) = delete;
    SHNodeArena& operator=(const SHNodeArena&) = delete;

    // A cell of at least size bytes (at most kLargest), not cleared; raises out of memory.
    void* Alloc(size_t size);
    void Free(void* cell, size_t size);  // size as given to Alloc
    size_t CellsInUse() const { return inUse_; }

    static constexpr size_t kLargest = 128;
    TKPoolId pool;

private:
    static constexpr size_t kStep = 8;
    static constexpr size_t kClasses = kLargest / kStep;
    static constexpr uint32_t kBlockBytes = 16384;

    struct Block {
        Block* next;
    };
    Block* blocks_ = nullptr;
    void* free_[kClasses] = {};
    char* bump_ = nullptr;
    char* bumpEnd_ = nullptr;
    size_t inUse_ = 0;
};
