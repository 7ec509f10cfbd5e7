// The workbook: its construction and set-up, its parts, the page table's walks, its children
// and the notices it hears from its document.
#include "book/bkbook.h"

#include "book/bkcontent.h"
#include "book/bkdocument.h"
#include "book/bknameidx.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkrename.h"
#include "book/bktool.h"
#include "book/bkview.h"
#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tknamereg.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwzoom.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrdconfig.h"
#include "shell/vrdprotection.h"

namespace {

constexpr size_t kSettingBytes = 256;

BKcPage* PageOf(TKcObject* object) { return TKCastTo<BKcPage>(object, kBKcPageId); }

}  // namespace

TKClassId BKInitialContentClass()
{
    char buffer[kSettingBytes] = {};
    // The setting counts only if it is non-empty and VRDClassIdByName knows the name. An absent
    // setting or a name that gives id 0 falls through to the worksheet class, so the result is
    // never 0.
    if (TKGetBuiltinProfileString(2, 0, "TVYNR6.CFG", "TVYNR6_BOOK", "INITIALTOOL", "", buffer,
                                  sizeof buffer) > 0) {
        if (TKClassId id = VRDClassIdByName(buffer)) return id;
    }
    return kSHcMVDSId;
}

// folder is null when no owner is an engine document, so code that uses it has to test it, as the
// destructor does.
BKcMViewDSet::BKcMViewDSet(BookTool* bookTool, TKcNRoot* owner, uint16_t mode)
    : TKcMViewDSet(reinterpret_cast<uintptr_t>(bookTool), owner, kTKModeBase),
      tool(bookTool),
      folder(BKEngineDocumentOf(owner))
{
    classTag = "BKMV";
    zoom = VRDPreferences()->zoom;
    // The zoom has to be set before this, since the scales are measured for it. Without a graphics
    // port both factors keep their initial 1.0.
    if (WGLHCTX port = BKGetGraphicsPort(this)) CEMeasureScales(port, zoom, &horizontalScale, &verticalScale);
    ListenToDesktop();
    TKConstructed(static_cast<TKcMViewDSet*>(this), mode);
}

// The order matters: the views need the workbook and its pages while they go, so the pages are
// deleted after them. The listening ends before either, so no notice arrives through those links
// during the teardown.
BKcMViewDSet::~BKcMViewDSet()
{
    delete renameHost;
    TKcListenIface::ReleaseLinks();
    TKObjRemoveChildren(this, 0);  // the views first: they ask the workbook as they go
    BKDeleteAllPages(this, 0);
    // The engine must not keep this workbook's document as its active one. Another document that
    // is active stays so.
    if (folder && folder->record && CEGetActiveDoc() == folder->record) CESetActiveDoc(nullptr);
}

void BKcMViewDSet::UndoableDelete()
{
    BKDeleteAllPages(this, kTKUndoMode);
    TKcListenIface::ReleaseLinks();
    TKcMViewDSet::UndoableDelete();
}

void* BKcMViewDSet::CastTo(TKClassId id)
{
    if (id == kBKcMViewDSetId) return this;
    // The result is a void pointer, so the caller cannot adjust it between bases. Each trait must
    // therefore return the address of exactly the base or part that it names; a plain this would
    // be wrong here.
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    if (id == kBKTraitCommands) return static_cast<TKcMemberIface*>(&commandPart);
    if (id == kBKTraitZoom) return static_cast<TKcMemberIface*>(&zoomPart);
    return TKcMViewDSet::CastTo(id);
}

TKcNRoot* BKcMViewDSet::FindChildByName(const char* path)
{
    BKcNameIDX* index = NameIndex();
    return index ? index->Find(path) : nullptr;
}

TKcObject* BKcMViewDSet::NewChild(TKClassId classId, const char* name, TKcObject* attachObject,
                                  uint16_t cleanupMode, bool attachFlag)
{
    // The id carries its tool's id, which decides the route: this tool's classes are made by the
    // tool, all others by the base model.
    if (TKClassToolId(classId) == kBKToolId)
        return TKToolCreateObject(tool, classId, this, name, attachObject, cleanupMode, attachFlag);
    return TKcMViewDSet::NewChild(classId, name, attachObject, cleanupMode, attachFlag);
}

void BKcMViewDSet::DeleteChild(TKcObject* child, uint16_t mode)
{
    // PageOf gives null for a child that is not a page, which then goes straight to the plain
    // deletion. For a page, the table entry and the sheet go before the object does.
    if (BKcPage* page = PageOf(child)) {
        if (uint32_t rc = BKDeletePage(this, page, mode)) TKReportError(rc, nullptr, nullptr, nullptr, 0, 0);
    }
    TKObjectDelete(this, child, mode);
}

void BKcMViewDSet::InitNew()
{
    const TKClassId contentClass = initialContent ? initialContent : BKInitialContentClass();
    {
        TKMarkScope frame;
        BKCreatePageSlots(this, nullptr, kBKAtStart, contentClass, 1);
        BKRenumberPages(this, 0, kTKUndoMode);
    }
    ListenToDocument();
}

void BKcMViewDSet::SendToViews(uint32_t message, uintptr_t data)
{
    for (TKListLink* l = views.First(); l != &views.sentinel;) {
        // The next link is read before the message is sent, so the walk survives a handler that
        // unlinks the view it is called for.
        TKListLink* next = l->next;
        if (auto* view = static_cast<TKcViewData*>(l->object)) TKSendToParts(0, view, message, data);
        l = next;
    }
}

void BKcMViewDSet::SendToContentPanes(TKClassId contentClass, uint32_t message, uintptr_t data)
{
    for (TKListLink* l = views.First(); l != &views.sentinel; l = l->next) {
        auto* view = TKCastTo<BKcViewDSet>(l->object, kBKcViewDSetId);
        // The view test in the loop condition also skips a link whose object is not a book view. A
        // closed pane counts as showing nothing, whatever its shown entry holds.
        for (uint8_t pane = 0; view && pane < kBKPaneCount; ++pane) {
            BKcPageViewData* shown = view->paneSlots[pane] ? view->shown[pane] : nullptr;
            BKcPage* page = shown ? shown->Page() : nullptr;
            if (!page || page->contentClass != contentClass || !shown->contentView.object) continue;
            if (auto* content = TKCastTo<TKcViewData>(shown->contentView.object, kTKcViewDataId))
                TKSendToParts(0, content, message, data);
        }
    }
}

void BKRedrawCurrentPane(BKcMViewDSet* book)
{
    BKcViewDSet* current = book->currentView;
    BKcPageViewData* shown = current ? current->shown[current->currentPane] : nullptr;
    if (shown && shown->paneWindow) shown->paneWindow->InvalidateRect(nullptr, 0);
}

BKcNameIDX* BKcMViewDSet::NameIndex()
{
    TKcNameIndexObj* index = indexHost.FindOrCreateIndex(kBKcNameIDXId, kBKPageIndexOrder, 0);
    return TKCastTo<BKcNameIDX>(index, kBKcNameIDXId);
}

bool BKcMViewDSet::IsProtected()
{
    // A workbook without a document counts as unprotected.
    VRDcCNVardle* doc = BKWorkbookDocument(this);
    return doc && VRDDocSealed(doc);
}

BKcPage* BKGetPageEntry(BKcMViewDSet* book, uint16_t index)
{
    return index < book->pageCount ? book->pages[index] : nullptr;
}

uint32_t BKPageIndex(BKcMViewDSet* book, BKcPage* page)
{
    for (uint32_t i = 0; i < book->pageCount; ++i)
        if (book->pages[i] == page) return i;
    // 0 is also the index of the first page, so the result alone does not prove that the page is
    // in the table. For an absent page BKNextPage therefore gives page 1, if there is one, and
    // BKPrevPage gives null.
    return 0;
}

BKcPage* BKNextPage(BKcMViewDSet* book, BKcPage* page)
{
    uint32_t i = BKPageIndex(book, page) + 1;
    return i < book->pageCount ? book->pages[i] : nullptr;
}

BKcPage* BKPrevPage(BKcMViewDSet* book, BKcPage* page)
{
    uint32_t i = BKPageIndex(book, page);
    return i > 0 ? book->pages[i - 1] : nullptr;
}

BKcPage* BKNextPageOfClassAfter(BKcMViewDSet* book, uint32_t index)
{
    BKcPage* page = index < book->pageCount ? book->pages[index] : nullptr;
    // The loop below reads page's class, so it relies on this report not returning;
    // BKNextPageOfClass passes kTKReportReturn and leaves by itself instead.
    if (!page) TKReportError(kBKErrNoPage, nullptr, nullptr, nullptr, 0, 0);
    for (uint32_t i = index + 1; i < book->pageCount && i < kBKMaxPages - 1; ++i)
        if (book->pages[i]->contentClass == page->contentClass) return book->pages[i];
    return nullptr;
}

// Walks down from the entry before the page: for a page at index 3 it tries 2, 1 and 0, and for
// page 0 it tries nothing and returns null.
BKcPage* BKPrevPageOfClass(BKcMViewDSet* book, BKcPage* page)
{
    if (!page) TKReportError(kBKErrNoPage, nullptr, nullptr, nullptr, 0, 0);
    // Entries still opened for new pages are null.
    for (uint32_t i = BKPageIndex(book, page); i-- > 0;)
        if (book->pages[i] && book->pages[i]->contentClass == page->contentClass) return book->pages[i];
    return nullptr;
}

BKcPage* BKNextPageOfClass(BKcMViewDSet* book, BKcPage* page)
{
    if (!page) {
        TKReportError(kBKErrNoPage, nullptr, nullptr, nullptr, 0, kTKReportReturn);
        return nullptr;
    }
    for (uint32_t i = BKPageIndex(book, page) + 1; i < book->pageCount; ++i)
        if (book->pages[i]->contentClass == page->contentClass) return book->pages[i];
    return nullptr;
}

void BKRenumberPages(BKcMViewDSet* book, uint32_t first, uint16_t zone)
{
    // The pages that had sheets keep their order: the first of them renumbers the chain after
    // it; then the new pages take the sheets of their places.
    for (uint32_t i = first; i < book->pageCount; ++i) {
        TKcObject* content = book->pages[i]->content;
        int32_t sheet = BKContentSheet(content);
        // A negative sheet marks a content that has none yet. Example: a new page at index 1 makes
        // the sheets 0, -1, 1, 2. Index 0 is in place, index 1 is passed over, and index 2 is
        // renumbered from 1 to 2, taking the chain after it along; hence the break. Only then is
        // sheet 1 free for the new page in the second loop.
        if (sheet < 0 || sheet == int32_t(i)) continue;
        BKContentRenumber(content, i, zone);
        break;
    }
    for (uint32_t i = first; i < book->pageCount; ++i) BKContentTakeSheet(book->pages[i]->content, i, zone);
    // Without this test an empty table would make pageCount - 1 wrap round, and a first at the
    // count would read past the last page.
    if (first < book->pageCount)
        BKPageRefreshNames(book->pages[book->pageCount - 1], book->pages[first], false);
}
