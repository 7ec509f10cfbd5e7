// The print dialog of the Print command: the common print dialog over the selected printer's
// device mode with the settings' copies, page range and collation, its choices taken back into
// the settings and the printer.
#pragma once

class PRcMgmtDSet;
class PRcSetObj;

// Asks the user: true when the dialog was accepted and its choices applied, false when it was
// cancelled or could not be shown (nothing changed then). Reports kPRErrNoPrinter without
// printers. Collated copies become as many passes of one copy; otherwise the copies are the
// settings' Copies. Printing to a file is the manager's to-file request.
bool PRAskPrintDialog(PRcMgmtDSet* manager, PRcSetObj* settings);
