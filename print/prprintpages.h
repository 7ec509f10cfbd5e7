// The print loop: a printable source divided into pages at its fit, then the pages of the
// settings' page range composed one by one into a page drawing (prcompose.h) and drawn onto a
// printer's device context (the Win32 layer's printers: the PDF file printer or a CUPS queue),
// so many copies of each page, the whole range once per collated pass. The user's stop is
// looked at once per page, before its copies.
#pragma once

#include "framework/kernel/tkprintable.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcMViewDSet;
class TKcObject;

struct PRPrintSetup {
    HDC printer = 0;  // a printer's device context (CreateDCA)
    const char* title = "";  // the document's name for the spooler
    const char* fileName = nullptr;  // the document's file name for the headers and footers
    const char* output = nullptr;  // a file to print to, or null for the printer's own
    TKcObject* settings = nullptr;  // the print settings (%PrintSet)
    TKcMViewDSet* viewFactory = nullptr;  // where the source's page views are made
    uint16_t copies = 1;  // of each page, made by the application
};

// Prints the source: the number of pages ended, or the spooler's negative result when the job
// could not start, a page failed or the user stopped it (SP_USERABORT; nothing of the job is
// kept then). After several collated passes the settings' copies are the passes, and their
// collated passes 1.
int32_t PRPrintPages(PRcPrintable* source, const PRPrintSetup& setup);
