// Range objects saved and loaded through an archive: a plain range keeps its corners in the order
// they were given, a range backed by a name finds the name again, and the loaded range equals
// the saved one. A range whose document number names an object of another class is refused, not
// taken as a document.
#include "cellengine/cerangeextent.h"
#include "framework/kernel/tkerror.h"
#include "testsupport/engine/folder_fixture.h"
#include "testsupport/kernel/archive_fixture.h"

#include <vector>

namespace {

class PersistTest : public FolderTest {
protected:
    RGcRange* Fresh()
    {
        auto* r = new (kTKAllocTracked, kTKGeneralPool) RGcRange(folder_, 0, 0);
        ranges_.push_back(r);
        return r;
    }
    // The range saved after its document's number, and loaded into a fresh range.
    RGcRange* RoundTrip(RGcRange* saved, std::string* bytes = nullptr)
    {
        MemoryArchive archive;
        std::string data = archive.Write(kTKPersistDeep, [&](TKArchiveRecord* record) {
            TKPersistSaveHeader(folder_, record);
            saved->Save(record);
        });
        if (bytes) *bytes = data;
        RGcRange* loaded = Fresh();
        archive.Read(data, kTKPersistDeep, [&](TKArchiveRecord* record) {
            TKPersistLoadHeader(folder_, record);
            loaded->Load(record);
        });
        return loaded;
    }
    static std::vector<uint16_t> Given(RGcRange* r)
    {
        uint16_t e[6];
        r->Extent(e, kRGFlagAsGiven);
        return std::vector<uint16_t>(e, e + 6);
    }
};

// The records after the document's header: tag, then the payload's bytes.
std::string Record(uint16_t tag, const std::string& payload)
{
    std::string out;
    out += char(tag & 0xFF), out += char(tag >> 8);
    out += char(payload.size() & 0xFF), out += char(payload.size() >> 8);
    return out + payload;
}

TEST_F(PersistTest, APlainRangeKeepsItsCornerOrder)
{
    RGcRange* r = Make({2, 4, 0, 0, 0, 0});  // C5..A1
    std::string bytes;
    RGcRange* loaded = RoundTrip(r, &bytes);
    // Tag 1600 holds the six words of C5 first.
    const std::string words("\x02\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    EXPECT_NE(bytes.find(Record(1600, words)), std::string::npos);
    EXPECT_EQ(Given(loaded), (std::vector<uint16_t>{2, 4, 0, 0, 0, 0}));
    EXPECT_EQ(loaded->document, folder_);
    EXPECT_TRUE(loaded->Equals(r));
    EXPECT_EQ(CERangeFirstColumn(loaded), 2);
}

TEST_F(PersistTest, ARangeBackedByANameFindsItAgain)
{
    Number(1, 1, 1, 7);
    RGcRange* r = Make({1, 1, 1, 3, 6, 2});
    CERangeObjAttach(r, 0);
    ASSERT_NE(r->holder.Shared(), 0u);
    std::string bytes;
    RGcRange* loaded = RoundTrip(r, &bytes);
    EXPECT_NE(bytes.find(std::string("\x41\x06", 2)), std::string::npos) << "tag 1601: the name's text";
    EXPECT_EQ(bytes.find(std::string("\x40\x06", 2)), std::string::npos) << "no extent record";
    EXPECT_NE(loaded->holder.Shared(), 0u) << "backed by a name of its own";
    EXPECT_TRUE(loaded->Equals(r));
    uint16_t e[6];
    loaded->Extent(e, kRGFlagNormalised);
    EXPECT_EQ(std::vector<uint16_t>(e, e + 6), (std::vector<uint16_t>{1, 1, 1, 3, 6, 2}));
}

TEST_F(PersistTest, ADocumentNumberThatNamesAnotherClassIsRefused)
{
    RGcRange* r = Make({2, 4, 0, 0, 0, 0});
    MemoryArchive archive;
    const std::string bytes = archive.Write(kTKPersistDeep, [&](TKArchiveRecord* record) {
        TKPersistSaveHeader(folder_, record);
        r->Save(record);
    });
    // The number the range's document record gives is another range's in this stream (made
    // second: the loaded range lets go of it first).
    RGcRange* loaded = Fresh();
    RGcRange* impostor = Fresh();
    impostor->AddRef(0);  // held by the test to its end, not ended by the loaded range's release
    const TKCaught failed = TKCatch([&] {
        archive.Read(bytes, kTKPersistDeep, [&](TKArchiveRecord* record) {
            TKPersistLoadHeader(impostor, record);
            loaded->Load(record);
        });
    });
    EXPECT_EQ(failed.code, kTKErrTruncateFailed);
    EXPECT_EQ(loaded->document, nullptr);
}

}  // namespace
