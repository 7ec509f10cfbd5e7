// Typed formulas over names and other files: a range name and a defined name used, redefined
// and deleted under them; a formula that reads another loaded file by its file name, its link
// binding and re-pointing as that file loads and closes, and the cells of a file that is not
// loaded read through the reader the file layer registers.
#include "core/formula/tests/cells_fixture.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmsheets.h"
#include "testsupport/store/linked_files.h"

#include <string>

namespace {

// A file on disk as the reader of unloaded files gives it: one sheet, A1 = 42, a name PRICE.
struct DiskFile {
    std::string pathRead;
    int reads = 0;
};
DiskFile gDisk;

const CMLinkReader kDiskReader = {
    .readHeader = [](const char* path, uint32_t* type, uint32_t* lastSheet) -> uint32_t {
        gDisk.pathRead = path;
        *type = 4096;
        *lastSheet = 0;
        return 0;
    },
    .readCells = [](const char* path, int16_t link, const CMRefRecord*) -> uint32_t {
        gDisk.pathRead = path;
        ++gDisk.reads;
        double x = 42;
        if (uint32_t rc = CMPutNumber(CMAddrMake(0, 0, 0), &x)) return rc;
        CMRefRecord price;
        return CMLinkDefineName(link, "PRICE",
                                CMRefMakeRange(&price, CMAddrMake(0, 0, 0), CMAddrMake(0, 0, 0)));
    },
};

class LinksNamesTest : public CellsTest {
protected:
    void SetUp() override
    {
        CellsTest::SetUp();
        gSecondDocument = nullptr;
        gDisk = DiskFile{};
        // The file on disk lies beside the current folder.
        files_.Folder("work");
        files_.Folder("data");
        files_.File("data/prices.wk4");
        SetCurrentDirectoryA("D:\\work");
        CMStoreSetHooks(&kLinkedDocuments);
        ASSERT_EQ(CMAppendSheets(1, &second_), 0u);
        ASSERT_EQ(second_, 1);
        Number(CMAddrMake(0, 0, 3), 7);  // OTHER.WK4 A1
        Number(CMAddrMake(1, 0, 0), 10);  // B1
        Number(CMAddrMake(1, 1, 0), 20);  // B2
    }
    void TearDown() override
    {
        CMLinkSetReader(nullptr);
        CMStoreSetHooks(nullptr);
        CellsTest::TearDown();
    }
    static CMCellAddr At(uint32_t column, uint32_t row) { return CMAddrMake(column, row, 0); }
    int32_t second_ = -1;
    LinkedFiles files_;
};

TEST_F(LinksNamesTest, ARangeNameUsedByAFormulaIsRedefinedAndDeleted)
{
    CMRefHandle price = 0;
    ASSERT_EQ(CMNameCreateForRange("Price", At(0, 0), At(0, 0), 0x41, &price), 0u);
    Store(At(2, 0), "+Price*2");
    Store(At(2, 1), "+A1*3");
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "2");
    EXPECT_EQ(Text(At(2, 0)), "+Price*2");
    EXPECT_EQ(Text(At(2, 1)), "+Price*3");  // the cell is the name's
    // Redefined to another cell: the formulas over its old cell follow it.
    ASSERT_EQ(CMNameCreateForRange("PRICE", At(1, 1), At(1, 1), 0x41, &price), 0u);
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "40");
    EXPECT_EQ(Value(At(2, 1)), "60");
    EXPECT_EQ(Text(At(2, 0)), "+Price*2");
    // Deleted: they keep its cell, written as an address.
    ASSERT_EQ(CMNameDelete(price, nullptr), 0u);
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "40");
    EXPECT_EQ(Text(At(2, 0)), "+B2*2");
    EXPECT_EQ(Eval("+PRICE").rfind("compile", 0), 0u);
}

TEST_F(LinksNamesTest, ADefinedNameUsedByAFormulaFollowsItAndItsDeletionGivesERR)
{
    CMRefRecord range;
    CMRefHandle rate = 0;
    ASSERT_EQ(CMNameDefine("RATE", CMRefMakeRange(&range, At(1, 0), At(1, 0)), 0, &rate, 1), 0u);
    Store(At(2, 0), "+RATE*2");
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "20");
    EXPECT_EQ(Text(At(2, 0)), "+RATE*2");
    ASSERT_EQ(CMNameDefine("rate", CMRefMakeRange(&range, At(1, 1), At(1, 1)), 0, &rate, 1), 0u);
    RecalcDirty();
    EXPECT_EQ(Value(At(2, 0)), "40");
    ASSERT_EQ(CMNameDelete(rate, nullptr), 0u);
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "ERR");
    EXPECT_EQ(Text(At(2, 0)), "+RATE*2");
    // Defined again, the waiting formula reads it.
    ASSERT_EQ(CMNameDefine("RATE", CMRefMakeRange(&range, At(1, 0), At(1, 0)), 0, &rate, 1), 0u);
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "20");
}

TEST_F(LinksNamesTest, AFormulaReadsAnotherLoadedFileByItsFileName)
{
    Store(At(2, 0), "+<<other.wk4>>A1*2");
    int16_t link = 0;
    ASSERT_EQ(CMLinkFindOrAdd("other.wk4", &link), 0u);
    EXPECT_EQ(CMLinkIsLoaded(link), 0u);
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "ERR");  // not loaded, and no reader of files on disk
    EXPECT_EQ(CMLinkStatus(link), uint32_t(kCMRefErrUnusable));
    // The file loads as a document of that name: the link binds and the formula reads it.
    gSecondDocument = "OTHER.WK4";
    ASSERT_EQ(CMLinkRebindAll(), 0u);
    EXPECT_EQ(CMLinkIsLoaded(link), 1u);
    EXPECT_EQ(CMLinkFileId(link), second_);
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "14");
    EXPECT_EQ(Text(At(2, 0)), "+<<other.wk4>>A1*2");
    Number(CMAddrMake(0, 0, 3), 8);
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "16");
    // A formula of the other file reads this one back by its name.
    Store(CMAddrMake(1, 0, 0), "+<<BOOK.WK4>>B2+1", int16_t(second_));
    Recalc();
    EXPECT_EQ(Value(CMAddrMake(1, 0, 3)), "21");
    // The document closes: the link is unbound and reads its cache again.
    gSecondDocument = nullptr;
    ASSERT_EQ(CMLinkRebindAll(), 0u);
    EXPECT_EQ(CMLinkIsLoaded(link), 0u);
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "ERR");
}

TEST_F(LinksNamesTest, ClosingTheLinkedFileUnbindsItsLinks)
{
    gSecondDocument = "OTHER.WK4";
    Store(At(2, 0), "+<<OTHER.WK4>>A1+1");
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "8");
    int16_t link = 0;
    ASSERT_EQ(CMLinkFindOrAdd("OTHER.WK4", &link), 0u);
    ASSERT_EQ(CMRemoveFile(int16_t(second_)), 0u);
    EXPECT_EQ(CMLinkIsLoaded(link), 0u);
    EXPECT_EQ(CMLinkFileId(link), -1);
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "ERR");
}

TEST_F(LinksNamesTest, AFileThatIsNotLoadedIsReadThroughTheRegisteredReader)
{
    CMLinkSetReader(&kDiskReader);
    Store(At(2, 0), "+<<..\\data\\prices.wk4>>A1+1");
    Store(At(2, 2), "+<<..\\data\\prices.wk4>>PRICE*2");
    Recalc();
    EXPECT_EQ(Value(At(2, 0)), "43");
    EXPECT_EQ(Value(At(2, 2)), "84");
    // The relative name is a link like any other; the reader was given it as a full path.
    EXPECT_NE(gDisk.pathRead.find("prices.wk4"), std::string::npos);
    EXPECT_EQ(gDisk.pathRead.find(".."), std::string::npos);
    EXPECT_GE(gDisk.reads, 1);
}

TEST_F(LinksNamesTest, BadFileNamesAreRefusedWithTheStoreUnchanged)
{
    uint32_t before = CMRefLiveCount();
    int links = CMLinkForEach([](int16_t, void*) -> int32_t { return 0; }, nullptr, -1);
    struct Case {
        std::string text;
        uint32_t code;
    } cases[] = {
        {"+<<*>>A1", kCMRefErrFileName},
        {"+<<" + std::string(259, 'x') + ">>A1", kCMRefErrFileName},
        {"+<<a*b.wk4>>A1", kCMLinkErrNotFound},
        {"+<<what?.wk4>>A1", kCMLinkErrNotFound},
    };
    for (const Case& c : cases) {
        Compiled compiled = Compile(c.text);
        EXPECT_NE(compiled.result, 0u) << c.text;
    }
    int16_t link = 0;
    EXPECT_EQ(CMLinkFindOrAdd(std::string(262, 'y').c_str(), &link), uint32_t(kCMRefErrFileName));
    EXPECT_EQ(CMLinkFindOrAdd("wild*.wk4", &link), uint32_t(kCMLinkErrNotFound));
    EXPECT_EQ(CMLinkFindOrAdd("", &link), uint32_t(kCMRefErrFileName));
    EXPECT_EQ(CMRefLiveCount(), before);
    int counted = 0;
    CMLinkForEach(
        [](int16_t, void* user) -> int32_t {
            ++*static_cast<int*>(user);
            return 0;
        },
        &counted, -1);
    EXPECT_EQ(counted, links);
    // 261 bytes and a relative path are fine.
    EXPECT_EQ(CMLinkFindOrAdd(std::string(261, 'z').c_str(), &link), 0u);
    EXPECT_EQ(CMLinkFindOrAdd("..\\up.wk4", &link), 0u);
    char path[kCMLinkPathRoom];
    EXPECT_EQ(CMLinkPath(link, path), 0u);
    EXPECT_EQ(std::string(path).find(".."), std::string::npos);
}

}  // namespace
