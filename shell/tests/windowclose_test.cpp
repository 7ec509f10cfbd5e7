// A document's windows and poll tasks: closing one of two windows waits on the document's close
// task and leaves the document open, the last window closes the document, an auxiliary window
// goes alone; poll tasks tell the dependants their slot's event at each tick; the save question
// answers save, discard or cancel.
#include "testsupport/shell/app_fixture.h"
#include "testsupport/shell/page_fixture.h"

#include "shell/vrddocclose.h"
#include "shell/vrdpolltasks.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmsgbox.h"
#include "platform/win32/w32msgbox.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Closes windows and runs poll tasks through the document's commands, then looks at the windows,
// tasks and notices that result. The fixture makes one Book for each test on a started application
// and deletes it before the application stops. CloseWindow and Poll run their command under
// TKCatch and return 0 or the code raised. Closing one of several windows only queues it on the
// book's closeTask, and VRDContainerFlushCloses carries that out. Dependant keeps just the codes
// of the poll slots' events, so other notices from the book do not disturb the comparisons.
class Dependant : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t) override
    {
        if (code >= kVRDNoticeDocStartupScript + 1 && code <= kVRDNoticeDocStartupScript + kVRDPollSlots)
            heard.push_back(code);
        return 0;
    }
    std::vector<uint32_t> heard;
};

class WindowCloseTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        book.reset(new (kTKAllocUnmanaged, kTKGeneralPool) Book);
    }
    void TearDown() override
    {
        book.reset();
        // Taking the recorded message boxes empties the record, so they do not turn up in the next
        // test.
        W32TakeMessageBoxCalls();
        AppTest::TearDown();
    }
    VRDcCNVDS* NewWindow() { return static_cast<VRDcCNVDS*>(TKDSetNewView(book.get(), book.get(), 0, true)); }
    size_t Windows()
    {
        // The list ends at its sentinel, which is not a window and is not counted.
        size_t n = 0;
        for (TKListLink* l = book->views.First(); l != &book->views.sentinel; l = l->next) ++n;
        return n;
    }
    static uint32_t CloseWindow(VRDcCNVDS* view)
    {
        // The close command gets one argument, a boolean false.
        TKValue no;
        TKValueInitRecord(&no);
        TKValueSet(&no, 0, kTKValBool);
        const TKCaught caught =
            TKCatch([&] { TKExecuteCommand(view, nullptr, kTKCmdFrameClose, &no, 1, 0, 0); });
        return caught ? caught.code : 0;
    }
    uint32_t Poll(uint32_t command, std::vector<uint32_t> words)
    {
        // The words become long arguments in the order given: slot, period and limit for a start,
        // the slot alone for an end. A start may leave out the limit.
        std::vector<TKValue> args(words.size());
        for (size_t i = 0; i < words.size(); ++i) {
            TKValueInitRecord(&args[i]);
            TKValueSet(&args[i], words[i], kTKValLong);
        }
        const TKCaught caught = TKCatch([&] {
            TKExecuteCommand(book.get(), nullptr, command, args.data(), uint32_t(args.size()), 0, 0);
        });
        return caught ? caught.code : 0;
    }

    struct Deleter {
        void operator()(Book* b) const { delete b; }
    };
    std::unique_ptr<Book, Deleter> book;
};

TEST_F(WindowCloseTest, OneOfTwoWindowsWaitsOnTheCloseTaskAndTheLastClosesTheDocument)
{
    VRDcCNVDS* first = NewWindow();
    VRDcCNVDS* second = NewWindow();
    ASSERT_EQ(Windows(), 2u);
    ASSERT_EQ(CloseWindow(second), 0u);
    ASSERT_EQ(CloseWindow(second), 0u);  // queued once
    EXPECT_EQ(Windows(), 2u);
    EXPECT_TRUE(TKTaskReadyToRun(book->closeTask));
    // With no document set, the task closes just the windows in its items. The last window's
    // close, further down, sets it.
    EXPECT_EQ(book->closeTask->document, nullptr);
    // Carries out the queued close at once instead of waiting for the task to run. The window was
    // queued a single time, so exactly one goes.
    VRDContainerFlushCloses(book.get());
    EXPECT_EQ(Windows(), 1u);
    EXPECT_EQ(VRDContainerCurrentView(book.get()), first);
    EXPECT_TRUE(book->closeTask->items->Empty());
    // The last ordinary window closes the document through its Close.
    ASSERT_EQ(CloseWindow(first), 0u);
    // This checks the request only. The task is not run here, so the book still exists and
    // TearDown deletes it.
    EXPECT_EQ(book->closeTask->document, book.get());
}

TEST_F(WindowCloseTest, ActivateOpensTheDocumentsWindowAndActiveFollowsItsFirstWindow)
{
    // Reading the property must raise nothing, and an answer that is not a boolean counts as not
    // active.
    const auto active = [](TKcObject* object) {
        TKValue v;
        TKValueInitRecord(&v);
        EXPECT_FALSE(TKCatch([&] { TKGetById(object, 0, kVRDPropActive, &v); }));
        return v.type == kTKValBool && v.payload != 0;
    };
    EXPECT_FALSE(active(book.get())) << "no window";
    VRDcCNVDS* view = NewWindow();
    EXPECT_FALSE(active(book.get()));
    EXPECT_FALSE(active(view));
    // Activating the window that has no frame shows the document: the window gets its frame.
    ASSERT_EQ(TKCatch([&] { TKExecuteCommand(view, nullptr, kTKCmdFrameActivated, nullptr, 0, 0, 0); }).code,
              0u);
    ASSERT_NE(view->frame, nullptr);
    EXPECT_TRUE(view->frame->Visible());
    // The answer is compared with the frame's focus chain style instead of a fixed true, so the
    // check holds whether or not the frame got the focus.
    EXPECT_EQ(active(view), (view->frame->style & kTKStyleFocusChain) != 0);
    EXPECT_EQ(active(book.get()), active(view)) << "the document answers its first window's";
    // The document's Activate on a window that has its frame activates it again.
    TKcWindow* frame = view->frame;
    ASSERT_EQ(
        TKCatch([&] { TKExecuteCommand(book.get(), nullptr, kTKCmdFrameActivated, nullptr, 0, 0, 0); }).code,
        0u);
    EXPECT_EQ(view->frame, frame);
}

TEST_F(WindowCloseTest, AnAuxiliaryWindowClosesAloneEvenAsTheLastWindow)
{
    VRDcCNVDS* auxiliary = NewWindow();
    auxiliary->flags |= kVRDViewAuxiliary;
    ASSERT_EQ(CloseWindow(auxiliary), 0u);
    // The window is gone without a flush, unlike an ordinary window, which waits in the close
    // task. The document stays open although no window is left.
    EXPECT_EQ(Windows(), 0u);
    EXPECT_EQ(book->closeTask->document, nullptr);
    // Undoing the step brings it back.
    TKUndoPerform(nullptr);
    EXPECT_EQ(Windows(), 1u);
}

TEST_F(WindowCloseTest, PollTasksSendTheirSlotsEventUpToTheirLimit)
{
    Dependant dependant;
    // Each slot's event code is kVRDNoticeDocStartupScript plus the slot number: slot 2 gives
    // 0x01007C86 and slot 3 gives 0x01007C87.
    book->AddLink(&dependant, kVRDNoticeDocStartupScript + 2, 0);
    book->AddLink(&dependant, kVRDNoticeDocStartupScript + 3, 0);
    ASSERT_EQ(Poll(kVRDCmdDocStartPoll, {2, 1000, 0}), 0u);
    // Slots count from 1 and the array from 0, so slot 2 is polls[1]. Starting a slot again
    // replaces its task, so this pointer is compared later but not followed.
    VRDcPollTask* replaced = book->polls[1];
    ASSERT_EQ(Poll(kVRDCmdDocStartPoll, {2, 500, 3}), 0u);
    VRDcPollTask* task = book->polls[1];
    ASSERT_NE(task, nullptr);
    EXPECT_NE(task, replaced);
    EXPECT_STREQ(task->name, "Poll task2");
    EXPECT_EQ(task->period, 500u);
    EXPECT_EQ(task->priority, 253u);
    EXPECT_EQ(task->eventId, 0x01007C86u);
    // The slot is looked at before each run because the task leaves it on reaching its limit of 3,
    // and the pointer must not be used after that. Stopping too early would leave fewer than three
    // events.
    for (int i = 0; i < 3 && book->polls[1]; ++i) task->Run();
    EXPECT_EQ(dependant.heard, (std::vector<uint32_t>(3, 0x01007C86u)));
    EXPECT_EQ(book->polls[1], nullptr);

    // While the application is blocked a tick counts and sends nothing.
    ASSERT_EQ(Poll(kVRDCmdDocStartPoll, {3, 100}), 0u);
    dependant.heard.clear();
    // Bit 0x1 marks the application as blocked. It is cleared straight after the one tick so that
    // the next tick is sent.
    app->flags |= 0x1;
    book->polls[2]->Run();
    app->flags &= ~0x1u;
    EXPECT_EQ(book->polls[2]->ticks, 1u);
    EXPECT_TRUE(dependant.heard.empty());
    book->polls[2]->Run();
    EXPECT_EQ(dependant.heard, (std::vector<uint32_t>{0x01007C87u}));
    ASSERT_EQ(Poll(kVRDCmdDocEndPoll, {3}), 0u);
    EXPECT_EQ(book->polls[2], nullptr);

    // 0 lies before the first slot and 5 past the last, and both commands refuse them with the
    // same error.
    for (uint32_t slot : {0u, 5u}) {
        EXPECT_EQ(Poll(kVRDCmdDocStartPoll, {slot, 100, 0}), kVRDErrBadPollSlot);
        EXPECT_EQ(Poll(kVRDCmdDocEndPoll, {slot}), kVRDErrBadPollSlot);
    }
    // The book outlives this local listener, so its links have to be removed here.
    book->RemoveLinksTo(&dependant, kTKAnyCode, 0);
}

TEST_F(WindowCloseTest, TheSaveQuestionAnswersSaveDiscardOrCancel)
{
    W32TakeMessageBoxCalls();
    const struct {
        int press;
        uint32_t answer;
    } cases[] = {{IDYES, kVRDAnswerSave}, {IDNO, kVRDAnswerDiscard}, {IDCANCEL, kVRDAnswerCancel}};
    for (const auto& c : cases) {
        // The answer must be queued before the question is asked, because the message box takes it
        // from the queue instead of waiting for a user.
        W32QueueMessageBoxAnswer(c.press);
        EXPECT_EQ(VRDAskSaveChanges(book.get(), 0), c.answer) << c.press;
    }
    // An unnamed document is asked about as a workbook when new files are workbooks (type 2).
    TKValue type;
    TKValueInitRecord(&type);
    TKValueSet(&type, 2, kTKValLong);
    ASSERT_FALSE(TKCatch([&] { TKSetById(app, 0, 0x01740448, &type, 0); }));
    // Drops the three boxes from the loop, so that exactly one is left to look at after the next
    // question.
    W32TakeMessageBoxCalls();
    W32QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(VRDAskSaveChanges(book.get(), 0), kVRDAnswerDiscard);
    const std::vector<W32MessageBoxCall> asked = W32TakeMessageBoxCalls();
    ASSERT_EQ(asked.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text and leaves the rest open.
    EXPECT_EQ(asked[0].text.rfind("Save the changes to the workbook", 0), 0u) << asked[0].text;
}

}  // namespace
