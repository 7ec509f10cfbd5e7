// The start-up of printing.
#include "print/prstartup.h"

#include "print/prcollectionprint.h"
#include "print/prdocprint.h"
#include "print/prrangeprint.h"
#include "print/prsettings.h"
#include "sheet/range/shprintable.h"

namespace {

const SHPrintHooks kRangePrinting = {SHRangePrintPage, SHCollectionPrintPage, SHRangeStartWatching,
                                     SHRangeStopWatching};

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
