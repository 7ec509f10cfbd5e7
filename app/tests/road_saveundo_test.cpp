// A save is nothing a person takes back: after File > Save As, after Ctrl+S that asks for a
// name and after Ctrl+S to the workbook's own file, Ctrl+Z still takes back the last entry.
#include "road_fixture.h"

#include <string>

namespace {

enum class Save { Menu, FirstCtrlS, OwnFile };

struct SaveCase {
    const char* id;
    Save save;
};

class RoadSaveUndo : public RoadTest, public ::testing::WithParamInterface<SaveCase> {
protected:
    void SaveAsFromMenu(const std::string& file)
    {
        W32SetDrive('D', root);
        W32DialogAnswer answer;
        answer.kind = W32DialogKind::Save;
        answer.files = {"D:\\" + file};
        W32QueueDialogAnswer(answer);
        PickFromMenu('F', 'A');
    }
};

TEST_P(RoadSaveUndo, CtrlZTakesBackTheLastEntryAfterTheSave)
{
    const SaveCase& c = GetParam();
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("5");
    const std::string file = std::string(c.id) + ".vyn";
    if (c.save == Save::OwnFile) {
        ASSERT_TRUE(SaveAs(file));
    }
    Stroke(VK_DOWN);
    Enter("7");
    if (c.save == Save::Menu) SaveAsFromMenu(file);
    if (c.save == Save::FirstCtrlS) SaveAs(file);
    if (c.save == Save::OwnFile) Stroke('S', false, true);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    ASSERT_TRUE(std::filesystem::exists(root + "/" + file)) << c.id;
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(CellNumber(book, 0, 1), 7);
    Stroke('Z', false, true);
    EXPECT_EQ(CellNumber(book, 0, 1), -1) << c.id << ": the last entry is still there";
    EXPECT_EQ(CellNumber(book, 0, 0), 5) << c.id << ": the undo took back more than the entry";
    EXPECT_TRUE(VRDDocIsChanged(Documents()[0])) << c.id << ": the entry taken back is a change to save";
}

const SaveCase kSaveCases[] = {
    {"menu", Save::Menu}, {"firstctrls", Save::FirstCtrlS}, {"ownfile", Save::OwnFile}};

INSTANTIATE_TEST_SUITE_P(Saves, RoadSaveUndo, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& i) { return std::string(i.param.id); });

}  // namespace
