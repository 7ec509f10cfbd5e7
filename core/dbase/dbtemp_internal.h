// Between the files of the temporary record stores: pages of 32768 bytes with a slot directory
// growing from the front and value bytes from the back, spilled to a private temporary file,
// sorted by an external merge sort, and joined.
#pragma once

#include "core/dbase/dbase_internal.h"

#include <cstdint>

inline constexpr uint32_t kDBPageSize = 32768;
inline constexpr uint32_t kDBPageHeader = 12;
inline constexpr uint32_t kDBSlotSize = 18;
inline constexpr uint16_t kDBSlotEnd = 144;  // the type of the end slot behind the last record
inline constexpr uint32_t kDBEndOfFile = 1;  // the internal end signal between the page routines

// A slot of a page, as its 18 bytes are laid out.
struct DBSlot {
    uint16_t length;
    uint16_t offset;
    uint16_t type;
    uint32_t format, format2, format3;
};
DBSlot DBSlotRead(const uint8_t* page, uint32_t at);
void DBSlotWrite(uint8_t* page, uint32_t at, const DBSlot& slot);
uint32_t DBPageWord(const uint8_t* page, uint32_t at);
void DBPageSetWord(uint8_t* page, uint32_t at, uint32_t value);

struct DBTempFile {
    DBTempFile* link;  // the live stores
    uint8_t* page;
    uint32_t pagesWritten;
    uint32_t fields;
    uint32_t recordSize;
    uint32_t readOffset;
    uint32_t writeOffset;
    uint32_t valueStart;
    bool unique;
    bool dirty;
    bool borrowed;  // reads another store's file
    bool listed;
    int fd;  // the spill file, -1 while there is none
    uint32_t nextPage;  // the page of the file that the next read gives
    char fileName[260];
};

DBTempFile* DBTempNewStore(TKPoolId pool);
void DBTempResetPage(DBTempFile* s);
void DBTempFlushPage(DBTempFile* s);  // raises a write failure
// Reads the next page of the file: 0, or kDBEndOfFile at its end (or without a file).
uint32_t DBTempReadPage(DBTempFile* s);
void DBTempSeekStart(DBTempFile* s);  // the next page read is the file's first
void DBTempRewind(DBCursor* c);
void DBTempCloseFile(DBTempFile* s);
void DBTempSwapFiles(DBTempFile* a, DBTempFile* b);
uint32_t DBTempAppendRecord(DBTempFile* s, TKChunkList* fields);  // raises kDBErrRecordTooLarge
// Copies one record (its slots and value bytes) from a page into the store's page.
void DBTempCopyRecord(DBTempFile* out, const uint8_t* page, uint32_t at, uint32_t recordSize);
// The record at the store's read offset, its page read when the one in memory is done: false at
// the end of the store.
bool DBTempNextRecord(DBTempFile* s, uint32_t* at);
bool DBTempAtEnd(const uint8_t* page, uint32_t at);  // the end slot is there
int DBTempCompareKeys(const uint8_t* pa, uint32_t ra, const uint8_t* pb, uint32_t rb, TKChunkList* keys,
                      bool* unique);
void DBSlotPush(const uint8_t* page, uint32_t slotAt);  // the slot's value on the evaluator stack

// The private folder of the spill files (mode 0700), made on first use and removed at exit.
const char* DBTempFolder();
int DBTempOpenSpill(char* name, uint32_t room);  // a new file there, mode 0600; -1 on failure

// --- Joins ---
void DBMergeJoin(DBCursor* left, DBCursor* right, DBCursor* out, DBCritNode* const* joins, uint32_t count);
void DBCartesian(DBCursor* a, DBCursor* b, DBCursor* out);
