// Joins of two materialised tables into a third temporary store: the merge join of two sides
// sorted on their join keys, and the cartesian product in block nested loops of one page each.
#include "core/dbase/dbtemp_internal.h"

#include "core/dbase/dbcrit_internal.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkframe.h"

#include <cstring>
#include <vector>

namespace {

// Builds joined records by copying slots and their values from the current pages of two stores
// into a third. Both joins first work out with SourceMap which side and slot feeds each output
// field, then hand pairs of record offsets to JoinRecords, which fills the output page and flushes
// it when full. The merge join also takes key slots from the join conditions and relies on both
// inputs being sorted on those keys in that order. Offsets refer to the page in memory, so a pair
// is written before either side moves on.
struct Source {
    uint32_t side;  // 0 left, 1 right
    uint32_t slot;
};

// The slot of a field in the records of a side, by its reference or its id; false when the side
// does not have it.
bool FieldSlot(const DBCursor* c, const DBFieldRef* f, uint32_t* slot)
{
    if (!f) return false;
    TKChunkIter it;
    DBChunkIterBegin(c->relation->fields, &it);
    while (auto* x = static_cast<DBFieldRef*>(DBChunkIterNext(&it)))
        if (x == f || x->id == f->id) {
            *slot = x->slot;
            return true;
        }
    return false;
}

// Entries follow the order of the output fields. The left side is asked first, so a field that
// both sides have comes from the left.
std::vector<Source> SourceMap(const DBCursor* left, const DBCursor* right, const DBCursor* out)
{
    std::vector<Source> map;
    TKChunkIter it;
    DBChunkIterBegin(out->fields, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
        Source s{0, 0};
        if (!FieldSlot(left, e->source, &s.slot)) {
            s.side = 1;
            FieldSlot(right, e->source, &s.slot);
        }
        map.push_back(s);
    }
    return map;
}

struct KeyPair {
    uint32_t left, right;
};

// Takes the first two field operands of a condition and sorts them by side, so a condition may
// name the sides in either order: for right.x = left.y the first operand is not found on the left,
// and the pair becomes the slot of y, then that of x.
std::vector<KeyPair> KeyPairs(const DBCursor* left, const DBCursor* right, DBCritNode* const* joins,
                              uint32_t count)
{
    std::vector<KeyPair> pairs;
    for (uint32_t i = 0; i < count; ++i) {
        const DBCritNode* leaf = joins[i];
        const DBFieldRef* operands[2] = {};
        uint32_t n = 0;
        for (const FMCode* p = leaf->formula; *p != kFMOpEnd && n < 2; p += DBElemLength(p))
            if (*p == kFMOpDbField) operands[n++] = DBOperandField(p);
        KeyPair k{0, 0};
        if (FieldSlot(left, operands[0], &k.left))
            FieldSlot(right, operands[1], &k.right);
        else if (FieldSlot(left, operands[1], &k.left))
            FieldSlot(right, operands[0], &k.right);
        pairs.push_back(k);
    }
    return pairs;
}

// Appends one record combined from a left and a right record.
void JoinRecords(const uint8_t* pages[2], const uint32_t ats[2], DBTempFile* out,
                 const std::vector<Source>& map)
{
    uint32_t bytes = 0;
    for (const Source& s : map) bytes += DBSlotRead(pages[s.side], ats[s.side] + s.slot).length;
    uint32_t size = out->recordSize;
    // A record too large for an empty page is refused, since a flush could not help; one that
    // merely overflows the current page starts the next.
    if (kDBPageHeader + size + kDBSlotSize + bytes > kDBPageSize) TKThrow(kDBErrRecordTooLarge);
    if (out->writeOffset + size + kDBSlotSize + bytes > out->valueStart) DBTempFlushPage(out);
    uint32_t at = out->writeOffset;
    for (const Source& s : map) {
        DBSlot slot = DBSlotRead(pages[s.side], ats[s.side] + s.slot);
        if (slot.length) {
            // Slots grow up from writeOffset and values down from valueStart, so the copied slot
            // must point at the value's new place. Slots of length 0 have nothing to move.
            out->valueStart -= slot.length;
            std::memcpy(out->page + out->valueStart, pages[s.side] + slot.offset, slot.length);
            slot.offset = uint16_t(out->valueStart);
        }
        DBSlotWrite(out->page, at, slot);
        at += kDBSlotSize;
    }
    out->writeOffset = at;
    // The end slot is not counted in writeOffset: the next record on this page overwrites it.
    DBSlotWrite(out->page, at, {0, 0, kDBSlotEnd, 0, 0, 0});
    out->dirty = true;
    // Word 4 counts the page's records; DBMergeJoin tests it for empty input.
    DBPageSetWord(out->page, 4, DBPageWord(out->page, 4) + 1);
}

// Earlier pairs weigh more and the first difference decides. A negative sign means the left key is
// smaller, which makes the merge advance the left side.
int CompareKeys(const uint8_t* lp, uint32_t la, const uint8_t* rp, uint32_t ra,
                const std::vector<KeyPair>& pairs)
{
    for (const KeyPair& k : pairs) {
        DBSlotPush(rp, ra + k.right);
        DBSlotPush(lp, la + k.left);
        int sign = FMNStackCompare(4);  // left against right
        // Dropped before the sign is tested, so that the early return leaves the stack balanced.
        FMNStackDrop2();
        if (sign) return sign;
    }
    return 0;
}

}  // namespace

void DBMergeJoin(DBCursor* left, DBCursor* right, DBCursor* out, DBCritNode* const* joins, uint32_t count)
{
    DBTempRewind(left);
    DBTempRewind(right);
    DBTempFile *ls = left->store, *rs = right->store;
    if (DBPageWord(ls->page, 4) && DBPageWord(rs->page, 4)) {
        std::vector<Source> map = SourceMap(left, right, out);
        std::vector<KeyPair> pairs = KeyPairs(left, right, joins, count);
        uint32_t la, ra;
        bool haveLeft = DBTempNextRecord(ls, &la), haveRight = DBTempNextRecord(rs, &ra);
        while (haveLeft && haveRight) {
            int sign = CompareKeys(ls->page, la, rs->page, ra, pairs);
            if (sign < 0) {
                haveLeft = DBTempNextRecord(ls, &la);
            } else if (sign > 0) {
                haveRight = DBTempNextRecord(rs, &ra);
            } else {
                const uint8_t* pages[2] = {ls->page, rs->page};
                const uint32_t ats[2] = {la, ra};
                JoinRecords(pages, ats, out->store, map);
                haveRight = DBTempNextRecord(rs, &ra);
            }
        }
    }
    DBTempRewind(out);
    for (uint32_t i = 0; i < count; ++i) joins[i]->type = kDBNodeEmpty;
}

void DBCartesian(DBCursor* a, DBCursor* b, DBCursor* out)
{
    // The side with more pages written becomes the outer one, a on a tie. Side 0 of the map is
    // then the outer side, so pages and ats below must list outer first.
    bool aOuter = a->store->pagesWritten >= b->store->pagesWritten;
    DBCursor* outer = aOuter ? a : b;
    DBCursor* inner = aOuter ? b : a;
    std::vector<Source> map = SourceMap(outer, inner, out);
    DBTempRewind(outer);
    DBTempRewind(inner);
    DBTempFile *os = outer->store, *is = inner->store;
    for (;;) {
        for (uint32_t o = kDBPageHeader; !DBTempAtEnd(os->page, o); o += os->recordSize)
            for (uint32_t i = kDBPageHeader; !DBTempAtEnd(is->page, i); i += is->recordSize) {
                const uint8_t* pages[2] = {os->page, is->page};
                const uint32_t ats[2] = {o, i};
                JoinRecords(pages, ats, out->store, map);
            }
        // The outer page stays in memory while the inner side goes through its pages: 3 outer and
        // 2 inner pages make 6 passes of the record loops. A store with fd below 0 has no further
        // pages to read.
        if (is->fd >= 0 && DBTempReadPage(is) == 0) continue;
        DBTempRewind(inner);
        if (os->fd < 0 || DBTempReadPage(os) != 0) break;
    }
    DBTempRewind(out);
}
