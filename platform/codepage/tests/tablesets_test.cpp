// Code-page table sets, the code-page list and collation options.
#include "platform/codepage/cplibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Checks that table sets fill and empty a record, that built-in tables are found by label, and
// that code pages and collation behave as callers expect. A record keeps its tables by slot, and
// CPLTableSlot turns a table type into that slot. The current code page and LC_ALL belong to the
// whole process: the first is left at 1252, the second is put back.
TEST(CodePageTableSets, FillRecordsAndRelease)
{
    CPLRecord r;
    ASSERT_EQ(CPLLoadTableSet(&r, 0, "", kCPLQmbcs), kCPLOk);
    EXPECT_EQ(r.id, kCPLQmbcs);
    EXPECT_NE(r.handle, 0u);
    EXPECT_NE(r.tables[CPLTableSlot(9)], nullptr);  // upper case
    EXPECT_NE(r.tables[CPLTableSlot(13)], nullptr);  // classes
    EXPECT_EQ(r.tables[CPLTableSlot(8)], nullptr);  // full pitch comes from the kernel's set-up
    EXPECT_EQ(CPLReleaseTableSet(&r), kCPLOk);
    // Release clears the handle and the table pointers, so the record can be filled again, as the
    // next step does.
    EXPECT_EQ(r.handle, 0u);
    EXPECT_EQ(r.tables[CPLTableSlot(9)], nullptr);

    ASSERT_EQ(CPLLoadTableSet(&r, 0, "", CPLCharsetId(949)), kCPLOk);
    EXPECT_EQ(r.id, 24);
    // The group comes from the load; the test never sets it.
    EXPECT_EQ(r.group, 0x11);
    EXPECT_NE(r.tables[CPLTableSlot(2)], nullptr);  // its own lead bytes
    EXPECT_EQ(CPLLoadTableSet(nullptr, 0, "", 3), kCPLBadArgument);
    // Slots are not simply the type minus 2: type 2 has slot 0, yet type 18 has slot 17. Always go
    // through CPLTableSlot, and check for -1 before indexing.
    EXPECT_EQ(CPLTableSlot(2), 0);
    EXPECT_EQ(CPLTableSlot(18), 17);
    EXPECT_EQ(CPLTableSlot(19), -1);
}

TEST(CodePageTableSets, BuiltinTablesByLabel)
{
    for (const char* label :
         {"T4QMBCS Lead Byte Table", "T4To Full Pitch Table alnum only", "T4Korean To Full Pitch Table",
          "T4Big-5 To Full Pitch Table", "T4PRC To Full Pitch Table", "T4To Half Pitch Table alnum only"})
        EXPECT_NE(CPLBuiltinTable(label), nullptr) << label;
    EXPECT_EQ(CPLBuiltinTable("T4No Such Table"), nullptr);
}

TEST(CodePageList, CurrentAndLeadBytes)
{
    EXPECT_EQ(CPLSetCurrentCodePage(4242), kCPLUnknownSet);
    ASSERT_EQ(CPLSetCurrentCodePage(932), kCPLOk);
    EXPECT_EQ(CPLCurrentCodePage(), 932u);
    EXPECT_TRUE(CPLIsLeadByte(0x88));
    EXPECT_FALSE(CPLIsLeadByte(0xB1));  // a half-width kana
    EXPECT_FALSE(CPLIsLeadByte('A'));
    ASSERT_EQ(CPLSetCurrentCodePage(1252), kCPLOk);
    // The same byte led a character under 932: the answer follows the current page.
    EXPECT_FALSE(CPLIsLeadByte(0x88));
    // This form names its set, so the current page 1252 plays no part.
    EXPECT_TRUE(CPLIsLeadByteOf(27, 0xB0));
}

TEST(CodePageList, SystemCodePageFollowsTheLocale)
{
    const char* saved = std::getenv("LC_ALL");
    // Copied because setenv may invalidate what getenv returned; afterwards the old pointer only
    // tells whether the variable was set at all.
    std::string keep = saved ? saved : "";
    // LC_ALL takes precedence over LANG and the other LC_ variables, so the machine's own locale
    // cannot interfere.
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(CPLSystemCodePage(), 949u);
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(CPLSystemCodePage(), 1252u);
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(CodePageList, InstalledListByName)
{
    size_t n = 0;
    const CPLCodePageInfo* list = CPLInstalledCodePages(&n);
    ASSERT_GT(n, 0u);
    // The round trip also means that two entries may not share a name unless they have the same
    // page.
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(CPLFindCodePage(list[i].name), list[i].codePage) << list[i].name;
    EXPECT_EQ(CPLFindCodePage("Windows-932"), 932u);
    EXPECT_EQ(CPLFindCodePage("windows-932"), 0u);  // names match exactly
    EXPECT_EQ(CPLFindCodePage(nullptr), 0u);
    EXPECT_EQ(CPLCharsetId(932), 18);
    EXPECT_EQ(CPLCodePageOf(18), 932u);
}

TEST(CodePageCollation, OptionsAndTermination)
{
    CPLRecord r;
    ASSERT_EQ(CPLLoadTableSet(&r, 0, "", 3), kCPLOk);
    int sign;
    // In set 3 the byte E9 is e acute. Ignoring accents makes the word equal to "resume", but it
    // still sorts before "Resume", because lower case comes first unless case is ignored too.
    struct Case {
        const char* a;
        const char* b;
        uint32_t options;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0, -1},
        {"abc", "ABC", kCPLIgnoreCase, 0},
        {"r\xE9sum\xE9", "resume", kCPLIgnoreAccents, 0},
        {"r\xE9sum\xE9", "Resume", kCPLIgnoreAccents, -1},
        {"a-b", "ab", kCPLIgnorePunct, 0},
        {"abc", "abcd", kCPLIgnoreCase | kCPLIgnoreAccents, -1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(CPLCollate(c.a, -1, c.b, -1, c.options, &r, &sign), kCPLOk) << c.a;
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1.
        EXPECT_EQ(sign < 0 ? -1 : sign > 0 ? 1 : 0, c.sign) << c.a << " " << c.b;
    }
    CPLTerminate();
    // The record loaded before termination is used again without a new load.
    ASSERT_EQ(CPLCollate("b", -1, "a", -1, 0, &r, &sign), kCPLOk);  // built again after termination
    EXPECT_GT(sign, 0);
}

}  // namespace
