// The cell engine: what other tools use to reach cells. One include line per public header.
#pragma once

#include "cellengine/cedoc.h"  // open-file records, the active document, file-qualified addresses
