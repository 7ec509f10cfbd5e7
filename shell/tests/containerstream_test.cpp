// A workbook's own part of its file: saved and opened again, its windows keep their placement,
// number and caption, its display settings and counters come back with its content; a stream
// damaged inside that part leaves the container as it was.
#include "testsupport/shell/app_fixture.h"
#include "testsupport/shell/archive_fixture.h"
#include "testsupport/shell/page_fixture.h"

#include "shell/base/vrdprefobject.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrdcontainerstream.h"
#include "shell/vrddocload.h"
#include "shell/vrdfileprefs.h"
#include "shell/vrdprefstool.h"
#include "shell/vrdprotection.h"

#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmemstream.h"
#include "platform/win32/w32path.h"

#include <cstdio>
#include <vector>

namespace {

// Fixture for round trips: a test builds a book in memory, saves it to drive D, which SetUp maps
// to the test's root folder, and opens the file into a second, fresh book, so that what it finds
// there came from the file. Save and Open catch what is raised and answer its code, so a failure
// can be compared like a value. NewBook lists the books it makes in `books`, and TearDown deletes
// them before the drive mapping and the application go.
class ContainerStreamTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        W32SetDrive('D', root);
        book = NewBook({4, 5});
    }
    void TearDown() override
    {
        for (Book* b : books) delete b;
        W32SetDrive('D', {});
        AppTest::TearDown();
    }
    // With values the book gets a Page holding them as its content; without any, no page is made,
    // so a page found after opening was brought by the load.
    Book* NewBook(std::vector<uint32_t> values = {})
    {
        auto* b = new (kTKAllocUnmanaged, kTKGeneralPool) Book;
        books.push_back(b);
        if (!values.empty()) {
            auto* page = new (kTKAllocUnmanaged, kTKGeneralPool) Page(b);
            page->values = values;
            b->streamObject = page;
        }
        return b;
    }
    static std::vector<VRDcCNVDS*> Views(Book* b)
    {
        std::vector<VRDcCNVDS*> views;
        // The list closes on its sentinel, so the walk ends at the sentinel's address and not at
        // null. Links without an object are passed over. The answer of CastTo is taken as a
        // TKcObject first and then cast down, which lets the compiler adjust the pointer between
        // base and derived class.
        for (TKListLink* l = b->views.First(); l != &b->views.sentinel; l = l->next)
            if (l->object)
                views.push_back(
                    static_cast<VRDcCNVDS*>(static_cast<TKcObject*>(l->object->CastTo(kVRDcCNVDSId))));
        return views;
    }
    // The file preferences of the book, made as a document makes them on its first question
    // (the test book makes only pages itself).
    static PREFcFilePrefs* AddPrefs(Book* b)
    {
        auto* prefs = static_cast<PREFcFilePrefs*>(
            PREFSToolCreateObject(kPREFcFilePrefsId, b, nullptr, kTKAllocUnmanaged));
        TKCollectionIfaceAdd(&b->collection, prefs, kPREFcFilePrefsId, 0);
        return prefs;
    }
    static PREFcFilePrefs* Prefs(Book* b)
    {
        return static_cast<PREFcFilePrefs*>(TKFindChildById(&b->collection, kPREFcFilePrefsId));
    }
    // Success reads differently in the two helpers: a good save answers 1, a good open answers 0.
    // In both, a raised code takes the place of the answer.
    uint32_t Save(Book* b, const char* path)
    {
        VRDFileRequest r{};
        std::snprintf(r.path, sizeof r.path, "%s", path);
        r.typeCode = 3;
        r.flags = kVRDRequestNoDialog;
        r.subject.sheets = 1;
        uint32_t saved = 0;
        const TKCaught caught = TKCatch([&] { saved = VRDContainerSaveFile(b, &r, false, false); });
        return caught ? caught.code : saved;
    }
    uint32_t Open(Book* b, const char* path)
    {
        uint32_t answer = 0;
        const TKCaught caught = TKCatch([&] { answer = VRDContainerOpenFromFile(b, path, 3, nullptr); });
        return caught ? caught.code : answer;
    }

    // Also listed in `books`, so TearDown deletes it through the list and it needs no delete of
    // its own.
    Book* book = nullptr;
    std::vector<Book*> books;
};

TEST_F(ContainerStreamTest, WindowsDisplaySettingsAndCountersComeBackWithTheContent)
{
    VRDcCNVDS* first = static_cast<VRDcCNVDS*>(TKDSetNewView(book, book, 0, true));
    ASSERT_NE(first, nullptr);
    const int32_t placed[4] = {30, 40, 500, 300};
    // Only the first window is given a rectangle. The second keeps its unplaced fields, so one
    // file carries both cases.
    std::copy(placed, placed + 4, first->rect);
    VRDcCNVDS* second = static_cast<VRDcCNVDS*>(TKDSetNewView(book, book, 0, true));
    second->SetName("Summary");
    PREFcFilePrefs* prefs = AddPrefs(book);
    prefs->sheetBits = 0x5;  // grid lines off
    prefs->zoom = 150;
    prefs->gridColor = 3;
    // Called with 5 here, the counter kept under 77 must go on from there after the reload: the
    // opened book's NextNumber(77, 0) answers 6.
    book->NextNumber(77, 5);
    ASSERT_EQ(Save(book, "D:\\kept.vyn"), 1u);

    Book* opened = NewBook();
    ASSERT_EQ(Open(opened, "D:\\kept.vyn"), 0u);
    auto* page = dynamic_cast<Page*>(opened->streamObject);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->values, (std::vector<uint32_t>{4, 5}));
    const std::vector<VRDcCNVDS*> views = Views(opened);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(std::vector<int32_t>(views[0]->rect, views[0]->rect + 4),
              std::vector<int32_t>(placed, placed + 4));
    EXPECT_EQ(views[0]->number, 1u);
    // The view must point at the book it was loaded into, not at the one it was saved from, which
    // is still alive here.
    EXPECT_EQ(views[0]->Viewed(), static_cast<TKcSafeObj*>(opened));
    // A window never placed stays unplaced, and opens as new ones do.
    EXPECT_EQ(views[1]->rect[0], int32_t(kVRDUnplaced));
    char name[kTKNameBytes] = {};
    views[1]->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Summary");
    PREFcFilePrefs* back = Prefs(opened);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->sheetBits, 0x5u);
    EXPECT_EQ(back->zoom, 150u);
    EXPECT_EQ(back->gridColor, 3u);
    // The address is compared, not just the values: the book has to answer with the display member
    // of the preferences that were read, and not with some other settings object.
    EXPECT_EQ(opened->QueryIface(kVRDIfaceDisplaySettings), static_cast<void*>(&back->display));
    // The same stored bits seen through the interface: with sheetBits 0x5, option 1 reads false.
    EXPECT_FALSE(back->display.Option(kVRDIfaceDisplaySettings, 1));
    EXPECT_EQ(opened->NextNumber(77, 0), 6u);

    // Saved again from the opened workbook: the same windows and settings once more.
    ASSERT_EQ(Save(opened, "D:\\again.vyn"), 1u);
    Book* again = NewBook();
    ASSERT_EQ(Open(again, "D:\\again.vyn"), 0u);
    EXPECT_EQ(Views(again).size(), 2u);
    ASSERT_NE(Prefs(again), nullptr);
    EXPECT_EQ(Prefs(again)->zoom, 150u);
}

// Without a window the placement properties and commands keep the stored fields, which the
// file keeps; a field never set reads 0 and is saved unset.
TEST_F(ContainerStreamTest, WithoutAWindowThePlacementIsKeptInTheStoredFields)
{
    auto* view = static_cast<VRDcCNVDS*>(TKDSetNewView(book, book, 0, true));
    ASSERT_NE(view, nullptr);
    // Answers -1 for an empty or missing value, which keeps "no value" apart from a field that
    // reads 0. The payload is copied out before TKValueClear, since the record must not be read
    // after it.
    const auto get = [&](uint32_t id) {
        TKValue v;
        TKValueInitRecord(&v);
        EXPECT_FALSE(TKCatch([&] { TKGetById(view, 0, id, &v); }));
        const int32_t answer = (v.flags & (kTKValEmpty | kTKValMissing)) ? -1 : int32_t(v.payload);
        TKValueClear(&v);
        return answer;
    };
    // These ids run left, top, height, width, while rect holds left, top, width, height. The
    // comparison at the end of the test depends on the second order.
    constexpr uint32_t kLeft = 0x01005C01, kTop = 0x01005C02, kHeight = 0x01005C03, kWidth = 0x01005C04;
    EXPECT_EQ(get(kLeft), 0);
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, 25, kTKValLong);
    // Width is set before the Move, so the later check for 25 also shows that Move, given two
    // arguments, changes left and top only.
    EXPECT_FALSE(TKCatch([&] { TKSetById(view, 0, kWidth, &v, 0); }));
    TKValueClear(&v);
    TKValue at[2];
    for (TKValue& a : at) TKValueInitRecord(&a);
    TKValueSet(&at[0], 70, kTKValLong);
    TKValueSet(&at[1], 80, kTKValLong);
    EXPECT_FALSE(TKCatch([&] { TKExecuteCommand(view, nullptr, 0x01005D02, at, 2, 0, 0); }));  // Move
    EXPECT_EQ(get(kLeft), 70);
    EXPECT_EQ(get(kTop), 80);
    EXPECT_EQ(get(kWidth), 25);
    EXPECT_EQ(get(kHeight), 0);
    EXPECT_EQ(get(0x01005C00), -1);  // Visible: nothing without a window

    ASSERT_EQ(Save(book, "D:\\moved.vyn"), 1u);
    Book* opened = NewBook();
    ASSERT_EQ(Open(opened, "D:\\moved.vyn"), 0u);
    ASSERT_EQ(Views(opened).size(), 1u);
    VRDcCNVDS* back = Views(opened)[0];
    // Height was read as 0 above, yet the file holds kVRDUnplaced for it: reading an unset field
    // neither changes it nor makes the save write 0.
    EXPECT_EQ(std::vector<int32_t>(back->rect, back->rect + 4),
              (std::vector<int32_t>{70, 80, 25, int32_t(kVRDUnplaced)}));
}

// The stream of a workbook with a window and its settings, cut short by some bytes.
std::string CutStream(Book* book, TKcMemoryStream* stream, size_t cut)
{
    // The stream is emptied and then written in the order header, container, end. The archive is
    // closed before the bytes are taken, so they are those of a finished stream.
    auto archive = Make<VRDcStreamArchive>();
    FillStream(stream, "");
    archive->Open(stream, kTKArchiveWriting);
    VRDWriteStreamHeader(archive.get(), VRDStreamHeaderFor(3, 1, 1), nullptr);
    VRDWriteContainerStream(archive.get(), book);
    VRDWriteStreamEnd(archive.get());
    archive->Close();
    std::string bytes = StreamBytes(stream);
    // The cut is counted from the end. 0 leaves the stream whole, for tests that change bytes
    // instead. A cut larger than the stream would wrap the unsigned subtraction, so callers keep
    // it smaller.
    bytes.resize(bytes.size() - cut);
    return bytes;
}

TEST_F(ContainerStreamTest, AStreamDamagedInsideTheContainerLeavesNothingOfIt)
{
    // The window and the preferences give the stream a list and records for the cuts to fall into.
    TKDSetNewView(book, book, 0, true);
    AddPrefs(book);
    auto stream = Make<TKcMemoryStream>();
    // Cut in the content, in the collection's list and in the window's record.
    for (size_t cut : {4u + 8u, 4u + 8u + 8u + 8u + 4u + 12u + 8u, 120u}) {
        SCOPED_TRACE(cut);
        // The argument is worked out first: CutStream uses this same stream as its work space and
        // returns a copy of the bytes, and only then does FillStream put the shortened copy back
        // for the load.
        FillStream(stream.get(), CutStream(book, stream.get(), cut));
        // This book starts with content of its own, so a load that replaced it before failing
        // would show.
        Book* opened = NewBook({9});
        TKcObject* content = opened->streamObject;
        VRDDocLoad load{nullptr, 1, {}};
        const TKCaught caught = TKCatch([&] { VRDDocLoadStream(opened, stream.get(), &load); });
        EXPECT_NE(caught.code, 0u);
        EXPECT_TRUE(Views(opened).empty());
        EXPECT_EQ(Prefs(opened), nullptr);
        // Compares pointers: the very page from before the load must still be there, not one with
        // equal values.
        EXPECT_EQ(opened->streamObject, content);
        // Content that was read before the failure must not stay waiting here either.
        EXPECT_EQ(opened->loadedContent, nullptr);
    }
}

}  // namespace

namespace {

// FileSeal by its id on the document: 0 or the code raised.
uint32_t Seal(VRDcCNVardle* doc, uint32_t on, const char* password)
{
    // FileSeal takes four arguments, with the wish to seal (1) or unseal (0) first and the
    // password last. The records are initialised before they are set, and they are cleared after a
    // raised code too, because TKCatch ends the raise inside this function.
    TKValue args[4];
    for (TKValue& a : args) TKValueInitRecord(&a);
    TKValueSet(&args[0], on, kTKValLong);
    TKValueSet(&args[1], 0, kTKValLong);
    TKValueSet(&args[2], 0, kTKValBool);
    TKValueSetString(&args[3], password, 0);
    const TKCaught caught =
        TKCatch([&] { TKExecuteCommand(doc, nullptr, kVRDCmdDocFileSeal, args, 4, 0, 0); });
    for (TKValue& a : args) TKValueClear(&a);
    return caught ? caught.code : 0;
}

TEST_F(ContainerStreamTest, TheSealSurvivesASaveAndReopenAndOpensOnlyWithItsPassword)
{
    ASSERT_EQ(Seal(book, 1, "Owl"), 0u);
    ASSERT_TRUE(VRDDocSealed(book));
    ASSERT_EQ(Save(book, "D:\\sealed.vyn"), 1u);

    Book* opened = NewBook();
    ASSERT_EQ(Open(opened, "D:\\sealed.vyn"), 0u);
    EXPECT_TRUE(VRDDocSealed(opened));
    // The password is compared with regard to case: "owl" is refused and the seal stays on, as the
    // next line checks, before "Owl" takes it off.
    EXPECT_EQ(Seal(opened, 0, "owl"), 0x4000C10Au);
    EXPECT_TRUE(VRDDocSealed(opened));
    EXPECT_EQ(Seal(opened, 0, "Owl"), 0u);
    EXPECT_FALSE(VRDDocSealed(opened));

    // Unsealed and saved again, it reopens unsealed.
    ASSERT_EQ(Save(opened, "D:\\sealed.vyn"), 1u);
    Book* again = NewBook();
    ASSERT_EQ(Open(again, "D:\\sealed.vyn"), 0u);
    EXPECT_FALSE(VRDDocSealed(again));
    // Unsealing a book that has no seal raises a code different from the one for a wrong password,
    // even though this password was once right.
    EXPECT_EQ(Seal(again, 0, "Owl"), 0x8000C13Cu);
}

TEST_F(ContainerStreamTest, ASealOfTheEarlierFormHoldsThePasswordItselfAndOpensWithIt)
{
    ASSERT_EQ(Seal(book, 1, "Owl"), 0u);
    auto stream = Make<TKcMemoryStream>();
    std::string bytes = CutStream(book, stream.get(), 0);
    // Record 266: version, flags, then the seal field; made into the earlier form.
    const size_t at = bytes.find(Half(266) + Half(24));
    ASSERT_NE(at, std::string::npos);
    // The first 4 steps over the two 2-byte values just matched, the second over the version,
    // which leaves the offset of the flags.
    const size_t flags = at + 4 + 4;
    ASSERT_EQ(bytes.substr(flags, 2), Half(0x11));
    // Flags go from 0x11 to 0x01, dropping bit 0x10, and the 16-byte field becomes the plain
    // password filled up with zeros. 2 + 3 + 13 bytes replace 2 + 16, so the stream keeps its
    // length and what follows keeps its place.
    bytes.replace(flags, 2 + 16, Half(0x01) + std::string("Owl") + std::string(13, '\0'));
    FillStream(stream.get(), bytes);

    Book* opened = NewBook();
    VRDDocLoad load{nullptr, 1, {}};
    ASSERT_FALSE(TKCatch([&] { VRDDocLoadStream(opened, stream.get(), &load); }));
    EXPECT_TRUE(VRDDocSealed(opened));
    // A mere beginning of the password is not enough.
    EXPECT_EQ(Seal(opened, 0, "Ow"), 0x4000C10Au);
    EXPECT_EQ(Seal(opened, 0, "Owl"), 0u);
}

}  // namespace
// The document's named-style pool: the styles its content's ids name come back under the same
// ids, and the document answers its style part with the pool read; a pool whose bytes do not
// read leaves nothing of the container's load.
TEST_F(ContainerStreamTest, TheNamedStylePoolComesBackUnderTheIdsItsContentUses)
{
    auto* pool = new (kTKAllocUnmanaged, kTKGeneralPool) SMcDSet(book, 0);
    TKCollectionIfaceAdd(&book->collection, pool, kVRDSMcDSetId, 0);
    // WSMElemSet takes the id by address, and the ids are used as they stand after the calls.
    // `named` starts from `bold` and then gets a line colour, so after the reload it must show
    // both the font style 1 it started with and its own 95.
    WSMID bold = WSM_PLAIN, named = 0;
    ASSERT_EQ(WSMElemSet(pool->styles, &bold, kWsmFontStyle, 1, 0), 0u);
    ASSERT_EQ(WSMCreateNamedStyle(pool->styles, &named, bold, 1), 0u);
    ASSERT_EQ(WSMElemSet(pool->styles, &named, kWsmLineColor, 95, 0), 0u);
    ASSERT_EQ(Save(book, "D:\\styled.vyn"), 1u);

    Book* opened = NewBook();
    ASSERT_EQ(Open(opened, "D:\\styled.vyn"), 0u);
    auto* back = static_cast<SMcDSet*>(TKFindChildById(&opened->collection, kVRDSMcDSetId));
    ASSERT_NE(back, nullptr);
    // A pool of its own: the ids agree because the file kept them, not because both books share
    // one pool.
    EXPECT_NE(back->styles, pool->styles);
    EXPECT_EQ(WSMElemQuery(back->styles, bold, kWsmFontStyle), 1);
    EXPECT_EQ(WSMElemQuery(back->styles, named, kWsmFontStyle), 1);
    EXPECT_EQ(WSMElemQuery(back->styles, named, kWsmLineColor), 95);
    auto* part = static_cast<TKcStylePart*>(opened->QueryIface(kTKTraitStylePart));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->StyleManager(), back->styles);

    // The pool's saved form damaged inside its block: the load is refused whole.
    auto stream = Make<TKcMemoryStream>();
    std::string bytes = CutStream(book, stream.get(), 0);
    const size_t magic = bytes.find("WSMP");
    ASSERT_NE(magic, std::string::npos);
    // One byte is changed and the length stays, so the refusal comes from reading the pool and not
    // from a stream that ends early.
    bytes[magic + 1] = 'X';
    FillStream(stream.get(), bytes);
    Book* damaged = NewBook({9});
    VRDDocLoad load{nullptr, 1, {}};
    EXPECT_NE(TKCatch([&] { VRDDocLoadStream(damaged, stream.get(), &load); }).code, 0u);
    EXPECT_EQ(TKFindChildById(&damaged->collection, kVRDSMcDSetId), nullptr);
}

namespace {

TEST_F(ContainerStreamTest, ThePackManagersAreMadeByTheToolWithTheirClassesAndTraitCasts)
{
    Owned<TKcTool> tool(VARDLEToolCt(0));
    for (TKClassId id : {kVRDcCNDefaultPackMgrId, kVRDcCNExtractPackMgrId}) {
        // Owned frees the object at the end of each turn, before the tool that made it goes.
        Owned<TKcObject> made(tool->CreateObject(id, book, nullptr, kTKAllocUnmanaged));
        ASSERT_NE(made, nullptr) << std::hex << id;
        EXPECT_EQ(made->GetClassId(), id);
        EXPECT_EQ(made->CastTo(id), made.get());
        for (TKClassId trait : std::initializer_list<TKClassId>{kTKcNRootId, kTKcSafeObjId, kTKcRefCountObjId,
                                                                kTKTraitObjectIface, kTKIfaceObject,
                                                                kTKIfaceScript, kTKIfaceNamed})
            EXPECT_NE(made->CastTo(trait), nullptr) << std::hex << id << " " << trait;
        // %Persistent is the named part, a member interface that dispatch by id can call.
        EXPECT_EQ(made->CastTo(kTKIfaceNamed),
                  static_cast<TKcMemberIface*>(&static_cast<VRDcCNPackMgr*>(made.get())->namedIface));
        EXPECT_EQ(made->CastTo(0x01120A00), nullptr);  // the abstract base has no class of its own
    }
}

TEST_F(ContainerStreamTest, AStreamWrittenByTheExtractPackManagerOpensWithItsContainer)
{
    // The tool is a temporary that ends with this statement, so the manager it made has to live on
    // without it.
    book->packManager = static_cast<VRDcCNPackMgr*>(static_cast<TKcObject*>(
        Owned<TKcTool>(VARDLEToolCt(0))
            ->CreateObject(kVRDcCNExtractPackMgrId, book, nullptr, kTKAllocUnmanaged)));
    ASSERT_NE(book->packManager, nullptr);
    VRDcCNVDS* view = static_cast<VRDcCNVDS*>(TKDSetNewView(book, book, 0, true));
    view->SetName("Extracted");
    book->NextNumber(9, 40);
    ASSERT_EQ(Save(book, "D:\\part.vyn"), 1u);

    // This book is given no pack manager by the test: the file must open through the ordinary way.
    Book* opened = NewBook();
    ASSERT_EQ(Open(opened, "D:\\part.vyn"), 0u);
    auto* page = dynamic_cast<Page*>(opened->streamObject);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->values, (std::vector<uint32_t>{4, 5}));
    const std::vector<VRDcCNVDS*> views = Views(opened);
    ASSERT_EQ(views.size(), 1u);
    char name[64] = {};
    views[0]->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Extracted");
    // The counter was called with 40 before the save, so the next number is 41.
    EXPECT_EQ(opened->NextNumber(9, 0), 41u);
}

}  // namespace
