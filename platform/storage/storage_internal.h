// What the parts of the streams library share: the context, the container over its
// database, and the carrier's handlers bound to the database file.
#pragma once

#include "platform/storage/storage.h"

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct StgContext {
    StgErrorFn onError;
    void* data;
    uint32_t containers;  // containers open in the context
    bool failed;  // a handler reported an error during the current call
};

// The carrier of one container file as the database file sees it.
struct StgCarrier {
    StgContext* context;
    void* carrier;
    StgOpenStreamFn open;
    StgCloseStreamFn close;
    StgSetPosFn setPos;
    StgGetPosFn getPos;
    StgReadFn read;
    StgWriteFn write;
    StgSizeFn size;
    StgFlushFn flush;
    StgTruncateFn truncate;
    std::string name;  // of the database while it is open
    // Pages written one after another, gathered to go to the carrier in one write.
    std::vector<unsigned char> run;
    uint64_t runAt = 0;
    // The carrier's bytes read ahead in one large read, kept in step with what is written.
    std::vector<unsigned char> ahead;
    uint64_t aheadAt = 0;
    // Pages that hold nothing but their first word, by offset, not written yet.
    struct Blank {
        uint32_t word;
        uint32_t size;
        uint64_t number;  // for the page's checksum; 0: none
    };
    std::map<uint64_t, Blank> blanks;
};

// The carrier's bytes as the database file sees them (stgcarrierio.cpp). Pages written one
// after another go to the carrier in one write; a page that holds nothing but its first word
// (an overflow page of a value not yet filled) waits, as it is mostly written over before it is
// needed; reads take a large block ahead. Each answers false when the carrier failed.
// Writes a page at the offset, sealed with its checksum when number is not 0.
bool StgCarrierPut(StgCarrier* carrier, const unsigned char* page, uint32_t size, uint64_t offset,
                   uint64_t number);
// Reads count bytes at the offset (*got: fewer at the carrier's end).
bool StgCarrierGet(StgCarrier* carrier, unsigned char* buffer, uint32_t count, uint64_t offset,
                   uint32_t* got);
// Writes everything that waits.
bool StgCarrierSettle(StgCarrier* carrier);
// Forgets what waits at or past the size, and what was read ahead, before the carrier is cut.
void StgCarrierCut(StgCarrier* carrier, uint64_t size);

// A value written from its start gathers its bytes in a scratch file outside the container until
// it is stored whole with its exact size, so that each of its pages is written once.
struct StgSpill {
    StgValue value = 0;  // 0: none
    int fd = -1;  // the scratch file, unlinked
    uint64_t size = 0;  // the value's bytes so far
    uint64_t inFile = 0;  // of them in the scratch file; the rest are pending
    std::vector<unsigned char> pending;
};
// Starts gathering an empty value's bytes; false when no scratch file can be made.
bool StgSpillStart(StgSpill* spill, StgValue value);
// Appends the bytes; false when the scratch file refused them (what was appended stays readable).
bool StgSpillAppend(StgSpill* spill, const void* data, uint32_t count);
// Reads count bytes at the position of what was gathered; false when the scratch file fails.
bool StgSpillRead(const StgSpill* spill, uint64_t position, void* buffer, uint32_t count);
// Ends the gathering and lets the scratch file go.
void StgSpillDrop(StgSpill* spill);

struct StgContainer {
    StgContext* context;
    StgCarrier carrier;
    sqlite3* db;
    bool update;
    // Sizes of values grown since the last commit: a row is rewritten whole when any of its
    // columns changes, so appends keep the size here and the commit stores it once.
    std::unordered_map<StgValue, uint64_t> grownSizes;
    // The blob last read or written, kept open: it remembers where its pages lie, so reading
    // or writing on through a large value does not walk its pages from the start every time.
    sqlite3_blob* blob = nullptr;
    StgValue blobValue = 0;
    // The query of a value's extent, asked before every read and change: prepared once, since
    // preparing it cost more than the read of a block.
    sqlite3_stmt* extent = nullptr;
    StgSpill spill;
};
// Finalizes the kept statements: before the database closes.
void StgForgetStatements(StgContainer* container);
// Closes the kept blob: before its row changes and before the transaction ends.
void StgDropBlob(StgContainer* container);
// Stores the gathered value whole, and the grown sizes into their rows; the database's answer.
int StgStoreGrownSizes(StgContainer* container);
// Stores the value being gathered whole, exactly its size, and ends the gathering; the
// database's answer.
int StgStoreSpill(StgContainer* container);

// Resolves every handler; false when one is missing.
bool StgBindCarrier(StgCarrier* carrier, StgContext* context, StgHandlerLookup handlers, void* stream);
// Opens the database on the carrier, read-only or for changes, guarded against what a file
// could ask of it; path, when it is an absolute file system path, is the container's own,
// beside which the rollback journal is kept (else the journal is in memory).
int StgOpenDatabase(StgCarrier* carrier, const char* path, bool readOnly, sqlite3** db);
void StgCloseDatabase(StgCarrier* carrier, sqlite3* db);
// Runs a statement without results.
int StgExec(sqlite3* db, const char* sql);
// Starts a library call: forgets the failures of the last one.
inline void StgBeginCall(StgContext* context) { context->failed = false; }
// The status of a database answer (carrier failures win).
uint32_t StgStatusOf(const StgContainer* container, int rc);

// Page checksums. A container made on an empty carrier keeps the last kStgPageReserve bytes of
// every page for a sum of the page's other bytes and its number, and its header carries
// kStgApplicationId; containers without it (made before) are read unchecked.
inline constexpr int kStgPageReserve = 8;
inline constexpr uint32_t kStgApplicationId = 0x56594E43;
struct StgPageLayout {
    uint32_t pageSize = 0;  // 0 until a database header was seen
    bool summed = false;
    bool consistent = true;  // false: the header claims checksums its pages cannot hold
};
// The layout that the first 100 bytes of a database file describe.
StgPageLayout StgLayoutOf(const unsigned char* header);
// Writes the page's sum into its last bytes; number counts from 1.
void StgSealPage(unsigned char* page, uint32_t size, uint64_t number);
bool StgPageIntact(const unsigned char* page, uint32_t size, uint64_t number);
