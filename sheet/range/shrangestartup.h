// The start-up of the worksheet ranges: what they lend the layers below them.
#pragma once

// Registers the ranges' data entry as the worksheet model's typed entry, which the cell
// engine's typed entry (CEEnterTextAt) runs, and their row fitting as the model's. Shutdown
// takes them back.
void SHRangeStartup();
void SHRangeShutdown();
