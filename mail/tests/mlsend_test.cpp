// Sending a workbook over a scripted provider: the provider's renames and drops, its dialog
// taken or skipped, a cancel, a refused log-in, and the temporary file gone every time.
#include "mail/mail.h"
#include "mail/tests/scripted_provider.h"

#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "platform/win32/w32path.h"
#include "shell/vrdframeworktool.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Given as argument 7, this asks for a route; the tests that leave the argument out send plain
// mail.
constexpr int32_t kRouted = 257;

// Sends through a routing object inside a real container while the scripted provider answers. A
// test fills gScript with statuses, calls the send, and then compares what the provider saw with
// what the routing object kept.
class SendTest : public ShellLanguageTest {
protected:
    void SetUp() override
    {
        ShellLanguageTest::SetUp();
        // Drive C is mapped to the test's own directory, so paths on that drive land there;
        // TearDown removes the mapping.
        W32SetDrive('C', root);
        TKUndoCreate();
        tool = ScriptedTool();
        container = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNVardle(nullptr, 0);
        routing =
            static_cast<MailcDSet*>(tool->CreateObject(kMailcDSetId, container, nullptr, kTKAllocUnmanaged));
        ASSERT_NE(routing, nullptr);
    }
    // The routing object goes before the container it was created in, and both go before the tool
    // that made it. If SetUp stopped early, the pointers not yet set are null and deleting them
    // does nothing.
    void TearDown() override
    {
        delete routing;
        delete container;
        DropScriptedTool(tool);
        TKUndoTerminate();
        W32SetDrive('C', {});
        ShellLanguageTest::TearDown();
    }
    // The code the send raised (0: none), with the attachment gone afterwards.
    uint32_t Send15(const Arguments& a)
    {
        const uint32_t code =
            TKCatch([&] { routing->Send15(a.values.data(), uint32_t(a.values.size())); }).code;
        // Either the provider was never given an attachment, or the file at the path it saw no
        // longer exists. This is checked after failed sends too, as is the release of the message
        // below.
        struct stat st {};
        EXPECT_TRUE(gScript.attachmentPath.empty() || stat(gScript.attachmentPath.c_str(), &st) != 0);
        EXPECT_EQ(routing->message, nullptr);
        return code;
    }

    MailTool* tool = nullptr;
    VRDcCNVardle* container = nullptr;
    MailcDSet* routing = nullptr;
};

TEST_F(SendTest, TheProvidersAnswersToASendOfARoute)
{
    // One routing object serves all the cases in turn, so a slip left by one case is there when
    // the next begins. The third case thus also shows that the slip kept by the second is dropped.
    struct Case {
        const char* name;
        std::deque<uint16_t> statuses;
        uint32_t code;
        std::vector<std::string> sentTo;
        std::vector<std::string> slip;  // the recipients the slip keeps; none: no slip
    };
    const Case cases[] = {
        {"a rename, then sent: the slip carries the new name",
         {kMLStatusRenamed, 0},
         0,
         {"ann", "carol"},
         {"carol", "bob", "eve"}},
        {"a second rename of the same recipient fails the send",
         {kMLStatusRenamed, kMLStatusRenamed},
         kMLErrProvider,
         {"ann", "carol"},
         {"carol", "bob", "eve"}},
        {"every recipient dropped: the route ends without a report",
         {kMLStatusDropped, kMLStatusDropped, kMLStatusDropped},
         0,
         {"ann", "bob", "eve"},
         {}},
        {"the provider stops the route", {kMLStatusStopRoute}, 0, {"ann"}, {}},
        {"a failure is reported with its code", {5}, kMLErrProvider5, {"ann"}, {"ann", "bob", "eve"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gScript = {};
        // Each send to a recipient takes the next status. After a rename the same recipient is
        // tried again under the new name, so ann and carol are two sends for one place in the
        // route.
        gScript.sendStatus = c.statuses;
        Arguments a(15);
        // Argument 0 names the recipients and argument 14 keeps the provider's dialog away.
        // Without the latter, Send15 runs the dialog even when recipients are given.
        a.Text(0, "ann, bob, eve").Number(7, kRouted).Number(14, 1);
        EXPECT_EQ(Send15(a), c.code);
        EXPECT_EQ(gScript.sentTo, c.sentTo);
        EXPECT_EQ(gScript.dialogs, 0u);
        // One true for each send: the attachment existed every time the provider was called,
        // although it is gone once Send15 returns.
        EXPECT_EQ(gScript.fileThere, std::vector<bool>(c.sentTo.size(), true));
        EXPECT_EQ(routing->routeUnderWay, 0u);
        std::vector<std::string> kept;
        // No slip, or one without a list, leaves kept empty, which is what the cases with an empty
        // last field expect.
        if (routing->slip && routing->slip->list)
            for (const MailRecipient& r : routing->slip->list->recipients) kept.push_back(r.name);
        EXPECT_EQ(kept, c.slip);
    }
}

TEST_F(SendTest, TheProvidersDialogRunsUnlessTheSendHasRecipientsAndSaysSo)
{
    struct Case {
        const char* name;
        bool send;  // Send rather than Send15
        const char* recipients;
        uint32_t dialogs;
        const char* sentTo;
    };
    const Case cases[] = {
        {"Send with a recipient", true, "ann", 0, "ann"},
        {"Send without recipients", true, nullptr, 1, "dan"},
        {"Send15 with a recipient", false, "ann", 1, "ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gScript = {};
        // Send takes 14 arguments and Send15 one more, the one that can turn the dialog off. It is
        // left out here, so Send15 shows the dialog although it has a recipient.
        Arguments a(c.send ? 14 : 15);
        // With no recipients the argument stays missing, and the one address sent to, dan, comes
        // from the dialog.
        if (c.recipients) a.Text(0, c.recipients);
        const uint32_t code = TKCatch([&] {
                                  if (c.send)
                                      routing->Send(a.values.data(), uint32_t(a.values.size()));
                                  else
                                      routing->Send15(a.values.data(), uint32_t(a.values.size()));
                              }).code;
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(gScript.dialogs, c.dialogs);
        EXPECT_EQ(gScript.sentTo, std::vector<std::string>{c.sentTo});
        EXPECT_EQ(routing->plainMailSent, 1u);
        EXPECT_EQ(routing->slip, nullptr);
    }
}

TEST_F(SendTest, ACancelEndsQuietlyAndARefusedLogInIsReported)
{
    struct Case {
        const char* name;
        uint16_t login, dialog;
        uint32_t code;
    };
    const Case cases[] = {
        {"the log-in cancelled", kMLStatusCancelled, 0, 0},
        {"the dialog cancelled", 0, kMLStatusCancelled, 0},
        {"the log-in refused", 3, 0, kMLErrProvider3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gScript = {};
        gScript.loginStatus = c.login;
        gScript.dialogStatus = c.dialog;
        // The second case gets past the log-in and leaves this at 1, so it is cleared to let every
        // case start logged out.
        tool->loggedIn = 0;
        Arguments a(15);
        EXPECT_EQ(Send15(a), c.code);
        EXPECT_TRUE(gScript.sentTo.empty());
        // A log-in that worked is kept even when the dialog after it is cancelled.
        EXPECT_EQ(tool->loggedIn, c.login == 0 ? 1u : 0u);
        EXPECT_EQ(routing->plainMailSent, 0u);
    }
}

TEST_F(SendTest, TheArgumentsMakeTheMessage)
{
    Arguments a(15);
    // Names may be parted by semicolons as well as by the commas used above. There are two names
    // but one address, so ann gets the address and bob none.
    a.Text(0, "ann; bob").Text(1, "ann@example.org").Text(2, "0").Text(3, "Budget").Number(5, 256);
    a.Number(7, kRouted).Number(8, 1).Text(10, "reply").Number(12, 5).Number(13, 0);
    MailMessage* m = routing->MessageFromArguments(a.values.data(), uint32_t(a.values.size()));
    ASSERT_EQ(m->recipientCount, 2u);
    EXPECT_STREQ(m->recipients[0].name, "ann");
    EXPECT_STREQ(m->recipients[0].address, "ann@example.org");
    EXPECT_STREQ(m->recipients[1].name, "bob");
    EXPECT_EQ(m->recipients[1].address, nullptr);
    EXPECT_STREQ(m->note, " ");  // "0" counts as missing
    EXPECT_STREQ(m->subject, " ");
    ASSERT_EQ(m->attachmentCount, 1u);
    EXPECT_STREQ(m->attachmentNames[0], "Budget");
    EXPECT_EQ(m->wordH, 0u);
    EXPECT_EQ(m->routeFlag, 1u);
    EXPECT_EQ(m->returnFlag, 1u);
    EXPECT_EQ(m->wordC, 1u);
    EXPECT_EQ(m->replyFlag, 1u);
    EXPECT_STREQ(m->reply->name, "reply");
    EXPECT_EQ(m->wordE, 0u);
    EXPECT_EQ(m->wordB, 0u);
    EXPECT_EQ(m->wordG, 1u);
    // The caller owns the message from MessageFromArguments, so it is freed before m is used for
    // the next one.
    MLFreeMessage(m);

    Arguments none(0);
    // With no arguments wordH, wordE, wordB and the provider's dialog are on, while the route flag
    // and wordC are off. The first message turned each of these five words the other way.
    m = routing->MessageFromArguments(none.values.data(), 0);
    EXPECT_EQ(m->recipientCount, 0u);
    EXPECT_EQ(m->wordH, 1u);
    EXPECT_EQ(m->routeFlag, 0u);
    EXPECT_EQ(m->wordC, 0u);
    EXPECT_EQ(m->wordE, 1u);
    EXPECT_EQ(m->wordB, 1u);
    EXPECT_EQ(routing->useProviderDialog, 1u);
    MLFreeMessage(m);
}

}  // namespace
