// The generic sort: partitions by the median of three on an explicit stack down to parts of at
// most nine positions, then one insertion pass over the whole array.
#include "core/cellmgr/cmsort.h"

namespace {

constexpr int32_t kSmall = 8;  // parts whose last minus first is at most this are left to the insertion pass
constexpr int kStackPairs = 25;  // the larger part is pushed, so the stack holds at most log2(n) pairs

struct Part {
    int32_t first, last;
};

}  // namespace

uint32_t CMQuickSort(uint32_t n, CMSortCompareFn compare, CMSortSwapFn swap, void* user)
{
    auto less = [&](int32_t i, int32_t j) { return compare(uint32_t(i), uint32_t(j), user) < 0; };
    auto greater = [&](int32_t i, int32_t j) { return compare(uint32_t(i), uint32_t(j), user) > 0; };
    uint32_t rc = 0;
    auto stopped = [&](int32_t i, int32_t j) { return (rc = swap(uint32_t(i), uint32_t(j), user)) != 0; };
    if (n > uint32_t(kSmall + 1)) {
        Part stack[kStackPairs];
        int depth = 0;
        int32_t first = 0, last = int32_t(n) - 1;
        for (;;) {
            int32_t mid = (first + last) >> 1;
            if (greater(first, mid) && stopped(first, mid)) return rc;
            if (greater(first, last) && stopped(first, last)) return rc;
            if (greater(mid, last) && stopped(mid, last)) return rc;
            if (stopped(first + 1, mid)) return rc;
            const int32_t p = first + 1;
            int32_t l = p, h = last;
            // The element at last is not below the pivot and the pivot stops the downward scan;
            // the bounds guard a compare that is not consistent.
            for (;;) {
                do ++l;
                while (l < last && less(l, p));
                do --h;
                while (h > p && greater(h, p));
                if (h < l) break;
                if (stopped(h, l)) return rc;
            }
            if (stopped(p, h)) return rc;
            int32_t left = (h - 1) - first, right = last - l;
            if (right < left) {
                if (left > kSmall) {
                    if (right <= kSmall) {
                        last = h - 1;
                        continue;
                    }
                    if (depth < kStackPairs) {
                        stack[depth++] = {first, h - 1};
                        first = l;
                        continue;
                    }
                }
            } else if (right > kSmall) {
                if (left <= kSmall) {
                    first = l;
                    continue;
                }
                if (depth < kStackPairs) {
                    stack[depth++] = {l, last};
                    last = h - 1;
                    continue;
                }
            }
            if (!depth) break;
            first = stack[--depth].first;
            last = stack[depth].last;
        }
    }
    // From the end toward the start: an element that sorts before its left neighbour carries the
    // neighbour along the sorted tail.
    for (int32_t i = int32_t(n) - 1; i >= 1; --i) {
        if (!less(i, i - 1)) continue;
        for (int32_t j = i;; ++j) {
            if (stopped(j - 1, j)) return rc;
            if (j + 1 == int32_t(n) || !less(j + 1, j)) break;
        }
    }
    return 0;
}
