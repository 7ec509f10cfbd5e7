// The cell engine's sheet services as the worksheets answer them: the active sheet's cell
// pointer as the current cell and selection, and the cells' format codes and protection from
// the display database of the document's worksheets; the cell store's display hooks for the
// rows and columns it inserts and deletes.
#pragma once

void SHRegisterSheetServices();  // by the first worksheet made
void SHUnregisterSheetServices();  // by the last one gone
