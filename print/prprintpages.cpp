// The print loop: division, then each page composed and drawn, copies and passes.
#include "print/prprintpages.h"

#include "framework/windows/tkwshow.h"
#include "platform/win32/w32print.h"
#include "print/prdevjob.h"
#include "print/prpagedraw.h"
#include "print/prprintcontext.h"
#include "print/prprintjob.h"
#include "print/prsetobj.h"

#include <algorithm>

namespace {

// The run's print-context window, gone with the run.
class ContextWindow {
public:
    // Takes over the window, which may be null. The destructor then has nothing to destroy.
    explicit ContextWindow(TKcWindow* window) : window_(window) {}
    ~ContextWindow()
    {
        if (window_) TKWindowDestroy(window_, 0);
    }
    // Not copyable, because two holders would destroy the same window.
    ContextWindow(const ContextWindow&) = delete;
    ContextWindow& operator=(const ContextWindow&) = delete;
    TKcWindow* Get() const { return window_; }

private:
    TKcWindow* window_;
};

}  // namespace

int32_t PRPrintPages(PRcPrintable* source, const PRPrintSetup& setup)
{
    if (!source || !setup.printer) return SP_ERROR;
    PRPrintJob job(setup.printer);
    if (!job.Ready()) return SP_ERROR;
    job.Divide({source, setup.settings, setup.viewFactory, setup.fileName});
    PRcSetObj* settings = job.settings;

    // The returns above have no document to end. From here on each return is preceded by
    // PRDeviceEndDoc.
    if (!PRDeviceStartDoc(setup.printer, setup.output, setup.title)) return SP_ERROR;
    // Every page's worksheet views are made in the one window of the run.
    const ContextWindow window(
        PRMakePrintContextWindow(job.area.width, job.area.height, settings ? PRDocumentStyles(settings) : 0));
    const uint32_t passes = settings ? std::max<uint32_t>(settings->collatedPasses, 1) : 1;
    const uint16_t copies = std::max<uint16_t>(setup.copies, 1);
    int32_t ended = 0;
    // Pages 1 to 3 with two passes and two copies come out as 1 1 2 2 3 3 and then the same again,
    // and 12 pages are counted. An empty division skips the loop, but the document is still
    // started and ended.
    for (uint32_t pass = 0; pass < passes && job.division.pageCount; ++pass) {
        for (int32_t page = job.division.firstPage; page >= 1 && page <= job.division.lastPage; ++page) {
            // This leaves only the page loop. A further pass meets the same test at its first page
            // and draws nothing.
            if (PRDeviceAborted()) break;
            // A page is composed once and the same drawing is then drawn for each of its copies.
            job.Compose(page, kPRComposePlain);
            for (uint16_t copy = 0; copy < copies; ++copy) {
                if (!PRDeviceStartPage(setup.printer)) {
                    PRDeviceEndDoc(setup.printer);
                    return SP_ERROR;
                }
                PRDrawPage(job.drawing.get(), job.context, job.dpi, window.Get());
                if (!PRDeviceEndPage(setup.printer)) {
                    PRDeviceEndDoc(setup.printer);
                    return SP_ERROR;
                }
                ++ended;
            }
        }
    }
    job.drawing.reset();
    // A run the user stopped also comes through here, while the error returns in the loop leave
    // the settings as they were.
    if (settings && passes > 1) {
        settings->pages[kPRCopies] = uint16_t(passes);
        settings->collatedPasses = 1;
    }
    // The user stopped the job from its abort dialog: nothing of it is kept.
    const bool aborted = PRDeviceAborted();
    // A stopped run reports SP_USERABORT whether or not the document ends well, since the stop was
    // read beforehand.
    if (!PRDeviceEndDoc(setup.printer)) return aborted ? SP_USERABORT : SP_ERROR;
    return aborted ? SP_USERABORT : ended;
}
