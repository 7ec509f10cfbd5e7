// The document's files as the definitions see them: their ids with the current file first, and
// their names within the caller's buffer.
#include "query/tests/query_fixture.h"

#include <vector>

namespace {

class FilesTest : public DefinitionTest {};

// The fixture's document answers NextFile with the next number even past its last file, so the
// walk has to stop by the file count. With 3 files, file 1 current and room for 8 it gives 1, 0, 2
// and no 3. With too little room the list is cut short and the call still succeeds.
TEST_F(FilesTest, TheCurrentFileComesFirstAndEachOtherFileOnce)
{
    struct Case {
        uint32_t files;
        uint16_t current;
        uint32_t room;
        std::vector<uint16_t> ids;
    } cases[] = {
        {3, 1, 3, {1, 0, 2}}, {3, 1, 8, {1, 0, 2}},  // the walk ends after the last file
        {3, 0, 2, {0, 1}},    {3, 2, 3, {2, 0, 1}}, {1, 0, 4, {0}}, {3, 1, 0, {}},
    };
    for (const Case& k : cases) {
        doc_.files = k.files;
        doc_.current = k.current;
        uint32_t count = 0, written = 99;
        ASSERT_EQ(DCLGetFileCount(c_, &count), 0u);
        EXPECT_EQ(count, k.files);
        std::vector<uint16_t> ids(8, 0xEEEE);
        ASSERT_EQ(DCLGetFileIds(c_, ids.data(), k.room, &written), 0u);
        ASSERT_EQ(written, k.ids.size()) << k.files << " " << k.current << " " << k.room;
        ids.resize(written);
        EXPECT_EQ(ids, k.ids) << k.files << " " << k.current << " " << k.room;
    }
}

TEST_F(FilesTest, ANameTheBufferCannotHoldIsRefusedAndLeavesItEmpty)
{
    doc_.files = 2;
    doc_.current = 1;
    // The document names file 1 as BOOK2 in double angle brackets, nine characters, so ten bytes
    // hold it with its terminator and nine do not.
    struct Case {
        uint32_t size;
        uint32_t code;
        const char* name;
    } cases[] = {
        {64, 0, "<<BOOK2>>"},
        {10, 0, "<<BOOK2>>"},  // just room for the terminator
        {9, kDCLErrTextRoom, ""},
        {1, kDCLErrTextRoom, ""},
    };
    for (const Case& k : cases) {
        char name[64] = "old";
        uint16_t file = 0xEEEE;
        uint32_t rc = DCLGetCurrentFile(c_, &file, name, k.size);
        // The id is handed out even when the name is refused.
        EXPECT_EQ(file, 1u);
        EXPECT_EQ(Code(rc), k.code) << k.size;
        EXPECT_STREQ(name, k.name) << k.size;
    }
    char name[8] = "old";
    // With size 0 there is no place even for a terminator, so the buffer keeps its old text.
    EXPECT_EQ(Code(DCLGetFileName(c_, 0, name, 0, 1, 0)), kDCLErrTextRoom) << "no room at all";
    EXPECT_STREQ(name, "old");
    // Without a buffer only the id comes back.
    uint16_t file = 0;
    EXPECT_EQ(DCLGetCurrentFile(c_, &file, nullptr, 0), 0u);
    EXPECT_EQ(file, 1u);
    EXPECT_EQ(DCLGetFileName(c_, 0, nullptr, 1, 1, 0), 0u);
}

TEST_F(FilesTest, AFileNameTooLongForAFullFieldNameIsRefusedNotCut)
{
    Define();
    DCLFieldEntry* region = Field("Region");
    char name[1024];
    // Four brackets and kDCLFileTextRoom - 5 letters make one character less than the room, which
    // leaves place for the terminator; one letter more is refused.
    doc_.name = "<<" + std::string(kDCLFileTextRoom - 5, 'b') + ">>";
    EXPECT_EQ(DCLGetFieldName(c_, region, name, sizeof name, 0), 0u);
    EXPECT_EQ(std::string(name), doc_.name + "B2..E8.Region");
    doc_.name = "<<" + std::string(kDCLFileTextRoom - 4, 'b') + ">>";
    EXPECT_EQ(DCLGetFieldName(c_, region, name, sizeof name, 0), kDCLErrTextRoom);
}

}  // namespace
