// The readers index: for every cell and range that the chain's formulas read, the formulas that
// read it, gathered by the natural order as it visits their operands and built when the pass
// closes. A recalculation mark then finds the formulas that may test positive for it (their
// candidate bits), so that the walks test those alone instead of every formula of the chain.
// A reference that can change what it stands for without a relink (a link to another file)
// makes its formula a candidate of every mark. Any change that needs a relink makes the index
// stop answering until the next pass builds it again.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmref.h"
#include "core/system/cmpool.h"

#include <algorithm>
#include <vector>

uint64_t* gCMCandidates = nullptr;

namespace {

// Inline cells by their column and sheet and the group of 32 rows they lie in: the key is the
// packed address without its five lowest row bits, so that the rows of a column run in order.
uint32_t CellKey(CMCellAddr a) { return a >> 5; }
// Ranges by sheet, group of eight columns and span of 512 rows.
uint32_t BucketKey(uint32_t sheet, uint32_t column, uint32_t row)
{
    return sheet << 12 | (column >> 3) << 7 | row >> 9;
}
constexpr uint32_t kWideBuckets = 256;  // a range over more buckets is tested on every mark
constexpr uint32_t kNoRange = 0xFFFFFFFF;
constexpr CMRefHandle kHandlesMax = 1u << 24;

struct Box {
    uint32_t s1, s2, c1, c2, r1, r2;
};

Box BoxOf(CMCellAddr first, CMCellAddr last)
{
    return {
        std::min(CMAddrSheet(first), CMAddrSheet(last)),   std::max(CMAddrSheet(first), CMAddrSheet(last)),
        std::min(CMAddrColumn(first), CMAddrColumn(last)), std::max(CMAddrColumn(first), CMAddrColumn(last)),
        std::min(CMAddrRow(first), CMAddrRow(last)),       std::max(CMAddrRow(first), CMAddrRow(last))};
}

bool Meet(const Box& a, const Box& b)
{
    return a.s1 <= b.s2 && b.s1 <= a.s2 && a.c1 <= b.c2 && b.c1 <= a.c2 && a.r1 <= b.r2 && b.r1 <= a.r2;
}

uint64_t Buckets(const Box& b)
{
    return uint64_t(b.s2 - b.s1 + 1) * ((b.c2 >> 3) - (b.c1 >> 3) + 1) * ((b.r2 >> 9) - (b.r1 >> 9) + 1);
}

// What a pass gathers, with the positions the pass knows.
struct Gathered {
    std::vector<uint64_t> cells;  // key << 32 | reader
    std::vector<uint64_t> uses;  // range << 32 | reader
    std::vector<uint32_t> always;
    std::vector<CMRefHandle> handles;  // of each range
    std::vector<Box> boxes;
    std::vector<uint8_t> spatial;  // the range's cells count for marks
    std::vector<uint32_t> rangeOf;  // by handle, kNoRange for a handle not met yet
};

// A sorted list of keys with the values under each: values[starts[i] .. starts[i + 1]).
struct Table {
    uint32_t count = 0;
    uint32_t* keys = nullptr;
    uint32_t* starts = nullptr;
    uint32_t* values = nullptr;
    uint32_t valueCount = 0;
};

struct Index {
    bool valid = false;
    bool marksBefore = false;  // marks set before it was built: every formula is a candidate
    bool alwaysDone = false;  // the formulas of every mark are candidates since the last clear
    // The words of candidate bits set since the last clear, from..to, so that clearing costs
    // what was set (none while from is past to).
    uint32_t setFrom = 0xFFFFFFFF, setTo = 0;
    uint32_t positions = 0;
    Table cells;  // cell key -> readers
    Table buckets;  // bucket key -> ranges
    Table users;  // range -> readers
    Table handles;  // handle -> its range (one value)
    Box* boxes = nullptr;
    uint8_t* spatial = nullptr;
    uint32_t rangeCount = 0;
    uint32_t* wide = nullptr;  // ranges over too many buckets
    uint32_t wideCount = 0;
    uint32_t* always = nullptr;
    uint32_t alwaysCount = 0;
    uint32_t joinedFrom = 0;  // always[joinedFrom..]: formulas that joined without a relink
} gIndex;

constexpr uint32_t kJoinedMost = 256;  // then the next formula that joins asks for a relink

Gathered* gGathered = nullptr;

template <typename T>
T* HeapArray(size_t n)
{
    return static_cast<T*>(CMPoolAlloc(CMDataHeap(), uint32_t(std::max<size_t>(n, 1) * sizeof(T))));
}

void FreeTable(Table& t)
{
    CMMemFree(t.keys);
    CMMemFree(t.starts);
    CMMemFree(t.values);
    t = Table{};
}

void FreeIndex()
{
    Index& x = gIndex;
    FreeTable(x.cells);
    FreeTable(x.buckets);
    FreeTable(x.users);
    FreeTable(x.handles);
    CMMemFree(x.boxes);
    CMMemFree(x.spatial);
    CMMemFree(x.wide);
    CMMemFree(x.always);
    CMMemFree(gCMCandidates);
    gCMCandidates = nullptr;
    x = Index{};
}

// Pairs key << 32 | value in the order of their keys (a key's values in any order): as they
// are when gathered in that order, else by the key's bytes, the lowest first.
void SortByKeys(std::vector<uint64_t>& pairs)
{
    auto byKey = [](uint64_t a, uint64_t b) { return a >> 32 < b >> 32; };
    if (std::is_sorted(pairs.begin(), pairs.end(), byKey)) return;
    std::vector<uint64_t> other(pairs.size());
    for (uint32_t shift = 32; shift < 64; shift += 8) {
        size_t starts[257] = {};
        for (uint64_t e : pairs) ++starts[((e >> shift) & 0xFF) + 1];
        // A byte that all keys share moves nothing.
        if (starts[((pairs[0] >> shift) & 0xFF) + 1] == pairs.size()) continue;
        for (uint32_t d = 0; d < 256; ++d) starts[d + 1] += starts[d];
        for (uint64_t e : pairs) other[starts[(e >> shift) & 0xFF]++] = e;
        pairs.swap(other);
    }
}

// A table from pairs key << 32 | value, sorted here.
bool BuildTable(std::vector<uint64_t>& pairs, Table& t)
{
    SortByKeys(pairs);
    uint32_t keys = 0;
    for (size_t i = 0; i < pairs.size(); ++i) keys += i == 0 || (pairs[i] >> 32) != (pairs[i - 1] >> 32);
    t.keys = HeapArray<uint32_t>(keys);
    t.starts = HeapArray<uint32_t>(keys + 1);
    t.values = HeapArray<uint32_t>(pairs.size());
    if (!t.keys || !t.starts || !t.values) return false;
    t.count = keys;
    t.valueCount = uint32_t(pairs.size());
    uint32_t k = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i == 0 || (pairs[i] >> 32) != (pairs[i - 1] >> 32)) {
            t.keys[k] = uint32_t(pairs[i] >> 32);
            t.starts[k++] = uint32_t(i);
        }
        t.values[i] = uint32_t(pairs[i]);
    }
    t.starts[k] = uint32_t(pairs.size());
    return true;
}

// The values under a key, or an empty run.
std::pair<const uint32_t*, const uint32_t*> Find(const Table& t, uint32_t key)
{
    const uint32_t* at = std::lower_bound(t.keys, t.keys + t.count, key);
    if (at == t.keys + t.count || *at != key) return {nullptr, nullptr};
    size_t i = size_t(at - t.keys);
    return {t.values + t.starts[i], t.values + t.starts[i + 1]};
}

void Candidate(uint32_t p)
{
    Index& x = gIndex;
    if (p >= x.positions) return;
    uint32_t word = p >> 6;
    gCMCandidates[word] |= uint64_t(1) << (p & 63);
    x.setFrom = std::min(x.setFrom, word);
    x.setTo = std::max(x.setTo, word);
}

void CandidatesOf(uint32_t range)
{
    for (uint32_t i = gIndex.users.starts[range]; i < gIndex.users.starts[range + 1]; ++i)
        Candidate(gIndex.users.values[i]);
}

// Every mark also reaches the formulas that may read anything.
bool Answering()
{
    Index& x = gIndex;
    if (!x.valid || x.marksBefore) return false;
    if (!x.alwaysDone) {
        x.alwaysDone = true;
        for (uint32_t i = 0; i < x.alwaysCount; ++i) Candidate(x.always[i]);
    }
    return true;
}

// The ranges whose cells count for marks and meet the box.
template <typename Fn>
void RangesMeeting(const Box& box, Fn fn)
{
    const Index& x = gIndex;
    auto test = [&](uint32_t r) {
        if (x.spatial[r] && Meet(x.boxes[r], box)) fn(r);
    };
    for (uint32_t i = 0; i < x.wideCount; ++i) test(x.wide[i]);
    if (Buckets(box) > x.rangeCount) {
        for (uint32_t r = 0; r < x.rangeCount; ++r)
            if (Buckets(x.boxes[r]) <= kWideBuckets) test(r);
        return;
    }
    // A range in several buckets that the box covers is met once per bucket; candidates are
    // bits, so that costs nothing but the test.
    for (uint32_t s = box.s1; s <= box.s2; ++s)
        for (uint32_t g = box.c1 >> 3; g <= box.c2 >> 3; ++g)
            for (uint32_t span = box.r1 >> 9; span <= box.r2 >> 9; ++span) {
                auto [from, to] = Find(x.buckets, BucketKey(s, g << 3, span << 9));
                for (const uint32_t* r = from; r < to; ++r) test(*r);
            }
}

// Whether the formula at a position reads the cell, inline or through a reference (one that
// cannot be resolved counts as reading it).
bool ReadsCell(uint32_t position, CMCellAddr a)
{
    const CMFormulaRecord* r = position < gCMChainView.end ? gCMChainView.records[position] : nullptr;
    if (!r) return false;
    const uint8_t* code = CMFormulaCode(r);
    const uint8_t* end = code + CMFormulaLength(r);
    for (const uint8_t* e = code; CMCodeElemWithin(e, end); e = CMCodeElemNextEx(e)) {
        if (*e == kCMOpCell && CMCodeWordAt(e + 2) == a) return true;
        if (*e != kCMOpRef) continue;
        const CMRefRecord* ref = CMRefGet(CMCodeWordAt(e + 1));
        CMRefRecord range;
        if (!ref) continue;
        if (CMRefResolve(ref, &range, 2) != 0 || Meet(BoxOf(range.first, range.last), BoxOf(a, a)))
            return true;
    }
    return false;
}

}  // namespace

void CMReadersBegin()
{
    delete gGathered;
    gGathered = new (std::nothrow) Gathered;
}

void CMReadersCell(uint32_t reader, CMCellAddr a)
{
    if (!gGathered) return;
    try {
        gGathered->cells.push_back(uint64_t(CellKey(a)) << 32 | reader);
    } catch (const std::bad_alloc&) {
        delete gGathered;
        gGathered = nullptr;
    }
}

void CMReadersRef(uint32_t reader, CMRefHandle handle)
{
    Gathered* g = gGathered;
    if (!g) return;
    try {
        // Handles number the table's records from 1 on, at most 2^22 of them: a larger one is
        // damaged code, and the index is not built.
        if (handle > kHandlesMax) throw std::bad_alloc();
        if (handle >= g->rangeOf.size()) g->rangeOf.resize(size_t(handle) + handle / 2 + 1, kNoRange);
        uint32_t& range = g->rangeOf[handle];
        if (range == kNoRange) {
            range = uint32_t(g->handles.size());
            // What the recalculation marks reach: the cells of a range or a name's range of this
            // store; a range of a linked file stands for other cells once that file loads.
            const CMRefRecord* ref = CMRefGet(handle);
            uint8_t kind = ref ? ref->kind & 0x0F : 0;
            const CMRefRecord* target = kind == kCMRefName ? CMRefDeref(ref) : ref;
            bool cells = kind == kCMRefCell || kind == kCMRefName || kind == kCMRefPlainRange;
            bool linked = cells && target && target->fileId < -2;
            CMRefRecord box{};
            bool spatial = cells && !linked && CMRefResolve(ref, &box, 2) == 0;
            g->handles.push_back(handle);
            g->boxes.push_back(BoxOf(box.first, box.last));
            g->spatial.push_back(spatial ? 1 : linked ? 2 : 0);
        }
        if (g->spatial[range] == 2) g->always.push_back(reader);
        g->uses.push_back(uint64_t(range) << 32 | reader);
    } catch (const std::bad_alloc&) {
        delete gGathered;
        gGathered = nullptr;
    }
}

void CMReadersEnd(const uint32_t* moved)
{
    FreeIndex();
    Gathered* g = gGathered;
    gGathered = nullptr;
    if (!g) return;
    Index& x = gIndex;
    bool built = true;
    try {
        for (uint64_t& e : g->cells) e = (e & ~0xFFFFFFFFull) | moved[uint32_t(e)];
        for (uint64_t& e : g->uses) e = (e & ~0xFFFFFFFFull) | moved[uint32_t(e)];
        for (uint32_t& p : g->always) p = moved[p];
        std::vector<uint64_t> buckets, handles;
        std::vector<uint32_t> wide;
        uint32_t n = uint32_t(g->handles.size());
        for (uint32_t r = 0; r < n; ++r) {
            handles.push_back(uint64_t(g->handles[r]) << 32 | r);
            if (g->spatial[r] != 1) continue;
            const Box& b = g->boxes[r];
            if (Buckets(b) > kWideBuckets) {
                wide.push_back(r);
                continue;
            }
            for (uint32_t s = b.s1; s <= b.s2; ++s)
                for (uint32_t gr = b.c1 >> 3; gr <= b.c2 >> 3; ++gr)
                    for (uint32_t span = b.r1 >> 9; span <= b.r2 >> 9; ++span)
                        buckets.push_back(uint64_t(BucketKey(s, gr << 3, span << 9)) << 32 | r);
        }
        built =
            BuildTable(g->cells, x.cells) && BuildTable(buckets, x.buckets) && BuildTable(handles, x.handles);
        // Users by range: every range has a run, empty or not.
        SortByKeys(g->uses);
        x.users.starts = HeapArray<uint32_t>(n + 1);
        x.users.values = HeapArray<uint32_t>(g->uses.size());
        x.boxes = HeapArray<Box>(n);
        x.spatial = HeapArray<uint8_t>(n);
        x.wide = HeapArray<uint32_t>(wide.size());
        x.always = HeapArray<uint32_t>(g->always.size());
        x.positions = gCMChain.count;
        gCMCandidates = HeapArray<uint64_t>(x.positions / 64 + 1);
        built = built && x.users.starts && x.users.values && x.boxes && x.spatial && x.wide && x.always &&
                gCMCandidates;
        if (built) {
            size_t u = 0;
            for (uint32_t r = 0; r <= n; ++r) {
                x.users.starts[r] = uint32_t(u);
                while (u < g->uses.size() && (g->uses[u] >> 32) == r)
                    x.users.values[u] = uint32_t(g->uses[u]), ++u;
            }
            std::copy(g->boxes.begin(), g->boxes.end(), x.boxes);
            std::copy(g->spatial.begin(), g->spatial.end(), x.spatial);
            std::copy(wide.begin(), wide.end(), x.wide);
            std::copy(g->always.begin(), g->always.end(), x.always);
            std::fill(gCMCandidates, gCMCandidates + x.positions / 64 + 1, 0);
            x.rangeCount = n;
            x.wideCount = uint32_t(wide.size());
            x.alwaysCount = x.joinedFrom = uint32_t(g->always.size());
        }
    } catch (const std::bad_alloc&) {
        built = false;
    }
    delete g;
    if (!built) {
        FreeIndex();
        return;
    }
    x.valid = true;
    const CMRecalcRun& run = gCMRecalc;
    x.marksBefore =
        run.rangeWhole ||
        (run.state & (kCMStateCellMarks | kCMStateGlobalRefs | kCMStateFileRefs | kCMStateSharedRefs));
}

void CMReadersForget()
{
    delete gGathered;
    gGathered = nullptr;
    // Every store of a formula forgets: once is enough.
    if (gIndex.valid || gCMCandidates) FreeIndex();
}

// The chain only grows past the positions of the index with formulas that wait for a relink,
// which forgets the index; the test keeps the candidate bits from being read past their end.
bool CMReadersAnswer() { return gIndex.valid && !gIndex.marksBefore && gCMChainView.end <= gIndex.positions; }

bool CMReadersJoin(uint32_t position)
{
    Index& x = gIndex;
    if (!x.valid || position != x.positions || x.alwaysCount - x.joinedFrom >= kJoinedMost) return false;
    auto* always =
        static_cast<uint32_t*>(CMMemRealloc(x.always, (x.alwaysCount + 1) * uint32_t(sizeof(uint32_t))));
    if (!always) return false;
    x.always = always;
    uint32_t words = x.positions / 64 + 1, grown = (x.positions + 1) / 64 + 1;
    if (grown > words) {
        auto* bits = static_cast<uint64_t*>(CMMemRealloc(gCMCandidates, grown * uint32_t(sizeof(uint64_t))));
        if (!bits) return false;
        gCMCandidates = bits;
        gCMCandidates[words] = 0;
    }
    x.always[x.alwaysCount++] = position;
    ++x.positions;
    // The marks since the last clear reached every formula of that list already.
    if (x.alwaysDone) Candidate(position);
    return true;
}

bool CMReadersMayRead(CMCellAddr a)
{
    const Index& x = gIndex;
    // Formulas with links to other files may come to read any cell once those load.
    if (!x.valid || x.joinedFrom) return true;
    auto [from, to] = Find(x.cells, CellKey(a));
    for (const uint32_t* p = from; p < to; ++p)
        if (ReadsCell(*p, a)) return true;
    for (uint32_t i = x.joinedFrom; i < x.alwaysCount; ++i)
        if (ReadsCell(x.always[i], a)) return true;
    bool met = false;
    RangesMeeting(BoxOf(a, a), [&](uint32_t) { met = true; });
    return met;
}

void CMReadersOfCell(CMCellAddr a)
{
    if (!Answering()) return;
    auto [from, to] = Find(gIndex.cells, CellKey(a));
    for (const uint32_t* p = from; p < to; ++p) Candidate(*p);
    Box cell = BoxOf(a, a);
    RangesMeeting(cell, CandidatesOf);
}

void CMReadersOfRange(CMCellAddr first, CMCellAddr last)
{
    if (!Answering()) return;
    Box box = BoxOf(first, last);
    const Table& t = gIndex.cells;
    for (uint32_t s = box.s1; s <= box.s2; ++s)
        for (uint32_t c = box.c1; c <= box.c2; ++c) {
            uint32_t lo = CellKey(CMAddrMake(c, box.r1, s)), hi = CellKey(CMAddrMake(c, box.r2, s));
            for (const uint32_t* k = std::lower_bound(t.keys, t.keys + t.count, lo);
                 k < t.keys + t.count && *k <= hi; ++k) {
                size_t i = size_t(k - t.keys);
                for (uint32_t v = t.starts[i]; v < t.starts[i + 1]; ++v) Candidate(t.values[v]);
            }
        }
    RangesMeeting(box, CandidatesOf);
}

void CMReadersOfRef(CMRefHandle handle)
{
    if (!Answering()) return;
    auto [from, to] = Find(gIndex.handles, handle);
    if (from < to) CandidatesOf(*from);
}

void CMReadersClearCandidates()
{
    Index& x = gIndex;
    x.marksBefore = false;
    x.alwaysDone = false;
    if (gCMCandidates && x.setFrom <= x.setTo)
        std::fill(gCMCandidates + x.setFrom, gCMCandidates + x.setTo + 1, 0);
    x.setFrom = 0xFFFFFFFF;
    x.setTo = 0;
}
