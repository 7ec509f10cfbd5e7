// The cell engine's sheet services as the worksheets answer them: the active sheet's cell
// pointer as the current cell and selection, and the cells' format codes and protection from
// the display database of the document's worksheets; the cell store's display hooks for the
// rows and columns it inserts and deletes.
#pragma once

#include "cellengine/cedoc.h"

// The worksheet ranges' data entry, which the services' typed entry runs; without it typed
// entry is refused with kTKErrNotSupported. Null takes it back.
using SHEnterTextHook = void (*)(const CEDocument* doc, const CEFileCellAddr& cell, const char* text);
void SHSetEnterTextHook(SHEnterTextHook hook);

void SHRegisterSheetServices();  // by the first worksheet made
void SHUnregisterSheetServices();  // by the last one gone
