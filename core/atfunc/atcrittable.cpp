// The trimmed mean and the most frequent value, over a table of distinct values with their
// counts in ascending order, gathered in chunks of at most 1000 values: each chunk after the
// first takes only values above the largest of the one before.
#include "core/atfunc/atcriteria.h"

#include "core/formula/fmstack.h"
#include "framework/kernel/tkmemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kTableEntries = 1000;

struct Entry {
    double value;
    uint32_t count;
};

// The table of the chunk being gathered; a walk's callback reaches it here.
struct Table {
    Entry* entries = nullptr;  // kTableEntries, from the general pool
    uint32_t used = 0;
    bool above = false;  // only values above bound are taken
    double bound = 0;
    bool err = false, na = false;

    Table()
    {
        entries =
            static_cast<Entry*>(TKMemAlloc(kTKGeneralPool, kTableEntries * sizeof(Entry), 0, kTKCleanupNone));
    }
    ~Table() { TKMemFree(entries); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    void Add(double x)
    {
        if (above && !(x > bound)) return;
        Entry* end = entries + used;
        Entry* at = std::lower_bound(entries, end, x, [](const Entry& e, double v) { return e.value < v; });
        if (at != end && at->value == x) {
            ++at->count;
            return;
        }
        // A full chunk keeps its smallest values; the largest one goes to a later chunk.
        if (used == kTableEntries) {
            if (at == end) return;
            --used, --end;
        }
        std::memmove(at + 1, at, size_t(end - at) * sizeof(Entry));
        *at = {x, 1};
        ++used;
    }
};
Table* gTable = nullptr;

void Gather()
{
    uint8_t kind = NStackClassifyAt(0);
    if (kind == kFMTagErr)
        gTable->err = true;
    else if (kind == kFMTagNA)
        gTable->na = true;
    else
        gTable->Add(kind == kFMTagNumber ? FMNStackAt(0)->number : 0.0);  // texts and blanks are 0
    FMNStackDrop();
}

// Gathers the next chunk from the values arguments that lie above the above entries; the number
// of values the walks delivered, or -1 when a range could not be read.
int64_t GatherChunk(Table& t, uint32_t values, uint32_t above)
{
    if (t.used) {
        t.bound = t.entries[t.used - 1].value;
        t.above = true;
        t.used = 0;
    }
    gTable = &t;
    FMNStackPushZero();  // what a walk turns into ERR when a range cannot be read
    int64_t delivered = 0;
    for (uint32_t i = 0; i < values; ++i) {
        FMNStackPushCopy(above + 1 + values - 1 - i);
        delivered += FMArgForEachCell(Gather);
        if (NStackClassifyAt(0) == kFMTagErr) delivered = -1;
    }
    FMNStackDrop();
    gTable = nullptr;
    return delivered;
}

// Room for the walk of the arguments beside them, which must be there; else ERR.
bool Ready(int32_t count, uint32_t values, Table& t)
{
    if (count < 1 || FMNStackDepth() < uint32_t(count) || values == 0 || FMNStackRoom() < 4 || !t.entries) {
        NStackDropPushErr(count > 0 ? uint32_t(count) : 0);
        return false;
    }
    return true;
}

void Replace(uint32_t count, const Table& t, double r)
{
    FMNStackDropN(count);
    if (t.err || !std::isfinite(r))
        FMNStackPushErr();
    else if (t.na)
        FMNStackPushNA();
    else
        NStackPushReal(r);
}

}  // namespace

void AtTrimmedMean(int32_t count)
{
    Table t;
    uint32_t values = count > 0 ? uint32_t(count - 1) : 0;
    if (!Ready(count, values, t)) return;
    double f = FMNStackAt(0)->number;
    if (NStackClassifyAt(0) != kFMTagNumber || !(f >= 0 && f < 1)) {
        NStackDropPushErr(uint32_t(count));
        return;
    }
    int64_t n = GatherChunk(t, values, 1);
    if (n <= 0 || t.err || t.na) {
        Replace(uint32_t(count), t, n <= 0 ? FMErrValue() : 0.0);
        return;
    }
    // The same number of values goes from each end.
    uint64_t skip = uint64_t(std::floor(double(n) * f / 2)), m = uint64_t(n) - 2 * skip, take = m;
    long double sum = 0;
    while (take) {
        for (uint32_t i = 0; i < t.used && take; ++i) {
            uint64_t c = t.entries[i].count, dropped = std::min(skip, c);
            skip -= dropped, c -= dropped;
            uint64_t taken = std::min(take, c);
            sum += (long double)t.entries[i].value * taken;
            take -= taken;
        }
        if (take && (GatherChunk(t, values, 1) < 0 || !t.used)) break;
    }
    Replace(uint32_t(count), t, take ? FMErrValue() : double(sum / m));
}

void AtMostFrequent(int32_t count)
{
    Table t;
    uint32_t values = count > 0 ? uint32_t(count) : 0;
    if (!Ready(count, values, t)) return;
    bool found = false;
    double best = 0;
    uint32_t bestCount = 1;  // a value must occur more than once
    for (int64_t n = GatherChunk(t, values, 0); n > 0 && t.used && !t.err && !t.na;
         n = GatherChunk(t, values, 0)) {
        // On a tie the smallest value kept so far stays.
        for (uint32_t i = 0; i < t.used; ++i) {
            if (t.entries[i].count <= bestCount) continue;
            found = true;
            best = t.entries[i].value;
            bestCount = t.entries[i].count;
        }
    }
    Replace(uint32_t(count), t, found ? best : FMErrValue());
}
