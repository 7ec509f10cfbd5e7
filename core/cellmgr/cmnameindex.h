// The store-wide name index: a B+-tree in "CELLDATAHEAP" keyed by the normalised name text
// (upper-cased, cut to 46 bytes at a character boundary) whose leaf entries carry the text as
// it was first given and a chain of per-file records with the caller's data. Structural changes are journalled; a background
// step ("Name Cleanup") compacts nodes emptied by removals while nobody walks the index.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kCMNameKeyMax = 46;  // bytes of a key before its NUL
inline constexpr uint32_t kCMNameNodeEntries = 16;  // entries of a node

struct CMNameIndex;
struct CMNameIndexNode;

// Per-file record of a text: its data (the caller's bytes) follows the header.
struct CMNameRecord {
    CMNameRecord* next;  // the next record of the same text
    char* key;  // the leaf entry's key text, shared
    int16_t file;  // a loaded file, a link id or -2 for the any-file space
    uint16_t size;  // header plus data
    uint8_t mark;  // 33
};
inline void* CMNameRecordData(CMNameRecord* r) { return r + 1; }
inline CMNameRecord* CMNameRecordOf(void* data) { return static_cast<CMNameRecord*>(data) - 1; }
// The text shown for the record's key: as it was first given (cut like the key), so that text
// written from it reads back as the same name whatever upper-casing makes of it.
const char* CMNameRecordText(const CMNameRecord* r);

// The key of a text into out (kCMNameKeyMax + 1 bytes).
void CMNameKeyCopy(char* out, const char* text);
// 0 when equal, else -1 or 1 by the first differing character code; a prefix sorts first.
int CMNameKeyCompare(const char* a, const char* b);
// A name ends at the argument separator, one of ";)+-*/^#<>=&", NUL or "(".
bool CMIsNameTerminator(uint32_t code);

// The data of the text's record for that file, or null.
void* CMNameIndexFind(CMNameIndex* index, const char* text, int16_t file);
// Finds or makes the index in *cell, the leaf entry of the text and the record of the file;
// *out receives the record's data (zeroed when new). 1 when a record was made, 0 when it
// existed or memory ran out (*out null then).
uint32_t CMNameIndexFindOrAdd(CMNameIndex** cell, const char* text, int16_t file, uint32_t size, void** out);
// Removes a record from its text's chain: with journalling it stays readable until the step
// ends (operation 26 and a deferred free). 0 or kCMErrOutOfMemory.
uint32_t CMNameIndexRemove(CMNameIndex* index, void* data);
// The leaf key of the shortest prefix of the text that ends before a name terminator and is a
// key, the whole text being the last candidate; null when none.
const char* CMNameIndexFindPrefix(const char* text, CMNameIndex* index);
// The data of the first record of the text (exact key, or the shortest key prefix with the
// flag), or null; the next record of the same text, or null.
void* CMNameIndexFirstRecord(CMNameIndex* index, const char* text, uint32_t prefix);
void* CMNameIndexNextRecord(void* data);
// Calls back with the data of the file's record of every key in key order; stops at the first
// non-zero answer: 0 when it was 0 or 1, else the answer.
int32_t CMNameIndexWalkFile(CMNameIndex* index, int16_t file, int32_t (*callback)(void* data, void* user),
                            void* user);
// Calls back with every record's data of every key; stops at the first non-zero answer and
// returns it.
int32_t CMNameIndexWalk(CMNameIndex* index, int32_t (*callback)(void* data, void* user), void* user);
void CMNameIndexUse(CMNameIndex* index);  // walkers and lookups hold it for their duration
void CMNameIndexUnuse(CMNameIndex* index);
// One step of compaction: 1 when a step was made, 0 when no index needs it.
uint32_t CMNameIndexCompactStep();
// Takes the index out of its cell and off the list of indexes (operation 25; the tree goes
// when the step can no longer be undone); 0 or kCMErrOutOfMemory.
uint32_t CMNameIndexDetach(CMNameIndex** cell);
// Frees an index with every node, key and record at once (the store's termination).
void CMNameIndexFree(CMNameIndex* index);
// Figures for tests and the task: height, leaves and keys.
struct CMNameIndexShape {
    uint32_t height, leaves, keys, changes;
};
CMNameIndexShape CMNameIndexShapeOf(const CMNameIndex* index);
void CMRegisterIndexReplays();  // operations 25, 26, 27 and the deferred release -12
