// The start-up of printing.
#include "print/prstartup.h"

#include "framework/kernel/tkundo.h"
#include "print/prcollectionprint.h"
#include "print/prdocprint.h"
#include "print/prjob.h"
#include "print/prrangeprint.h"
#include "print/prsettings.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shprintable.h"
#include "sheet/views/shpageprint.h"
#include "sheet/views/shviewdata.h"

namespace {

const SHPrintHooks kRangePrinting = {SHRangePrintPage, SHCollectionPrintPage, SHRangeStartWatching,
                                     SHRangeStopWatching};

SHViewDataBase* ViewDataOf(TKcViewData* view) { return TKCastTo<SHViewDataBase>(view, kSHcViewDataId); }

// A page view of a worksheet: its first pane starts at the page's first cell (undoably), and
// its options say what the page shows.
const SHPageViewHooks kPageViewHooks = {
    [](TKcViewData* view, uint32_t column, uint32_t row) {
        if (SHViewDataBase* data = ViewDataOf(view)) {
            TKUndoSaveValue(&data->firstRow, kTKAllocUndoable);
            TKUndoSaveValue(&data->firstColumn, kTKAllocUndoable);
            data->firstRow = row;
            data->firstColumn = column;
        }
    },
    [](TKcViewData* view, uint32_t options) {
        if (SHViewDataBase* data = ViewDataOf(view)) SHViewDataSetOptions(data, options);
    },
};

}  // namespace

void PRStartup()
{
    PRRegisterMembers();
    PRDocumentPrintStartup();
    SHSetPrintHooks(&kRangePrinting);
    SHSetPageViewHooks(&kPageViewHooks);
    PRSetPageViewPainter(SHPaintPageView);
}

void PRShutdown()
{
    PRSetPageViewPainter(nullptr);
    SHSetPageViewHooks(nullptr);
    SHSetPrintHooks(nullptr);
    PRDocumentPrintShutdown();
    PRUnregisterMembers();
}
