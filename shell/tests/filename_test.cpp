// File-name objects and clock times as fractions of a day.
#include "shell/vrdfilename.h"
#include "shell/vrdtime.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "platform/win32/w32path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class FileNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        quiet_ = TKSetErrorReportHook(TKQuietReportHook);
        char pattern[] = "/tmp/vyn_filename_XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directory(root_ + "/Books");
        std::ofstream(root_ + "/Books/Sales.wk4") << "x";
        dos_ = W32LinuxToDos(root_);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(root_);
        TKSetErrorReportHook(quiet_);
        TKMMTerm();
    }

    std::string root_, dos_;
    TKErrorReportHook quiet_ = nullptr;
};

TEST_F(FileNameTest, ExistsWhateverTheCaseOfItsName)
{
    struct {
        std::string tail;
        bool exists;
    } cases[] = {
        {"\\Books\\Sales.wk4", true},  {"\\BOOKS\\SALES.WK4", true}, {"\\books\\sales.WK4", true},
        {"\\Books\\Sales.wk3", false}, {"\\Books", false},           {"\\Nowhere\\Sales.wk4", false},
    };
    for (const auto& c : cases) {
        VRDcFileName* name = VRDNewFileName((dos_ + c.tail).c_str());
        ASSERT_NE(name, nullptr) << c.tail;
        EXPECT_EQ(name->Exists(), c.exists) << c.tail;
        VRDFileNameDtor(name, 1);
    }
}

TEST_F(FileNameTest, KeepsTheFullPathAndComparesWithoutCase)
{
    VRDcFileName* a = VRDNewFileName((dos_ + "\\Books\\Sales.wk4").c_str());
    VRDcFileName* b = VRDNewFileName((dos_ + "\\books\\..\\BOOKS\\SALES.WK4").c_str());
    VRDcFileName* c = VRDNewFileName((dos_ + "\\Books\\Costs.wk4").c_str());
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(std::string(a->Text()), dos_ + "\\Books\\Sales.wk4");
    EXPECT_STREQ(a->GetName(), "Sales.wk4");
    EXPECT_TRUE(a->Equals(b));
    EXPECT_FALSE(a->Equals(c));
    VRDFileNameDtor(a, 1);
    VRDFileNameDtor(b, 1);
    VRDFileNameDtor(c, 1);
    VRDcFileName* root = VRDNewFileName("C:\\SALES.WK4");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetBuffer(), "C:\\");
    EXPECT_STREQ(root->GetName(), "SALES.WK4");
    VRDFileNameDtor(root, 1);
}

// A name that does not fit its record is refused, never cut into the name of another file.
TEST_F(FileNameTest, TooLongIsRefused)
{
    std::string path = "C:\\" + std::string(300, 'A');
    size_t blocks = TKPoolBlocksInUse(kTKGeneralPool);
    VRDcFileName* name = nullptr;
    TKCaught caught = TKCatch([&] { name = VRDNewFileName(path.c_str()); });
    EXPECT_TRUE(caught);
    EXPECT_EQ(caught.code, uint32_t(kTKErrBadFileName));
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), blocks);
}

TEST(DayFraction, HoursMinutesAndSecondsInTheirRanges)
{
    struct {
        VRDTimeRecord time;
        uint32_t result;
        double fraction;
    } cases[] = {
        {{0, 0, 0}, 0, 0.0},
        {{12, 0, 0}, 0, 0.5},
        {{23, 59, 59}, 0, 86399 / 86400.0},
        {{6, 0, 36}, 0, 0.25 + 36 / 86400.0},
        {{24, 0, 0}, 1, -1},
        {{-1, 0, 0}, 1, -1},
        {{0, 60, 0}, 1, -1},
        {{0, -1, 0}, 1, -1},
        {{0, 0, 60}, 1, -1},
        {{0, 0, -1}, 1, -1},
    };
    for (const auto& c : cases) {
        double out = -1;
        EXPECT_EQ(VRDTimeToDayFraction(&c.time, &out), c.result) << c.time.hour << ":" << c.time.minute;
        EXPECT_DOUBLE_EQ(out, c.fraction) << c.time.hour << ":" << c.time.minute;
    }
}

}  // namespace
