// The workbook's sheet commands' states set by its compiled templates.
#include "book/bkmenustates.h"

#include "book/bkbook.h"
#include "book/bkdocument.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bksplit.h"
#include "book/bktool.h"
#include "book/bkview.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklistener.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwtemplate.h"

namespace {

// The BOOK tool's templates (tool index 5, resources/en/book.templates).
constexpr uint32_t kInsertOpen = 0x50200, kInsertShut = 0x50220;
// Each command has a pair of templates, and every update runs exactly one of the two, so a state
// set earlier is always replaced.
constexpr uint32_t kDeleteOpen = 0x50300, kDeleteShut = 0x50320;
constexpr uint32_t kHideOpen = 0x50400, kHideShut = 0x50420;
constexpr uint32_t kShowOpen = 0x50500, kShowShut = 0x50520;
constexpr uint32_t kRenameOpen = 0x50700, kRenameShut = 0x50720;
constexpr uint32_t kUnsplit = 0x50600, kSplitApart = 0x50620, kSplitTogether = 0x50640;

const TKTemplateSet* Templates(BookTool* tool)
{
    // The flag is set before the read, so a failed read is reported once and not repeated at every
    // menu update.
    if (!tool->templatesRead) {
        tool->templatesRead = true;
        // The tool's own module serves when no separate resource module is set.
        const uint32_t module = tool->resourceModule ? tool->resourceModule : tool->module;
        const TKCaught caught = TKCatch([&] { TKTemplateSetFromModule(&tool->templates, module); });
        // The report runs in its own catch, so an error leaving it cannot break off the menu
        // update.
        if (caught) TKCatch([&] { TKReportError(caught.code, nullptr, nullptr, nullptr, 0, 0); });
    }
    return &tool->templates;
}

}  // namespace

void BKUpdateMenuStates(VRDcCNVardle* doc, TKcMenuBar* bar)
{
    BKcMViewDSet* book = doc ? BKDocumentWorkbook(doc) : nullptr;
    if (!book || !book->tool || !bar) return;
    const TKTemplateSet* templates = Templates(book->tool);
    const bool locked = book->IsProtected();
    uint32_t hidden = 0;
    for (uint32_t i = 0; i < book->pageCount; ++i)
        if (book->pages[i]->flags & kBKPageHidden) ++hidden;
    // Delete and hide need a second visible page: of 3 pages with 1 hidden, 2 are shown and both
    // open; with 2 hidden, both shut. BKDeletePage likewise refuses a current page without a
    // visible successor.
    const uint32_t shown = book->pageCount - hidden;
    BKcPage* current = book->currentView ? BookGetCurrentSheet(book->currentView) : nullptr;
    // At 255 pages insertion is still open, at 256 it is shut, matching the limit in
    // BKInsertPages.
    TKRunTemplate(templates, !locked && book->pageCount < kBKMaxPages ? kInsertOpen : kInsertShut, bar);
    TKRunTemplate(templates, current && !locked && shown > 1 ? kDeleteOpen : kDeleteShut, bar);
    TKRunTemplate(templates, current && !locked && shown > 1 ? kHideOpen : kHideShut, bar);
    TKRunTemplate(templates, !locked && hidden ? kShowOpen : kShowShut, bar);
    TKRunTemplate(templates, current && !locked ? kRenameOpen : kRenameShut, bar);
}

void BKUpdateSplitMenu(BKcMViewDSet* book, BKcViewDSet* view)
{
    // The menu describes the current view, so a split changed in another view leaves it alone.
    if (!book || !book->tool || book->currentView != view) return;
    // The scroll flag matters only for a split view; without a split it is ignored.
    const uint32_t handle = view->splitMode == kBKSplitNone              ? kUnsplit
                            : (view->viewFlags & kBKViewSyncScroll) != 0 ? kSplitTogether
                                                                         : kSplitApart;
    const TKTemplateSet* templates = Templates(book->tool);
    // The workbook can have several menu owners, and the chosen template runs on the bar of each.
    BKForEachMenuOwner(book, [&](TKcListenerPart* owner) {
        TKRunTemplate(templates, handle, static_cast<TKcMenuBar*>(owner->menuBar.object));
    });
}
