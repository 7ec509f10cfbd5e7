// Copies between settings objects.
#include "print/prsetcopy.h"

#include "framework/kernel/tkmemory.h"
#include "print/prsetobj.h"

#include <algorithm>
#include <iterator>

void PRSettingsCopy(PRcSetObj* to, const PRcSetObj* from, bool ranges, bool description)
{
    // Copying an object onto itself has to stop here: further down the target's paperName is freed
    // before the source's is duplicated, and with one object those are the same string.
    if (!to || !from || to == from) return;
    std::copy(std::begin(from->pages), std::end(from->pages), to->pages);
    std::copy(std::begin(from->measures), std::end(from->measures), to->measures);
    for (int i = 0; i < kPRTexts; ++i) {
        to->SetText(i, from->Text(i), 0);
        TKPtrAssignFrom(&to->headerRefs[i], &from->headerRefs[i]);
    }
    to->headerHeight = from->headerHeight;
    to->footerHeight = from->footerHeight;
    std::copy(std::begin(from->styles), std::end(from->styles), to->styles);
    to->options = from->options;
    TKPtrAssignFrom(&to->columnTitles, &from->columnTitles);
    TKPtrAssignFrom(&to->rowTitles, &from->rowTitles);
    // Without ranges the target keeps its own print range and selection, although the title ranges
    // above are replaced either way.
    if (ranges) {
        TKPtrAssignFrom(&to->printRange, &from->printRange);
        TKPtrAssignFrom(&to->printSelection, &from->printSelection);
    }
    to->fitToPage = from->fitToPage;
    to->fitDrawnObject = from->fitDrawnObject;
    to->orientation = from->orientation;
    to->printWhat = from->printWhat;
    to->printWhatScript = from->printWhatScript;
    to->duplex = from->duplex;
    if (description) to->SetDescription(from->description);
    TKMemFree(to->paperName);
    to->paperName = from->paperName ? TKStrDupIn(kTKGeneralPool, 0, 0, from->paperName) : nullptr;
    // The flags go over whole, so kPRSetMarginsChecked comes along: a target filled from settings
    // already checked no longer gets its oversized margins set to 0 by PRSettingsCheckMargins.
    to->flags = from->flags;
    to->collatedPasses = from->collatedPasses;
    to->whichHeaderFooter = from->whichHeaderFooter;
}
