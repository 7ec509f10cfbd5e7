// The decision rules of the selection context: the two transition tables, the text of the
// selection item, the request bits and the templates they name, in the order they run.
#include "sheet/range/shselectioncontext.h"

#include <array>
#include <span>

namespace {

// Decides what has to run when the selection changes, from the flags of the old and the new
// selection, and returns it as a plan without running anything. SHPlanSelectionContext collects
// request bits from the two transition tables and from single flag changes, then turns them into
// handles in a fixed order. A transition that the tables do not hold adds no bits. Everything is
// computed from the arguments and constant tables, so calls share no state.
struct Pair {
    uint32_t next, request;
};
using List = std::span<const Pair>;
// An entry of a table: the previous selection's masked flags and its candidate lists (numbers
// into the table's lists, 0 ends them).
struct Entry {
    uint32_t key;
    // Shorter initialisers are filled up with zeros, which end the list; an entry that uses all
    // seven places ends with the array instead.
    std::array<uint8_t, 7> lists;
};

// Table A: the cell-edit kind (mask 0xF3000).
constexpr Pair kA1[] = {{0x10000, 0x10}, {0x30000, 0x10}, {0x1000, 0x10}, {0x11000, 0x10},
                        {0x31000, 0x10}, {0x41000, 0x10}, {0xC1000, 0x10}};
constexpr Pair kA2[] = {{0x40000, 0x800}, {0xC0000, 0x800}, {0x2000, 0x800}, {0x42000, 0x800},
                        {0xC2000, 0x800}, {0x12000, 0x800}, {0x32000, 0x800}};
constexpr Pair kA3[] = {{0, 0x20},       {0x3000, 0x20},  {0x13000, 0x20},
                        {0x33000, 0x20}, {0x43000, 0x20}, {0xC3000, 0x20}};
constexpr Pair kA4[] = {{0x10000, 0x200}, {0x30000, 0x200}, {0x12000, 0x200}, {0x32000, 0x200},
                        {0x11000, 0x200}, {0x31000, 0x200}, {0x13000, 0x200}, {0x33000, 0x200}};
constexpr Pair kA5[] = {{0x40000, 0x400}, {0xC0000, 0x400}, {0x42000, 0x400}, {0xC2000, 0x400},
                        {0x41000, 0x400}, {0xC1000, 0x400}, {0x43000, 0x400}, {0xC3000, 0x400}};
constexpr Pair kA6[] = {{0, 0x100}, {0x2000, 0x100}, {0x1000, 0x100}, {0x3000, 0x100}};
// A request may combine bits of other lists: 0x210 here is 0x200 from kA4 together with 0x10 from
// kA1.
constexpr Pair kA7[] = {{0x10000, 0x210}, {0x30000, 0x210}, {0x11000, 0x210}, {0x31000, 0x210}};
constexpr Pair kA8[] = {{0x40000, 0xC00}, {0xC0000, 0xC00}, {0x42000, 0xC00}, {0xC2000, 0xC00}};
constexpr Pair kA9[] = {{0, 0x120}, {0x3000, 0x120}};
constexpr Pair kA10[] = {{0x2000, 0x900},  {0x1000, 0x110},  {0x12000, 0xA00}, {0x32000, 0xA00},
                         {0x41000, 0x410}, {0xC1000, 0x410}, {0x13000, 0x220}, {0x33000, 0x220},
                         {0x43000, 0x420}, {0xC3000, 0x420}};
// Place 0 is empty because 0 ends an entry's lists, so kA1 has number 1. Reordering this array
// would redirect every entry of the table.
constexpr List kListsA[] = {{}, kA1, kA2, kA3, kA4, kA5, kA6, kA7, kA8, kA9, kA10};

// The order counts, as the first match wins. From 0 to 0x10000, list 7 gives 0x210; were list 1
// ahead of it, the answer would be 0x10 and the 0x200 part would be lost.
constexpr std::array<uint8_t, 7> kAFrom0 = {7, 8, 1, 2, 4, 5, 10};
constexpr std::array<uint8_t, 7> kAFromRows = {9, 7, 6, 4, 1, 3, 10};
constexpr std::array<uint8_t, 7> kAFromColumns = {9, 8, 6, 5, 2, 3, 10};
constexpr std::array<uint8_t, 7> kAFromColumnEdit = {1, 3, 5, 6, 9, 10};
constexpr std::array<uint8_t, 7> kAFromRowEdit = {2, 3, 4, 6, 9, 10};
constexpr std::array<uint8_t, 7> kAFromBothRows = {7, 4, 1, 2, 6, 10};
constexpr std::array<uint8_t, 7> kAFromBothColumns = {1, 2, 5, 6, 8, 10};
constexpr Entry kTableA[] = {
    {0, kAFrom0},
    {0x40000, kAFromRows},
    {0xC0000, kAFromRows},
    {0x10000, kAFromColumns},
    {0x30000, kAFromColumns},
    {0x2000, {1, 3, 4, 5, 7, 10}},
    {0x12000, kAFromColumnEdit},
    {0x32000, kAFromColumnEdit},
    {0x42000, kAFromRows},
    {0xC2000, kAFromRows},
    {0x1000, {2, 3, 4, 5, 8, 10}},
    {0x11000, kAFromColumns},
    {0x31000, kAFromColumns},
    {0x41000, kAFromRowEdit},
    {0xC1000, kAFromRowEdit},
    {0x3000, kAFrom0},
    {0x43000, kAFromBothRows},
    {0xC3000, kAFromBothRows},
    {0x13000, kAFromBothColumns},
    {0x33000, kAFromBothColumns},
};

// Table B: the selection's shape (mask 0xF30F0000).
constexpr Pair kB1[] = {{0x10000, 0x200000}, {0x30000, 0x600000}, {0x40000, 0x800000}, {0xC0000, 0x810000}};
constexpr Pair kB2[] = {{0x1000000, 0x100000}, {0x2000000, 0x8000000}};
constexpr Pair kB3[] = {{0x80000000, 0x1000}};
constexpr Pair kB4[] = {
    {0x20000000, 0x4020000}, {0x40000000, 0x2020000}, {0x2000000, 0x8020000}, {0x1000000, 0x120000}};
constexpr Pair kB5[] = {{0x40000000, 0x2000000}};
constexpr Pair kB6[] = {{0x20000000, 0x4000000}};
// The ways out of 0x80000000: each request carries 0x2000, the counterpart of the 0x1000 that kB3
// asks for on the way in.
constexpr Pair kB7[] = {{0x20000000, 0x4022000}, {0x40000000, 0x22000}, {0x10000, 0x202000},
                        {0x30000, 0x602000},     {0x40000, 0x802000},   {0xC0000, 0x812000},
                        {0x1000000, 0x102000},   {0x2000000, 0x8002000}};
constexpr Pair kB8[] = {{0x2000000, 0x8020000}, {0x1000000, 0x20000}};
constexpr Pair kB9[] = {{0x1000000, 0x120000}, {0x2000000, 0x20000}};
constexpr List kListsB[] = {{}, kB1, kB2, kB3, kB4, kB5, kB6, kB7, kB8, kB9};

constexpr std::array<uint8_t, 7> kBFromCells = {6, 5, 1, 2, 3, 2};
constexpr Entry kTableB[] = {
    {0x20000000, {5, 1, 2, 3}}, {0x40000000, {6, 1, 2, 3}}, {0x1000000, kBFromCells},
    {0x2000000, kBFromCells},   {0x10000, {8, 4, 1, 3}},    {0x30000, {4, 1, 3}},
    {0x40000, {9, 4, 1, 3}},    {0xC0000, {4, 1, 3}},       {0x80000000, {7}},
};

// The entry of the previous bits, its lists in order and each list's pairs in order: the first
// pair of the new bits.
template <size_t N, size_t L>
uint32_t Lookup(const Entry (&table)[N], const List (&lists)[L], uint32_t previous, uint32_t next)
{
    // Example from table A, previous 0x10000 and next 0x40000: the entry tries list 9, which lacks
    // 0x40000, then list 8, which answers 0xC00.
    for (const Entry& e : table) {
        if (e.key != previous) continue;
        for (uint8_t n : e.lists) {
            if (n == 0) break;
            for (const Pair& p : lists[n])
                if (p.next == next) return p.request;
        }
        // Keys are unique within a table, so a miss in the matching entry is final.
        return 0;
    }
    return 0;
}

// The text of the selection item when its condition holds (0: it keeps its text).
uint32_t ItemText(uint32_t next, uint32_t previous)
{
    // The flags are held negated: d and g are true when the new selection is not several and not
    // one cell, e and h say the same of the previous one, and k that it had no pictures.
    const bool d = !(next & kSHKindSeveral), e = !(previous & kSHKindSeveral);
    const bool g = !(next & kSHKindOneCell), h = !(previous & kSHKindOneCell);
    const bool k = !(previous & kSHKindPictures);
    auto plain = [&]() -> uint32_t {
        // The item changes only when the selection stops being a single cell or pictures were
        // selected before; otherwise 0 keeps the text. The next line is the mirror case for
        // becoming a single cell.
        if (g || !d) return (!h && e) || !k ? 0x2F86 : 0;
        return h || !e || !k ? 0x2F87 : 0;
    };
    if (!(next & kSHKindPictures)) return plain();
    if (!(next & 0x1)) return 0;
    // Tested in the order 0x40, 0x80, 0x10, so a selection with both 0x40 and 0x10 gets 0x2F89. A
    // bit that the previous selection already had leaves the text alone.
    if (next & 0x40) return previous & 0x40 ? 0 : 0x2F89;
    if (next & 0x80) return previous & 0x80 ? 0 : 0x2F92;
    if (next & 0x10) return previous & 0x10 ? 0 : 0x2F88;
    return plain();
}

void Run(SHSelectionContextPlan& plan, uint32_t handle, uint32_t argument)
{
    // Further runs are dropped once the plan is full, so kMaxRuns must cover the longest sequence
    // that can arise below.
    if (plan.count < SHSelectionContextPlan::kMaxRuns) plan.runs[plan.count++] = {handle, argument};
}

}  // namespace

uint32_t SHSelectionTableA(uint32_t previous, uint32_t next)
{
    // Both sides are masked because the lookup compares for equality, and a flag outside the group
    // would make every key miss.
    return Lookup(kTableA, kListsA, previous & kSHKindEditGroup, next & kSHKindEditGroup);
}

uint32_t SHSelectionTableB(uint32_t previous, uint32_t next)
{
    return Lookup(kTableB, kListsB, previous & kSHKindShapeGroup, next & kSHKindShapeGroup);
}

SHSelectionContextPlan SHPlanSelectionContext(uint32_t next, uint32_t previous, uint32_t extra)
{
    SHSelectionContextPlan plan;
    plan.itemText = ItemText(next, previous);
    const bool d = !(next & kSHKindSeveral), e = !(previous & kSHKindSeveral);
    const bool g = !(next & kSHKindOneCell), h = !(previous & kSHKindOneCell);
    // Asks for 0x80000 when the selection stops being several and 0x40000 when it becomes so; with
    // no change neither is set.
    uint32_t q = d != e ? (d ? 0x80000 : 0x40000) : 0;
    if ((next & kSHKindEditGroup) != (previous & kSHKindEditGroup)) {
        q |= SHSelectionTableA(previous, next);
        // Only a change from no bits to some, or from some to none, counts here; going from one
        // non-zero value to another asks for neither bit.
        if ((next & kSHKindEditSubGroup) != (previous & kSHKindEditSubGroup)) {
            if (!(previous & kSHKindEditSubGroup))
                q |= 0x4000;
            else if (!(next & kSHKindEditSubGroup))
                q |= 0x8000;
        }
    }
    // Leaving a single cell runs the first handle and arriving at one runs the second. The
    // conditions exclude each other, so at most one is added, ahead of all the templates.
    if (!h && e && (g || !d)) Run(plan, 0x61122, 0);
    if (!g && d && (h || !e)) Run(plan, 0x61113, 0);
    if ((next & kSHKindShapeGroup) != (previous & kSHKindShapeGroup)) q |= SHSelectionTableB(previous, next);
    if ((previous & kSHKindProtected) && !(next & kSHKindProtected)) {
        Run(plan, 0x60A56, 0);
        // The caller's extra bits join only when protection ends. The tables never produce 0x40,
        // 0x1000000, 0x40000000 or 0x80000000, so the steps for those bits depend on this line.
        q |= extra;
        plan.finalState = 7;
    }
    // The templates of the request bits in their order; "||" takes the first of alternatives,
    // a dependent one runs only after the one before it.
    auto one = [&](uint32_t bit, uint32_t handle, uint32_t argument = 0) {
        // The result tells whether the bit was set, which is what the chains below build on.
        if (!(q & bit)) return false;
        Run(plan, handle, argument);
        return true;
    };
    one(0x2000000, 0x610F9);
    one(0x4000000, 0x61131);
    one(0x8000000, 0x6114B);
    one(0x100000, 0x61165);
    // A request of 0x600000 adds 0x6118B and then 0x6121F, while 0x400000 without 0x200000 adds
    // nothing.
    if (one(0x200000, 0x6118B)) one(0x400000, 0x6121F);
    if (one(0x800000, 0x6122B)) one(0x10000, 0x612BF);
    one(0x20000, 0x612CB);
    one(0x1000, 0x613A8) || one(0x2000, 0x61426);
    one(0x4000, 0x61432) || one(0x8000, 0x61453);
    // This chain and the next are independent, each adding at most one run. For 0x210 this one
    // adds 0x6148D and the next adds 0x61500.
    one(0x100, 0x61474) || one(0x200, 0x6148D) || one(0x400, 0x614A6);
    one(0x800, 0x614BF) || one(0x10, 0x61500) || one(0x20, 0x61541);
    if (one(0x80000000, 0x61032, 1)) plan.finalState = 7;
    one(0x40000, 0x6134A) || one(0x80000, 0x61379);
    one(0x40, 0x6117F);
    if (next & kSHKindProtected) {
        Run(plan, 0x60A70, 0);
        plan.finalState = 0;
    }
    // Comes after the places that set the final state to 7, so its 0 wins when both apply.
    if (q & 0x40000000) {
        Run(plan, 0x60FEE, 1);
        plan.finalState = 0;
    }
    if (q & 0x1000000) Run(plan, 0x610B5, 1);
    // Holds every collected bit, including those whose template was passed over for an earlier
    // alternative.
    plan.requests = q;
    return plan;
}
