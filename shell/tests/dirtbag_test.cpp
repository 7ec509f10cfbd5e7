// The record bag: private copies of records, lookups in order by data, name or class and
// kind, and removal.
#include "testsupport/shell/archive_fixture.h"

#include "shell/vrddirtbag.h"

#include <cstring>
#include <string>

namespace {

class DirtBagTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        bag = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcDirtBagManager(nullptr, kTKAllocUnmanaged);
    }
    void TearDown() override
    {
        delete bag;  // with the records it still holds
        KernelTest::TearDown();
    }
    VRDcDirtBagManager* bag = nullptr;
};

TEST_F(DirtBagTest, RecordsOfOneClassAndKindAreBothKeptAndTheFirstIsFound)
{
    uint16_t first[] = {257, 1, 2};
    const uint16_t second[] = {259, 0, 0};
    TKListLink* a = VRDDirtBagAddRecord(bag, nullptr, kVRDDirtBagWindowClass, 3, first, sizeof first);
    TKListLink* b = VRDDirtBagAddRecord(bag, nullptr, kVRDDirtBagWindowClass, 3, second, sizeof second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(bag->records->count, 2u);
    first[0] = 0;  // the bag keeps a copy of its own
    EXPECT_EQ(VRDFindEntry(bag, nullptr, nullptr, kVRDDirtBagWindowClass, 3), a);
    const VRDcDirtBagRecord* found = VRDDirtBagRecordOf(a);
    EXPECT_NE(found->data, static_cast<void*>(first));
    EXPECT_EQ(static_cast<const uint16_t*>(found->data)[0], 257);
    EXPECT_EQ(found->length, sizeof first);
    EXPECT_EQ(VRDFindEntry(bag, nullptr, nullptr, kVRDDirtBagWindowClass, 4), nullptr);
    // By its data block: the second.
    EXPECT_EQ(VRDFindEntry(bag, VRDDirtBagRecordOf(b)->data, nullptr, 0, 0), b);
}

TEST_F(DirtBagTest, ALookupByNameMatchesOnlyNamedRecordsByteForByte)
{
    const char data[] = "x";
    TKListLink* unnamed = VRDDirtBagAddRecord(bag, nullptr, 1, 1, data, sizeof data);
    TKListLink* named = VRDDirtBagAddRecord(bag, "Panes", 1, 1, data, sizeof data);
    EXPECT_EQ(VRDFindEntry(bag, nullptr, "Panes", 0, 0), named);
    EXPECT_EQ(VRDFindEntry(bag, nullptr, "PANES", 0, 0), nullptr);
    EXPECT_EQ(VRDFindEntry(bag, nullptr, "", 0, 0), nullptr) << "the unnamed record is never a name's";
    EXPECT_EQ(VRDFindEntry(bag, nullptr, nullptr, 1, 1), unnamed);
    EXPECT_STREQ(VRDDirtBagRecordOf(named)->name, "Panes");
}

TEST_F(DirtBagTest, ARecordIsRemovedByItsDataAndAnUnknownBlockChangesNothing)
{
    const uint32_t value = 7;
    TKListLink* kept = VRDDirtBagAddRecord(bag, nullptr, 4, 1, &value, sizeof value);
    TKListLink* gone = VRDDirtBagAddRecord(bag, nullptr, 4, 4, &value, sizeof value);
    void* block = VRDDirtBagRecordOf(gone)->data;
    EXPECT_FALSE(VRDDirtBagRemoveRecord(bag, &value));
    EXPECT_EQ(bag->records->count, 2u);
    EXPECT_TRUE(VRDDirtBagRemoveRecord(bag, block));
    EXPECT_EQ(bag->records->count, 1u);
    EXPECT_EQ(VRDFindEntry(bag, nullptr, nullptr, 4, 4), nullptr);
    EXPECT_EQ(VRDFindEntry(bag, nullptr, nullptr, 4, 1), kept);
    EXPECT_FALSE(VRDDirtBagRemoveRecord(bag, nullptr));
    // An empty block is kept too.
    EXPECT_NE(VRDDirtBagAddRecord(bag, nullptr, 4, 2, nullptr, 0), nullptr);
}

}  // namespace
