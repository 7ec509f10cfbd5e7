// TEMPORARY until the store's save events and name compaction land.
#include "cellengine/cefilesave.h"
uint32_t CESaveFileCells(CLcFolder*, TKcArchive*) { return 0; }
uint32_t CELoadFileCells(CLcFolder*, TKcArchive*) { return 0; }
uint32_t CMNameCleanupStep() { return 0; }
