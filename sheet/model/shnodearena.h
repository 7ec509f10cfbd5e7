// Memory of a component's runs and run lists: cells of a few fixed sizes (in steps of four
// bytes) carved from blocks of the display database's pool and kept on free lists by size,
// so that a run costs its own bytes and no block header. Every cell has a 32-bit number
// valid in the whole process (its block's number and its place in the block), with which
// runs link each other instead of pointers. The blocks go back to the pool with the arena.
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

    // A cell of at least size bytes (at most kLargest), not cleared, aligned to eight bytes
    // when size is a multiple of eight and to four otherwise; raises out of memory.
    void* Alloc(size_t size);
    void Free(void* cell, size_t size);  // size as given to Alloc
    size_t CellsInUse() const { return inUse_; }

    static constexpr size_t kLargest = 128;
    static constexpr uint32_t kBlockBytes = 16384;
    TKPoolId pool;

private:
    static constexpr size_t kStep = 4;
    static constexpr size_t kClasses = kLargest / kStep;
    static size_t ClassOf(size_t size);

    struct Block {
        Block* next;
    };
    Block* blocks_ = nullptr;
    void* free_[kClasses] = {};
    char* bump_ = nullptr;
    char* bumpEnd_ = nullptr;
    size_t inUse_ = 0;
};

// The cell of a number (0: null) and the number of a cell of any arena (null: 0).
void* SHArenaCellAt(uint32_t number);
uint32_t SHArenaCellNumber(const void* cell);
