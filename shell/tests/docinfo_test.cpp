// The document-information values of container files: the items each file type gets, their
// ids and date-times, statistics switched off, a file without them and a damaged value.
#include "testsupport/shell/shell_fixture.h"

#include "shell/vrddocinfo.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"
#include "platform/win32/w32path.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr const char* kType = "Vyn Document Information";

struct Item {
    const char* name;
    uint8_t index;
};
constexpr Item kItems[] = {{"Title", 0},
                           {"Subject", 1},
                           {"Author", 2},
                           {"Keywords", 3},
                           {"Comments", 4},
                           {"Last Editor", 5},
                           {"Total Editing Time", 6},
                           {"Creation Date", 7},
                           {"Application", 9},
                           {"Last Saved Date", 10},
                           {"Revision Number", 12},
                           {"Last Printed Date", 13}};

class DocInfoTest : public ShellLanguageTest {
protected:
    void TearDown() override
    {
        storage.reset();
        ShellLanguageTest::TearDown();
    }
    // Opens D:\book.vyn as a container: made anew, or read (or updated).
    TKcStorageRoot* Open(bool create, bool update = false)
    {
        storage.reset(new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0));
        TKPathRecord name;
        name.SetPath("D:\\book.vyn");
        TKcStorageRoot* value = create ? storage->AttachNew(&name) : storage->Attach(&name, update ? 2 : 1);
        storage->Open(create, !create && !update);
        return value;
    }
    void Close() { storage->Close(); }
    // The id and data of an item's value, or empty when the file has none.
    std::string Value(TKcStorageRoot* value, const char* name)
    {
        std::string bytes;
        TKCatch([&] {
            TKcStream* s = value->OpenStream(name, kType);
            bytes.assign(size_t(s->Size()), '\0');
            uint32_t got = 0;
            s->Read(bytes.data(), uint32_t(bytes.size()), &got);
            delete s;
        });
        return bytes;
    }
    static VRDDocInfo Full()
    {
        VRDDocInfo info;
        const char* texts[] = {"Budget", "Q3", "Mara", "plan", "draft", "Ines", "", "", "", "Vyn"};
        for (int i = 0; i < 10; ++i) info.texts[i] = texts[i];
        info.dates[0] = 36000.5;
        info.dates[1] = 36001.25;
        info.dates[2] = 36002.75;
        info.revision = 7;
        info.editingMinutes = 95;
        return info;
    }

    struct StorageDeleter {
        void operator()(TKcRootStorage* s) const { delete s; }
    };
    std::unique_ptr<TKcRootStorage, StorageDeleter> storage;
};

std::string Head(uint16_t id, uint16_t length)
{
    return {char(id), char(id >> 8), char(length), char(length >> 8)};
}

TEST_F(DocInfoTest, EachFileTypeGetsItsItemsWithItsIds)
{
    struct Case {
        uint8_t fileType;
        bool statistics;
        bool thirdDate;
        std::vector<uint8_t> written;
    };
    const Case cases[] = {
        {3, true, true, {0, 1, 2, 3, 4, 5, 6, 9, 12, 13}},    {3, true, false, {0, 1, 2, 3, 4, 5, 6, 9, 12}},
        {7, true, true, {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 12}}, {1, false, true, {0, 1, 2, 3, 4, 12}},
        {7, false, true, {0, 1, 2, 3, 4, 7, 10, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fileType) * 10 + c.statistics);
        VRDDocInfo info = Full();
        info.statistics = c.statistics;
        if (!c.thirdDate) info.dates[2] = 0;
        VRDDocInfoDrive(&info, Open(true), c.fileType, false);
        Close();
        TKcStorageRoot* value = Open(false);
        for (const Item& item : kItems) {
            const std::string bytes = Value(value, item.name);
            const bool expected = std::count(c.written.begin(), c.written.end(), item.index) > 0;
            ASSERT_EQ(!bytes.empty(), expected) << item.name;
            if (!expected) continue;
            const uint16_t id = uint16_t(c.fileType == 7 ? item.index : 384 + item.index);
            EXPECT_EQ(bytes.substr(0, 2), Head(id, 0).substr(0, 2)) << item.name;
            EXPECT_EQ(bytes.size() - 4, size_t(uint8_t(bytes[2]) | uint8_t(bytes[3]) << 8));
        }
        EXPECT_EQ(Value(value, "Revision Number"), Head(uint16_t(c.fileType == 7 ? 12 : 396), 2) +
                                                       std::string(1, char(c.statistics ? 7 : 0)) + '\0');
        EXPECT_EQ(Value(value, "Document Information Present"), std::string("\x01\0\0\0", 4));
        Close();
    }
}

TEST_F(DocInfoTest, SavedItemsComeBackEqual)
{
    VRDDocInfo saved = Full();
    VRDDocInfoDrive(&saved, Open(true), 3, false);
    Close();
    VRDDocInfo loaded;
    VRDDocInfoDrive(&loaded, Open(false), 3, true);
    Close();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(loaded.texts[i], saved.texts[i]) << i;
    EXPECT_EQ(loaded.revision, 7);
    EXPECT_EQ(loaded.editingMinutes, 95u);
    EXPECT_EQ(loaded.dates[2], 36002.75);
    EXPECT_EQ(loaded.dates[0], 0.0) << "native files keep only the third date";
}

TEST_F(DocInfoTest, TypeSevenDatesAreTheStoredOnesOrNow)
{
    VRDDocInfo saved = Full();
    saved.dates[1] = 0;
    VRDDocInfoDrive(&saved, Open(true), 7, false);
    Close();
    VRDDocInfo loaded;
    VRDDocInfoRead(&loaded, Open(false), 7);
    Close();
    EXPECT_EQ(loaded.dates[0], 36000.5);
    EXPECT_NEAR(loaded.dates[1], VRDDocSerialNow(), 2.0 / 86400);
    EXPECT_EQ(loaded.dates[2], 0.0);
}

TEST_F(DocInfoTest, OtherFileTypesGetNone)
{
    VRDDocInfo info = Full();
    TKcStorageRoot* value = Open(true);
    EXPECT_EQ(VRDDocInfoWrite(&info, value, 8), 0u);
    EXPECT_EQ(VRDDocInfoWrite(&info, value, 10), 0u);
    Close();
    EXPECT_TRUE(Value(Open(false), "Title").empty());
    Close();
}

TEST_F(DocInfoTest, AFileWithoutThemLeavesTheFieldsAndADamagedOneIsRefused)
{
    VRDDocInfo info = Full();
    Open(true)->CreateStream("Vyn Property", "Vyn");
    Close();
    VRDDocInfoDrive(&info, Open(false), 3, true);
    Close();
    EXPECT_EQ(info.texts[0], "Budget");
    EXPECT_EQ(info.revision, 7);

    const std::string damaged[] = {
        Head(384, 3) + "ab",  // length past the end
        Head(12, 3) + "abc",  // the id of another file type
        Head(396, 1) + "x",  // a revision of one byte
        "\x80",  // cut short
    };
    for (const std::string& bytes : damaged) {
        TKcStorageRoot* value = Open(false, true);
        const char* name = bytes.substr(0, 2) == Head(396, 0).substr(0, 2) ? "Revision Number" : "Title";
        TKcStream* s = value->CreateStream(name, kType);
        s->Write(bytes.data(), uint32_t(bytes.size()));
        delete s;
        Close();
        VRDDocInfo loaded;
        TKCaught caught = TKCatch([&] { VRDDocInfoDrive(&loaded, Open(false), 3, true); });
        Close();
        EXPECT_TRUE(caught);
        EXPECT_EQ(caught.code, kTKErrReadFailed);
    }
}

TEST_F(DocInfoTest, DateTimesAreDaysAndWholeSeconds)
{
    struct Case {
        double serial;
        VRDDocDateTime time;
    };
    const Case cases[] = {
        {1.0, {1, 0, 0, 0}},
        {1.5, {1, 12, 0, 0}},
        {45000.25 + 1.0 / 86400, {45000, 6, 0, 1}},
        {2.0 - 0.4 / 86400, {2, 0, 0, 0}},  // rounds into the next day
        {3.0 + 0.6 / 86400, {3, 0, 0, 1}},
        {-1.0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const VRDDocDateTime t = VRDDocDateTimeOf(c.serial);
        EXPECT_EQ(t.day, c.time.day) << c.serial;
        EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second,
                  c.time.hour * 3600 + c.time.minute * 60 + c.time.second)
            << c.serial;
    }
    EXPECT_EQ(VRDDocSerialOf({60, 0, 0, 0}), 60.0);
    EXPECT_GT(VRDDocSerialNow(), 45000.0);
}

}  // namespace
