// The print manager's commands: a print run of the active document's settings on the selected
// printer (to it or to a file, or of the object a script gives), the print dialog of every
// kind with its result acted on, and the quick roads that set what is printed first and then
// print or preview.
#pragma once

#include "framework/kernel/tkdispatch.h"

#include <cstdint>

class PRcMgmtDSet;
class PRcSetObj;
class TKcSafeObj;

// Runs a command of the print manager; other ids are left alone (false).
bool PRManagerCommand(PRcMgmtDSet* manager, TKMemberCall& call);

// The print run: the pages printed. A script run (PrintScript) prints the object given (null:
// the settings' source) and gives the settings their source back afterwards; toFile (or the
// print dialog's to-file choice) prints to a file the user names, OutputToFile set only while it
// prints. kPRErrPrinter without a document or a job that can start, kPRErrNoPrinter without
// printers; the run's end is told whatever stops it.
int32_t PRPrintRun(PRcMgmtDSet* manager, uint32_t command, bool toFile, TKcSafeObj* object);
// The printer ready for the settings: kPRErrNoPrinter without printers; the default printer
// chosen when the selected one has no device data, kPRErrPrinter when it still has none; the
// settings then applied to it.
void PRSetupPrinter(PRcMgmtDSet* manager, PRcSetObj* settings);
// The print dialog of a kind (prdialogrecord.h): its 16-bit result after acting on it.
uint16_t PRInvokePrintDialog(PRcMgmtDSet* manager, uint8_t kind);
// What the print dialog's result does for the print kinds (30, 32): kPRDialogDone prints (to
// a file when the user asked for that), kPRDialogShowPreview previews, kPRDialogBadRange reports
// the range text, kPRDialogSetUp runs the page set-up whose answer becomes the result.
uint16_t PRActOnDialogResult(PRcMgmtDSet* manager, uint8_t kind, uint16_t result);
// What is printed resolved from the current view (with keep and an open preview, the
// settings' own), then the command executed on the application.
void PRPreviewWith(PRcMgmtDSet* manager, uint32_t command, bool keep);
