// Requests between instances: what a second start hands over for each kind of command line,
// and how the running instance's application tool answers what it receives.
#include "shell/vrdappl.h"
#include "shell/vrdopenqueue.h"
#include "shell/vrdserver.h"
#include "shell/vrdtasks.h"
#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include "platform/locks/lockmgr.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32window.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs work on a thread of its own while this thread pumps the messages that carry requests.
void WhilePumping(const std::function<void()>& work)
{
    // Atomic because the sending thread sets it while the loop below reads it.
    std::atomic<bool> done{false};
    std::thread sender([&] {
        work();
        done = true;
    });
    // Joining at once would leave the sender waiting for an answer that this thread has to give.
    // PeekMessageA also delivers messages sent from other threads, even when it finds nothing in
    // the queue, so the yield branch does not hold a request up.
    while (!done) {
        MSG m;
        if (PeekMessageA(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
        else
            std::this_thread::yield();
    }
    // The join makes what work wrote visible here, so callers may read captured variables as soon
    // as WhilePumping returns.
    sender.join();
}

// Globals, because Hear is a plain function with no place for a test's own data. Hear runs on the
// pumping thread, which owns the window, so the list needs no lock.
std::vector<std::string> gHeard;
uint32_t gRefused = 0;  // the code the listener refuses, as a busy instance does

// Writes a request down as the low four bits of its code, a colon and its text, such as
// "2:BOOK.WK4" for one text or "7:BUDGET.TXT|PRINTER1" for two.
int Hear(uint32_t code, uintptr_t requester, uintptr_t data, uintptr_t size)
{
    std::string text;
    // The activation carries one byte and no text, so it is tested before the sizes: read as a
    // string, the byte would have no terminator of its own. In a two-text request the second text
    // starts at byte 256.
    if (code == kVRDReqActivate)
        text = std::to_string(reinterpret_cast<const uint8_t*>(data)[0]);
    else if (size == kVRDTwoTextBytes)
        text = std::string(reinterpret_cast<const char*>(data)) + "|" +
               (reinterpret_cast<const char*>(data) + 256);
    else if (size)
        text = reinterpret_cast<const char*>(data);
    // Noted before the reply, so a refused request appears in the list as well.
    gHeard.push_back(std::to_string(code & 0xF) + ":" + text);
    // Status 1 refuses and 0 accepts. The answer goes out in both cases, since the sender is
    // waiting for it.
    ReplyReq(code == gRefused ? 1 : 0, nullptr, 0, requester, 1000);
    return 1;
}

LRESULT Listen(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A message counts as handled only when IsRequest takes it with Hear. Everything else goes to
    // the default procedure, including the messages that create the window.
    if (message == LockRequestMessage() && IsRequest(wParam, Hear)) return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A running instance that only writes down what it hears.
class HandOverTest : public ShellFolders {
protected:
    // The window must exist before the instance can be marked as the server that owns it, and the
    // name is bound before the marking. A failed ASSERT here skips the test body, but TearDown
    // still runs.
    void SetUp() override
    {
        ShellFolders::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Listen;
        wc.lpszClassName = "HandOverListener";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "HandOverListener", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
        ASSERT_TRUE(instance.BindName("Vyn"));
        ASSERT_TRUE(instance.MarkAsServer(window));
        // The globals outlive the fixture, so what an earlier test left is removed.
        gHeard.clear();
        gRefused = 0;
    }
    // The server mark goes before its window, so no request is directed at a destroyed one.
    // Windows unregisters a class only after its windows are gone, and the next SetUp registers
    // the same name again.
    void TearDown() override
    {
        gRefused = 0;
        instance.Release();
        DestroyWindow(window);
        UnregisterClassA("HandOverListener", 0);
        ShellFolders::TearDown();
    }
    // Hands one command line over from a second thread, checks the result and returns a copy of
    // what was heard. The list is cleared first, so several calls in one test do not mix.
    std::vector<std::string> Handed(const std::string& line, VRDHandOverResult expected = kVRDHandedOver)
    {
        gHeard.clear();
        VRDHandOverResult result = kVRDNoAnswer;
        WhilePumping([&] { result = VRDHandOverCommandLine(line.c_str()); });
        EXPECT_EQ(result, expected) << line;
        return gHeard;
    }

    HWND window = 0;
    LockMgr instance;
};

using Heard = std::vector<std::string>;

TEST_F(HandOverTest, TheFirstDocumentActionAndTheActivationItAsksFor)
{
    // An empty line asks for activation with 1; a document asks for it with 0, ahead of its own
    // request.
    EXPECT_EQ(Handed(""), Heard{"5:1"});
    EXPECT_EQ(Handed("BOOK.WK4"), (Heard{"5:0", "2:BOOK.WK4"}));
    // Only the first document goes over; B.TXT is dropped.
    EXPECT_EQ(Handed("A.TXT B.TXT"), (Heard{"5:0", "2:A.TXT"}));
    EXPECT_EQ(Handed("/P BUDGET.TXT /V PRINTER1"), Heard{"7:BUDGET.TXT|PRINTER1"});
    // Switches are read in either case and may have their value attached. Printing sends no
    // activation.
    EXPECT_EQ(Handed("/pBUDGET.TXT"), Heard{"6:BUDGET.TXT"});
    EXPECT_EQ(Handed("/Q"), Heard{"5:0"});
    EXPECT_EQ(Handed("/Q PLAN.WK4 /O NEW.WK4"), (Heard{"5:0", "8:PLAN.WK4|NEW.WK4"}));
    // Scripts differ from documents: both go over, in the order of the line, and without an
    // activation.
    EXPECT_EQ(Handed("/R SCRIPT1 /R SCRIPT2"), (Heard{"4:SCRIPT1", "4:SCRIPT2"}));
    // The argument after /X is still taken as a document, whereas /L below uses up DE as its own
    // value and leaves the line as good as empty.
    EXPECT_EQ(Handed("/X A.TXT"), (Heard{"5:0", "2:A.TXT"}));
    EXPECT_EQ(Handed("/L DE"), Heard{"5:1"});
    EXPECT_EQ(Handed("\"MY BOOK.WK4\""), (Heard{"5:0", "2:MY BOOK.WK4"}));
}

TEST_F(HandOverTest, ARefusedRequestIsToldToTheSecondStart)
{
    gRefused = kVRDReqOpen;
    // The activation is accepted and the open request refused, and that one refusal decides the
    // result.
    EXPECT_EQ(Handed("BOOK.WK4", kVRDRefused), (Heard{"5:0", "2:BOOK.WK4"}));
    EXPECT_EQ(Handed("/R SCRIPT1"), Heard{"4:SCRIPT1"});
}

TEST_F(HandOverTest, ANameTooLongForATwoTextRequestSendsNothing)
{
    // Each half of a two-text request has 256 bytes, so 257 characters cannot fit. The empty list
    // shows that the length is checked before even the activation is sent.
    std::string name(257, 'N');
    EXPECT_TRUE(Handed("/Q " + name + " /O NEW.WK4", kVRDNameTooLong).empty());
    // A single text is not bound to those halves: 259 characters arrive whole.
    EXPECT_EQ(Handed("/W " + std::string(259, 'W')), (Heard{"5:0", "2:" + std::string(259, 'W')}));
}

TEST(RequestPayload, IsCheckedAgainstWhatWasReceived)
{
    // The initializer fills the rest with zeros, so the second text is empty and terminated, and
    // the payload is valid.
    const char two[kVRDTwoTextBytes] = "NAME";
    char unterminated[kVRDTwoTextBytes];
    // With no zero byte anywhere, the size is right and the missing terminator alone must cause
    // the refusal.
    std::memset(unterminated, 'x', sizeof unterminated);
    // The received size decides, not what lies behind it in memory: "A.WK4" needs 6 bytes with its
    // terminator, and 5 are refused although the sixth is there. An empty name is refused too, and
    // two-text payloads need their exact size.
    struct Case {
        uint32_t code;
        const void* data;
        uint32_t size;
        bool valid;
    } cases[] = {
        {kVRDReqPing, nullptr, 0, true},
        {kVRDReqOpen, "A.WK4", 6, true},
        {kVRDReqOpen, "A.WK4", 5, false},  // no terminator within the received bytes
        {kVRDReqOpen, "", 1, false},
        {kVRDReqActivate, "\1", 1, true},
        {kVRDReqActivate, "", 0, false},
        {kVRDReqPrintOn, two, kVRDTwoTextBytes, true},
        {kVRDReqPrintOn, two, kVRDTwoTextBytes - 1, false},
        {kVRDReqTemplateNamed, unterminated, kVRDTwoTextBytes, false},
        {kVRDReqTemplateNamed + 1, nullptr, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LockPayloadValid(c.code, c.data, c.size), c.valid) << std::hex << c.code << " " << c.size;
}

// The running instance's application tool answering through its server window.
class ReceiveTest : public ShellFolders {
protected:
    // The kernel services come up before the tool and the application that use them. The test then
    // enters the tool in the application's registry by hand, and the tool's own server window
    // takes the place of a listener.
    void SetUp() override
    {
        ShellFolders::SetUp();
        TKMMInit();
        // The earlier hook is kept so that TearDown can put it back for later tests.
        hook = TKSetErrorReportHook(TKQuietReportHook);
        TKUndoCreate();
        TKLoadFullPitchTables(0);
        tool = new (kTKAllocTracked, kTKGeneralPool) VRDcApplTool(0, 0);
        app = static_cast<VRDcAppl*>(tool->CreateObject(kVRDApplId, nullptr, nullptr, kTKAllocUnmanaged));
        app->registry.tools.frameworkTool = tool;
        app->toolRegistry = &app->registry.tools;
        ASSERT_TRUE(instance.BindName("Vyn"));
        ASSERT_TRUE(instance.MarkAsServer(TKGetServerWindow()));
    }
    void TearDown() override
    {
        // Taken down in reverse: the server mark before the window, the application before the
        // tool that created it, and the kernel services after both.
        instance.Release();
        VRDDestroyServerWindow();
        delete app;
        delete tool;
        TKUndoTerminate();
        TKReleaseCodePages();
        TKSetErrorReportHook(hook);
        ShellFolders::TearDown();
    }
    // The status of the reply to one request.
    uint32_t Ask(uint32_t code, const void* data, uint32_t size)
    {
        // Neither 0 (accepted) nor 1 (refused), so a request without a reply fails either
        // comparison.
        uint32_t status = 0xFF;
        WhilePumping([&] {
            uint8_t reply[16] = {};
            uint32_t replySize = sizeof reply;
            // The status is the first four bytes of the reply, copied out because the buffer is an
            // array of bytes.
            if (RequestReply(code, data, size, reply, 0, &replySize, 5000, -1))
                std::memcpy(&status, reply, sizeof status);
        });
        return status;
    }
    // Lists the waiting documents in queue order as "kind:name", with "|second" added when there
    // is a second text. Without a task the queue counts as empty.
    std::vector<std::string> Queued()
    {
        std::vector<std::string> queued;
        if (!app->openDocTask) return queued;
        TKcList& entries = app->openDocTask->queue;
        // The list closes on its sentinel, which holds no entry, so the walk stops there.
        for (TKListLink* l = entries.First(); l != &entries.sentinel; l = l->next) {
            auto* entry = static_cast<VRDcOpenDocRequest*>(l->object);
            queued.push_back(std::to_string(entry->kind) + ":" + entry->name +
                             (*entry->second ? std::string("|") + entry->second : ""));
        }
        return queued;
    }

    TKErrorReportHook hook = nullptr;
    VRDcApplTool* tool = nullptr;
    VRDcAppl* app = nullptr;
    LockMgr instance;
};

TEST_F(ReceiveTest, DocumentRequestsAreQueuedByTheirKinds)
{
    EXPECT_EQ(Ask(kVRDReqOpen, "A.WK4", 6), 0u);
    EXPECT_EQ(Ask(kVRDReqPrint, "B.WK4", 6), 0u);
    char two[kVRDTwoTextBytes] = {};
    std::strcpy(two, "C.WK4");
    std::strcpy(two + 256, "PRINTER");
    EXPECT_EQ(Ask(kVRDReqPrintOn, two, sizeof two), 0u);
    EXPECT_EQ(Ask(kVRDReqActivate, "\0", 1), 0u);
    // Both print requests queue as kind 5 and differ only in the printer text. The activation was
    // accepted but leaves no entry.
    EXPECT_EQ(Queued(), (std::vector<std::string>{"2:A.WK4", "5:B.WK4", "5:C.WK4|PRINTER"}));
}

TEST_F(ReceiveTest, ABusyInstanceAnswersOnlyThePing)
{
    app->flags &= ~kTKApplNotModal;  // a modal state runs
    // The ping is answered with 0 even now, so a second start can tell a busy instance from one
    // that is not there.
    EXPECT_EQ(Ask(kVRDReqPing, nullptr, 0), 0u);
    EXPECT_EQ(Ask(kVRDReqOpen, "A.WK4", 6), 1u);
    EXPECT_TRUE(Queued().empty());
    app->flags |= kTKApplNotModal;
    // The refusal is not remembered: the same request passes once the flag is back.
    EXPECT_EQ(Ask(kVRDReqOpen, "A.WK4", 6), 0u);
}

TEST_F(ReceiveTest, PayloadsOfTheWrongFormAndOtherCodesAreRefused)
{
    EXPECT_EQ(Ask(kVRDReqOpen, "A.WK4", 5), 1u);
    // The text itself is well formed, "A" with its terminator, so the unknown code is what gets
    // refused. Both requests are answered with 1 and not left without a reply.
    EXPECT_EQ(Ask(kVRDReqTemplateNamed + 1, "A", 2), 1u);
    EXPECT_TRUE(Queued().empty());
}

}  // namespace
