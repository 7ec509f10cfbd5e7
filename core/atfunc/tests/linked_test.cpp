// @functions over a range of a file that is not loaded: its cells come from the link's cache,
// filled by the reader that the file layer registers, and are ERR without one.
#include "testsupport/atfunc/atfunc_fixture.h"

#include "core/cellmgr/cmlinks.h"
#include "testsupport/store/linked_files.h"

namespace {

// The file on disk: A1 42, A2 8, A3 "text".
const CMLinkReader kReader = {
    .readHeader = [](const char*, uint32_t* type, uint32_t* lastSheet) -> uint32_t {
        *type = 4096;
        *lastSheet = 0;
        return 0;
    },
    .readCells = [](const char*, int16_t, const CMRefRecord*) -> uint32_t {
        double a = 42, b = 8;
        if (uint32_t rc = CMPutNumber(CMAddrMake(0, 0, 0), &a)) return rc;
        if (uint32_t rc = CMPutNumber(CMAddrMake(0, 1, 0), &b)) return rc;
        return CMPutLabel(CMAddrMake(0, 2, 0), "text", '\'');
    },
};

class LinkedTest : public AtFuncTest {
protected:
    void SetUp() override
    {
        AtFuncTest::SetUp();
        files_.File("prices.wk4");
    }
    void TearDown() override
    {
        CMLinkSetReader(nullptr);
        AtFuncTest::TearDown();
    }
    LinkedFiles files_;
};

TEST_F(LinkedTest, AnUnloadedFilesRangeIsSummedFromItsCache)
{
    EXPECT_EQ(Eval("@SUM(<<prices.wk4>>A1..A3)"), "ERR");
    CMLinkSetReader(&kReader);
    int16_t link = 0;
    ASSERT_EQ(CMLinkFindOrAdd("prices.wk4", &link), 0u);
    ASSERT_EQ(CMLinkCacheClear(link), 0u);  // read again now that there is a reader
    EXPECT_EQ(Eval("@SUM(<<prices.wk4>>A1..A3)"), "50");
    EXPECT_EQ(Eval("@COUNT(<<prices.wk4>>A1..A4)"), "3");
    EXPECT_EQ(Eval("<<prices.wk4>>A3"), "\"text\"");
    EXPECT_EQ(Eval("@SUM(<<prices.wk4>>A1..A2;A1)"), "51");
}

}  // namespace
