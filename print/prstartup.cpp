// The start-up of printing.
#include "print/prstartup.h"

#include "print/prcollectionprint.h"
#include "print/prdocprint.h"
#include "print/prrangeprint.h"
#include "print/prsettings.h"
#include "sheet/range/shprintable.h"

namespace {

const SHPrintHooks kRangePrinting = {
    .rangePage = SHRangePrintPage,
    .collectionPage = SHCollectionPrintPage,
    .startWatching = SHRangeStartWatching,
    .stopWatching = SHRangeStopWatching,
};

}  // namespace

void PRStartup()
{
    PRRegisterMembers();
    PRDocumentPrintStartup();
    SHSetPrintHooks(&kRangePrinting);
}

void PRShutdown()
{
    SHSetPrintHooks(nullptr);
    PRDocumentPrintShutdown();
    PRUnregisterMembers();
}
