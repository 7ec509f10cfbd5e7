// A document's change state: whether it holds changes not yet saved, as its state switch
// and the cell engine's sheet marks tell it. User-interface thread only.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class VRDcCNVardle;

// The document's own modified test: changed by its state switch or by a store into one of
// its cells since it was last saved or read; never for a document of sub-kind 5.
bool VRDDocIsChanged(VRDcCNVardle* doc);
