// The start-up of the worksheet ranges: what they lend the layers below them.
#pragma once

// Registers the ranges' data entry as the worksheet model's typed entry, which the cell
// engine's typed entry (CEEnterTextAt) runs, their row fitting as the model's, the
// worksheets' searchable part, the Range trait's
// properties with the dispatcher, and the information @functions' services.
// Shutdown takes them back.
void SHRangeStartup();
void SHRangeShutdown();
// The Range trait's property table of the SHEET tool group with the dispatcher, and its removal.
void SHRangeRegisterMembers();
void SHRangeUnregisterMembers();
