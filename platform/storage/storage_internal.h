// What the parts of the streams library share: the context, the container over its
// database, and the carrier's handlers bound to the database file.
#pragma once

#include "platform/storage/storage.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <unordered_map>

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
    std::string name;  // of the database while it is open
};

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
};
// Closes the kept blob: before its row changes and before the transaction ends.
void StgDropBlob(StgContainer* container);
// Stores the grown sizes into their rows; the database's answer.
int StgStoreGrownSizes(StgContainer* container);

// Resolves every handler; false when one is missing.
bool StgBindCarrier(StgCarrier* carrier, StgContext* context, StgHandlerLookup handlers, void* stream);
// Opens the database on the carrier; path, when it is an absolute file system path, is the
// container's own, beside which the rollback journal is kept (else the journal is in memory).
int StgOpenDatabase(StgCarrier* carrier, const char* path, sqlite3** db);
void StgCloseDatabase(StgCarrier* carrier, sqlite3* db);
// Runs a statement without results.
int StgExec(sqlite3* db, const char* sql);
// Starts a library call: forgets the failures of the last one.
inline void StgBeginCall(StgContext* context) { context->failed = false; }
// The status of a database answer (carrier failures win).
uint32_t StgStatusOf(const StgContainer* container, int rc);
