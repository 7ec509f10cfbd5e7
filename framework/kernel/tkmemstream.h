// Memory streams: bytes in pages of 1 KB from a pool of their own ("MemoryStream"), shared
// by the streams that a memory storage hands out. The size is the highest position ever
// written. User-interface thread only.
#pragma once

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstream.h"

#include <cstdint>
#include <string>

inline constexpr uint32_t kTKMemPageSize = 1024;

struct TKMemPage {
    TKMemPage* next;
    uint32_t offset;  // of its first byte
    uint8_t data[kTKMemPageSize];
};

// The pages of one or more memory streams.
struct TKPageList {
    TKMemPage* first;
    TKMemPage* current;
    TKPoolId pool;
    uint64_t size;  // high-water mark of the bytes written
};

class TKcPageStream : public TKcStream {
protected:
    using TKcStream::TKcStream;
};

class TKcMemoryStream : public TKcPageStream {
public:
    // With a page list and a pool of its own (TKMemoryStreamCtor).
    explicit TKcMemoryStream(uint16_t mode);
    // On a shared page list; access mode 3 empties it (TKSharedMemoryStreamCtor).
    TKcMemoryStream(TKPageList* pages, TKcStorageRoot* owner, uint8_t access, uint16_t mode);
    ~TKcMemoryStream() override;  // an owner frees its pages, pool and page list

    uint32_t Read(void* buffer, uint32_t count, uint32_t* got) override;  // stops where the bytes end
    void Write(const void* data, uint32_t count) override;  // makes the pages it needs
    void WriteLine(const char*, uint32_t) override {}
    uint64_t Seek(int64_t distance, uint32_t method) override;
    uint64_t Tell() override { return position; }
    uint64_t Size() override { return Pages()->size; }
    // Pages have no file behind them: these do nothing.
    void Truncate(uint64_t) override {}
    void Lock() override {}
    void Unlock() override {}
    void Reopen() override {}
    void Commit() override {}
    void Open(bool, bool) override {}
    void Close() override {}

    virtual void Rewind();  // position 0; access mode 3 empties the pages first
    // The byte at the position, or null; with create the missing pages are made.
    virtual uint8_t* PageAt(uint64_t at, bool create);
    // 1024 - (position mod 1024) while the position lies in the pages, else 0.
    virtual uint32_t BytesLeftInPage(uint64_t at);
    virtual void Reset();  // drops every page (a new pool)

    TKPageList* Pages() const { return static_cast<TKPageList*>(handle); }

    uint64_t position = 0;
};

// Every byte the stream holds, from its start; its position is left at the end.
std::string TKMemoryStreamBytes(TKcMemoryStream* stream);
