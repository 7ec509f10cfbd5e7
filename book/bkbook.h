// The workbook (BKcMViewDSet, class 0x01160200): the model of a document made of pages. It
// keeps its pages in tab order in a table of 256 entries (page n shows sheet n of its engine
// document), its views (one BKcViewDSet per book window) and the one it set up last, its
// zoom with the two scale factors, and the index host that holds its page-name index. Pages
// are inserted, deleted and moved here with their sheets and undo records; the views and the
// workbook's listeners hear of every change.
#pragma once

#include "book/bkcommands.h"
#include "book/bkids.h"
#include "framework/kernel/tkindexhost.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmvdset.h"

#include <cstdint>

class BKcNameIDX;
class BKcPage;
class BKcViewDSet;
class BKRenameHost;
class BookTool;
class CLcFolder;

// The record of the group message to the views: the group's first page, its last sheet, a flag.
struct BKGroupRecord {
    BKcPage* page;
    uint32_t last;
    uint32_t flag;
};

// The record of the view message of a new page: the page, the page of its class before it
// (null: none) and whether it went in before its anchor.
struct BKInsertedRecord {
    BKcPage* page;
    BKcPage* neighbour;
    uint32_t before;
};
// The record of the view message of a tab colour.
struct BKColourRecord {
    BKcPage* page;
    uint32_t colour;
};

// The record of the insertion notices.
struct BKInsertRecord {
    BKcPage* anchor;
    uint32_t count;
    uint32_t before;
};

class BKcMViewDSet final : public TKcMViewDSet, public TKcLinkIface, public TKcListenIface {
public:
    // No pages yet (InitNew gives a new workbook its first one). The engine document of its
    // cells is the nearest owner that is one; the zoom is the preferences' default.
    BKcMViewDSet(BookTool* tool, TKcNRoot* owner, uint16_t mode);
    ~BKcMViewDSet() override;  // every page without undo, then the page-name index

    // Every page undoably (BKDeleteAllPages), the listening let go, then the model's.
    void UndoableDelete() override;
    void* CastTo(TKClassId id) override;  // its class, its link and listener parts, the model's
    TKcObject* GetNamedObject() override { return TKcMViewDSet::GetNamedObject(); }
    TKClassId GetClassId() override { return kBKcMViewDSetId; }
    TKClassId GetViewDataClass(TKcObject*) override { return kBKcViewDSetId; }
    // Its own host: page names are unique within the workbook.
    TKcIndexHost* GetIndexHost() override { return &indexHost; }
    TKcNRoot* FindChildByName(const char* path) override;  // a page by its name (or a rest in it)
    TKcDSetChildIter* NewChildIterator(uint16_t filter) override;  // its pages in tab order
    // The tool's own classes (its page-name index, pages) through its tool; others as a data set.
    TKcObject* NewChild(TKClassId classId, const char* name, TKcObject* attachObject, uint16_t cleanupMode,
                        bool attachFlag) override;
    // A page goes through BKDeletePage first (its refusal is reported); then it, like any
    // other child, is deleted in the mode.
    void DeleteChild(TKcObject* child, uint16_t mode) override;
    // The notices it listens to: the engine document's sheet changes (the pages take their
    // contents' names again) and the display database's group; the document's display
    // preferences (tabs, scroll bars, default zoom) and its load (merged pages linked, the zoom
    // given to the engine again); the desktop's number display (the worksheets redrawn).
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    // The set-up of a new workbook: the first page, of the initial content class (else the
    // INITIALTOOL setting's class, else the worksheet), and the listening to its document.
    void InitNew();
    // The workbook hears its engine document's sheet changes, its display database's group and
    // its document's display preferences.
    void ListenToDocument();
    // The workbook hears its document's display preferences once they exist.
    void ListenToPreferences();
    // The workbook hears the desktop preferences' changes of the number display.
    void ListenToDesktop();
    // The workbook hears the end of its document's load.
    void ListenToLoad();
    // Its views, then its pages, record 512 and the panes' page lists of every view.
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;  // BKLoadWorkbook in the current version
    // Sends a view message to the parts of every view of the workbook.
    void SendToViews(uint32_t message, uintptr_t data);
    // Sends a view message to the content's view of the page each open pane of every view
    // shows, when the page's content is of the class.
    void SendToContentPanes(TKClassId contentClass, uint32_t message, uintptr_t data);
    BKcNameIDX* NameIndex();  // the page-name index of its host, made on first use
    bool IsProtected();  // its document is sealed: the pages refuse changes

    BookTool* tool;
    CLcFolder* folder;  // the engine document of its sheets, or null
    double verticalScale = 1.0;
    double horizontalScale = 1.0;
    BKcViewDSet* currentView = nullptr;  // not counted
    BKcPage* pages[kBKMaxPages] = {};
    BKcPage* anchor = nullptr;  // of the page selection
    BKcPage* firstMerged = nullptr;
    TKClassId initialContent = 0;  // 0: INITIALTOOL decides
    uint32_t direction = 0;
    int32_t zoom = 100;
    uint32_t pageCount = 0;
    uint32_t viewOption = 0;  // while set, inserting pages does nothing
    uint32_t reserved[4] = {};
    uint16_t objectListKind = 0;
    uint16_t mergedCount = 0;
    uint16_t oldFormat = 0;
    uint32_t selecting = 0;
    bool changing = false;  // while its own pages and sheets change
    bool hearsPreferences = false;  // registered with its document's display preferences
    TKcIndexHost indexHost{this};
    BKcBookCommands commandPart{this};  // trait 0x01140400
    BKcZoomPart zoomPart{this};  // trait 0x01140600
    BKRenameHost* renameHost = nullptr;  // the rename in place of a book window, while kept
};

// Invalidates the window of the current pane of the workbook's current view.
void BKRedrawCurrentPane(BKcMViewDSet* book);

// The class that the configuration names for a new workbook's first page, else the worksheet.
TKClassId BKInitialContentClass();

// --- The page table ---
BKcPage* BKGetPageEntry(BKcMViewDSet* book, uint16_t index);  // null at and past the count
uint32_t BKPageIndex(BKcMViewDSet* book, BKcPage* page);  // 0 for a page not in the table
BKcPage* BKNextPage(BKcMViewDSet* book, BKcPage* page);  // null after the last
BKcPage* BKPrevPage(BKcMViewDSet* book, BKcPage* page);  // null for page 0
// The next page after index with the content class of page index; raises kBKErrNoPage when
// there is no page index, null past entry 254.
BKcPage* BKNextPageOfClassAfter(BKcMViewDSet* book, uint32_t index);
BKcPage* BKPrevPageOfClass(BKcMViewDSet* book, BKcPage* page);  // raises kBKErrNoPage for null
BKcPage* BKNextPageOfClass(BKcMViewDSet* book, BKcPage* page);  // null page: reports kBKErrNoPage

// Inserts count pages of the content class (0: the worksheet) at the place that mode and
// anchor give, with their sheets; with activate, view switches to the first new page. The
// first new page, or null while the view option flag is set. Raises kBKErrProtected,
// kBKErrTooManyPages (nothing changed).
BKcPage* BKInsertPages(BKcMViewDSet* book, TKClassId contentClass, uint32_t mode, BKcPage* anchor,
                       BKcViewDSet* view, uint32_t count, bool activate);
// Opens count entries at the place, with new pages of the content class: the page that the
// caller should show. The page-table change is undoable.
BKcPage* BKCreatePageSlots(BKcMViewDSet* book, BKcPage* anchor, uint32_t mode, TKClassId contentClass,
                           uint32_t count);
// Deletes a page with its sheet: 0, or kBKErrNoPage, kBKErrOnlyPage, kBKErrNoSuccessor (then
// nothing changed). Raises nothing itself.
uint32_t BKDeletePage(BKcMViewDSet* book, BKcPage* page, uint16_t zone);
// Every page goes (the count stays: the workbook itself goes).
void BKDeleteAllPages(BKcMViewDSet* book, uint16_t zone);
// Gives the contents of the pages from first on the sheets of their positions (under undo in
// zone 0x2000) and the pages whose names are their contents' default ones the new defaults.
void BKRenumberPages(BKcMViewDSet* book, uint32_t first, uint16_t zone);

// --- Zoom ---
// The zoom property (kBKPropZoom): mode 16 reads it into value (type 2); any other mode sets
// it through kBKCmdSetZoom on the current view.
void BKZoomProperty(BKcMViewDSet* book, uintptr_t source, TKValue* value, uint32_t id, uint16_t mode);
// Doubles up to 400, halves down to 25, or takes the document's default zoom, each under undo
// through kBKCmdSetZoom on the current view; a zoom past the bounds changes nothing.
void BKZoomIn(BKcMViewDSet* book);
void BKZoomOut(BKcMViewDSet* book);
void BKZoomReset(BKcMViewDSet* book);
void BKSetZoom(BKcMViewDSet* book, int32_t zoom);  // under undo, with the scale factors
// The bounds of the zoom property packed: the upper in the high 16 bits, the lower in the low.
uint32_t BKZoomRange();
// Stores both factors, hands them to the engine document and sends them to the views of every
// page's content.
void BKApplyZoomScales(BKcMViewDSet* book, double vertical, double horizontal);
