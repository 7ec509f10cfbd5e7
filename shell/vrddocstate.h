// A document's change state: whether it holds changes not yet saved, as its state switch
// and the cell engine's sheet marks tell it. User-interface thread only.
#pragma once

#include <cstdint>

class VRDcCNVardle;

// The cell engine's changed-sheet marks of the document's file, by id: FolderDirty (set by
// every store into a cell) and OleFolderDirty (the second set, for the embedding).
inline constexpr uint32_t kVRDEngineFolderDirty = 0x01300600;
inline constexpr uint32_t kVRDEngineOleFolderDirty = 0x01300601;

// The document's own modified test: changed by its state switch or by a store into one of
// its cells since it was last saved or read; never for a document of sub-kind 5.
bool VRDDocIsChanged(VRDcCNVardle* doc);
