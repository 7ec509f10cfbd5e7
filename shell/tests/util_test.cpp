// The small routines the application lends: names with a counter, the local time of day, a
// document's file name and notices about objects.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/base/vrdtime.h"
#include "shell/vrdappendnumber.h"
#include "shell/vrddocfile.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdobjectnotice.h"

#include "platform/win32/w32clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// Checks small helpers by calling them directly: appending a number to a name, reading the local
// time and date, finding a document's file name and sending notices about an object. The first
// tests need no application, and the date test fixes the clock for its two reads. UtilAppTest
// starts the application for the remaining ones, where HubListener records what arrives at the
// application's hub.
TEST(UtilTest, ANumberIsAppendedOnlyWhenItFits)
{
    struct Case {
        const char* text;
        uint16_t room;
        uint16_t number;
        const char* expected;
    };
    // The room counts characters without the terminating zero. "View" and 12 need six, so room 6
    // gives "View12", while room 5 drops the whole number instead of cutting it to "View1".
    const Case cases[] = {
        {"View", 10, 0, "View0"},           {"View", 5, 12, "View"},
        {"View", 6, 12, "View12"},          {"", 5, 65535, "65535"},
        {"Sheet", 10, 65535, "Sheet65535"}, {"AB", 2, 7, "AB"},
        {"Chart", 255, 100, "Chart100"},
    };
    for (const Case& c : cases) {
        char destination[32];
        // Filling the buffer with 'x' leaves no stray zero in it, so a missing terminator would
        // show in the comparison.
        std::memset(destination, 'x', sizeof destination);
        VRDAppendNumber(destination, c.room, c.text, c.number);
        EXPECT_STREQ(destination, c.expected) << c.text << " " << c.number << " in " << c.room;
    }
}

TEST(UtilTest, TheLocalTimeIsATimeOfDay)
{
    // The fields start at -1, so a record left unfilled is not mistaken for midnight.
    VRDTimeRecord time{-1, -1, -1};
    EXPECT_EQ(VRDGetLocalTime(&time), &time);
    double fraction = -1;
    EXPECT_EQ(VRDTimeToDayFraction(&time, &fraction), 0u);
    EXPECT_GE(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
}

TEST(UtilTest, TheLocalDateCountsYearsFrom1900)
{
    // SYSTEMTIME lists the weekday before the day: month 3, weekday 2 (Tuesday), day 2. The year
    // 1999 becomes 1999 - 1900 = 99 in the date record.
    const SYSTEMTIME start{1999, 3, 2, 2, 23, 59, 58, 0};
    W32ClockSetTest(0, &start);
    VRDDateRecord date{};
    EXPECT_EQ(VRDGetLocalDate(&date), &date);
    VRDTimeRecord time{};
    VRDGetLocalTime(&time);
    // The system clock comes back once both values are read, so the fixed time does not carry over
    // into later tests.
    W32ClockUseSystem();
    EXPECT_EQ(date.year, 99);
    EXPECT_EQ(date.month, 3);
    EXPECT_EQ(date.day, 2);
    EXPECT_EQ(time.hour, 23);
    EXPECT_EQ(time.second, 58);
}

// Keeps each notice's code and data in order of arrival, so one comparison checks the content, the
// order and the number of notices.
class HubListener : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        heard.push_back({code, data});
        return 0;
    }
    std::vector<std::pair<uint32_t, uintptr_t>> heard;
};

class UtilAppTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
    }
    VRDcCNVardle* NewDocument()
    {
        return static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
    }
};

TEST_F(UtilAppTest, ADocumentsFileNameIsItsStoragesWhenOneIsAttached)
{
    VRDcCNVardle* doc = NewDocument();
    VRDcCNVardle* storage = NewDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(VRDDocGetFileName(doc), nullptr);
    EXPECT_EQ(VRDDocGetFileName(app), nullptr) << "not a document";
    doc->fileName = VRDNewFileNameWith("C:\\BOOKS\\OWN.VYN", kVRDParseAll);
    EXPECT_EQ(VRDDocGetFileName(doc), doc->fileName);
    storage->fileName = VRDNewFileNameWith("C:\\BOOKS\\STORE.VYN", kVRDParseAll);
    doc->attached = storage;
    // The pointers are compared, so the answer must be the storage's own file name object and not
    // an equal copy.
    EXPECT_EQ(VRDDocGetFileName(doc), storage->fileName);
    // The link is cleared before the storage is deleted, so the document does not hold a pointer
    // to a deleted object when its own turn comes.
    doc->attached = nullptr;
    delete storage;
    delete doc;
}

TEST_F(UtilAppTest, ObjectNoticesReachTheApplicationsHub)
{
    HubListener listener;
    app->AddLink(&listener, 0, 0);
    VRDNotifyObjectChanged(app, kVRDNoticeObjectChanged);
    VRDPostObjectNotice(app);
    // The listener is a local object, so its links must go before it does. The single link made
    // with code 0 received both kinds of notice.
    app->RemoveLinksTo(&listener, kTKAnyCode, 0);
    const std::vector<std::pair<uint32_t, uintptr_t>> expected = {
        {kVRDNoticeObjectChanged, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(app))},
        {kVRDNoticeObjectMade, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(app))}};
    EXPECT_EQ(listener.heard, expected);
}

}  // namespace
