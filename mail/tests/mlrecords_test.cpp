// The routing records: a slip with its recipients round-trips, one step further for the
// receiver; the records' edge cases; and records that lie are refused.
#include "mail/tests/mlrecords_bytes.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets up the kernel parts the records need and offers one slip under way and a way to turn
// records into bytes. The tests write a state and a slip, some damage the bytes, and MLReadRecords
// reads them back and turns a raised error into a code to compare.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        // Some tests raise errors on purpose, so the quiet hook stays in place for the whole test;
        // the hook found here is kept so that TearDown can put it back.
        previous = TKSetErrorReportHook(TKQuietReportHook);
    }
    void TearDown() override { TKSetErrorReportHook(previous); }

    // A route of three that stands at its first recipient: position 1 goes with current 0.
    // LyingRecordsAreRefused counts byte offsets past the four letters of the originator, so a
    // longer or shorter name here moves the bytes which that test patches.
    static MailSlip RoutedSlip()
    {
        MailSlip slip;
        slip.kind = 4;
        slip.originator = "Olga";
        slip.count = 3;
        slip.position = 1;
        slip.routeFlag = 1;
        slip.returnFlag = 1;
        slip.wordB = 1;
        slip.wordE = uint32_t(-1);  // a signed field comes back signed
        slip.wordH = 2;
        slip.note = "Check the totals.";
        slip.attachmentFlag = 1;
        slip.attachmentCount = 1;
        slip.attachmentName = "Budget.vyn";
        slip.range[2] = 5;
        slip.list = std::make_unique<MailRecipientList>();
        const char* names[] = {"ann@example.org", "bob@example.org", "cy@example.org"};
        // Only the first recipient has a date, a comment and a stamp, so one round trip covers
        // both filled and empty fields.
        for (uint32_t i = 0; i < 3; ++i) {
            MailRecipient r;
            r.name = names[i];
            r.sequence = i + 1;
            r.passedAt = i == 0 ? "2026-12-30 10:00" : "";
            r.comment = i == 0 ? "Looks fine" : "";
            r.stamp.year = i == 0 ? 2026 : 0;
            slip.list->recipients.push_back(r);
        }
        slip.list->current = 0;
        slip.list->active = true;
        return slip;
    }
    // Writes the state before the slip, the order in which MLReadRecords loads them. The reader
    // asks for a slip in mode 1 only, so a null slip belongs to the other modes.
    std::string Bytes(const MailRoutingState& state, const MailSlip* slip)
    {
        return MLRecordBytes([&](TKcArchive* a) {
            MLSaveRoutingState(a, state);
            if (slip) MLSaveSlip(a, *slip);
        });
    }

    TKErrorReportHook previous = nullptr;
};

TEST_F(RecordsTest, RoutedSlipComesBackOneStepOn)
{
    MailSlip sent = RoutedSlip();
    MailRoutingState state{1, "C:\\Books\\Budget.vyn", "A:A1..A:D20"};
    MailRoutingState read;
    std::unique_ptr<MailSlip> slip;
    ASSERT_EQ(MLReadRecords(Bytes(state, &sent), &read, &slip), 0u);
    EXPECT_EQ(read.fileName, state.fileName);
    EXPECT_EQ(read.rangeAddress, state.rangeAddress);
    ASSERT_TRUE(slip && slip->list);
    EXPECT_TRUE(slip->loaded);
    // One write and one read move the route on by one: position 1 becomes 2, and current 0 becomes
    // 1, which is bob.
    EXPECT_EQ(slip->position, 2u);
    EXPECT_EQ(slip->list->current, 1);
    EXPECT_TRUE(slip->list->active);
    EXPECT_EQ(slip->originator, "Olga");
    EXPECT_EQ(slip->note, sent.note);
    EXPECT_EQ(slip->attachmentName, sent.attachmentName);
    EXPECT_EQ(slip->wordE, uint32_t(-1));
    EXPECT_EQ(slip->wordH, 2u);
    EXPECT_EQ(slip->range[2], 5);
    ASSERT_EQ(slip->list->recipients.size(), 3u);
    EXPECT_EQ(slip->list->recipients[0].comment, "Looks fine");
    EXPECT_EQ(slip->list->recipients[0].stamp.year, 2026);
    EXPECT_EQ(slip->list->recipients[1].comment, "");
    EXPECT_EQ(slip->list->recipients[2].name, "cy@example.org");
}

TEST_F(RecordsTest, PlainSlipHasNoListAndPositionZeroReadsAsOne)
{
    MailSlip sent;
    sent.kind = 1;
    sent.count = 1;
    std::string bytes = Bytes({1, "", ""}, &sent);
    // Tags lie in the bytes with the low byte first: 2177 is 0x0881 and so appears as 81 08.
    EXPECT_EQ(bytes.find(std::string("\x81\x08", 2)), std::string::npos);  // no 2177 record
    MailRoutingState read;
    std::unique_ptr<MailSlip> slip;
    ASSERT_EQ(MLReadRecords(bytes, &read, &slip), 0u);
    EXPECT_EQ(slip->list, nullptr);
    EXPECT_EQ(slip->position, 1u);
    EXPECT_EQ(read.fileName, "");
}

TEST_F(RecordsTest, NotesAroundOnePieceUseTheirPieces)
{
    // 2048 bytes fill one piece exactly and 2049 run over by one, the two lengths on either side
    // of the split.
    for (size_t length : {size_t(2048), size_t(2049)}) {
        MailSlip sent;
        sent.kind = 1;
        sent.count = 1;
        sent.note = std::string(length, 'n');
        MailRoutingState read;
        std::unique_ptr<MailSlip> slip;
        std::string bytes = Bytes({1, "x", ""}, &sent);
        ASSERT_EQ(MLReadRecords(bytes, &read, &slip), 0u) << length;
        EXPECT_EQ(slip->note, sent.note);
        // Two pieces of tag 269: 2048 and 0 bytes, or 2048 and 1.
        std::string second =
            length == 2048 ? std::string("\x0d\x01\x00\x00", 4) : std::string("\x0d\x01\x01\x00n", 5);
        // Tag 269 is 0x010D, and a two-byte length follows it. The first piece starts 0D 01 00 08,
        // for 2048, so neither pattern can match that header: a match shows that a second piece
        // was written, even when it is empty.
        EXPECT_NE(bytes.find(second), std::string::npos) << length;
    }
}

TEST_F(RecordsTest, PlainMailKeepsNoNames)
{
    MailRoutingState read;
    std::unique_ptr<MailSlip> slip;
    ASSERT_EQ(MLReadRecords(Bytes({2, "C:\\a.vyn", "A:A1"}, nullptr), &read, &slip), 0u);
    EXPECT_EQ(read.mode, 2);
    EXPECT_EQ(read.fileName, "");
    // Mode 2 makes MLReadRecords stop after the state, so the pointer stays as it was.
    EXPECT_EQ(slip, nullptr);
}

// Records that lie about their texts, counts or positions are refused.
TEST_F(RecordsTest, LyingRecordsAreRefused)
{
    MailSlip sent = RoutedSlip();
    std::string good = Bytes({1, "C:\\b.vyn", ""}, &sent);
    // Overwrites bytes in a copy without changing its size. The record lengths and the offsets of
    // later fields stay valid, so just the patched value is false.
    auto patched = [&](size_t at, std::string with) {
        std::string b = good;
        b.replace(at, with.size(), with);
        return b;
    };
    // 2179: tag, length, mode, then the file name's count and text.
    size_t slipAt = good.find(std::string("\x80\x08", 2));
    ASSERT_NE(slipAt, std::string::npos);
    // Four bytes of tag and length, one of kind, two for the count of the name, five for "Olga"
    // with its closing zero and two more give slipAt + 14. The position follows two bytes later,
    // and the case sets it to 4 in a route of 3.
    size_t countAt = slipAt + 4 + 1 + 2 + 5 + 2;  // kind, originator "Olga", option
    // After tag and length the list record holds current at offset 4 and the number of recipients
    // at offset 6. The cases put 9 and 5 there, against a list of three.
    size_t listAt = good.find(std::string("\x81\x08", 2));
    ASSERT_NE(listAt, std::string::npos);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"mode 9", patched(4, "\x09")},
        {"file name count beyond its text", patched(5, std::string("\x01\x00", 2))},
        {"position beyond the way back", patched(countAt + 2, std::string("\x04\x00", 2))},
        {"more recipients than the route", patched(listAt + 6, std::string("\x05\x00", 2))},
        {"current beyond the list", patched(listAt + 4, std::string("\x09\x00", 2))},
        {"cut in a recipient", good.substr(0, good.size() - 3)},
    };
    // Fresh results for each case keep one read from hiding the failure of another. Any code but 0
    // passes here, as the check is that the read is refused and not how.
    for (const auto& c : cases) {
        MailRoutingState read;
        std::unique_ptr<MailSlip> slip;
        EXPECT_NE(MLReadRecords(c.bytes, &read, &slip), 0u) << c.what;
    }
    // This record is consistent in itself, with a count that matches its text; it is refused for
    // being ten bytes over the limit alone. It is put together by hand to get such a name into the
    // bytes.
    std::string longName(kMLFileNameBytes + 10, 'f');
    std::string bytes = MLRecordBytes([&](TKcArchive* a) {
        a->BeginRecord(kMLTagRoutingState);
        uint8_t head[3] = {1, uint8_t(longName.size()), uint8_t(longName.size() >> 8)};
        TKArchivePutBytes(a, head, 3);
        // The closing zero is written but not included in the count in head.
        TKArchivePutBytes(a, longName.c_str(), uint32_t(longName.size() + 1));
        a->EndRecord();
    });
    MailRoutingState read;
    std::unique_ptr<MailSlip> slip;
    EXPECT_EQ(MLReadRecords(bytes, &read, &slip), uint32_t(kTKErrReadFailed));
}

}  // namespace
