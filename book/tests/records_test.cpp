// The workbook's file records: a workbook written and read back into a new workbook of the
// same document is the same and writes the same bytes (also as a copy); a partial save or one
// without names stores no names; older versions read without the fields they lacked; each
// worksheet keeps its cell pointer; damaged records are refused and leave nothing behind.
#include "book_fixture.h"

#include "framework/kernel/tkdsetrecords.h"
#include "sheet/views/shviewdata.h"
#include "testsupport/kernel/archive_fixture.h"

#include <functional>
#include <memory>
#include <utility>

namespace {

// The archive's records as tag and payload, to be changed and put back together.
struct Record {
    uint16_t tag;
    std::string payload;
};

std::vector<Record> Split(const std::string& bytes)
{
    std::vector<Record> out;
    for (size_t at = 0; at + 4 <= bytes.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
        const uint16_t tag = uint16_t(p[0] | p[1] << 8), length = uint16_t(p[2] | p[3] << 8);
        out.push_back({tag, bytes.substr(at + 4, length)});
        at += 4 + length;
    }
    return out;
}

std::string Join(const std::vector<Record>& records)
{
    std::string out;
    for (const Record& r : records) {
        const uint16_t length = uint16_t(r.payload.size());
        out += char(r.tag & 0xFF);
        out += char(r.tag >> 8);
        out += char(length & 0xFF);
        out += char(length >> 8);
        out += r.payload;
    }
    return out;
}

// Every record of the tag changed by edit (false drops it).
std::string Edit(const std::string& bytes, uint16_t tag, const std::function<bool(std::string&)>& edit)
{
    std::vector<Record> kept;
    for (Record& r : Split(bytes))
        if (r.tag != tag || edit(r.payload)) kept.push_back(r);
    return Join(kept);
}

void Put16(std::string& s, size_t at, uint16_t v)
{
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8);
}
void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
}
constexpr uint16_t kSheetRecord = 640;  // a worksheet's own record

uint16_t Get16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

class RecordsTest : public BookTest {
protected:
    // The workbook's bytes; a save that is not deep holds the pages marked in its pass.
    std::string Save(BKcMViewDSet* book, uint32_t flags = kTKPersistDeep, std::vector<uint16_t> marked = {})
    {
        MemoryArchive archive;
        return archive.Write(flags, [&](TKArchiveRecord* r) {
            for (uint16_t page : marked) Page(page)->SetLoadNumber(r);
            TKArchiveWriteObject(r, book);
        });
    }
    // A new workbook of the document read from the bytes in the version; the error raised.
    uint32_t Load(const std::string& bytes, BKcMViewDSet** out, uint32_t version = kBKVersionCurrent)
    {
        auto* book = static_cast<BKcMViewDSet*>(
            TKToolCreateObject(bookTool_, kBKcMViewDSetId, folder_, nullptr, nullptr, 0, false));
        // The archive's load map lets go of what it read before a refused workbook goes.
        auto archive = std::make_unique<MemoryArchive>();
        const TKCaught caught = TKCatch([&] {
            // As a document's load: what a refused load logged is rolled back at its end.
            TKUndoSavepoint();
            archive->Read(bytes, kTKPersistDeep, [&](TKArchiveRecord* r) {
                r->loading->BeginRecord(kTKTagObjectBegin);
                TKArchiveGetWord(r->loading);
                r->loading->EndRecord();
                BKLoadWorkbook(book, r, version);
                r->loading->BeginRecord(kTKTagObjectEnd);
                TKArchiveGetWord(r->loading);
                r->loading->EndRecord();
            });
        });
        archive.reset();
        if (caught) {
            delete book;
            book = nullptr;
        }
        *out = book;
        return caught.code;
    }
    // The fixture's workbook goes and the one read from its bytes takes its place.
    void Replace(const std::string& bytes, uint32_t version = kBKVersionCurrent)
    {
        delete book_;
        book_ = nullptr;
        view_ = nullptr;
        ASSERT_EQ(Load(bytes, &book_, version), 0u);
        view_ = book_->currentView
                    ? book_->currentView
                    : static_cast<BKcViewDSet*>(book_->views.First()->object->CastTo(kBKcViewDSetId));
    }
    // Page 2 shown in pane 1 of a split across, page 1 hidden and coloured, a zoom of 150.
    void Arrange()
    {
        Command([&] {
            BKPaneShowPage(view_, Page(2), 1, kTKUndoMode);
            BKPageHide(Page(1), true);
        });
        view_->splitMode = kBKSplitColumns;
        view_->currentPane = 1;
        view_->paneRects[1][2] = 640;
        view_->paneRects[1][3] = 480;
        Page(1)->tabColour = 12;
        book_->zoom = 150;
    }
    std::string Summary()
    {
        std::string out = Pages() + " | " + Panes() + " | zoom " + std::to_string(book_->zoom) + " mode " +
                          std::to_string(view_->splitMode) + " pane " + std::to_string(view_->currentPane);
        for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
            if (!view_->paneSlots[pane]) continue;
            out += " [" + std::to_string(pane) + ":" + NameOf(view_->shown[pane]->Page()) + "]";
        }
        return out + " colour " + std::to_string(Page(1)->tabColour);
    }
};

TEST_F(RecordsTest, AWorkbookReadBackIsTheSameAndWritesTheSameBytes)
{
    Arrange();
    const std::string before = Summary();
    const std::string bytes = Save(book_);
    Replace(bytes);
    EXPECT_EQ(Summary(), before);
    EXPECT_EQ(book_->pageCount, 3u);
    EXPECT_EQ(view_->paneRects[1][2], 640);
    EXPECT_EQ(TKNameIndexCount(book_->NameIndex()), 3u);
    EXPECT_EQ(BKPaneFindPageView(view_, Page(2), 1)->pane, 1u);
    EXPECT_EQ(Save(book_), bytes);
}

TEST_F(RecordsTest, ACopyStoresEachViewUnsplitWithPaneZeroOnly)
{
    Arrange();
    const std::string bytes = Save(book_, uint32_t(kTKPersistDeep) | kBKArchiveCopy);
    Replace(bytes);
    EXPECT_EQ(view_->splitMode, kBKSplitNone);
    EXPECT_EQ(view_->currentPane, 0u);
    EXPECT_EQ(view_->paneSlots[1], nullptr);
    EXPECT_EQ(Panes(), "shows Sales of Sales");
    EXPECT_EQ(Save(book_, uint32_t(kTKPersistDeep) | kBKArchiveCopy), bytes);
}

TEST_F(RecordsTest, NamesAreStoredWithTheirTerminatorUnlessLeftOut)
{
    Command([&] { BKPageRename(Page(1), "Tax"); });
    std::vector<std::string> names;
    const auto collect = [&](std::string& p) {
        const uint16_t length = Get16(p, 8);
        names.push_back(std::to_string(length) + ":" + p.substr(10, length ? length - 1 : 0));
        return true;
    };
    Edit(Save(book_), kBKTagPage, collect);
    EXPECT_EQ(names, (std::vector<std::string>{"6:Sales", "4:Tax", "2:C"}));
    names.clear();
    Edit(Save(book_, uint32_t(kTKPersistDeep) | kBKArchiveNoNames), kBKTagPage, collect);
    EXPECT_EQ(names, (std::vector<std::string>{"0:", "0:", "0:"}));
    // A partial save: the pages of its pass only, without names.
    names.clear();
    Edit(Save(book_, uint32_t(kTKPersistDeep) | kBKArchivePartial, {0, 2}), kBKTagPage, collect);
    EXPECT_EQ(names, (std::vector<std::string>{"0:", "0:"}));
}

// The bytes as a writer of the version would have written them.
std::string AsVersion(std::string bytes, uint32_t version)
{
    if (version <= kBKVersionViewReference)
        bytes = Edit(bytes, kBKTagWorkbook, [](std::string& p) { return p.erase(0, 4), true; });
    if (version < kBKVersionPageViews)
        bytes = Edit(bytes, kBKTagPageView, [](std::string&) { return false; });
    return Edit(bytes, kBKTagViewData, [&](std::string& p) {
        Put32(p, 0, 0);  // the view flags
        if (version <= kBKVersionPaneRects) p.erase(4, 64);
        if (version < kBKVersionScrollBars) p.insert(p.size() - 2, std::string(8, '\x7F'));
        return true;
    });
}

TEST_F(RecordsTest, OlderVersionsAreReadWithoutWhatTheyLacked)
{
    Arrange();
    const std::string bytes = Save(book_);
    struct Case {
        uint32_t version;
        bool currentView, rects, scrollBars, oldFormat;
    };
    const Case cases[] = {
        {kBKVersionViewReference, false, false, true, true},
        {kBKVersionPaneRects, true, false, true, true},
        {kBKVersionPageViews, true, true, true, false},
        {kBKVersionScrollBars, true, true, false, false},
    };
    for (const Case& c : cases) {
        BKcMViewDSet* read = nullptr;
        ASSERT_EQ(Load(AsVersion(bytes, c.version), &read, c.version), 0u) << c.version;
        auto* view = static_cast<BKcViewDSet*>(read->views.First()->object->CastTo(kBKcViewDSetId));
        EXPECT_EQ(read->currentView == view, c.currentView) << c.version;
        EXPECT_EQ(view->paneRects[1][2] == 640, c.rects) << c.version;
        EXPECT_EQ(view->viewFlags, c.scrollBars ? uint32_t(kBKViewScrollBars) : 0u) << c.version;
        EXPECT_EQ(read->oldFormat == 1, c.oldFormat) << c.version;
        EXPECT_EQ(read->zoom, 150) << c.version;
        EXPECT_EQ(view->splitMode, kBKSplitColumns) << c.version;
        EXPECT_EQ(view->currentPane, 1u) << c.version;
        EXPECT_EQ(NameOf(BookGetCurrentSheet(view)), "C") << c.version;
        delete read;
    }
}

TEST_F(RecordsTest, FieldsOutOfTheirRangeAreBroughtBack)
{
    Arrange();
    const std::string bytes = Save(book_);
    std::string edited = Edit(bytes, kBKTagWorkbook, [](std::string& p) { return Put32(p, 6, 1000), true; });
    edited = Edit(edited, kBKTagViewData, [](std::string& p) {
        Put16(p, 72, 300);  // split mode
        Put16(p, 76, 7);  // current pane
        return true;
    });
    Replace(edited);
    EXPECT_EQ(book_->zoom, 400);
    EXPECT_EQ(view_->splitMode, kBKSplitNone);
    EXPECT_EQ(view_->currentPane, 0u);
    EXPECT_EQ(view_->paneSlots[1], nullptr);  // a pane the split does not have stays closed
    EXPECT_EQ(NameOf(BookGetCurrentSheet(view_)), "Sales");
}

// A stored pane rectangle out of any window's reach, or turned over, is no split to show: the
// view is read whole, its rectangles left for its window to fit; the split read back intact
// keeps them.
TEST_F(RecordsTest, PaneRectanglesNoWindowCanHoldAreReadAsNoSplit)
{
    Arrange();
    const std::string bytes = Save(book_);
    Replace(bytes);
    ASSERT_EQ(view_->splitMode, kBKSplitColumns);
    ASSERT_EQ(view_->paneRects[1][2], 640);
    const struct {
        const char* what;
        int pane, side;
        uint32_t value;
    } cases[] = {
        {"a lower pane's top far above the window", 2, 1, uint32_t(-721419609)},
        {"a right pane's right side past any window", 1, 2, 0x7FFFFFFF},
        {"a side just past the reach", 3, 3, uint32_t(kBKMostPaneSide) + 1},
        {"a pane turned over", 1, 0, 641},
    };
    for (const auto& c : cases) {
        Replace(Edit(bytes, kBKTagViewData, [&](std::string& p) {
            Put32(p, size_t(4 + (c.pane * 4 + c.side) * 4), c.value);
            return true;
        }));
        EXPECT_EQ(view_->splitMode, kBKSplitNone) << c.what;
        EXPECT_EQ(view_->currentPane, 0u) << c.what;
        for (const auto& r : view_->paneRects)
            EXPECT_EQ(std::vector<int32_t>(std::begin(r), std::end(r)), std::vector<int32_t>(4, 0)) << c.what;
    }
}

TEST_F(RecordsTest, DamagedRecordsAreRefused)
{
    Arrange();
    const std::string bytes = Save(book_);
    const std::string before = Summary();
    // The page records in order: Sales, B, C.
    const auto page = [&](int which, const std::function<void(std::string&)>& edit) {
        int at = 0;
        return Edit(bytes, kBKTagPage, [&](std::string& p) {
            if (at++ == which) edit(p);
            return true;
        });
    };
    const auto panes = [&](const std::function<void(std::string&)>& edit) {
        return Edit(bytes, kBKTagPaneLists, [&](std::string& p) { return edit(p), true; });
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"a name of 17 bytes",
         page(0, [](std::string& p) { p.replace(8, 8, "\x11\0AAAAAAAAAAAAAAAA\0", 19); })},
        {"a name without its terminator", page(0, [](std::string& p) { p[15] = 'X'; })},
        {"a name with a zero inside", page(0, [](std::string& p) { p[11] = 0; })},
        {"a name longer than its record", page(2, [](std::string& p) { Put16(p, 8, 12); })},
        {"an unknown content class", page(1, [](std::string& p) { Put32(p, 0, 0x01160200); })},
        {"two pages of one name", page(1, [](std::string& p) { p.replace(8, 4, "\x06\0Sales\0", 8); })},
        {"a pane list with a count past its references", panes([](std::string& p) { Put16(p, 0, 3); })},
        {"a pane list naming the workbook", panes([](std::string& p) { Put32(p, 2, 1); })},
        {"a pane list naming nothing loaded", panes([](std::string& p) { Put32(p, 2, 999); })},
        {"a pane list out of page order",
         panes([](std::string& p) { Put16(p, 0, 2), p.insert(6, p.substr(2, 4)); })},
        {"no end of the page list", Edit(bytes, kTKTagListEnd, [](std::string&) { return false; })},
        {"no style element",
         Edit(bytes, kBKTagViewData, [](std::string& p) { return Put16(p, 68, 0xFFFF), true; })},
        {"a truncated workbook", bytes.substr(0, bytes.size() / 2)},
    };
    for (const Case& c : cases) {
        BKcMViewDSet* read = nullptr;
        EXPECT_NE(Load(c.bytes, &read), 0u) << c.what;
        EXPECT_EQ(read, nullptr) << c.what;
    }
    EXPECT_EQ(Summary(), before);
}

// A page refused after its worksheet's view data was read: the titles that view logged are
// put back while it is still there, before the page goes.
TEST_F(RecordsTest, APageRefusedAfterItsSheetViewIsRolledBackFirst)
{
    BKcPageViewData* shown = BKPaneFindPageView(view_, Page(0), 0);
    ASSERT_NE(shown, nullptr);
    SHViewDataBase* view = nullptr;
    Command([&] { view = TKCastTo<SHViewDataBase>(shown->ContentView(kTKUndoMode), kSHcViewDataId); });
    ASSERT_NE(view, nullptr);
    view->savedStartColumn = view->savedEndColumn = 2;
    view->savedStartRow = view->savedEndRow = 5;
    const std::string bytes = Save(book_);
    const std::string before = Summary();
    // The bytes up to the end of the first worksheet view: its load is whole, its page's not.
    size_t end = 0;
    bool inView = false;
    for (const Record& r : Split(bytes)) {
        end += 4 + r.payload.size();
        inView = inView || r.tag == kSHTagViewData;
        if (inView && r.tag == kTKTagObjectEnd) break;
    }
    ASSERT_LT(end, bytes.size());
    BKcMViewDSet* read = nullptr;
    EXPECT_NE(Load(bytes.substr(0, end), &read), 0u);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(Summary(), before);
}

// Each worksheet's record keeps its cell pointer on its own sheet; a pointer off the sheet in
// a damaged record leaves the sheet's at its first cell, and the workbook still opens.
TEST_F(RecordsTest, EachWorksheetKeepsItsCellPointer)
{
    const auto sheet = [&](uint16_t page) {
        return static_cast<SHcMVDS*>(Page(page)->content->CastTo(kSHcMVDSId));
    };
    const auto pointer = [&](uint16_t page) {
        const SHCellRange& p = sheet(page)->cellPointer;
        return std::vector<uint32_t>{p.firstColumn, p.firstRow, p.firstSheet};
    };
    Command([&] {
        SHSetCursorCell(sheet(0), 3, 7);
        SHSetCursorCell(sheet(2), 1, 300);
    });
    const std::string bytes = Save(book_);
    Replace(bytes);
    EXPECT_EQ(pointer(0), (std::vector<uint32_t>{3, 7, 0}));
    EXPECT_EQ(pointer(1), (std::vector<uint32_t>{0, 0, 1}));
    EXPECT_EQ(pointer(2), (std::vector<uint32_t>{1, 300, 2}));
    bool first = true;
    Replace(Edit(bytes, kSheetRecord, [&](std::string& p) {
        if (std::exchange(first, false)) Put32(p, 8, 256);  // column 256
        return true;
    }));
    EXPECT_EQ(pointer(0), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(pointer(2), (std::vector<uint32_t>{1, 300, 2}));
}

TEST_F(RecordsTest, ADocumentKeepsItsWorkbookWithItsCellsAndDisplayData)
{
    Arrange();
    Command([&] { BKPageRename(Page(2), "Costs"); });
    const std::string before = Summary();
    folder_->model = book_;
    MemoryArchive archive;
    const std::string bytes =
        archive.Write(kTKPersistDeep, [&](TKArchiveRecord* r) { TKArchiveWriteObject(r, folder_); });
    folder_->model = nullptr;
    // Read as another document (another file of the store), with the workbook it owns.
    auto* read = static_cast<CLcFolder*>(engine_->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
    const TKCaught caught = TKCatch([&] {
        archive.Read(bytes, kTKPersistDeep, [&](TKArchiveRecord* r) { TKArchiveReadInto(r, read); });
    });
    ASSERT_EQ(caught.code, 0u);
    ASSERT_NE(SHCadbOf(read->displayDatabase), nullptr);
    auto* book = read->model ? static_cast<BKcMViewDSet*>(read->model->CastTo(kBKcMViewDSetId)) : nullptr;
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->folder, read);
    std::swap(book_, book);
    std::swap(folder_, read);
    view_ = book_->currentView;
    EXPECT_EQ(Summary(), before);
    std::swap(book_, book);
    std::swap(folder_, read);
    view_ = book_->currentView;
    delete read;  // with its workbook
}

}  // namespace
