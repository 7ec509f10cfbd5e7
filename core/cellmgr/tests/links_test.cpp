// The link table: one link per file name, growth and the sweep of unused links, binding to the
// loaded document of the name and back, the caches of unloaded files with their names and sheet
// names, the walk of a file's links, and undo of it all.
#include "core/cellmgr/cmlinks.h"
#include "core/cellmgr/cmnames.h"
#include "core/cellmgr/cmsave.h"
#include "core/cellmgr/cmwatch.h"
#include "testsupport/store/formula_fixture.h"
#include "testsupport/store/linked_files.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// A worksheet on disk of two sheets: A1 5 on each, sheet names, and the range name TOTAL (A1).
int gReads = 0;
const CMLinkReader kReader = {
    .readHeader = [](const char*, uint32_t* type, uint32_t* lastSheet) -> uint32_t {
        ++gReads;
        *type = 4096;
        *lastSheet = 1;
        return 0;
    },
    .readCells = [](const char*, int16_t link, const CMRefRecord*) -> uint32_t {
        ++gReads;
        double five = 5;
        for (uint32_t sheet = 0; sheet < 2; ++sheet)
            if (uint32_t rc = CMPutNumber(CMAddrMake(0, 0, sheet), &five)) return rc;
        // The sheet name comes as the engine's record of a link's values would give it.
        const uint8_t sheetName[] = {0xB0, 0x36, 1, 0, 'Q', '2', 0};
        if (uint32_t rc = CMLoadSheetName(sheetName, sizeof sheetName, -1, kCMLoadLinkValues)) return rc;
        CMRefRecord total;
        return CMLinkDefineName(link, "TOTAL",
                                CMRefMakeRange(&total, CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0)));
    },
};

class LinksTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        gSecondDocument = nullptr;
        gReads = 0;
        files_.File("sales.wk4");
        CMStoreSetHooks(&kLinkedDocuments);
        ASSERT_EQ(CMFileAddSheets(4, 1, -1, 0, &second_), 0u);
        PutNumber(CMAddrMake(0, 0, 4), 9);
    }
    void TearDown() override
    {
        CMLinkSetReader(nullptr);
        FormulaTest::TearDown();
    }
    static int16_t Link(const std::string& name)
    {
        int16_t link = 0;
        EXPECT_EQ(CMLinkFindOrAdd(name.c_str(), &link), 0u) << name;
        return link;
    }
    static int Links()
    {
        int n = 0;
        CMLinkForEach(
            [](int16_t, void* user) -> int32_t {
                ++*static_cast<int*>(user);
                return 0;
            },
            &n, -1);
        return n;
    }
    // A formula's record of a link's range, in its own sheets.
    static CMRefHandle Range(int16_t link, CMCellAddr first, CMCellAddr last)
    {
        const CMRefRecord r{kCMRefCell, 0, link, first, last};
        return CMRefIntern(kCMRefCell, &r, 0);
    }
    int32_t second_ = -1;
    LinkedFiles files_;
};

TEST_F(LinksTest, OneLinkPerFileNameByteForByte)
{
    int16_t a = Link("sales.wk4");
    EXPECT_LT(a, -2);
    EXPECT_EQ(Link("sales.wk4"), a);
    EXPECT_NE(Link("SALES.wk4"), a);
    char name[kCMLinkNameRoom];
    EXPECT_EQ(CMLinkName(name, a), 10u);
    EXPECT_STREQ(name, "sales.wk4");
    EXPECT_EQ(CMLinkName(name, -5), 0u);
}

TEST_F(LinksTest, TheNinthLinkGrowsTheTableUnlessAnUnusedOneCanGo)
{
    std::vector<CMRefHandle> held;
    for (int i = 0; i < 8; ++i) held.push_back(Range(Link("f" + std::to_string(i)), 0, 0));
    EXPECT_EQ(Links(), 8);
    int16_t ninth = Link("f8");
    EXPECT_EQ(uint16_t(ninth) & 0x7FFF, 8);
    EXPECT_EQ(Links(), 9);
    // With f8 and f3 unused, the next link takes a swept slot instead of growing again.
    CMRefUse(held[3], 0);
    for (int i = 9; i < 16; ++i) held.push_back(Range(Link("g" + std::to_string(i)), 0, 0));
    int16_t reused = Link("h");
    EXPECT_LT(uint16_t(reused) & 0x7FFF, 16);
    EXPECT_EQ(Links(), 15);
    for (CMRefHandle h : held) CMRefUse(h, 0);
}

TEST_F(LinksTest, ALinkBindsWhenItsFileLoadsAndUnbindsWhenItCloses)
{
    int16_t link = Link("sales.wk4");
    EXPECT_EQ(CMLinkIsLoaded(link), 0u);
    EXPECT_EQ(CMLinkFileId(link), -1);
    CMRefHandle range = Range(link, CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0));
    Put(A(1, 0), Formula({Word5(2, range)}));
    CMRecalcOnDemand();
    RunRecalc();
    EXPECT_EQ(Value(A(1, 0)), 0);
    gSecondDocument = "SALES.WK4";
    ASSERT_EQ(CMLinkRebindAll(), 0u);
    EXPECT_EQ(CMLinkIsLoaded(link), 1u);
    EXPECT_EQ(CMLinkFileId(link), second_);
    char path[kCMLinkPathRoom];
    ASSERT_EQ(CMLinkPath(link, path), 0u);
    EXPECT_STREQ(path, "SALES.WK4");
    uint32_t last = 0;
    EXPECT_EQ(CMFileExtent(link, &last), 4);
    EXPECT_EQ(last, 4u);
    RunRecalc();
    EXPECT_EQ(Value(A(1, 0)), 9);
    // A link made while the document is open is bound at once.
    EXPECT_EQ(CMLinkFileId(Link("Sales.WK4")), second_);
    gSecondDocument = nullptr;
    ASSERT_EQ(CMLinkRebindAll(), 0u);
    EXPECT_EQ(CMLinkIsLoaded(link), 0u);
    EXPECT_EQ(CMFileOrLinkFirstSheet(link), 0);
}

TEST_F(LinksTest, BindingAndMakingLinksAreUndone)
{
    CMSetUndoEnabled(1);
    Begin();
    int16_t made = Link("new.wk4");
    EndAndUndo();
    char name[kCMLinkNameRoom];
    EXPECT_EQ(CMLinkName(name, made), 0u);
    int16_t link = Link("sales.wk4");
    gSecondDocument = "SALES.WK4";
    Begin();
    ASSERT_EQ(CMLinkRebindAll(), 0u);
    EXPECT_EQ(CMLinkIsLoaded(link), 1u);
    EndAndUndo();
    EXPECT_EQ(CMLinkIsLoaded(link), 0u);
    // Every link removed at a store reset comes back.
    Begin();
    ASSERT_EQ(CMLinkClearAll(), 0u);
    EXPECT_EQ(Links(), 0);
    EndAndUndo();
    EXPECT_EQ(Links(), 1);
    EXPECT_EQ(CMLinkName(name, link), 10u);
    CMSetUndoEnabled(0);
}

TEST_F(LinksTest, AnUnloadedFilesCellsNamesAndSheetNamesComeFromItsCache)
{
    int16_t link = Link("sales.wk4");
    CMRefRecord wanted{kCMRefCell, 0, link, CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 1)};
    int32_t cache = -1;
    CMRefRecord range;
    // Before its header is read the file has one sheet; without a reader it cannot be read, and
    // that is the link's status.
    EXPECT_EQ(CMRefCacheRange(&wanted, &cache, &range), kCMRefErrUnusable);
    CMRefRecord first{kCMRefCell, 0, link, CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0)};
    EXPECT_EQ(CMRefCacheRange(&first, &cache, &range), kCMRefErrUnusable);
    EXPECT_EQ(CMLinkStatus(link), uint32_t(kCMRefErrUnusable));
    CMLinkSetReader(&kReader);
    ASSERT_EQ(CMLinkRefreshUnloaded(), 0u);
    ASSERT_EQ(CMLinkCacheClear(link), 0u);
    ASSERT_EQ(CMRefCacheRange(&wanted, &cache, &range), 0u);
    ASSERT_GE(cache, 0);
    uint8_t type = 0;
    ASSERT_NE(CMCacheCellAt(cache, CMAddrMake(0, 0, 1), &type), nullptr);
    EXPECT_EQ(type & kCMKindMask, kCMKindNumber);
    EXPECT_EQ(CMCacheCellAt(cache, CMAddrMake(5, 5, 0), &type), nullptr);
    EXPECT_STREQ(CMLinkSheetName(link, 1), "Q2");
    // The name of the file became a name of the link.
    CMRefHandle total = 0;
    ASSERT_EQ(CMNameResolveText("TOTAL", link, &total, 0), 0u);
    EXPECT_EQ(CMRefKind(CMRefGet(total)), kCMRefExternalName);
    CMRefRecord out;
    ASSERT_EQ(CMRefResolve(CMRefGet(total), &out, 1), 0u);
    EXPECT_EQ(out.fileId, link);
    EXPECT_EQ(CMRefResolve(CMRefGet(total), &out, 2), kCMRefErrNotLoaded);
}

// Refreshing the unloaded links tells the watchers that read them, and those only.
TEST_F(LinksTest, WatchersOfUnloadedLinksHearTheirRefresh)
{
    static uint32_t notices;
    notices = 0;
    static const CMWatchHooks hooks = {
        .notifyTarget = [](CMWatchTarget*, uint32_t value) { notices += value; }};
    CMWatchSetHooks(&hooks);
    CMWatchTarget linked{this}, local{this};
    CMRefHandle far = Range(Link("sales.wk4"), CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0));
    CMRefHandle near = Range(-1, A(0, 0), A(0, 0));
    ASSERT_EQ(CMWatchAdd(&linked, 1, 0, 0, far, 0), 0u);
    ASSERT_EQ(CMWatchAdd(&local, 10, 0, 0, near, 0), 0u);
    ASSERT_EQ(CMLinkRefreshUnloaded(), 0u);
    EXPECT_EQ(notices, 1u);
    ASSERT_EQ(CMWatchRemoveAll(this, 0, 0), 0u);
    CMWatchSetHooks(nullptr);
    CMRefUse(far, 0);
    CMRefUse(near, 0);
}

// A name taken from a workbook may point anywhere: only regular files reach the reader.
TEST_F(LinksTest, OnlyRegularFilesAreHandedToTheReader)
{
    files_.Folder("folder.wk4");
    ASSERT_EQ(mkfifo((files_.Root() + "/pipe.wk4").c_str(), 0600), 0);
    CMLinkSetReader(&kReader);
    for (const char* name : {"pipe.wk4", "folder.wk4", "missing.wk4"}) {
        int16_t link = Link(name);
        CMRefRecord wanted{kCMRefCell, 0, link, CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0)};
        int32_t cache = -1;
        CMRefRecord range;
        EXPECT_EQ(CMRefCacheRange(&wanted, &cache, &range), kCMRefErrUnusable) << name;
        EXPECT_EQ(CMLinkStatus(link), uint32_t(kCMRefErrUnusable)) << name;
    }
    EXPECT_EQ(gReads, 0);
    int16_t link = Link("sales.wk4");
    EXPECT_EQ(CMLinkReadCache(link), 0u);
    EXPECT_GT(gReads, 0);
}

TEST_F(LinksTest, TheLinksOfAFilesFormulasAreWalked)
{
    int16_t a = Link("a.wk4"), b = Link("b.wk4");
    Code code = Formula({Word5(2, Range(a, 0, 0)), Word5(2, Range(b, 0, 0)), Op(15)});
    ASSERT_EQ(CMFormulaStore(0, uint16_t(second_), code.data(), uint32_t(code.size()), 0, nullptr, 0), 0u);
    Put(A(0, 5), Formula({Word5(2, Range(b, 0, 0))}));
    std::vector<int16_t> seen;
    CMFileLinkWalk(
        second_,
        [](int16_t link, void* user) -> int32_t {
            static_cast<std::vector<int16_t>*>(user)->push_back(link);
            return 0;
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<int16_t>{a, b}));
}

}  // namespace
