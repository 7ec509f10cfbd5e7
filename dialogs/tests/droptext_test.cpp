// The text drop object: the first line of a dropped text with its break, read only within the
// dropped block, its parts, the formats it takes and its offer to the data-transfer manager.
#include "testsupport/kernel/appl_fixture.h"
#include "testsupport/shell/archive_fixture.h"

#include "dialogs/dlgdroptext.h"
#include "framework/ids/ids.h"
#include "platform/win32/w32global.h"

#include <cstring>
#include <string>
#include <vector>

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

// An application whose data-transfer manager keeps what it is offered.
class OfferingAppl final : public TestAppl, public TKcDataTransferMgr {
public:
    void* QueryIface(TKClassId id) override
    {
        return id == kTKTraitDataTransfer ? static_cast<TKcDataTransferMgr*>(this) : TestAppl::QueryIface(id);
    }
    void* TKDataTransferStart(uint32_t) override { return nullptr; }
    void Offer(TKcObject* object, TKArgRecord* args, uint32_t count, uint32_t flags) override
    {
        offered = object;
        textWhenOffered = static_cast<DLGcDropText*>(object)->Text();
        records.assign(args, args + count);
        offerFlags = flags;
    }
    uint32_t FormatData(uintptr_t a, uintptr_t b) override { return uint32_t(a * 10 + b); }

    TKcObject* offered = nullptr;
    std::string textWhenOffered;
    std::vector<TKArgRecord> records;
    uint32_t offerFlags = 7;
};

TEST_F(DropTextTest, OffersItselfForRequest264AndThenTakesThePrefix)
{
    DLGcDropText drop("page", 0);
    drop.Offer("www.");  // no manager: the prefix is still put before the text
    EXPECT_STREQ(drop.Text(), "www.page");

    auto* app = new (kTKAllocUnmanaged, kTKGeneralPool) OfferingAppl;
    const struct {
        const char* prefix;
        const char* after;
    } cases[] = {{nullptr, "www.page"}, {"", "www.page"}, {"http://", "http://www.page"}};
    for (const auto& c : cases) {
        drop.Offer(c.prefix);
        EXPECT_EQ(app->offered, &drop);
        EXPECT_EQ(app->textWhenOffered, "www.page") << "the prefix comes after the offer";
        EXPECT_EQ(app->offerFlags, 0u);
        ASSERT_EQ(app->records.size(), 7u);
        EXPECT_EQ(app->records[0].type, kTKValLong);
        EXPECT_EQ(app->records[0].payload, 264u);
        for (size_t i = 1; i < 7; ++i)
            EXPECT_EQ(app->records[i].flags & (kTKValEmpty | kTKValMissing), kTKValEmpty | kTKValMissing)
                << i;
        EXPECT_STREQ(drop.Text(), c.after);
        drop.SetText("www.page");
    }
    auto* part = static_cast<TKcDataTransferPart*>(drop.QueryIface(kTKIfaceDataTransferPart));
    EXPECT_EQ(part->FormatData(4, 2), 42u) << "the data of a format comes from the manager";
    delete app;
    EXPECT_EQ(part->FormatData(4, 2), 0u);
}

}  // namespace
