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
    explicit W32HandleTable(HANDLE first = 1, HANDLE step = 1)
        : serial_(serials_.fetch_add(1, std::memory_order_relaxed) + 1), next_(first), step_(step)
    {
    }

    // Takes ownership of the object; returns its new handle.
    HANDLE Add(std::shared_ptr<T> object)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        HANDLE h = next_;
        next_ += step_;
        objects_.emplace(h, std::move(object));
        return h;
    }

    // The object of a handle, or null for an unknown or closed handle. A painting thread asks
    // for the same few handles over and over: the thread keeps the last ones it was given, and
    // they stand, without the lock, until any handle of the table is forgotten.
    std::shared_ptr<T> Get(HANDLE h) const
    {
        Recent* recent = Recents();
        if (recent) recent += (h / step_) % kRecent;
        if (recent && recent->table == serial_ && recent->handle == h &&
            recent->removals == removals_.load(std::memory_order_acquire))
            if (std::shared_ptr<T> object = recent->object.lock()) return object;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(h);
        if (it == objects_.end()) return nullptr;
        if (recent) *recent = Recent{serial_, h, removals_.load(std::memory_order_relaxed), it->second};
        return it->second;
    }

    // Forgets a handle; the object lives on while others still hold it. False if unknown.
    bool Remove(HANDLE h)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (objects_.erase(h) == 0) return false;
        removals_.fetch_add(1, std::memory_order_release);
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
    static constexpr HANDLE kRecent = 8;
    // A handle this thread was given by the table of that serial, while the table had forgotten
    // `removals` handles. Serials, not addresses: a table made where another was must not
    // answer with the other's objects.
    struct Recent {
        uint64_t table = 0;
        HANDLE handle = 0;
        uint64_t removals = 0;
        std::weak_ptr<T> object;
    };
    // This thread's recent handles; null once the thread's own objects are being destroyed
    // (objects destroyed after them may still close handles).
    static Recent* Recents()
    {
        thread_local bool gone = false;  // trivially destroyed: readable to the thread's end
        struct Kept {
            bool* gone;
            Recent at[kRecent];
            ~Kept() { *gone = true; }
        };
        if (gone) return nullptr;
        thread_local Kept kept{&gone, {}};
        return kept.at;
    }

    static inline std::atomic<uint64_t> serials_{0};
    const uint64_t serial_;
    mutable std::mutex mutex_;
    std::unordered_map<HANDLE, std::shared_ptr<T>> objects_;
    std::atomic<uint64_t> removals_{0};
    HANDLE next_;
    HANDLE step_;
};
