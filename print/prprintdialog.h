// The print dialog: the common print dialog over the selected printer's device mode, filled
// from the print dialog's record (prdialogrecord.h) and leaving the user's choices in it.
#pragma once

#include "print/prdialogrecord.h"

#include <cstdint>

class PRcDevice;

// What the dialog leaves besides the record.
struct PRDialogChoices {
    uint32_t collatedCopies = 1;  // copies made as passes over the whole range
    bool toFile = false;  // the user asked to print to a file
};

// Runs the dialog of the kind (30 to 34) over the record: kPRDialogDone when accepted, the
// record then holding the user's printer, copies, collation and page range and the printer
// having taken the dialog's device mode; kPRDialogCancel when the user cancelled;
// kPRDialogFailed when the dialog could not be shown (the record unchanged then).
uint16_t PRRunPrintDialog(PRcDevice* device, uint8_t kind, PRDialogRecord* record, PRDialogChoices* choices);
