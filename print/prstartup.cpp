// The start-up of printing.
#include "print/prstartup.h"

#include "print/prcollectionprint.h"
#include "print/prdocprint.h"
#include "print/prrangeprint.h"
#include "sheet/range/shprintable.h"

namespace {

// Static storage keeps the table's address valid after PRStartup returns.
const SHPrintHooks kRangePrinting = {
    .rangePage = SHRangePrintPage,
    .collectionPage = SHCollectionPrintPage,
    .startWatching = SHRangeStartWatching,
    .stopWatching = SHRangeStopWatching,
};

}  // namespace

void PRStartup()
{
    PRDocumentPrintStartup();
    SHSetPrintHooks(&kRangePrinting);
}

void PRShutdown()
{
    // Undoes the start-up in reverse order, so the hooks go before the document print interface
    // does.
    SHSetPrintHooks(nullptr);
    PRDocumentPrintShutdown();
}
