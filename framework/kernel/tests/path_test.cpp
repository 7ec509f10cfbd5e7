// The path record: fields, full paths, comparisons and length counts.
#include "framework/kernel/tkpath.h"

#include "framework/kernel/tests/report_fixture.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
    }
    ReportCapture capture;
};

// Runs the body in a frame of its own and turns a raise into its error code. 0 stands for a body
// that ran to its end.
uint32_t Raised(auto&& body)
{
    TKCaught caught = TKCatch(body);
    return caught ? caught.code : 0;
}

}  // namespace

TEST_F(PathTest, RefusesASlashInANameAndTextsTooLongForTheirField)
{
    TKPathRecord record;
    record.SetNameFrom("BOOK.WK3");
    EXPECT_EQ(Raised([&] { record.SetNameFrom("dir/book.wk3"); }), kTKErrBadFileName);
    EXPECT_STREQ(record.GetName(), "BOOK.WK3");  // left as it was
    // The member pointers let the three fields share one set of checks. Each size counts the
    // terminator.
    struct Case {
        const char* field;
        void (TKPathRecord::*set)(const char*);
        char* (TKPathRecord::*get)();
        size_t size;
    } cases[] = {
        {"directory", &TKPathRecord::SetDirectoryFrom, &TKPathRecord::GetBuffer, kTKPathDirectorySize},
        {"name", &TKPathRecord::SetNameFrom, &TKPathRecord::GetName, kTKPathNameSize},
        {"full path", &TKPathRecord::SetPath, &TKPathRecord::GetPath, kTKPathFullSize},
    };
    for (auto& c : cases) {
        // One character below the size fits together with its terminator; a text of the full size
        // leaves no room for it and must be refused whole.
        std::string fits(c.size - 1, 'a'), over(c.size, 'b');
        EXPECT_EQ(Raised([&] { (record.*c.set)(fits.c_str()); }), 0u) << c.field;
        EXPECT_EQ((record.*c.get)(), fits) << c.field;
        EXPECT_EQ(Raised([&] { (record.*c.set)(over.c_str()); }), kTKErrBadFileName) << c.field;
        EXPECT_EQ((record.*c.get)(), fits) << c.field;  // never cut
        (record.*c.set)("x");
        // After "x" and its terminator at index 1, index 2 would still hold an 'a' of the earlier
        // text if the setter copied only the string.
        EXPECT_EQ((record.*c.get)()[2], '\0') << c.field;  // the rest is cleared
    }
}

TEST_F(PathTest, BuildsTheFullPathUpperCased)
{
    TKPathRecord record;
    char buffer[kTKPathFullSize];
    struct Case {
        const char* directory;
        const char* name;
        const char* full;
    } cases[] = {
        {"c:\\data", "book.wk3", "C:\\DATA\\BOOK.WK3"},
        {"C:\\", "Book.wk3", "C:\\BOOK.WK3"},
        {"", "book.wk3", "BOOK.WK3"},
    };
    // A separator is put in only where one is missing: "c:\data" and "book.wk3" give 16 characters
    // with it, "C:\" gives 11 without a second one, and an empty directory gives the bare 8. The
    // returned length leaves out the terminator.
    for (auto& c : cases) {
        record.SetDirectoryFrom(c.directory);
        record.SetNameFrom(c.name);
        EXPECT_EQ(record.CopyPath(buffer, sizeof buffer), std::strlen(c.full)) << c.full;
        EXPECT_STREQ(buffer, c.full);
    }
    // Both setters accept their part, but joined they need 250 + 1 + 14 = 265 characters, which
    // the full path refuses instead of cutting.
    record.SetDirectoryFrom(std::string(250, 'd').c_str());
    record.SetNameFrom("0123456789.wk3");
    EXPECT_EQ(Raised([&] { TKPathBuildFull(&record, buffer, sizeof buffer); }), kTKErrBadFileName);
}

TEST_F(PathTest, ComparesDirectoryAndNameWithoutCase)
{
    TKPathRecord a, b;
    a.SetDirectoryFrom("C:\\Data");
    a.SetNameFrom("Book.wk3");
    b.SetDirectoryFrom("c:\\DATA");
    b.SetNameFrom("BOOK.WK3");
    EXPECT_EQ(a.SameText(&b), 1);
    b.SetNameFrom("BOOK.WK4");
    EXPECT_EQ(TKPathCompare(&a, &b), 0);
    b.SetNameFrom("Book.wk3");
    // The names agree again at this point, so the 0 below comes from the directory alone.
    b.SetDirectoryFrom("C:\\Data\\x");
    EXPECT_EQ(TKPathCompare(&a, &b), 0);
}

TEST_F(PathTest, KeepsAnAlternateNameAndTheLengthCounts)
{
    // Taken before the record exists, so that the last check shows its destructor freeing the
    // alternate name.
    size_t blocks = TKPoolBlocksInUse(kTKGeneralPool);
    {
        TKPathRecord record;
        EXPECT_STREQ(TKPathGetAltName(&record), "");
        // Unlike the fields of the record, the alternate name is cut to 258 characters and raises
        // nothing.
        TKPathSetAltName(&record, std::string(300, 'n').c_str());
        EXPECT_EQ(std::string(TKPathGetAltName(&record)), std::string(258, 'n'));
        TKPathSetAltName(&record, "short");
        EXPECT_STREQ(TKPathGetAltName(&record), "short");
        // The second name replaced the first: one block is in use, not two.
        EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), blocks + 1);
        // The counts are drive 2, directory 5, name 4 and extension 3. Name with extension is thus
        // 4 + 3 = 7, and the whole path 2 + 5 + 4 + 3 = 14.
        record.counts[0] = 2, record.counts[1] = 5, record.counts[2] = 4, record.counts[3] = 3;
        EXPECT_EQ(record.DriveLength(), 2u);
        EXPECT_EQ(record.ExtensionLength(), 3u);
        EXPECT_EQ(record.DirectoryLength(), 5u);
        EXPECT_EQ(record.NameAndExtensionLength(), 7u);
        EXPECT_EQ(record.NameLength(), 4u);
        EXPECT_EQ(record.PathLength(), 14u);
        EXPECT_EQ(record.ShortNameLength(), 14u);
        record.SetKind(9);
        EXPECT_EQ(record.GetKind(), 9);
        EXPECT_EQ(record.CompleteFromTemplate(nullptr), 1);
    }
    EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), blocks);
}
