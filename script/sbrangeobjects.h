// The script sub-objects of worksheet ranges and range collections: which of their traits hand
// out sub-objects (the borders, the frame colour, the background and the font), and a request
// served over an owner's cells, the sub-object made through the owner's child factory on the
// first one.
#pragma once

#include "sheet/range/shrangesubobjects.h"

// What the scripting lends the ranges (SBStartup).
const SHSubObjectHooks* SBRangeObjectHooks();
