// A print job of the print tool: a printable source printed onto a printer's device context,
// one page after another, in the printer's own dots. Each call of the source gives one part of a page with its page view;
// the job places the part (the title corner at the top left, the column-title band below it,
// the row-title band beside it, the body where both end) inside the page's margins, draws it
// (a listing's lines itself, a worksheet's page view through the views' page painter), half
// an inch in from the edges of the printable area, and ends the page when the source says a page is laid out or the job is finished.
#pragma once

#include "framework/kernel/tkprintable.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcMViewDSet;
class TKcObject;

struct PRJobSetup {
    HDC printer = 0;  // a printer's device context (CreateDCA)
    const char* title = "";  // the document's name for the spooler
    const char* output = nullptr;  // a file to print to, or null for the printer's own
    TKcObject* settings = nullptr;  // the print settings (%PrintSet)
    TKcMViewDSet* viewFactory = nullptr;  // where the source's page views are made
};

// Prints the source: the number of pages printed, or the spooler's negative result when the
// job could not start, a page failed or the user stopped it (SP_USERABORT; the source's job is
// stopped then and nothing of it is kept).
int32_t PRPrintJob(PRcPrintable* source, const PRJobSetup& setup);
