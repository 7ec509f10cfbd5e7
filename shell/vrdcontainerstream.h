// A container's own part of its workbook stream: the pack manager written first, and inside it
// the container (record 266, its views with their window records, its collection's items) and
// its content. Streams of earlier saves that hold only the content read as before.
// User-interface thread only.
#pragma once

#include "shell/vrdarchive.h"
#include "shell/vrdframeworktool.h"

#include <cstddef>

// The container's pack manager (made at the first save, kept for later ones) saved deep, with
// the container and its content inside it.
void VRDWriteContainerStream(VRDcStreamArchive* archive, VRDcCNVardle* doc);

// What the container held before a load: its views and items beyond these are the load's.
struct VRDContainerLoadMark {
    size_t views;
    size_t items;
};
VRDContainerLoadMark VRDContainerMark(VRDcCNVardle* doc);
// Deletes the views and items that came after the mark.
void VRDContainerDropSince(VRDcCNVardle* doc, const VRDContainerLoadMark& mark);

// Whether a group of the class holds a pack manager: the default or the extract one.
inline bool VRDIsPackManagerClass(TKClassId id)
{
    return id == kVRDcCNDefaultPackMgrId || id == kVRDcCNExtractPackMgrId;
}

// Reads the pack manager's group that comes next into the container: its views and items are
// added, and the content read is answered (null in a document without content; the caller owns
// it). A failed read adds nothing.
TKcObject* VRDReadContainerStream(VRDcStreamArchive* archive, VRDcCNVardle* doc);
