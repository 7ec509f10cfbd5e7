// A table that hands out small 32-bit handles for objects of one kind.
// Every kind of the layer (windows, files, modules, keys, global memory) keeps one.
// Safe to use from several threads; the objects themselves are not locked.
#pragma once

#include "platform/win32/w32types.h"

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

    // The object of a handle, or null for an unknown or closed handle.
    std::shared_ptr<T> Get(HANDLE h) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(h);
        return it == objects_.end() ? nullptr : it->second;
    }

    // Forgets a handle; the object lives on while others still hold it. False if unknown.
    bool Remove(HANDLE h)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return objects_.erase(h) != 0;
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
    mutable std::mutex mutex_;
    std::unordered_map<HANDLE, std::shared_ptr<T>> objects_;
    HANDLE next_;
    HANDLE step_;
};
