// The workbook's file records: the workbook with its pages (512), its book views (513) and
// their panes' page lists (514), pages (516) with their contents, and page views (517).
#include "book/bkrecords.h"

#include "book/bkbook.h"
#include "book/bkcontent.h"
#include "book/bknameidx.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkview.h"
#include "book/bkwindow.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwzoom.h"
#include "platform/gfx/wsm.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr TKCodePage kUiCodePage = 1;
constexpr uint32_t kStoredNameBytes = kBKMaxNameBytes + 1;  // with the terminator
constexpr uint32_t kConvertedNameBytes = 3 * kStoredNameBytes;
constexpr uint32_t kNoIndexFlags = 0x400 | kBKArchiveNoNames;

uint32_t gLoadingVersion = kBKVersionCurrent;

// The version of a workbook's load for the loads of everything inside it.
class VersionScope {
public:
    explicit VersionScope(uint32_t version) : before_(gLoadingVersion) { gLoadingVersion = version; }
    ~VersionScope() { gLoadingVersion = before_; }
    VersionScope(const VersionScope&) = delete;
    VersionScope& operator=(const VersionScope&) = delete;

private:
    uint32_t before_;
};

[[noreturn]] void Damaged()
{
    TKReportError(kTKErrReadFailed, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(kTKErrReadFailed);
}

bool Unsplit(const TKArchiveRecord* record) { return record->flags & (kBKArchiveCopy | kBKArchivePartial); }

void Put16(TKcArchive* a, uint16_t value)
{
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    TKArchivePutBytes(a, bytes, 2);
}

uint16_t Get16(TKcArchive* a)
{
    uint8_t bytes[2] = {};
    TKMemStreamRead(a, bytes, 2);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

// A reference: the object's number in this save, 0 for none.
void PutReference(TKcRefCountObj* object, TKArchiveRecord* record)
{
    TKArchivePutWord(record->saving, object ? TKPersistNumber(object, record) : 0);
}

// The object read before under the number that comes next; null for 0. A number that names
// nothing loaded yet is damage.
TKcObject* GetReference(TKArchiveRecord* record)
{
    const uint32_t number = TKArchiveGetWord(record->loading);
    if (!number) return nullptr;
    TKcRefCountObj* object = record->loadMap ? TKLoadMapFind(record->loadMap, number) : nullptr;
    if (!object) Damaged();
    return object;
}

// The header and record 259 of a view data that later records refer to: numbered whether or
// not anything holds it yet.
void SaveViewPart(TKcViewData* view, TKArchiveRecord* record)
{
    TKcArchive* a = record->saving;
    a->BeginRecord(kTKTagPersistHeader);
    TKArchivePutWord(a, TKPersistNumber(view, record));
    a->EndRecord();
    view->savedPass = record->pass;
    a->BeginRecord(kTKTagViewData);
    TKPtrSave(&view->viewed, record);
    a->EndRecord();
}

// Whether the workbook's view part writes the view (as TKcMViewDSet::Save decides).
bool ViewWritten(TKcViewData* view, TKArchiveRecord* record)
{
    const bool deep = record->flags & kTKPersistDeep;
    if (!deep && !(record->flags & kTKPersistViewState)) return false;
    return view->AcceptsArchive(record->saving) && (deep || TKPersistInPass(view, record));
}

// Every view data of the model must be of the class.
void CheckViews(TKcMViewDSet* model, TKClassId id)
{
    for (TKListLink* l = model->views.First(); l != &model->views.sentinel; l = l->next)
        if (!TKCastTo<TKcObject>(l->object, id)) Damaged();
}

// The next member, which must be of the class: made by the owner and loaded; a failed load
// rolls back what it logged and deletes it before the error passes on.
TKcObject* ReadMember(TKArchiveRecord* record, TKcObject* owner, TKClassId id)
{
    TKcArchive* a = record->loading;
    a->BeginRecord(kTKTagObjectBegin);
    const TKClassId stored = TKArchiveGetWord(a);
    a->EndRecord();
    if (stored != id) Damaged();
    TKcObject* object = TKCreateObject(owner, id, nullptr, nullptr, 0, false);
    if (!object) Damaged();
    const TKCaught caught = TKCatch([&] {
        // What a failing load logged on the object or its parts is rolled back while they are
        // still there.
        TKUndoSavepoint();
        object->Load(record);
        a->BeginRecord(kTKTagObjectEnd);
        if (TKArchiveGetWord(a) != id) Damaged();
        a->EndRecord();
    });
    if (caught) {
        TKArchiveDropLoaded(record, owner, object);
        TKThrow(caught.code);
    }
    return object;
}

bool PaneInMode(uint16_t mode, uint32_t pane)
{
    switch (mode) {
    case kBKSplitRows:
        return pane == 0 || pane == 2;
    case kBKSplitColumns:
        return pane <= 1;
    case kBKSplitFour:
        return pane < kBKPaneCount;
    default:
        return pane == 0;
    }
}

// Every stored pane rectangle lies in a window's reach and is not turned over.
bool PaneRectsInReach(const int32_t (&rects)[kBKPaneCount][4])
{
    const auto reach = [](int32_t side) { return side >= 0 && side <= kBKMostPaneSide; };
    for (const auto& r : rects)
        if (!std::all_of(std::begin(r), std::end(r), reach) || r[0] > r[2] || r[1] > r[3]) return false;
    return true;
}

bool InTable(BKcMViewDSet* book, BKcPage* page)
{
    return page && BKGetPageEntry(book, uint16_t(BKPageIndex(book, page))) == page;
}

// The page's stored name: its length checked (with its terminator, and no zero before it),
// converted when the archive's texts are, and cut to a page name at a character.
void ReadName(TKcArchive* a, uint16_t length, char name[kStoredNameBytes])
{
    const uint32_t most = (a->flags & kTKArchiveConvertTexts) ? kConvertedNameBytes : kStoredNameBytes;
    if (length > most || !a->cursor || a->recordEnd - a->cursor < length) Damaged();
    if (std::memchr(a->cursor, 0, length) != a->cursor + length - 1) Damaged();
    char read[kConvertedNameBytes + 1] = {};
    a->ReadText(read, sizeof read);
    char* out = name;
    const TKCopyTruncatedRecord copy{read, -1, &out, kStoredNameBytes, 0, kUiCodePage};
    TKStrCopyTruncated(&copy);
}

// The loaded content's views go back to the page views that show them; its views of itself
// stay with the drawings that show them.
void LinkContentViews(BKcPage* page)
{
    auto* model = TKCastTo<TKcMViewDSet>(page->content, kTKcMViewDSetId);
    if (!model) return;
    for (TKListLink* l = model->views.First(); l != &model->views.sentinel; l = l->next) {
        auto* view = TKCastTo<TKcViewData>(l->object, kTKcViewDataId);
        // A view of the content itself is shown by a document frame in a drawing, not by a page.
        if (view && view->Viewed() && static_cast<TKcObject*>(view->Viewed()) == page->content) continue;
        auto* pageView = view ? TKCastTo<BKcPageViewData>(view->Viewed(), kBKcPageViewDataId) : nullptr;
        if (!pageView || pageView->Page() != page || pageView->contentView.object) Damaged();
        TKPtrAssign(&pageView->contentView, view);
    }
}

// A workbook keeps a visible page: when a file hid them all, the first one shows.
void KeepVisiblePage(BKcMViewDSet* book)
{
    for (uint32_t i = 0; i < book->pageCount; ++i)
        if (!(book->pages[i]->flags & kBKPageHidden)) return;
    BKcPage* first = book->pages[0];
    first->flags &= ~kBKPageHidden;
    BKContentSetHidden(first->content, false);
}

}  // namespace

uint32_t BKLoadingVersion() { return gLoadingVersion; }

// --- The workbook ---

void BKcMViewDSet::Save(TKArchiveRecord* record)
{
    TKcMViewDSet::Save(record);
    TKArchiveBeginList(record);
    for (uint32_t i = 0; i < pageCount; ++i)
        if (pages[i] && TKPersistInPass(pages[i], record)) TKArchiveWriteObject(record, pages[i]);
    TKArchiveEndList(record);
    TKcArchive* a = record->saving;
    a->BeginRecord(kBKTagWorkbook);
    PutReference(currentView && ViewWritten(currentView, record) ? currentView : nullptr, record);
    Put16(a, objectListKind);
    TKArchivePutWord(a, uint32_t(zoom));
    a->EndRecord();
    for (TKListLink* l = views.First(); l != &views.sentinel; l = l->next) {
        auto* view = TKCastTo<BKcViewDSet>(l->object, kBKcViewDSetId);
        if (view && ViewWritten(view, record)) BKSavePaneLists(view, record);
    }
}

void BKcMViewDSet::Load(TKArchiveRecord* record) { BKLoadWorkbook(this, record, BKLoadingVersion()); }

void BKLoadWorkbook(BKcMViewDSet* book, TKArchiveRecord* record, uint32_t version)
{
    if (book->pageCount || book->views.First() != &book->views.sentinel) TKThrow(kTKErrNotSupported);
    const VersionScope scope(version);
    if (version < kBKVersionPageViews)
        book->oldFormat = 1;
    else
        book->ListenToLoad();
    book->TKcMViewDSet::Load(record);
    CheckViews(book, kBKcViewDSetId);
    TKArchiveOpenList(record);
    while (TKArchiveListHasMore(record)) {
        if (book->pageCount >= kBKMaxPages) Damaged();
        auto* page = static_cast<BKcPage*>(ReadMember(record, book, kBKcPageId));
        book->pages[book->pageCount++] = page;
    }
    TKArchiveCloseList(record);
    if (!book->pageCount) Damaged();
    TKcArchive* a = record->loading;
    a->BeginRecord(kBKTagWorkbook);
    TKcObject* current = version > kBKVersionViewReference ? GetReference(record) : nullptr;
    auto* view = TKCastTo<BKcViewDSet>(current, kBKcViewDSetId);
    if (current && (!view || view->book != book)) Damaged();
    const uint16_t kind = Get16(a);
    const int32_t zoom = std::clamp(int32_t(TKArchiveGetWord(a)), kBKLeastZoom, kBKMostZoom);
    a->EndRecord();
    book->currentView = view;
    book->objectListKind = kind;
    book->zoom = zoom;
    double horizontal = book->horizontalScale, vertical = book->verticalScale;
    if (WGLHCTX port = BKGetGraphicsPort(book)) CEMeasureScales(port, zoom, &horizontal, &vertical);
    BKApplyZoomScales(book, vertical, horizontal);
    for (TKListLink* l = book->views.First(); l != &book->views.sentinel; l = l->next)
        BKLoadPaneLists(TKCastTo<BKcViewDSet>(l->object, kBKcViewDSetId), record);
    KeepVisiblePage(book);
    book->ListenToDocument();
}

// --- Book views and their panes ---

void BKcViewDSet::Save(TKArchiveRecord* record)
{
    SaveViewPart(this, record);
    const bool unsplit = Unsplit(record);
    TKcArchive* a = record->saving;
    a->BeginRecord(kBKTagViewData);
    TKArchivePutWord(a, viewFlags);
    for (const auto& rect : paneRects)
        for (int32_t side : rect) TKArchivePutWord(a, uint32_t(side));
    Put16(a, frameStyle);
    Put16(a, secondStyle);
    Put16(a, unsplit ? uint16_t(kBKSplitNone) : splitMode);
    Put16(a, kBKViewConstant);
    Put16(a, unsplit ? 0 : currentPane);
    a->EndRecord();
}

void BKcViewDSet::Load(TKArchiveRecord* record)
{
    const uint32_t version = BKLoadingVersion();
    TKcViewDataLoad(this, record);
    if (Viewed() != static_cast<TKcSafeObj*>(book)) Damaged();
    TKcArchive* a = record->loading;
    a->BeginRecord(kBKTagViewData);
    uint32_t flags = TKArchiveGetWord(a);
    // Older files took the scroll bars from the preference, which shows them.
    if (version < kBKVersionScrollBars) flags |= kBKViewScrollBars;
    int32_t rects[kBKPaneCount][4] = {};
    if (version > kBKVersionPaneRects)
        for (auto& rect : rects)
            for (int32_t& side : rect) side = int32_t(TKArchiveGetWord(a));
    const uint16_t frame = Get16(a), second = Get16(a);
    if (frame == WSM_NONE || second == WSM_NONE) Damaged();
    uint16_t mode = Get16(a);
    if (mode < kBKSplitNone || mode > kBKSplitFour) mode = kBKSplitNone;
    // Panes that no window can hold are no split: the view opens whole, fitted to its window.
    if (!PaneRectsInReach(rects)) {
        std::memset(rects, 0, sizeof rects);
        mode = kBKSplitNone;
    }
    Get16(a);
    if (version < kBKVersionScrollBars)
        for (int i = 0; i < 4; ++i) Get16(a);
    uint16_t pane = Get16(a);
    if (!PaneInMode(mode, pane)) pane = 0;
    a->EndRecord();
    viewFlags = flags;
    std::memcpy(paneRects, rects, sizeof rects);
    frameStyle = frame;
    secondStyle = second;
    splitMode = mode;
    BKViewPaneFlags(this);
    currentPane = uint8_t(pane);
}

void BKSavePaneLists(BKcViewDSet* view, TKArchiveRecord* record)
{
    const bool unsplit = Unsplit(record);
    TKcArchive* a = record->saving;
    a->BeginRecord(kBKTagPaneLists);
    uint16_t positions[kBKPaneCount] = {};
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        TKcObjList* list = pane > 0 && unsplit ? nullptr : view->paneSlots[pane];
        std::vector<BKcPageViewData*> entries;
        for (TKListLink* l = list ? list->First() : nullptr; l && l != &list->sentinel; l = l->next) {
            auto* entry = static_cast<BKcPageViewData*>(l->object);
            if (unsplit && !TKPersistInPass(entry->Page(), record)) continue;
            entries.push_back(entry);
            if (entry == view->shown[pane]) positions[pane] = uint16_t(entries.size());
        }
        Put16(a, uint16_t(entries.size()));
        for (BKcPageViewData* entry : entries) PutReference(entry, record);
    }
    if (unsplit) positions[0] = 1;
    for (uint16_t position : positions) Put16(a, position);
    a->EndRecord();
}

void BKLoadPaneLists(BKcViewDSet* view, TKArchiveRecord* record)
{
    if (!view) Damaged();
    BKcMViewDSet* book = view->book;
    TKcArchive* a = record->loading;
    a->BeginRecord(kBKTagPaneLists);
    std::vector<BKcPageViewData*> entries[kBKPaneCount];
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        TKcObjList* list = view->paneLists[pane];
        if (list->First() != &list->sentinel) Damaged();
        const uint16_t count = Get16(a);
        if (count > book->pageCount) Damaged();
        int64_t last = -1;
        for (uint16_t i = 0; i < count; ++i) {
            auto* entry = TKCastTo<BKcPageViewData>(GetReference(record), kBKcPageViewDataId);
            // A page view of this view, of a page of the table, in page order, in one pane.
            if (!entry || entry->View() != view || !InTable(book, entry->Page())) Damaged();
            const int64_t at = BKPageIndex(book, entry->Page());
            if (at <= last) Damaged();
            for (const auto& other : entries)
                if (std::find(other.begin(), other.end(), entry) != other.end()) Damaged();
            last = at;
            auto* node = new (kTKAllocTracked, kTKGeneralPool) TKcObjNode(entry, 0);
            list->Append(&node->link, 0);
            entry->pane = pane;
            entries[pane].push_back(entry);
        }
    }
    // A position past its list, or in a pane the split does not have, leaves the pane closed.
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        const uint16_t position = Get16(a);
        if (!position || position > entries[pane].size() || !PaneInMode(view->splitMode, pane)) continue;
        view->paneSlots[pane] = view->paneLists[pane];
        view->shown[pane] = entries[pane][position - 1];
    }
    a->EndRecord();
    if (!view->paneSlots[view->currentPane]) view->currentPane = 0;
}

// --- Pages and page views ---

void BKcPage::Save(TKArchiveRecord* record)
{
    if (!content) TKThrow(kTKErrNotSupported);
    TKcMViewDSet::Save(record);
    const bool partial = record->flags & kBKArchivePartial;
    const bool named = !partial && !(record->flags & kBKArchiveNoNames) && HasName();
    const uint16_t length = named ? uint16_t(std::strlen(name) + 1) : 0;
    TKcArchive* a = record->saving;
    a->BeginRecord(kBKTagPage);
    TKArchivePutWord(a, contentClass);
    TKArchivePutWord(a, partial ? 0 : flags);
    Put16(a, length);
    if (length) TKArchivePutBytes(a, name, length);
    TKArchivePutWord(a, tabColour);
    a->EndRecord();
    TKArchiveWriteObject(record, content);
}

void BKcPage::Load(TKArchiveRecord* record)
{
    BKcMViewDSet* book = Book();
    const uint32_t index = book->pageCount;  // the entry the page takes
    TKcMViewDSet::Load(record);
    CheckViews(this, kBKcPageViewDataId);
    TKcArchive* a = record->loading;
    a->BeginRecord(kBKTagPage);
    const TKClassId classId = TKArchiveGetWord(a);
    if (classId != kSHcMVDSId && classId != BKInitialContentClass()) Damaged();
    const uint32_t stored = TKArchiveGetWord(a);
    const uint16_t length = Get16(a);
    char text[kStoredNameBytes] = {};
    if (length) ReadName(a, length, text);
    const uint32_t colour = TKArchiveGetWord(a);
    a->EndRecord();
    if (book->folder && int32_t(index) >= book->folder->SheetCount()) Damaged();
    TKcObject* made = BKPageCreateContent(this, classId, 0);
    if (!made) Damaged();
    BKContentTakeSheet(made, index, 0);
    TKArchiveReadInto(record, made);
    LinkContentViews(this);
    tabColour = colour;
    if (stored & kBKPageHidden) {
        flags |= kBKPageHidden;
        BKContentSetHidden(made, true);
    }
    if (!*text) BKPageContentName(this, text, sizeof text);
    if (!*text) return;
    if (record->flags & kNoIndexFlags) {
        name = TKStrDupIn(kTKGeneralPool, 0, 0, text);
        return;
    }
    BKcNameIDX* names = book->NameIndex();
    if (names && !names->IsNameFree(text)) Damaged();
    BKPageStoreName(this, text, 0);
}

void BKcPageViewData::Save(TKArchiveRecord* record)
{
    SaveViewPart(this, record);
    TKcArchive* a = record->saving;
    a->BeginRecord(kBKTagPageView);
    TKArchivePutWord(a, 0);  // windows are made again, never stored
    a->EndRecord();
}

void BKcPageViewData::Load(TKArchiveRecord* record)
{
    TKcViewDataLoad(this, record);
    if (BKLoadingVersion() < kBKVersionPageViews) return;
    TKcArchive* a = record->loading;
    a->BeginRecord(kBKTagPageView);
    TKArchiveGetWord(a);
    a->EndRecord();
}
