// The file index's walks and lookups: iterators over the open documents that keep only those
// of the current window, all of them, or those in multiple-document windows; their count; and
// the open document a file name or a bare name names.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkiter.h"

#include <cstdint>

class TKcNameIndexObj;
class TKcWindow;

inline constexpr uint32_t kVRDFileIndexOleTag = 0x2913005E;

// Iterator modes.
enum : uint8_t {
    kVRDFileIterCurrentWindow = 0,
    kVRDFileIterAll = 1,
    kVRDFileIterMdi = 2,
};

// VRDcFileIndexIter: each walk passes over the documents the mode rejects.
class VRDcFileIndexIter : public TKcListIter {
public:
    // The current top window is the top-level window of the active document's first view.
    VRDcFileIndexIter(TKcNameIndexObj* index, uint8_t mode, uint16_t allocMode);
    TKcObject* First() override;  // from the head
    TKcObject* Last() override;  // from the tail
    TKcObject* Next() override;  // towards the tail
    TKcObject* Prev() override;  // towards the head
    bool Accepts(TKcObject* document);

    uint8_t mode;
    TKcWindow* currentTop;
};

// VRDFileIndexIter: a new iterator of the mode (the caller deletes it); null when the index
// has no list.
VRDcFileIndexIter* VRDFileIndexIter(TKcNameIndexObj* index, uint8_t mode);
// VRDFileIndexCount: the entries an iterator of the mode accepts.
uint32_t VRDFileIndexCount(TKcNameIndexObj* index, uint8_t mode);
// VRDFileIndexFindFile: the open document the text names: a text with a drive or directory
// and a name is compared as a whole file name (comparison flags a), a bare name with the
// entries' names, with their extensions only when the text has one. Null when none; the out
// flag is cleared.
TKcObject* VRDFileIndexFindFile(TKcNameIndexObj* index, const char* text, uint32_t a, uint32_t* outFlag);
