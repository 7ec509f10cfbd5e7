// Criteria matrices: capacities and the rows and columns in use, the checks of places and
// handles, cells of bytes and of text, criteria entries with their operand copies, deleted
// matrices whose handles stay invalid, and the DQA log.
#include "core/dbase/dqc/dqc.h"

#include "framework/kernel/tkmemory.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Gives each test a fresh matrix in m_, with tag 81. Both capacities are passed as 0, which
// selects the defaults that the first test reads back as 10 rows and 20 columns.
class DqcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The kernel's memory has to be up before the matrix is made, and TearDown goes the
        // opposite way: matrix first, then memory.
        TKMMInit();
        ASSERT_EQ(DQC_CreateMatrix(81, &m_, 0, 0), 0u);
    }
    void TearDown() override
    {
        // A failed ASSERT in SetUp still leads here, with m_ at 0, so there may be nothing to
        // delete.
        if (m_) {
            EXPECT_EQ(DQC_DeleteMatrix(&m_), 0u);
        }
        TKMMTerm();
    }
    uint32_t m_ = 0;
};

TEST_F(DqcTest, CapacitiesAndPlacesInUse)
{
    uint32_t tag, rows, columns, rowCap, columnCap;
    ASSERT_EQ(DQC_GetMatrixInfo(m_, &tag, &rows, &columns, &rowCap, &columnCap), 0u);
    EXPECT_EQ(tag, 81u);
    EXPECT_EQ(rows, 0u);
    EXPECT_EQ(columns, 0u);
    EXPECT_EQ(rowCap, 10u);
    EXPECT_EQ(columnCap, 20u);
    // Capacity alone does not make a place usable: with 0 of 10 rows in use, row 1 is refused
    // until DQC_AddRow has been called.
    EXPECT_EQ(DQC_SetCell(m_, 1, 1, 2, "abc", 0), kDQCBadRow);
    ASSERT_EQ(DQC_AddRow(m_, 0), 0u);
    EXPECT_EQ(DQC_SetCell(m_, 1, 1, 2, "abc", 0), kDQCBadColumn);
    ASSERT_EQ(DQC_AddColumn(m_, 0), 0u);
    EXPECT_EQ(DQC_SetCell(m_, 1, 1, 2, "abc", 0), 0u);
    EXPECT_EQ(DQC_SetCell(m_, 2, 5, 2, "abc", 0), kDQCBadRow) << "the row is checked first";
    // One row is in use already, so nine more reach the capacity of 10 and the next call must
    // fail.
    for (int i = 1; i < 10; ++i) ASSERT_EQ(DQC_AddRow(m_, 0), 0u);
    EXPECT_EQ(DQC_AddRow(m_, 0), kDQCCannotAdd);
    DQC_GetMatrixInfo(m_, nullptr, &rows, nullptr, nullptr, nullptr);
    EXPECT_EQ(rows, 10u);
    EXPECT_EQ(DQC_AddRow(0, 1), kDQCCannotAdd) << "a position is refused before the handle";
    EXPECT_EQ(DQC_DeleteRow(m_), kDQCNotSupported);
    EXPECT_EQ(DQC_DeleteRow(0), kDQCBadHandle);
    EXPECT_EQ(DQC_DeleteColumn(m_), kDQCNotSupported);
}

TEST_F(DqcTest, CellsOfBytesAndText)
{
    DQC_AddRow(m_, 0);
    DQC_AddColumn(m_, 0);
    DQC_AddColumn(m_, 0);
    // The odd starting values (type 0, length 9, a buffer of z) show which of them the call really
    // writes.
    uint32_t type = 0, length = 9;
    char buffer[16] = "zzzzzzzzzzzzzzz";
    ASSERT_EQ(DQC_GetCell(m_, 1, 1, sizeof buffer, &type, buffer, &length), 0u);
    EXPECT_EQ(type, 2u);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(buffer[0], 'z') << "an empty cell leaves the buffer alone";
    // With length 0, a type 2 cell takes its length from the text itself: 3 for "abc", the
    // terminator not counted.
    ASSERT_EQ(DQC_SetCell(m_, 1, 1, 2, "abc", 0), 0u);
    DQC_GetCellInfo(m_, 1, 1, &type, &length);
    EXPECT_EQ(length, 3u);
    ASSERT_EQ(DQC_SetCell(m_, 1, 2, 7, "0123456789", 10), 0u);
    // Room for 4 bytes limits the copy, yet the length returned is the full 10, so a caller can
    // tell that the data was cut.
    ASSERT_EQ(DQC_GetCell(m_, 1, 2, 4, &type, buffer, &length), 0u);
    EXPECT_EQ(type, 7u);
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(std::string(buffer, 5), "0123z") << "four bytes copied, no terminator";
    ASSERT_EQ(DQC_SetCell(m_, 1, 2, 7, nullptr, 0), 0u);
    DQC_GetCellInfo(m_, 1, 2, &type, &length);
    EXPECT_EQ(length, 0u) << "null data empties the place";
}

TEST_F(DqcTest, CriteriaEntriesKeepCopiesOfTheirOperands)
{
    DQC_AddRow(m_, 0);
    DQC_AddColumn(m_, 0);
    char text[] = "hello";
    DQACritEntry e{};
    e.leftKind = kDQAFieldHandleOperand;
    e.leftValue = 42;
    std::strcpy(e.op, "<=");
    e.rightKind = kDQATextOperand;
    e.rightValue = reinterpret_cast<uintptr_t>(text);
    ASSERT_EQ(DQC_SetDQACell(m_, 1, 1, &e), 0u);
    text[0] = 'J';  // the matrix keeps its own copy
    DQACritEntry info{};
    ASSERT_EQ(DQC_GetDQACellInfo(m_, 1, 1, &info), 0u);
    // An operand's length counts the terminator, 5 + 1 for "hello", unlike the length of a text
    // cell.
    EXPECT_EQ(info.rightLength, 6u);
    char right[6] = {};
    DQACritEntry read{};
    // The caller fills in the room and the address of its own buffer before the call; the
    // operand's text is copied there.
    read.rightLength = 6;
    read.rightValue = reinterpret_cast<uintptr_t>(right);
    ASSERT_EQ(DQC_GetDQACell(m_, 1, 1, &read), 0u);
    EXPECT_EQ(read.leftValue, 42u);
    EXPECT_STREQ(read.op, "<=");
    EXPECT_STREQ(right, "hello");
    // A text cell is no entry; an empty place changes nothing.
    DQC_AddColumn(m_, 0);
    DQC_SetCell(m_, 1, 2, 2, "x", 0);
    EXPECT_EQ(DQC_GetDQACell(m_, 1, 2, &read), kDQCNotEntry);
    DQC_AddRow(m_, 0);
    // Success does not prove that an entry was read: for the empty place (2, 1) the result is 0
    // and the 7 stays.
    DQACritEntry untouched{};
    untouched.leftValue = 7;
    EXPECT_EQ(DQC_GetDQACell(m_, 2, 1, &untouched), 0u);
    EXPECT_EQ(untouched.leftValue, 7u);
    EXPECT_EQ(DQC_DeleteDQACell(m_, 1, 1), 0u);
}

TEST_F(DqcTest, ADeletedMatrixsHandleStaysInvalid)
{
    uint32_t other = 0;
    ASSERT_EQ(DQC_CreateMatrix(0, &other, 2, 2), 0u);
    // Deleting sets the caller's variable to 0, so the old handle is kept here to try it
    // afterwards.
    uint32_t copy = other;
    ASSERT_EQ(DQC_DeleteMatrix(&other), 0u);
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(DQC_AddRow(copy, 0), kDQCBadHandle);
    uint32_t stale = copy;
    EXPECT_EQ(DQC_DeleteMatrix(&stale), kDQCBadHandle);
    EXPECT_EQ(stale, copy) << "the variable is left as it was";
    uint32_t reused = 0;
    ASSERT_EQ(DQC_CreateMatrix(0, &reused, 2, 2), 0u);
    EXPECT_NE(reused, copy) << "a new matrix gets a new handle";
    EXPECT_EQ(DQC_AddRow(copy, 0), kDQCBadHandle);
    EXPECT_EQ(DQC_DeleteMatrix(&reused), 0u);
}

TEST(DqaLog, LinesAreAppendedToTheNamedFile)
{
    ScratchFolder folder("dqa");
    ASSERT_FALSE(folder.Path().empty());
    const std::string name = folder.Path() + "/dqa.log";
    // The variable is consulted at each call: two lines reach the file, and the third, printed
    // after unsetenv, does not.
    setenv("VYN_DQA_LOG", name.c_str(), 1);
    DQALogPrintf("first %d", 1);
    DQALogPrintf("second");
    unsetenv("VYN_DQA_LOG");
    DQALogPrintf("not written");
    std::ifstream in(name);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "first 1\nsecond\n");
}

}  // namespace
