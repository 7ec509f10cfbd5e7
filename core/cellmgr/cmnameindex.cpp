// The name index: search, insertion with node splits, per-file records, removal, walks and the
// compaction step of the "Name Cleanup" task, with the journal of its structural changes.
#include "core/cellmgr/cmnameindex.h"

#include "core/cellmgr/cellmgr.h"
#include "core/string/cmstring.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <cstring>

// Keeps names in a B+ tree: leaves hold sorted keys, each with a chain of records, one per file,
// and internal nodes hold the last key of each child. A search runs down from the root and leaves
// its end in g_search, which the next search overwrites, so callers read it at once. Insertion
// makes the nodes it may need ahead and then splits upward. Removal takes out a record, and a key
// left without records waits for compaction, which handles one leaf per step. While undo is
// journalling, dropped blocks are handed to the journal, or parked on the index if that fails.
struct CMNameIndexEntry {
    // A leaf entry owns this block. An internal entry holds the same pointer as the last leaf
    // entry below it, so blocks are freed from the leaves, and a parent must be given a new
    // pointer before its old key goes.
    char* key;
    union {
        CMNameIndexNode* node;  // internal nodes
        CMNameRecord* records;  // leaves
    };
};

// Nodes of one level are linked left to right through next and previous, and entries 0 to last are
// in ascending key order. While spare nodes wait for a split, next links them instead.
struct CMNameIndexNode {
    CMNameIndexNode* next;
    CMNameIndexNode* previous;
    int8_t last;  // entries - 1; -1 when empty
    uint8_t unused;
    uint8_t found;  // position the last search ended at
    uint8_t mark;  // 58
    CMNameIndexNode* parent;
    CMNameIndexEntry entries[kCMNameNodeEntries];
};

struct CMNameIndex {
    CMNameIndex* nextIndex;
    CMNameIndexNode* root;
    CMNameIndexNode* firstLeaf;
    CMNameIndexNode* lastLeaf;
    uint16_t height;
    // Raised by splits and by keys left without records. An index has work for compaction while
    // this differs from compactedCount; the test is for inequality, so wrapping at 65535 does no
    // harm to the order.
    uint16_t changeCount;
    uint16_t compactedCount;
    // Above zero, the index is not chosen for a new compaction. Detaching also holds one use until
    // undo puts the index back.
    uint32_t useCount;
    void* parked;  // blocks that could not be freed yet: first word the next, second its size
};

namespace {

constexpr uint8_t kNodeMark = 58;
constexpr uint8_t kRecordMark = 33;
constexpr int32_t kOpIndexBack = 25;
constexpr int32_t kOpRecordFree = 26;
constexpr int32_t kOpNodePark = 27;
constexpr uint32_t kNameCleanupTask = 3;
constexpr uint32_t kChainMax = 1024;  // records of one text: loaded files, links and the any-file space

CMNameIndex* g_indexes;  // newest first
CMNameIndex* g_compacting;
CMNameIndexNode* g_compactNode;

// Where the last search ended: the leaf and the position in it.
struct {
    CMNameIndexNode* node;
    uint32_t position;
} g_search;

int Count(const CMNameIndexNode* n) { return n->last + 1; }

void ReadyCleanup()
{
    // A running compaction readies the task itself after each step.
    if (g_compacting) return;
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->readyTask) h->readyTask(kNameCleanupTask);
}

CMNameIndexNode* NewNode()
{
    auto* n = static_cast<CMNameIndexNode*>(CMHeapAlloc(CMDataHeap(), sizeof(CMNameIndexNode)));
    if (n) {
        n->last = -1;
        n->mark = kNodeMark;
    }
    return n;
}

void FreeNode(CMNameIndexNode* n) { CMHeapFree(CMDataHeap(), n, sizeof *n); }

// Overwrites the first two words of the block with the chain link and the size, so its contents
// must no longer be needed. CMNameIndexFree reads both back to free it.
void Park(CMNameIndex* index, void* block, uint32_t size)
{
    auto* words = static_cast<uintptr_t*>(block);
    words[0] = reinterpret_cast<uintptr_t>(index->parked);
    words[1] = size;
    index->parked = block;
}

// The leaf entry of the key, or -1 with g_search at the place where it belongs.
int32_t Search(CMNameIndex* index, const char* key)
{
    g_search = {nullptr, 0};
    CMNameIndexNode* n = index->root;
    for (uint32_t level = index->height; n && level > 0; --level) {
        int32_t lo = 0, hi = n->last, at = -1;
        while (lo <= hi) {
            int32_t mid = (lo + hi) / 2;
            int c = CMNameKeyCompare(key, n->entries[mid].key);
            if (c == 0) {
                at = mid;
                break;
            }
            if (c < 0)
                hi = mid - 1;
            else
                lo = mid + 1;
        }
        // Without a match, lo ends at the first entry with a greater key. With last keys F, M and
        // T, H ends at 1, the child ending in M; Z ends at 3, past the last, and goes into child
        // 2.
        uint32_t position = at >= 0 ? uint32_t(at) : uint32_t(lo);
        n->found = uint8_t(position);
        if (level == 1) {
            g_search = {n, position};
            return at;
        }
        // A key past every last key belongs behind the end of the last child.
        n = n->entries[position > uint32_t(n->last) ? n->last : position].node;
    }
    return -1;
}

// A scan by address, not by key, so it also works while the parent's key for this node is out of
// date. A root answers -1.
int32_t IndexInParent(const CMNameIndexNode* n)
{
    const CMNameIndexNode* p = n->parent;
    for (int32_t i = 0; p && i <= p->last; ++i)
        if (p->entries[i].node == n) return i;
    return -1;
}

// Each parent entry keeps its child's last key, upward while the child is its parent's last.
void FixKeys(CMNameIndexNode* n)
{
    while (n->parent && n->last >= 0) {
        int32_t i = IndexInParent(n);
        n->parent->entries[i].key = n->entries[n->last].key;
        // A child in the middle does not set its parent's last key, so nothing above can have
        // changed.
        if (i != n->parent->last) return;
        n = n->parent;
    }
}

void Adopt(CMNameIndexNode* n, int32_t from, bool internal)
{
    // Leaf entries hold records, not nodes, in the same union, so their pointers must not be
    // followed as children.
    if (!internal) return;
    for (int32_t i = from; i <= n->last; ++i) n->entries[i].node->parent = n;
}

// Inserts an entry at a position of a node; spare holds the nodes made ahead for the splits on
// the way up (taken from its front), so that nothing can fail once entries move.
void InsertAt(CMNameIndex* index, CMNameIndexNode* n, uint32_t position, CMNameIndexEntry entry,
              bool internal, CMNameIndexNode** spare)
{
    if (Count(n) < int(kCMNameNodeEntries)) {
        std::memmove(&n->entries[position + 1], &n->entries[position],
                     (uint32_t(Count(n)) - position) * sizeof(CMNameIndexEntry));
        n->entries[position] = entry;
        ++n->last;
        if (internal) entry.node->parent = n;
        // A new last entry raises the node's greatest key, which the parents have to show or
        // searches would turn off too early.
        if (position == uint32_t(n->last)) FixKeys(n);
        return;
    }
    CMNameIndexNode* added = *spare;
    *spare = added->next;
    added->next = nullptr;
    // Appending to a full node starts a new node with just this entry and leaves the old one full,
    // which keeps nodes dense when names arrive in order.
    if (position == kCMNameNodeEntries) {
        added->entries[0] = entry;
        added->last = 0;
    } else {
        // Entries from the position on move to the new node and the new entry ends the old one: at
        // position 3, entries 0 to 2 and the new one stay, and last becomes 3.
        uint32_t moved = kCMNameNodeEntries - position;
        std::memcpy(added->entries, &n->entries[position], moved * sizeof(CMNameIndexEntry));
        added->last = int8_t(moved - 1);
        n->entries[position] = entry;
        n->last = int8_t(position);
    }
    // Children that moved still name the old node as parent, so both halves are set again before
    // the parent is handled.
    Adopt(n, 0, internal);
    Adopt(added, 0, internal);
    added->previous = n;
    added->next = n->next;
    if (n->next) n->next->previous = added;
    n->next = added;
    if (!internal && index->lastLeaf == n) index->lastLeaf = added;
    ++index->changeCount;
    ReadyCleanup();
    CMNameIndexEntry up{added->entries[added->last].key, {}};
    up.node = added;
    // The root itself was split: a new root takes both halves and the tree grows by one level.
    // This uses the second spare that MakeSpares adds for a full root.
    if (!n->parent) {
        CMNameIndexNode* root = *spare;
        *spare = root->next;
        root->next = nullptr;
        root->entries[0].key = n->entries[n->last].key;
        root->entries[0].node = n;
        root->entries[1] = up;
        root->last = 1;
        n->parent = added->parent = root;
        index->root = root;
        ++index->height;
        return;
    }
    int32_t i = IndexInParent(n);
    // The old node now ends in a smaller key. The parent gets that key before the new node is
    // inserted right behind it.
    n->parent->entries[i].key = n->entries[n->last].key;
    InsertAt(index, n->parent, uint32_t(i + 1), up, true, spare);
}

// The nodes an insertion into the leaf may need: one per full node upward, and a root.
bool MakeSpares(CMNameIndexNode* leaf, CMNameIndexNode** spare)
{
    *spare = nullptr;
    // The climb stops at the first node with room, since a split ends there. A full leaf under a
    // parent with room needs 1 node; a full leaf under a full root needs 3, two for the splits and
    // one for the new root.
    for (CMNameIndexNode* n = leaf; n && Count(n) == int(kCMNameNodeEntries); n = n->parent) {
        bool root = !n->parent;
        for (int k = root ? 2 : 1; k > 0; --k) {
            CMNameIndexNode* made = NewNode();
            if (!made) {
                while (*spare) {
                    CMNameIndexNode* next = (*spare)->next;
                    FreeNode(*spare);
                    *spare = next;
                }
                return false;
            }
            made->next = *spare;
            *spare = made;
        }
    }
    return true;
}

// The bytes of a leaf's key block: the key, then the text as it was first given.
uint32_t KeyBytes(const char* key)
{
    // A key of 3 bytes with a text of 5 bytes takes 4 + 6 = 10 bytes, both terminators included.
    size_t k = std::strlen(key) + 1;
    return uint32_t(k + std::strlen(key + k) + 1);
}

// The leaf entry of a key made at the remembered place with the text shown for it; null without
// memory.
CMNameIndexEntry* AddKey(CMNameIndex* index, const char* key, const char* shown)
{
    // The text of the first caller is kept for the key. A later text that gives the same key finds
    // this entry, and the name is still shown as first written.
    size_t k = std::strlen(key) + 1, t = CMMbCutLength(shown, kCMNameKeyMax);
    uint32_t length = uint32_t(k + t + 1);
    auto* text = static_cast<char*>(CMHeapAlloc(CMDataHeap(), length));
    if (!text) return nullptr;
    std::memcpy(text, key, k);
    std::memcpy(text + k, shown, t);
    CMNameIndexEntry entry{text, {}};
    entry.records = nullptr;
    if (!index->root) {
        CMNameIndexNode* n = NewNode();
        if (!n) {
            CMHeapFree(CMDataHeap(), text, length);
            return nullptr;
        }
        n->entries[0] = entry;
        n->last = 0;
        index->root = index->firstLeaf = index->lastLeaf = n;
        index->height = 1;
        return &n->entries[0];
    }
    CMNameIndexNode* spare;
    if (!MakeSpares(g_search.node, &spare)) {
        CMHeapFree(CMDataHeap(), text, length);
        return nullptr;
    }
    InsertAt(index, g_search.node, g_search.position, entry, false, &spare);
    // A split may have moved the entry to another node, so its place is looked up again before a
    // pointer to it is returned.
    Search(index, key);
    return &g_search.node->entries[g_search.position];
}

CMNameIndexEntry* LeafEntry(CMNameIndex* index, const char* text)
{
    if (!index) return nullptr;
    char key[kCMNameKeyMax + 1];
    // The text goes through the same cut and normalizing as on insertion; a raw text could miss
    // its key.
    CMNameKeyCopy(key, text);
    int32_t at = Search(index, key);
    return at >= 0 ? &g_search.node->entries[at] : nullptr;
}

CMNameRecord* RecordOfFile(CMNameRecord* r, int16_t file)
{
    for (; r; r = r->next)
        if (r->file == file) return r;
    return nullptr;
}

// Frees a block now, or with the step when journalling: it stays readable until then.
uint32_t DropBlock(CMNameIndex* index, int32_t op, void* block, uint32_t size)
{
    // The answer is 0 once the block is freed or journalled. On an error the block is parked, so
    // the caller has let go of it in either case.
    if (!CMUndoJournalling()) {
        CMHeapFree(CMDataHeap(), block, size);
        return 0;
    }
    // The members must keep the order and types of BlockUndo, because the replays for operations
    // 26 and 27 copy these bytes into that struct.
    struct {
        void* block;
        void* index;
        uint32_t size;
    } u{block, index, size};
    if (uint32_t rc = CMSaveUndoBytes(op, &u, sizeof u)) {
        Park(index, block, size);
        return rc;
    }
    if (CMFreeUndoable(block, CMDataHeap(), uint16_t(size))) {
        CMUndoDropLast();
        Park(index, block, size);
        return kCMErrOutOfMemory;
    }
    return 0;
}

// First and last leaf are changed for leaves only. Taking out the root leaves an empty tree of
// height 0, for which AddKey makes a new root.
void Unlink(CMNameIndex* index, CMNameIndexNode* n, bool leaf)
{
    if (n->previous) n->previous->next = n->next;
    if (n->next) n->next->previous = n->previous;
    if (leaf && index->firstLeaf == n) index->firstLeaf = n->next;
    if (leaf && index->lastLeaf == n) index->lastLeaf = n->previous;
    if (index->root == n) {
        index->root = nullptr;
        index->height = 0;
    }
}

// An emptied node leaves its parent (which may empty in turn) and its level, and is dropped.
void RemoveNode(CMNameIndex* index, CMNameIndexNode* n, bool leaf)
{
    // The parent is put right before the node is dropped, as the entry is found by the node's
    // address. If the removed child was the last, the parent's greatest key shrinks and is passed
    // upward.
    if (CMNameIndexNode* p = n->parent) {
        int32_t i = IndexInParent(n);
        std::memmove(&p->entries[i], &p->entries[i + 1], uint32_t(p->last - i) * sizeof(CMNameIndexEntry));
        --p->last;
        if (p->last < 0)
            RemoveNode(index, p, false);
        else if (i > p->last)
            FixKeys(p);
    }
    Unlink(index, n, leaf);
    DropBlock(index, kOpNodePark, n, sizeof *n);
}

// Compacts one leaf: keys without records go, the rest fill the previous leaf first. The next
// leaf to compact.
CMNameIndexNode* CompactLeaf(CMNameIndex* index, CMNameIndexNode* n)
{
    CMNameIndexNode* next = n->next;
    // Dropped keys are held back until the nodes are in order again, because parent entries may
    // still point at their blocks.
    char* dropped[kCMNameNodeEntries];
    uint32_t droppedCount = 0, kept = 0;
    for (int32_t i = 0; i <= n->last; ++i) {
        if (n->entries[i].records)
            n->entries[kept++] = n->entries[i];
        else
            dropped[droppedCount++] = n->entries[i].key;
    }
    // A leaf that lost no key is left as it is, even if the one before it has room.
    if (!droppedCount) return next;
    n->last = int8_t(kept) - 1;
    CMNameIndexNode* previous = n->previous;
    if (previous && kept) {
        // With 3 free places before it and 5 kept entries, 3 move over and 2 stay, so last goes
        // from 4 to 1. If all of them fit, the leaf is empty and is removed.
        uint32_t room = kCMNameNodeEntries - uint32_t(Count(previous));
        uint32_t moved = room < kept ? room : kept;
        std::memcpy(&previous->entries[Count(previous)], n->entries, moved * sizeof(CMNameIndexEntry));
        previous->last = int8_t(previous->last + int(moved));
        std::memmove(n->entries, &n->entries[moved], (kept - moved) * sizeof(CMNameIndexEntry));
        n->last = int8_t(n->last - int(moved));
        if (moved) FixKeys(previous);
    }
    if (n->last < 0)
        RemoveNode(index, n, true);
    else
        FixKeys(n);
    for (uint32_t i = 0; i < droppedCount; ++i)
        CMHeapFree(CMDataHeap(), dropped[i], uint32_t(std::strlen(dropped[i]) + 1));
    return next;
}

void CollapseRoot(CMNameIndex* index)
{
    // A root with one child adds a level without dividing anything. The loop goes on because the
    // child may itself have a single child.
    while (index->height > 1 && index->root->last == 0) {
        CMNameIndexNode* old = index->root;
        index->root = old->entries[0].node;
        index->root->parent = nullptr;
        --index->height;
        DropBlock(index, kOpNodePark, old, sizeof *old);
    }
}

void FreeTree(CMNameIndexNode* n, uint32_t level)
{
    if (!n) return;
    for (int32_t i = 0; i <= n->last; ++i) {
        // The level tells which union member is valid: nodes above level 1, records at level 1.
        // Keys are freed at level 1, as the levels above share them.
        if (level > 1) {
            FreeTree(n->entries[i].node, level - 1);
            continue;
        }
        for (CMNameRecord* r = n->entries[i].records; r;) {
            CMNameRecord* next = r->next;
            CMHeapFree(CMDataHeap(), r, r->size);
            r = next;
        }
        CMHeapFree(CMDataHeap(), n->entries[i].key, KeyBytes(n->entries[i].key));
    }
    FreeNode(n);
}

void ListRemove(CMNameIndex* index)
{
    for (CMNameIndex** link = &g_indexes; *link; link = &(*link)->nextIndex) {
        if (*link != index) continue;
        *link = index->nextIndex;
        index->nextIndex = nullptr;
        break;
    }
    // A compaction under way on this index is given up, since its next step would work on an index
    // that has left the list.
    if (g_compacting == index) g_compacting = nullptr, g_compactNode = nullptr;
}

struct IndexUndo {
    // The address of the owner's pointer, written through on undo, so that variable has to outlive
    // the journal record.
    CMNameIndex** cell;
    CMNameIndex* index;
};

// Operation 25: the index goes back into its cell and onto the list.
void RestoreIndex(const void* data, uint32_t)
{
    IndexUndo u;
    std::memcpy(&u, data, sizeof u);
    *u.cell = u.index;
    u.index->nextIndex = g_indexes;
    g_indexes = u.index;
    // Takes back the use that CMNameIndexDetach added, so the index can be chosen for compaction
    // again.
    if (u.index->useCount) --u.index->useCount;
}

struct BlockUndo {
    void* block;
    CMNameIndex* index;
    uint32_t size;
};

// Operation 26: a removed record is freed.
void FreeRecordBlock(const void* data, uint32_t)
{
    BlockUndo u;
    std::memcpy(&u, data, sizeof u);
    CMHeapFree(CMDataHeap(), u.block, u.size);
}

// Operation 27: a node dropped by compaction is parked on its index until the index goes.
void ParkNode(const void* data, uint32_t)
{
    BlockUndo u;
    std::memcpy(&u, data, sizeof u);
    Park(u.index, u.block, u.size);
}

}  // namespace

// The output needs kCMNameKeyMax + 1 bytes. Longer texts are cut at a character boundary, so two
// that agree up to the cut share one key.
void CMNameKeyCopy(char* out, const char* text)
{
    size_t length = CMMbCutLength(text, kCMNameKeyMax);
    std::memcpy(out, text, length);
    out[length] = '\0';
    CMStrNormalize(out, 1);
}

const char* CMNameRecordText(const CMNameRecord* r) { return r->key + std::strlen(r->key) + 1; }

// Compares whole characters by code, not bytes. Every search and insertion must use this one
// order, or the tree would no longer find its keys.
int CMNameKeyCompare(const char* a, const char* b)
{
    for (;;) {
        uint32_t x = CMMbReadChar(&a), y = CMMbReadChar(&b);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

bool CMIsNameTerminator(uint32_t code)
{
    uint8_t low = uint8_t(code);
    if (code == 0 || low == uint8_t(CMArgSeparator())) return true;
    return code < 128 && std::strchr(";)+-*/^#<>=&(", char(code)) != nullptr;
}

void* CMNameIndexFind(CMNameIndex* index, const char* text, int16_t file)
{
    CMNameIndexEntry* e = LeafEntry(index, text);
    CMNameRecord* r = e ? RecordOfFile(e->records, file) : nullptr;
    return r ? CMNameRecordData(r) : nullptr;
}

// Answers 1 only for a record just made. Both a record found and a failure answer 0, so the caller
// tells them apart by out, which is null on failure.
uint32_t CMNameIndexFindOrAdd(CMNameIndex** cell, const char* text, int16_t file, uint32_t size, void** out)
{
    *out = nullptr;
    char key[kCMNameKeyMax + 1];
    CMNameKeyCopy(key, text);
    CMNameIndex* index = *cell;
    bool madeIndex = false;
    if (!index) {
        index = static_cast<CMNameIndex*>(CMHeapAlloc(CMDataHeap(), sizeof(CMNameIndex)));
        if (!index) return 0;
        index->nextIndex = g_indexes;
        g_indexes = index;
        *cell = index;
        madeIndex = true;
    }
    // Held while key and record are made, so that this index is not picked for compaction in
    // between.
    ++index->useCount;
    CMNameIndexEntry* e = nullptr;
    bool madeKey = false;
    if (index->root) {
        int32_t at = Search(index, key);
        e = at >= 0 ? &g_search.node->entries[at] : nullptr;
    }
    if (!e) {
        e = AddKey(index, key, text);
        madeKey = e != nullptr;
    }
    uint32_t made = 0;
    if (e) {
        if (CMNameRecord* known = RecordOfFile(e->records, file)) {
            *out = CMNameRecordData(known);
        } else {
            // The data part is rounded up to a multiple of 8: 12 bytes become 16. The total is
            // stored in 16 bits and used again when the record is freed.
            uint32_t bytes = uint32_t(sizeof(CMNameRecord) + ((size + 7) & ~7u));
            auto* r = static_cast<CMNameRecord*>(CMHeapAlloc(CMDataHeap(), bytes));
            if (r) {
                *r = CMNameRecord{e->records, e->key, file, uint16_t(bytes), kRecordMark};
                e->records = r;
                *out = CMNameRecordData(r);
                made = 1;
            } else if (madeKey) {
                // The key stays without records until compaction takes it.
                ++index->changeCount;
                ReadyCleanup();
            }
        }
    }
    --index->useCount;
    // Only an index made by this very call and still empty is taken back; one that was there
    // before stays, with or without keys.
    if (!e && madeIndex && !index->root) {
        ListRemove(index);
        *cell = nullptr;
        CMHeapFree(CMDataHeap(), index, sizeof *index);
    }
    return made;
}

uint32_t CMNameIndexRemove(CMNameIndex* index, void* data)
{
    // An index already taken away (the last file closed) keeps its records until it goes.
    if (!index) return 0;
    CMNameRecord* r = CMNameRecordOf(data);
    int32_t at = Search(index, r->key);
    if (at < 0) return 0;
    CMNameIndexEntry& e = g_search.node->entries[at];
    for (CMNameRecord** link = &e.records; *link; link = &(*link)->next) {
        if (*link != r) continue;
        *link = r->next;
        // The key stays in the tree with an empty chain, so later searches still find it and can
        // give it new records. Compaction takes it if none come.
        if (!e.records) {
            ++index->changeCount;
            ReadyCleanup();
        }
        return DropBlock(index, kOpRecordFree, r, r->size);
    }
    return 0;
}

// Tries the text before each terminator from left to right and answers the first key found, so the
// shortest match wins: for "A-B+C" it tries "A", then "A-B", then the whole. The key may have no
// records left.
const char* CMNameIndexFindPrefix(const char* text, CMNameIndex* index)
{
    if (!index || !index->root) return nullptr;
    char candidate[kCMNameKeyMax + 1];
    for (const char* p = text;; p += CMMbCharLength(p)) {
        uint32_t code = CMMbCharAt(p);
        if (code && !CMIsNameTerminator(code)) continue;
        size_t length = size_t(p - text) < kCMNameKeyMax ? size_t(p - text) : kCMNameKeyMax;
        length = CMMbCutLength(text, length);
        std::memcpy(candidate, text, length);
        candidate[length] = '\0';
        if (CMNameIndexEntry* e = LeafEntry(index, candidate)) return e->key;
        if (!code) return nullptr;
    }
}

void* CMNameIndexFirstRecord(CMNameIndex* index, const char* text, uint32_t prefix)
{
    const char* key = prefix ? CMNameIndexFindPrefix(text, index) : text;
    CMNameIndexEntry* e = key ? LeafEntry(index, key) : nullptr;
    return e && e->records ? CMNameRecordData(e->records) : nullptr;
}

void* CMNameIndexNextRecord(void* data)
{
    CMNameRecord* next = CMNameRecordOf(data)->next;
    return next ? CMNameRecordData(next) : nullptr;
}

int32_t CMNameIndexWalk(CMNameIndex* index, int32_t (*callback)(void* data, void* user), void* user)
{
    if (!index || !index->firstLeaf) return 0;
    // The use held here keeps the index from being picked for compaction while callbacks run.
    ++index->useCount;
    int32_t answer = 0;
    char key[kCMNameKeyMax + 1];
    CMNameIndexNode* n = index->firstLeaf;
    int32_t i = 0;
    while (n && !answer) {
        if (i > n->last) {
            n = n->next;
            i = 0;
            continue;
        }
        // The key is copied because a callback may change the nodes; the copy finds the place
        // again afterwards.
        std::strcpy(key, n->entries[i].key);
        // The records of the key as they are now; each is still in the chain when its turn comes,
        // whatever the callbacks before it removed.
        CMNameRecord* chain[kChainMax];
        uint32_t count = 0;
        for (CMNameRecord* r = n->entries[i].records; r && count < kChainMax; r = r->next) chain[count++] = r;
        for (uint32_t k = 0; k < count && !answer; ++k) {
            // Callbacks may search too and overwrite g_search, so the key is looked up anew for
            // each record, and a record no longer in the chain is passed over.
            if (Search(index, key) < 0) break;
            CMNameRecord* r = g_search.node->entries[g_search.position].records;
            while (r && r != chain[k]) r = r->next;
            if (r) answer = callback(CMNameRecordData(r), user);
        }
        // The callback may have added keys: the walk goes on after the key it was at.
        int32_t at = Search(index, key);
        n = g_search.node;
        // A key still there at 4 goes on at 5. If it is gone and its place is 4, the next key
        // already stands there and the walk goes on at 4.
        i = (at >= 0 ? at : int32_t(g_search.position) - 1) + 1;
    }
    --index->useCount;
    return answer;
}

int32_t CMNameIndexWalkFile(CMNameIndex* index, int16_t file, int32_t (*callback)(void* data, void* user),
                            void* user)
{
    struct Filter {
        int16_t file;
        int32_t (*callback)(void*, void*);
        void* user;
    } f{file, callback, user};
    int32_t answer = CMNameIndexWalk(
        index,
        [](void* data, void* u) -> int32_t {
            auto* f = static_cast<Filter*>(u);
            return CMNameRecordOf(data)->file == f->file ? f->callback(data, f->user) : 0;
        },
        &f);
    // Lets a callback end the walk early with 1 without the caller taking it for an error; other
    // answers pass through.
    return answer == 1 ? 0 : answer;
}

void CMNameIndexUse(CMNameIndex* index)
{
    if (index) ++index->useCount;
}

// Pairs with CMNameIndexUse. The count stops at zero, as wrapping below it would shut the index
// out of compaction.
void CMNameIndexUnuse(CMNameIndex* index)
{
    if (index && index->useCount) --index->useCount;
}

uint32_t CMNameIndexCompactStep()
{
    if (!g_compacting) {
        for (CMNameIndex* index = g_indexes; index; index = index->nextIndex) {
            if (index->useCount || index->changeCount == index->compactedCount) continue;
            g_compacting = index;
            g_compactNode = index->firstLeaf;
            // Taken over at the start, not the end. With counts 7 and 4 the index is picked and
            // both are 7; a key emptied during the run makes it 8, and the index is picked again
            // later.
            index->compactedCount = index->changeCount;
            break;
        }
        if (!g_compacting) return 0;
    }
    {
        CMUndoFlushHold hold;
        CMNameIndex* index = g_compacting;
        // One leaf per call keeps each step short. The next leaf is remembered for the following
        // call, and null means that the level is done.
        if (g_compactNode) g_compactNode = CompactLeaf(index, g_compactNode);
        if (!g_compactNode && g_compacting) {
            // Compaction may have removed the last leaf and with it the root. Levels are taken off
            // after the leaves, when no more nodes will empty in this run.
            if (index->root) CollapseRoot(index);
            g_compacting = nullptr;
        }
    }
    const CMStoreHooks* h = CMStoreGetHooks();
    // Asks for another turn after each step, also the last one. The call that finds no index to
    // compact answers 0 and lets the task rest.
    if (h && h->readyTask) h->readyTask(kNameCleanupTask);
    return 1;
}

uint32_t CMNameIndexDetach(CMNameIndex** cell)
{
    CMNameIndex* index = *cell;
    if (!index) return 0;
    if (CMUndoJournalling()) {
        IndexUndo u{cell, index};
        uint32_t rc = CMSaveUndoBytes(kOpIndexBack, &u, sizeof u);
        // If the deferred operation cannot be stored, the undo record just saved is dropped again
        // and the cell still holds its index, so a failed call changes nothing.
        if (!rc && (rc = CMDeferOp(&index, -12, sizeof index))) CMUndoDropLast();
        if (rc) return rc;
        ListRemove(index);
        ++index->useCount;
        *cell = nullptr;
        return 0;
    }
    ListRemove(index);
    *cell = nullptr;
    CMDeferOp(&index, -12, sizeof index);
    return 0;
}

void CMNameIndexFree(CMNameIndex* index)
{
    if (!index) return;
    // Does nothing to the list if the index was detached before, so both attached and detached
    // indexes can be freed here.
    ListRemove(index);
    FreeTree(index->root, index->height);
    for (void* block = index->parked; block;) {
        auto* words = static_cast<uintptr_t*>(block);
        // Link and size lie inside the block, so the link is read before the block is freed.
        void* next = reinterpret_cast<void*>(words[0]);
        CMHeapFree(CMDataHeap(), block, uint32_t(words[1]));
        block = next;
    }
    CMHeapFree(CMDataHeap(), index, sizeof *index);
}

CMNameIndexShape CMNameIndexShapeOf(const CMNameIndex* index)
{
    CMNameIndexShape s{};
    if (!index) return s;
    s.height = index->height;
    s.changes = index->changeCount;
    for (const CMNameIndexNode* n = index->firstLeaf; n; n = n->next) {
        ++s.leaves;
        // Keys without records count too until compaction takes them, so this can exceed the
        // number of names in use.
        s.keys += uint32_t(Count(n));
    }
    return s;
}

void CMRegisterIndexReplays()
{
    // The list is reset without freeing anything, so this has to run before the first index is
    // made.
    g_indexes = nullptr;
    g_compacting = nullptr;
    g_compactNode = nullptr;
    CMUndoRegister(kOpIndexBack, RestoreIndex);
    CMUndoRegister(kOpRecordFree, FreeRecordBlock);
    CMUndoRegister(kOpNodePark, ParkNode);
}
