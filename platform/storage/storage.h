// The streams library: containers of named, typed values, each value with its stream of
// bytes, read and written at a position. A container is a file that the caller carries
// and hands over as handler routines asked for by name ("Apple:ReadStream" and the
// others); the library keeps nothing on disk but what goes through them. Changes to an
// opened container stay pending until it is committed or closed; abandoning it, or a
// failing save, leaves the file as it was at the last commit. A container made on an empty
// carrier keeps a checksum on every page, checked whenever the page is read; a container's
// layout must be the one made here before anything is read through it. Every call answers a
// status: 1000 is success. User-interface thread only.
#pragma once

#include <cstdint>

// Status values, X(name, value).
#define STG_STATUSES(X) \
    X(kStgOk, 1000) /* success */ \
    X(kStgNotFound, 1001) /* no value or type of that name */ \
    X(kStgIoError, 1002) /* a handler failed: the carrier's error */ \
    X(kStgNotContainer, 1003) /* the file is not a container */ \
    X(kStgBadArgument, 1004) /* a null handle, name or buffer, a position out of range */ \
    X(kStgReadOnly, 1005) /* a change to a container opened for reading */ \
    X(kStgDamaged, 1010) /* a damaged container: a page unlike its checksum, a layout or a value not ours */ \
    X(kStgUnfinished, \
      1011) /* a commit cut short left its journal: opening for update puts the old file back */

enum StgStatus : uint32_t {
#define STG_STATUS_ENUM(name, value) name = value,
    STG_STATUSES(STG_STATUS_ENUM)
#undef STG_STATUS_ENUM
};

// Error numbers that handlers give the context's error routine when their carrier fails.
enum : uint32_t {
    kStgErrGetPos = 1006,
    kStgErrRead = 1007,
    kStgErrWrite = 1008,
    kStgErrSize = 1009,
    kStgErrFlush = 1014,
    kStgErrTruncate = 1015,
};

// Options of StgContainerOpen and StgTypeHandle.
enum : uint32_t {
    kStgOpenUpdate = 4,  // the container may be changed
    kStgTypeCreate = 0x1000,  // StgTypeHandle creates a missing type
};

// The handler routines of a carrier, asked for by these names:
//   "Apple:OpenStream"    StgOpenStreamFn   answers 0 once the carrier is ready
//   "Apple:CloseStream"   StgCloseStreamFn
//   "Apple:SetPosStream"  StgSetPosFn
//   "Apple:GetPosStream"  StgGetPosFn
//   "Apple:ReadStream"    StgReadFn          bytes read (fewer at the end)
//   "Apple:WriteStream"   StgWriteFn         bytes written (0 on failure)
//   "Apple:SizeStream"    StgSizeFn
//   "Apple:FlushStream"   StgFlushFn         what was written reaches the disk
//   "Apple:TruncateStream" StgTruncateFn     cuts the carrier to a size
// Handlers never let an error leave them: they tell StgContextError and answer neutrally.
using StgHandler = void (*)();
using StgHandlerLookup = StgHandler (*)(const char* name);
using StgOpenStreamFn = uint32_t (*)(void* carrier);
using StgCloseStreamFn = void (*)(void* carrier);
using StgSetPosFn = void (*)(void* carrier, uint64_t position);
using StgGetPosFn = uint64_t (*)(void* carrier);
using StgReadFn = uint32_t (*)(void* carrier, void* buffer, uint32_t count);
using StgWriteFn = uint32_t (*)(void* carrier, const void* data, uint32_t count);
using StgSizeFn = uint64_t (*)(void* carrier);
using StgFlushFn = void (*)(void* carrier);
using StgTruncateFn = void (*)(void* carrier, uint64_t size);

struct StgContext;
struct StgContainer;
using StgValue = int64_t;  // a value of a container; 0 is none

// The context's error routine: every error number a handler or the library meets.
using StgErrorFn = void (*)(StgContext* context, uint32_t number, void* data);

// A library context (owned by the caller until StgContextClose).
uint32_t StgContextOpen(StgErrorFn onError, void* data, StgContext** out);
// Frees the context; containers still open are the caller's fault (kStgBadArgument).
uint32_t StgContextClose(StgContext* context);
// Gives an error number to the context's error routine.
void StgContextError(StgContext* context, uint32_t number);

// The path of a container is the carrier's file system path: the library keeps its commit
// journal beside it ("<path>-journal"), so that a commit cut short by a full disk or a crash
// is undone, at once or at the next opening. Null (a carrier without a file): the journal
// stays in memory and only a failure before the first page is written is undone.

// Makes a new container of the type on the carrier; on an empty carrier it is one with page
// checksums. A container already there is replaced when the new one is committed (until then
// it stays whole); other bytes: kStgNotContainer, or kStgDamaged for a damaged container.
uint32_t StgContainerCreate(StgContext* context, StgHandlerLookup handlers, void* carrier, const char* path,
                            const char* type, StgContainer** out);
// Opens the container on the carrier, for reading or with kStgOpenUpdate. A journal left by a
// commit cut short is played back when opening for update; opening for reading answers
// kStgUnfinished then, and the file stays as it is.
uint32_t StgContainerOpen(StgContext* context, StgHandlerLookup handlers, void* carrier, const char* path,
                          uint32_t options, StgContainer** out);
// Keeps the pending changes; the container stays open.
uint32_t StgContainerCommit(StgContainer* container);
// Keeps the pending changes and frees the container. A failing commit keeps the old file
// and still frees the container.
uint32_t StgContainerClose(StgContainer* container);
// Drops the pending changes and frees the container.
uint32_t StgContainerAbandon(StgContainer* container);
// The type name the container was made with, into buffer (size bytes, terminated).
uint32_t StgContainerType(StgContainer* container, char* buffer, uint32_t size);

// The handle of a value type (positive), or a negative number when there is none; with
// kStgTypeCreate a missing type is made.
int32_t StgTypeHandle(StgContainer* container, const char* name, uint32_t options);

// The value of an object name and type; kStgNotFound and 0 when there is none.
uint32_t StgValueOpen(StgContainer* container, const char* object, int32_t type, StgValue* out);
// The value, made empty when missing.
uint32_t StgValueCreate(StgContainer* container, const char* object, int32_t type, StgValue* out);
// Reads up to count bytes at the position; *got the bytes read (0 at or past the end).
uint32_t StgValueRead(StgContainer* container, StgValue value, uint64_t position, void* buffer,
                      uint32_t count, uint32_t* got);
// Writes count bytes at the position, growing the value (a gap reads as zeros).
uint32_t StgValueWrite(StgContainer* container, StgValue value, uint64_t position, const void* data,
                       uint32_t count);
// Cuts the value to size bytes, or grows it with zeros.
uint32_t StgValueSetSize(StgContainer* container, StgValue value, uint64_t size);
uint32_t StgValueSize(StgContainer* container, StgValue value, uint64_t* size);
