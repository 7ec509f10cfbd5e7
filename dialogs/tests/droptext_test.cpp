// The text drop object: the first line of a dropped text with its break, read only within the
// dropped block, its parts, and the formats it takes.
#include "testsupport/shell/archive_fixture.h"

#include "dialogs/dlgdroptext.h"
#include "framework/ids/ids.h"
#include "platform/win32/w32global.h"

#include <cstring>
#include <string>

namespace {

class DropTextTest : public KernelTest {};

// A block holding exactly the bytes, without a terminator of its own.
HGLOBAL Block(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

TEST_F(DropTextTest, TakesTheFirstLineWithItsBreakWithinTheBlock)
{
    const struct {
        std::string dropped;
        const char* kept;
    } cases[] = {
        {std::string("abc\r\ndef"), "abc\r"},
        {std::string("abc"), "abc"},  // no break and no terminator: all of it, no further
        {std::string("ab\ndef\r"), "ab\n"},
        {std::string("\r\nabc"), "\r"},
        {std::string("ab\0cd\n", 6), "ab"},  // the text ends at a terminator in the block
        {std::string(), ""},
    };
    for (const auto& c : cases) {
        DLGcDropText drop("old", 0);
        HGLOBAL block = Block(c.dropped);
        drop.ReceiveData(kDLGDropTextFormat, block);
        EXPECT_STREQ(drop.Text(), c.kept) << c.dropped;
        EXPECT_EQ(GlobalUnlock(block), FALSE) << "the block is left unlocked";
        GlobalFree(block);
    }
}

TEST_F(DropTextTest, IgnoresOtherFormatsAndAcceptsOnlyText)
{
    DLGcDropText drop("kept", 0);
    HGLOBAL block = Block("new");
    drop.ReceiveData(1, block);
    EXPECT_STREQ(drop.Text(), "kept");
    GlobalFree(block);

    auto* part = static_cast<TKcDataTransferPart*>(drop.QueryIface(kTKIfaceDataTransferPart));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(drop.QueryIface(kTKTraitItemList), part);
    const TKListItem* table = nullptr;
    ASSERT_EQ(part->AcceptedFormats(&table), 1u);
    EXPECT_EQ(table[0].key, kDLGDropTextFormat);
    EXPECT_EQ(part->GetItems(&table), 0u);
    EXPECT_EQ(drop.GetClassId(), 0u);
    EXPECT_NE(drop.QueryIface(kTKIfaceNamed), nullptr);
    EXPECT_NE(drop.QueryIface(kTKIfaceScript), nullptr);
}

TEST_F(DropTextTest, SetTextReplacesTheLine)
{
    DLGcDropText drop(nullptr, 0);
    EXPECT_STREQ(drop.Text(), "");
    drop.SetText("line");
    EXPECT_STREQ(drop.Text(), "line");
}

}  // namespace
