// A print job of the print tool: a printable source printed onto a printer's device context,
// one page after another, in the printer's own dots. The source is divided into pages first
// (prpaginate.h), each part of a page with its page view; the job prints the pages of the
// settings' page range, placing each part (the title corner at the top left, the column-title
// band below it, the row-title band beside it, the body where both end) and drawing it (a
// listing's lines itself, a worksheet's page view through the views' page painter) half an
// inch in from the edges of the printable area, below the header's height and above the
// footer's when the settings have header or footer texts, whose fields it fills per page. A
// source fitted to fewer pages (prfitscale.h) is divided in content units and drawn, with its
// margins, header and footer, at the fitted scale.
#pragma once

#include "framework/kernel/tkprintable.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcMViewDSet;
class TKcObject;

struct PRJobSetup {
    HDC printer = 0;  // a printer's device context (CreateDCA)
    const char* title = "";  // the document's name for the spooler
    const char* fileName = nullptr;  // the document's file name for the headers and footers
    const char* output = nullptr;  // a file to print to, or null for the printer's own
    TKcObject* settings = nullptr;  // the print settings (%PrintSet)
    TKcMViewDSet* viewFactory = nullptr;  // where the source's page views are made
};

// Prints the source: the number of pages printed, or the spooler's negative result when the
// job could not start, a page failed or the user stopped it (SP_USERABORT; the source's job is
// stopped then and nothing of it is kept).
int32_t PRPrintJob(PRcPrintable* source, const PRJobSetup& setup);
