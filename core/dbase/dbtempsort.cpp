// Sorting a temporary record store by keys: each page sorted in memory by moving its slot
// directories (never the value bytes), then the pages merged two runs at a time through the
// spill files, equal keys keeping their order.
#include "core/dbase/dbtemp_internal.h"

#include "core/formula/fmstack.h"
#include "framework/kernel/tkframe.h"

#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// One run of pages read through a page buffer of its own.
struct Reader {
    int fd;
    uint32_t page;  // the file page in the buffer
    uint8_t* buffer;
    uint32_t at;
    bool done;
};

bool LoadPage(Reader& r, uint32_t page)
{
    r.page = page;
    r.at = kDBPageHeader;
    if (pread(r.fd, r.buffer, kDBPageSize, off_t(page) * kDBPageSize) != ssize_t(kDBPageSize)) return false;
    return true;
}

// Steps to the next record of the run; done after the last page of the run.
void Advance(Reader& r, uint32_t recordSize)
{
    r.at += recordSize;
    while (!r.done && DBTempAtEnd(r.buffer, r.at)) {
        if (DBPageWord(r.buffer, 8) || !LoadPage(r, r.page + 1)) r.done = true;
    }
}

// The first page of each run of a file, the runs ending at pages marked last of their run.
std::vector<uint32_t> RunStarts(int fd, uint32_t pages)
{
    std::vector<uint32_t> starts;
    uint8_t header[12];
    bool fresh = true;
    for (uint32_t p = 0; p < pages; ++p) {
        if (fresh) starts.push_back(p);
        if (pread(fd, header, sizeof header, off_t(p) * kDBPageSize) != ssize_t(sizeof header)) break;
        fresh = DBPageWord(header, 8) != 0;
    }
    return starts;
}

void EndRun(DBTempFile* out)
{
    if (!DBPageWord(out->page, 4)) return;
    DBPageSetWord(out->page, 8, 1);
    DBTempFlushPage(out);
}

// Merges the runs of in's file pairwise into out's file, which is written from its start.
uint32_t MergePass(DBTempFile* in, DBTempFile* out, uint32_t recordSize, TKChunkList* keys, bool* unique)
{
    std::vector<uint32_t> starts = RunStarts(in->fd, in->pagesWritten);
    out->pagesWritten = 0;
    DBTempResetPage(out);
    DBPageSetWord(out->page, 0, 0);
    std::vector<uint8_t> second(kDBPageSize);
    for (size_t i = 0; i < starts.size(); i += 2) {
        Reader a{in->fd, 0, in->page, kDBPageHeader, false};
        Reader b{in->fd, 0, second.data(), kDBPageHeader, i + 1 >= starts.size()};
        if (!LoadPage(a, starts[i])) a.done = true;
        if (!b.done && !LoadPage(b, starts[i + 1])) b.done = true;
        if (!a.done && DBTempAtEnd(a.buffer, a.at)) Advance(a, 0);
        if (!b.done && DBTempAtEnd(b.buffer, b.at)) Advance(b, 0);
        while (!a.done || !b.done) {
            bool takeA =
                b.done || (!a.done && DBTempCompareKeys(a.buffer, a.at, b.buffer, b.at, keys, unique) <= 0);
            Reader& r = takeA ? a : b;
            DBTempCopyRecord(out, r.buffer, r.at, recordSize);
            Advance(r, recordSize);
        }
        EndRun(out);
    }
    return uint32_t((starts.size() + 1) / 2);
}

}  // namespace

int DBTempCompareKeys(const uint8_t* pa, uint32_t ra, const uint8_t* pb, uint32_t rb, TKChunkList* keys,
                      bool* unique)
{
    TKChunkIter it;
    DBChunkIterBegin(keys, &it);
    while (auto* k = static_cast<DBKey*>(DBChunkIterNext(&it))) {
        DBSlotPush(pa, ra + k->position * kDBSlotSize);
        DBSlotPush(pb, rb + k->position * kDBSlotSize);
        // The comparison answers the sign of the top (b) against the one below it (a).
        int sign = -FMNStackCompare(1);
        FMNStackDrop2();
        if (sign) return k->direction == 1 ? -sign : sign;
    }
    *unique = false;
    return 0;
}

void DBTempSort(DBCursor* c)
{
    TKChunkList* keys = c->sortKeys2 ? c->sortKeys2 : c->sortKeys;
    if (!DBCount(keys)) return;
    DBTempFile* s = c->store;
    DBTempRewind(c);
    bool unique = true;
    uint32_t recordSize = s->recordSize;
    auto sortPage = [&](uint8_t* page) {
        std::vector<uint32_t> records;
        for (uint32_t at = kDBPageHeader; !DBTempAtEnd(page, at); at += recordSize) records.push_back(at);
        std::stable_sort(records.begin(), records.end(), [&](uint32_t x, uint32_t y) {
            return x != y && DBTempCompareKeys(page, x, page, y, keys, &unique) < 0;
        });
        std::vector<uint8_t> slots(records.size() * recordSize);
        for (size_t i = 0; i < records.size(); ++i)
            std::memcpy(slots.data() + i * recordSize, page + records[i], recordSize);
        if (!slots.empty()) std::memcpy(page + kDBPageHeader, slots.data(), slots.size());
    };
    if (s->fd < 0) {
        sortPage(s->page);
        s->unique = unique;
        return;
    }
    // Every page sorted becomes a run of one page in a second store's file.
    DBTempFile* runs = DBTempNewStore(c->pool);
    runs->recordSize = recordSize;
    runs->fields = s->fields;
    uint32_t pages = s->pagesWritten;
    for (uint32_t p = 0; p < pages; ++p) {
        if (p > 0 && DBTempReadPage(s)) break;
        sortPage(s->page);
        std::memcpy(runs->page, s->page, kDBPageSize);
        runs->writeOffset = kDBPageHeader + DBPageWord(runs->page, 4) * recordSize;
        runs->valueStart = 0;
        EndRun(runs);
    }
    // Passes alternate between the two files until one run is left.
    DBTempFile *in = runs, *out = s;
    uint32_t count = pages;
    while (count > 1) {
        count = MergePass(in, out, recordSize, keys, &unique);
        std::swap(in, out);
    }
    // The sorted file is the one read last: it must be the cursor's store's.
    if (in != s) DBTempSwapFiles(s, runs);
    DBTempFree(runs);
    DBTempSeekStart(s);
    DBTempReadPage(s);
    s->dirty = false;
    s->readOffset = kDBPageHeader;
    s->unique = unique;
}
