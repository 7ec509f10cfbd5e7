// A script file given to the start with /R runs once the application is up: its statements
// fill cells of the new workbook. A file that does not parse is reported with the line of its
// fault and changes nothing; a file that cannot be read is reported and runs nothing.
#include "road_fixture.h"

#include "script/engine/scriptengine.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

class RoadScriptRun : public RoadTest {
protected:
    // The workbook among the documents (the script's own document is one of them too).
    BKcMViewDSet* FilledBook()
    {
        for (VRDcCNVardle* doc : Documents())
            if (BKcMViewDSet* book = BKDocumentWorkbook(doc)) return book;
        return nullptr;
    }
};

TEST_F(RoadScriptRun, AScriptFileGivenAtStartRunsAndOnlyAWholeOneDoes)
{
    // The product's own engine, which a test of the recording engine may have replaced.
    SERegisterEngine();
    const struct {
        const char* name;
        const char* text;  // null: no such file
        const char* told;  // in the one box shown, or null for none
        double a1, b3;  // the cells afterwards (-1: empty)
    } cases[] = {
        {"fill.txt",
         "Dim total\r\ntotal = 0\r\nFor i = 1 To 4\r\n    total = total + i\r\nNext\r\n[A1].Contents = "
         "total\r\n"
         "[B3].Contents = total * 2\r\n",
         nullptr, 10, 20},
        {"broken.txt", "[A1].Contents = 1\r\n[B3].Contents = 2\r\nIf Then\r\n", "line 3", -1, -1},
        {"missing.txt", nullptr, "File not found", -1, -1},
    };
    for (const auto& c : cases) {
        const std::string path = root + "/" + c.name;
        if (c.text) std::ofstream(path, std::ios::binary) << c.text;
        W32TakeMessageBoxCalls();
        if (c.told) W32QueueMessageBoxAnswer(IDOK, c.told);
        ASSERT_TRUE(Start("/R " + path)) << c.name;
        const std::vector<W32MessageBoxCall> boxes = W32TakeMessageBoxCalls();
        ASSERT_EQ(boxes.size(), c.told ? 1u : 0u) << c.name;
        if (c.told) {
            EXPECT_NE(boxes[0].text.find(c.told), std::string::npos) << boxes[0].text;
        }
        BKcMViewDSet* book = FilledBook();
        ASSERT_NE(book, nullptr) << c.name;
        EXPECT_EQ(CellNumber(book, 0, 0), c.a1) << c.name;
        EXPECT_EQ(CellNumber(book, 1, 2), c.b3) << c.name;
        // The script's own document holds nothing of the user's to save.
        for (VRDcCNVardle* doc : Documents())
            EXPECT_TRUE(BKDocumentWorkbook(doc) || !VRDDocIsChanged(doc)) << c.name;
        for (const std::string& prompt : W32TakeUnexpectedPrompts())
            ADD_FAILURE() << c.name << ": " << prompt;
        Stop();
        DisplayStop();
    }
}

}  // namespace
