// The routing object's records in a workbook's stream: a route under way is written one step
// back and read one step on; a refused slip leaves the workbook without it, and what follows
// the routing records still reads.
#include "mail/mlroute.h"
#include "mail/mltool.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "testsupport/kernel/archive_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the routing object's own Save and Load over a memory archive. Make gives sender and
// receiver, Saved turns the sender into bytes, and ReadsOn loads them into the receiver and tells
// whether the stream was still in step afterwards.
class RouteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        previous = TKSetErrorReportHook(TKQuietReportHook);
        TKUndoCreate();
        tool = static_cast<MailTool*>(CORVEXToolCt(0));
        archive = std::make_unique<MemoryArchive>();
    }
    // Undoes SetUp in reverse, so the archive and the tool go while the kernel parts they were
    // made on are still up. The tests delete their routing objects themselves before this runs.
    void TearDown() override
    {
        archive.reset();
        delete tool;
        TKUndoTerminate();
        TKSetErrorReportHook(previous);
    }
    // The caller owns the object and must delete it. The check is an EXPECT because a fatal
    // assertion cannot be used in a function that returns a value.
    MailcDSet* Make()
    {
        auto* object =
            static_cast<MailcDSet*>(tool->CreateObject(kMailcDSetId, nullptr, nullptr, kTKAllocUnmanaged));
        EXPECT_NE(object, nullptr);
        return object;
    }
    // Two recipients with the route at the first, ann. The kind is 4, which matters to the load
    // that takes no slip.
    static std::unique_ptr<MailSlip> Routed()
    {
        auto slip = std::make_unique<MailSlip>();
        slip->kind = 4;
        slip->routeFlag = 1;
        slip->count = 2;
        slip->position = 1;
        slip->list = std::make_unique<MailRecipientList>();
        for (uint32_t i = 0; i < 2; ++i) {
            MailRecipient r;
            r.name = i ? "bob" : "ann";
            r.sequence = i + 1;
            slip->list->recipients.push_back(r);
        }
        slip->list->current = 0;
        slip->list->active = true;
        return slip;
    }
    // The object's records followed by one record of another owner.
    std::string Saved(MailcDSet* object)
    {
        return archive->Write(kTKPersistDeep, [&](TKArchiveRecord* r) {
            object->Save(r);
            // An empty record of a foreign tag marks the place where the object's records must
            // end.
            r->saving->BeginRecord(4000);
            r->saving->EndRecord();
        });
    }
    // Returns true only when Load and the reading of record 4000 both came back without raising. A
    // Load that stopped too early or went too far would not find that record next.
    bool ReadsOn(MailcDSet* object, const std::string& bytes, uint32_t flags = kTKPersistDeep)
    {
        bool after = false;
        archive->Read(bytes, flags, [&](TKArchiveRecord* r) {
            object->Load(r);
            r->loading->BeginRecord(4000);
            r->loading->EndRecord();
            after = true;
        });
        return after;
    }

    TKErrorReportHook previous = nullptr;
    MailTool* tool = nullptr;
    std::unique_ptr<MemoryArchive> archive;  // once the kernel is up
};

TEST_F(RouteTest, RouteUnderWayReadsOneStepOn)
{
    MailcDSet* sender = Make();
    sender->routeUnderWay = 1;
    sender->fileName = "C:\\Books\\Budget.vyn";
    sender->slip = Routed();
    // Saving hands this text to the recipient the route stands at, so it shows up in the sender's
    // own list as well as in the receiver's.
    sender->newComment = "Looks fine";
    std::string bytes = Saved(sender);
    // The sender's own state is as it was.
    EXPECT_EQ(sender->slip->position, 1u);
    EXPECT_EQ(sender->slip->list->current, 0);
    EXPECT_EQ(sender->slip->list->recipients[0].comment, "Looks fine");
    MailcDSet* receiver = Make();
    ASSERT_TRUE(ReadsOn(receiver, bytes));
    EXPECT_EQ(receiver->routeUnderWay, 1u);
    EXPECT_EQ(receiver->fileName, sender->fileName);
    ASSERT_TRUE(receiver->slip && receiver->slip->list);
    // The step back on writing and the step on at reading cancel out: position 1 arrives as 1 and
    // current 0 as 0.
    EXPECT_EQ(receiver->slip->position, 1u);
    EXPECT_EQ(receiver->slip->list->current, 0);
    EXPECT_EQ(receiver->slip->list->recipients[0].comment, "Looks fine");
    delete sender;
    delete receiver;
}

TEST_F(RouteTest, PlainMailWritesNoSlip)
{
    MailcDSet* sender = Make();
    sender->plainMailSent = 1;
    sender->fileName = "C:\\a.vyn";
    MailcDSet* receiver = Make();
    ASSERT_TRUE(ReadsOn(receiver, Saved(sender)));
    EXPECT_EQ(receiver->routeUnderWay, 0u);
    EXPECT_EQ(receiver->slip, nullptr);
    // The name set on the sender does not reach the receiver, since plain mail brings no route.
    EXPECT_EQ(receiver->fileName, "");
    delete sender;
    delete receiver;
}

TEST_F(RouteTest, RefusedSlipLeavesTheWorkbookWithoutIt)
{
    MailcDSet* sender = Make();
    sender->routeUnderWay = 1;
    sender->slip = Routed();
    std::string bytes = Saved(sender);
    // The recipient list claims more recipients than the route has.
    size_t list = bytes.find(std::string("\x81\x08", 2));
    ASSERT_NE(list, std::string::npos);
    // Offset 6 is the low byte of the recipient count, after tag, length and current with two
    // bytes each. The count becomes 9 in a route of 2, and the record's length stays right, so the
    // reader can still find the end.
    bytes[list + 6] = 9;
    MailcDSet* receiver = Make();
    EXPECT_TRUE(ReadsOn(receiver, bytes));
    EXPECT_EQ(receiver->slip, nullptr);
    // The flag falls together with the slip, so the workbook does not claim a route it has no slip
    // for.
    EXPECT_EQ(receiver->routeUnderWay, 0u);
    // A load that takes no slip refuses one of another kind than 0.
    MailcDSet* flagged = Make();
    // The sender is saved afresh, so these bytes are not patched; the slip of kind 4 is turned
    // away because of the flag, and record 4000 is still reached.
    EXPECT_TRUE(ReadsOn(flagged, Saved(sender), kTKPersistDeep | kMLLoadNoSlip));
    EXPECT_EQ(flagged->slip, nullptr);
    delete sender;
    delete receiver;
    delete flagged;
}

}  // namespace
