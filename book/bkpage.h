// A page of a workbook (BKcPage, class 0x01160600): it owns one content object (a worksheet
// by default), holds the name its tab shows (at most 15 bytes; a page without a name of its
// own shows its content's), a hidden flag and a tab colour. Its views are the page view data
// of the panes that have shown it. Pages are named, renamed, hidden, shown and moved here,
// every change under undo in zone 0x2000.
#pragma once

#include "book/bkcommands.h"
#include "book/bkids.h"
#include "book/bkselection.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmvdset.h"

#include <cstddef>
#include <cstdint>

class BKcMViewDSet;
class BookTool;
struct TKValue;

class BKcPage final : public TKcMViewDSet, public TKcLinkIface {
public:
    BKcPage(BookTool* tool, BKcMViewDSet* book, uint16_t mode);
    ~BKcPage() override;  // released first (name, index entry, content) unless it was

    // Released undoably (BKPageRelease), then its views and itself.
    void UndoableDelete() override;
    void* CastTo(TKClassId id) override;  // its class, the link part, the model's
    void* QueryIface(TKClassId id) override;  // its own answer, else the content's
    TKcObject* GetNamedObject() override { return this; }
    TKClassId GetClassId() override { return kBKcPageId; }
    TKClassId GetViewDataClass(TKcObject*) override { return kBKcPageViewDataId; }
    void SetName(const char* name) override;  // the user's rename (BKPageRename)
    void GetName(char* buffer, size_t size) override;  // cut to size - 1; "" without a name
    // The text names the page (letter case ignored): it ends after the name, or goes on with
    // '.' (rest: after it) or with ':' and the page-name index's own name.
    bool MatchName(const char* text, const char** rest) override;
    bool HasName() override { return name && *name; }
    TKcNameIndex* GetNameIndex() override;
    TKcNRoot* FindChildByName(const char* path) override;  // the content, or a child of it
    TKcDSetChildIter* NewChildIterator(uint16_t filter) override;  // over its content
    void DeleteChild(TKcObject* child, uint16_t mode) override;  // the content leaves the page
    // Its page views, record 516 and its content in full.
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;

    BKcMViewDSet* Book() const;

    TKClassId contentClass = 0;
    TKcObject* content = nullptr;  // owned
    char* name = nullptr;  // general pool, or null
    uint32_t flags = 0;
    uint32_t tabColour = kBKDefaultTabColour;
    BKPageViewPart viewPart{this};  // the frame activates the page through it
    BKcPageCommands commandPart{this};  // the page interface, trait 0x01140200
};

// One or two capital letters that name a column A .. IV: the default names of worksheets.
bool BKIsColumnLetters(const char* text);

// The content of the class, made with the page as its owner when the page has none yet.
TKcObject* BKPageCreateContent(BKcPage* page, TKClassId classId, uint16_t zone);
// The name the content shows now (its own, or its default), into buffer.
void BKPageContentName(BKcPage* page, char* buffer, size_t size);
// The page takes the name: the content is renamed unless it is a column-letter name; the
// page keeps a copy and its index entry.
void BKPageSetName(BKcPage* page, const char* name, uint16_t zone);
// The page keeps a copy of the name (an equal one, letter case ignored, changes nothing) and
// tells its dependants; the content is left alone.
void BKPageStoreName(BKcPage* page, const char* name, uint16_t zone);
// The user's rename: kBKErrProtected, kBKErrEmptyName; the content's refusal (a name another
// sheet has, one that is not valid) is raised and nothing changes.
void BKPageRename(BKcPage* page, const char* name);
// The name property: leading blanks skipped, texts of 16 bytes and more ignored, a name
// another page has refused with kTKErrNameTaken; an empty text gives back the default name.
void BKPageSetNameProperty(BKcPage* page, const char* text);
// Walks back from page to stop (not including the page before stop): each page of the same
// content class takes its content's current name, and the views hear of it.
void BKPageRefreshNames(BKcPage* page, BKcPage* stop, bool quiet);

// Hides the page (1), or refuses (0): hidden already, a protected document when asked, or
// the last visible page (kBKErrLastVisible is reported).
uint32_t BKPageHide(BKcPage* page, bool checkProtection);
void BKPageShow(BKcPage* page);
void BKPageMarkRevealed(BKcPage* page, bool on);
// The operations of the page interface: hiding (the print tool's refusal, then BKPageHide
// with the protection test), showing (nothing in a protected document) and deleting
// (kBKErrProtected in a protected document, then the print tool's refusal).
void BKPageHideOperation(BKcPage* page);
void BKPageShowOperation(BKcPage* page);
void BKPageDeleteOperation(BKcPage* page);
// Raises code while the print tool reports that it prints (a page shown for a while is spared).
void BKPageCheckPrintBusy(BKcPage* page, uint32_t code);
// The page's properties by id: mode 16 reads (the name, flagged mixed without an active view;
// the kind 1; the tab colour; the hidden flag, mixed for a workbook's only page), any other
// mode writes (the name property, the tab colour under undo, 1 hides and other values show).
void BKPageProperty(BKcPage* page, TKValue* value, uint32_t id, uint32_t mode);
// The workbook's page lists (kBKPropPageList, kBKPropHiddenPages, kBKPropVisiblePages): a new
// owned collection in the value, each entry the page's name with the page as its extra value.
bool BKIsPageList(uint32_t id);
void BKPageList(BKcMViewDSet* book, uint32_t id, TKValue* value);
// Lets go of the page's name, index entry and content (undoably in zone 0x2000).
void BKPageRelease(BKcPage* page, uint16_t zone);
// Switches the workbook's current view (else its first) to the page.
void BKPageShowInView(BKcPage* page, uint32_t notice, uint16_t zone);

// Where a page goes: the placement (kBKBefore, kBKAfter, kBKAtStart, kBKAtEnd) and the
// target page (null: the page the current view shows).
struct BKPageRequest {
    uint32_t placement;
    BKcPage* target;
    uint32_t resultFlags;  // 0x20001: nothing was done
};
// Copies (copy set) or moves the page with its cells and its name: the new page, or null
// when nothing was done. Raises kBKErrProtected, kBKErrHiddenPage, kBKErrOtherDocument,
// kBKErrTooManyPages.
BKcPage* BKPageCopyMove(BKcPage* page, bool copy, BKPageRequest* request);
// The name of a copied or moved page (the copy numbers _2, _3 ... for a copy).
void BKPageNameCopy(BKcPage* page, BKcPage* source, bool copy);
