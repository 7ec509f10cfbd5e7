// The engine's answers to the cell store's data parse: the field letters of the language, values,
// dates and times read with format detection, and the documents' bounds.
#pragma once

#include "core/cellmgr/cmparse.h"

// The table (static); CEEngineStartup registers it.
const CMParseHooks* CEDataParseHooks();
