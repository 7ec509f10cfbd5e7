// Temporary record stores: the empty store, a store of one page that never makes a file, a record
// too large for a page, the external merge sort over three pages (order, stability and the
// unique flag), raw driver text kept, and the spill file private to the user and gone after use.
#include "testsupport/atfunc/sheet_fixture.h"

#include "core/dbase/dbtemp_internal.h"
#include "framework/kernel/tkframe.h"

#include <sys/stat.h>
#include <unistd.h>
#include <string>

namespace {

class TempStoreTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        pool_ = TKPoolCreate(0, 0, "db", kTKCleanupKeep);
        DBRelation* names = DBNewRelation(&kDBTempKind, pool_);
        xfer_ = DBNewXferList(pool_);
        for (const char* name : {"Key", "Order", "Text"})
            DBXferAppend(xfer_, DBNewFieldRef(name, 0, names), 1);
        TKChunkList* relations = DBTempRelationList(xfer_, pool_);
        cursor_ = DBOpenCursor(relations, xfer_, nullptr, 0, nullptr, nullptr, nullptr, 0);
        cursor_->ops->start(cursor_);
    }
    void TearDown() override
    {
        DBCloseAllCursors();
        DBTempFreeAll();
        TKPoolDestroy(pool_);
        SheetTest::TearDown();
    }

    DBXElem& Elem(uint32_t i) { return *static_cast<DBXElem*>(DBAt(xfer_, i)); }

    // Appends a record: a number key, its order of arrival and a text of the given length.
    void Append(double key, double order, uint32_t textLength, uint8_t textType = kDBValueText)
    {
        text_.assign(textLength, 'x');
        Elem(0).type = kDBValueNumber, Elem(0).number = key;
        Elem(1).type = kDBValueNumber, Elem(1).number = order;
        Elem(2).type = textType, Elem(2).text = text_.c_str();
        ASSERT_EQ(cursor_->ops->append(cursor_), 0u);
    }

    // The keys and orders of every record, in the store's order.
    std::vector<std::pair<double, double>> Records()
    {
        std::vector<std::pair<double, double>> out;
        DBTempRewind(cursor_);
        while (cursor_->ops->fetch(cursor_) == 0) out.push_back({Elem(0).number, Elem(1).number});
        return out;
    }

    void SortBy(uint16_t direction)
    {
        TKChunkList* keys = DBNewList(sizeof(DBKey), 4, pool_);
        DBKey key{0, direction, nullptr};
        TKChunkListAppendCopy(keys, &key);
        cursor_->sortKeys = keys;
        DBTempSort(cursor_);
    }

    TKPoolId pool_ = 0;
    TKChunkList* xfer_ = nullptr;
    DBCursor* cursor_ = nullptr;
    std::string text_;
};

TEST_F(TempStoreTest, AnEmptyStoreHasNoRecords)
{
    EXPECT_EQ(cursor_->ops->fetch(cursor_), kDBErrNoMoreRecords);
    EXPECT_EQ(cursor_->ops->update(cursor_), kDBErrNotSupported);
    EXPECT_EQ(TKCatch([&] { cursor_->ops->deleteMatching(cursor_); }).code, kDBErrNotSupported);
}

TEST_F(TempStoreTest, OnePageNeverMakesAFile)
{
    for (int i = 0; i < 20; ++i) Append(20 - i, i, 10);
    EXPECT_EQ(Records().size(), 20u);
    EXPECT_LT(cursor_->store->fd, 0);
    SortBy(0);
    EXPECT_LT(cursor_->store->fd, 0);
    EXPECT_EQ(Records().front().first, 1);
    EXPECT_TRUE(DBTempIsUnique(cursor_));
}

TEST_F(TempStoreTest, ARecordLargerThanAPageIsRefused)
{
    text_.assign(40000, 'x');
    Elem(2).type = kDBValueText, Elem(2).text = text_.c_str();
    TKCaught caught = TKCatch([&] { cursor_->ops->append(cursor_); });
    EXPECT_EQ(caught.code, kDBErrRecordTooLarge);
    // One that only does not fit in what the page has left goes to a new page.
    Append(1, 0, 30000);
    Append(2, 1, 30000);
    EXPECT_EQ(cursor_->store->pagesWritten, 1u);
    EXPECT_EQ(Records().size(), 2u);
}

TEST_F(TempStoreTest, ThreePagesSortByMergingAndKeepEqualKeysInOrder)
{
    // Some 30 records of 1000 bytes fill a page; keys repeat every 10 records.
    for (int i = 0; i < 80; ++i) Append(double((i * 7) % 10), i, 1000);
    EXPECT_EQ(cursor_->store->pagesWritten, 2u) << "the third page is the one in memory";
    SortBy(0);
    std::vector<std::pair<double, double>> sorted = Records();
    ASSERT_EQ(sorted.size(), 80u);
    for (size_t i = 1; i < sorted.size(); ++i) {
        ASSERT_LE(sorted[i - 1].first, sorted[i].first) << i;
        if (sorted[i - 1].first == sorted[i].first) {
            ASSERT_LT(sorted[i - 1].second, sorted[i].second) << i;
        }
    }
    EXPECT_FALSE(DBTempIsUnique(cursor_));
    SortBy(1);
    sorted = Records();
    EXPECT_EQ(sorted.front().first, 9);
    EXPECT_EQ(sorted.back().first, 0);
}

TEST_F(TempStoreTest, DistinctKeysLeaveTheStoreUnique)
{
    for (int i = 0; i < 80; ++i) Append(80 - i, i, 1000);
    SortBy(0);
    EXPECT_TRUE(DBTempIsUnique(cursor_));
    EXPECT_EQ(Records().front().first, 1);
}

TEST_F(TempStoreTest, RawDriverTextIsKept)
{
    Append(1, 0, 5, kDBValueRaw);
    Append(2, 1, 40000 / 2, kDBValueRaw);
    DBTempRewind(cursor_);
    ASSERT_EQ(cursor_->ops->fetch(cursor_), 0u);
    EXPECT_EQ(Elem(2).type, kDBValueRaw);
    EXPECT_STREQ(Elem(2).text, "xxxxx");
}

TEST_F(TempStoreTest, TheSpillFileIsPrivateAndGoesWithTheStore)
{
    for (int i = 0; i < 40; ++i) Append(i, i, 1000);
    ASSERT_GE(cursor_->store->fd, 0);
    std::string file = cursor_->store->fileName;
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(DBTempFolder(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(file.rfind(DBTempFolder(), 0), 0u) << "inside the private folder";
    DBTempFreeAll();
    EXPECT_NE(access(file.c_str(), F_OK), 0);
}

}  // namespace
