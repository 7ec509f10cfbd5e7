// Objects in archives, as data sets, views and index hosts save them: lists (an empty
// record 262, the members, an empty record 263) and embedded objects (record 260 with the
// class id, the object's own records, record 261 with the class id again).
#pragma once

#include "framework/kernel/tkpersist.h"

#include <cstdint>
#include <functional>

enum : uint16_t {
    kTKTagObjectBegin = 260,
    kTKTagObjectEnd = 261,
    kTKTagListBegin = 262,
    kTKTagListEnd = 263,
};

void TKArchiveBeginList(TKArchiveRecord* record);  // writing
void TKArchiveEndList(TKArchiveRecord* record);
void TKArchiveOpenList(TKArchiveRecord* record);  // reading: kTKErrTruncateFailed without a list
// Whether another member follows before the end of the list; kTKErrReadFailed when the data ends.
bool TKArchiveListHasMore(TKArchiveRecord* record);
void TKArchiveCloseList(TKArchiveRecord* record);
// Skips one embedded object with everything inside it.
void TKArchiveSkipObject(TKArchiveRecord* record);

// Writes the object framed by its class id.
void TKArchiveWriteObject(TKArchiveRecord* record, TKcObject* object);
// Makes the object of the stored class through its tool (owner given) and loads it; the
// caller owns it. A class that no tool makes or a mismatching end gives kTKErrTruncateFailed; a load
// that fails inside the object frees the load map and the object, and raises again.
TKcObject* TKArchiveReadObject(TKArchiveRecord* record, TKcObject* owner);

// TKArchiveReadObject for a place that takes only some objects: one that accepts refuses is
// damage: what its load logged is rolled back, it is dropped (TKArchiveDropLoaded) and
// kTKErrTruncateFailed is raised.
TKcObject* TKArchiveReadObjectFor(TKArchiveRecord* record, TKcObject* owner,
                                  const std::function<bool(TKcObject*)>& accepts);

// A load that failed after the object was made: the load map lets go of everything it
// loaded (and is freed), then the object is deleted, also one that deletes itself at its last
// use.
void TKArchiveDropLoaded(TKArchiveRecord* record, TKcObject* owner, TKcObject* object);

// Loads an embedded object of the object's class into the existing object; another class
// or a mismatching end gives kTKErrTruncateFailed.
void TKArchiveReadInto(TKArchiveRecord* record, TKcObject* object);
