// A table that hands out small 32-bit handles for objects of one kind.
// Every kind of the layer (windows, files, modules, keys, global memory) keeps one.
// Safe to use from several threads; the objects themselves are not locked.
#pragma once

#include "platform/win32/w32types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename T>
class W32HandleTable {
public:
    // first: the lowest handle given out; step: the distance between handles
    // (windows use even values, so a handle is never mistaken for a small count).
    explicit W32HandleTable(HANDLE first = 1, HANDLE step = 1) : next_(first), step_(step) {}

    // Takes ownership of the object; returns its new handle.
    HANDLE Add(std::shared_ptr<T> object)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        HANDLE h = next_;
        next_ += step_;
        objects_.emplace(h, std::move(object));
        return h;
    }

    // The object of a handle, or null for an unknown or closed handle. The handles a thread
    // looked up last are answered without the lock while no handle of the table has closed.
    std::shared_ptr<T> Get(HANDLE h) const
    {
        Seen& seen = LastSeen();
        const uint64_t closed = closed_.load(std::memory_order_acquire);
        for (const typename Seen::Entry& e : seen.entries)
            if (e.table == this && e.handle == h && e.closed == closed)
                if (std::shared_ptr<T> object = e.object.lock()) return object;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(h);
        if (it == objects_.end()) return nullptr;
        seen.entries[seen.next] = {this, h, closed_.load(std::memory_order_relaxed), it->second};
        seen.next = (seen.next + 1) % Seen::kEntries;
        return it->second;
    }

    // Forgets a handle; the object lives on while others still hold it. False if unknown.
    bool Remove(HANDLE h)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (objects_.erase(h) == 0) return false;
        closed_.store(Stamp(), std::memory_order_release);
        return true;
    }

    // Calls f(handle, object) for every live handle, in no particular order, on a copy.
    template <typename F>
    void ForEach(F f) const
    {
        std::vector<std::pair<HANDLE, std::shared_ptr<T>>> copy;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            copy.assign(objects_.begin(), objects_.end());
        }
        for (auto& [h, obj] : copy) f(h, obj);
    }

private:
    // A thread's last lookups; weak, so a closed handle's object is not kept alive.
    struct Seen {
        static constexpr size_t kEntries = 4;
        struct Entry {
            const W32HandleTable* table = nullptr;
            HANDLE handle = 0;
            uint64_t closed = 0;
            std::weak_ptr<T> object;
        };
        Entry entries[kEntries];
        size_t next = 0;
    };
    static Seen& LastSeen()
    {
        thread_local Seen seen;
        return seen;
    }
    // Unique across tables, so that a table made where another was never matches its lookups.
    static uint64_t Stamp()
    {
        static std::atomic<uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    std::atomic<uint64_t> closed_{Stamp()};
    mutable std::mutex mutex_;
    std::unordered_map<HANDLE, std::shared_ptr<T>> objects_;
    HANDLE next_;
    HANDLE step_;
};
