// The road for a person: bootstrap opens an untitled workbook in a document window of the
// main frame.
#include "road_fixture.h"

namespace {

TEST_F(RoadTest, AStartWithoutFilesOpensAnUntitledWorkbookInADocumentWindow)
{
    Start();
    const std::vector<VRDcCNVardle*> docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    BKcMViewDSet* book = BKDocumentWorkbook(docs[0]);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->pageCount, 1u);
    ASSERT_NE(book->currentView, nullptr);
    EXPECT_NE(BKViewWindowOf(book->currentView), nullptr);
    EXPECT_TRUE(DisplaySavePng(MainWindow(), (root + "/start.png").c_str()));
    std::filesystem::copy_file(root + "/start.png", "/tmp/b2road_start.png",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
