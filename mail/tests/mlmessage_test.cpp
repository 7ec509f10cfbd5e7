// The provider message and the routing slip built from each other.
#include "mail/mlmessage.h"

#include "framework/kernel/tkmemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts routing slips to provider messages and back, and checks which fields are kept, stamped
// or dropped. Slip builds a route of three recipients, and its position decides where the message
// stands on it. Messages take their memory from the general pool, so the fixture compares the
// bytes in use before and after each test. A message that is not given to MLFreeMessage therefore
// fails its test at the end.
class MessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        before = TKPoolBytesInUse(kTKGeneralPool);
    }
    void TearDown() override { EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), before); }

    static MailSlip Slip(uint32_t position)
    {
        MailSlip slip;
        slip.kind = 4;
        slip.originator = "olga@example.org";
        slip.routeFlag = 1;
        slip.returnFlag = 1;
        slip.count = 3;
        slip.position = position;
        slip.attachmentFlag = 1;
        slip.attachmentCount = 1;
        slip.attachmentName = "Budget.vyn";
        slip.attachmentFileFlag = 1;
        slip.list = std::make_unique<MailRecipientList>();
        for (uint32_t i = 0; i < 3; ++i) {
            MailRecipient r;
            r.name = std::string(1, char('a' + i)) + "@example.org";
            r.sequence = i + 1;
            // The years 2000, 2001 and 2002 tell a kept stamp from one that was cleared or set
            // anew.
            r.stamp.year = uint16_t(2000 + i);
            r.passedAt = "then";
            slip.list->recipients.push_back(r);
        }
        return slip;
    }

    uint64_t before = 0;
    MailAttachmentFile file{"C:\\tmp\\vyn1.vyn", "vyn1.vyn"};
};

// With three recipients, position 3 and the return flag set, the current index is 3, one past the
// last recipient, so a fourth entry is needed for the way back. At position 1 the route still has
// recipients left and three entries are enough.
TEST_F(MessageTest, TheWayBackTakesAFourthEntry)
{
    MailSlip slip = Slip(3);
    time_t now = 1798632000;  // 2026-12-30
    MailMessage* m = MLMessageFromSlip(&slip, file, now);
    EXPECT_EQ(m->fromSlip, 1u);
    EXPECT_EQ(m->recipientCount, 3);
    EXPECT_EQ(m->currentIndex, 3);
    ASSERT_EQ(m->recipientCapacity, 4);
    EXPECT_EQ(m->recipients[3].inUse, 0u);  // filled when the workbook goes back
    EXPECT_EQ(m->recipients[0].stamp.year, 2000);  // earlier ones keep theirs
    EXPECT_EQ(m->recipients[2].stamp.year, 2026);  // the one it leaves is stamped now
    // The conversion changes the slip too: the recipient's stamp is written back and the send
    // counter goes up.
    EXPECT_EQ(slip.list->recipients[2].stamp.year, 2026);
    EXPECT_STREQ(m->originator->name, "olga@example.org");
    EXPECT_STREQ(m->note, " ");
    EXPECT_STREQ(m->filePath[0], "C:\\tmp\\vyn1.vyn");
    EXPECT_EQ(slip.sendCounter, 1u);
    MLFreeMessage(m);
    MailSlip early = Slip(1);
    m = MLMessageFromSlip(&early, file, now);
    EXPECT_EQ(m->recipientCapacity, 3);
    // The slip held 2001 for this recipient, but a stamp beyond the position is not carried over.
    EXPECT_EQ(m->recipients[1].stamp.year, 0);  // not reached yet
    MLFreeMessage(m);
}

TEST_F(MessageTest, PlainMessageGivesASlipWithoutList)
{
    MailSlip routed = Slip(1);
    MailMessage* m = MLMessageFromSlip(&routed, file, 0);
    // Clearing the route flag alone makes the message plain: its three recipients give no list and
    // a count of 1.
    m->routeFlag = 0;
    std::unique_ptr<MailSlip> slip = MLSlipFromMessage(nullptr, *m, false);
    EXPECT_EQ(slip->kind, 1);
    EXPECT_EQ(slip->count, 1u);
    EXPECT_EQ(slip->position, 0u);
    EXPECT_EQ(slip->list, nullptr);
    // The last argument turns kind 1 into 2 here, and 4 into 3 for a routed message.
    EXPECT_EQ(MLSlipFromMessage(nullptr, *m, true)->kind, 2);
    MLFreeMessage(m);
}

// Names come from the message, but the passing texts come from the previous slip; without one they
// are a single space. The message's index 2 becomes the list's current 1, as a stored slip is one
// behind and is moved on when loaded.
TEST_F(MessageTest, RoutedMessageGivesItsRecipientsInOrder)
{
    MailSlip previous = Slip(1);
    previous.list->recipients[1].passedAt = "Tue 10:00";
    MailMessage* m = MLMessageFromSlip(&previous, file, 0);
    m->currentIndex = 2;
    std::unique_ptr<MailSlip> slip = MLSlipFromMessage(&previous, *m, false);
    EXPECT_EQ(slip->kind, 4);
    ASSERT_TRUE(slip->list);
    ASSERT_EQ(slip->list->recipients.size(), 3u);
    EXPECT_EQ(slip->list->recipients[1].name, "b@example.org");
    EXPECT_EQ(slip->list->recipients[1].passedAt, "Tue 10:00");
    EXPECT_EQ(slip->list->current, 1);
    EXPECT_TRUE(slip->list->active);
    EXPECT_EQ(slip->attachmentName, "Budget.vyn");
    EXPECT_EQ(MLSlipFromMessage(nullptr, *m, false)->list->recipients[0].passedAt, " ");
    EXPECT_EQ(MLSlipFromMessage(nullptr, *m, true)->kind, 3);
    MLFreeMessage(m);
}

}  // namespace
