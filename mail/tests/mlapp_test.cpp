// The application's mail object over a scripted provider: plain mail with and without the
// provider's dialog, the renames, the provider's set-up, the log-in texts and the reader.
#include "mail/mail.h"
#include "mail/tests/scripted_provider.h"

#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/win32/w32dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Drives the application's mail object through its commands and checks what reached the scripted
// provider. The fixture builds a tool over that provider and a mail object over the tool. A test
// sets the answers in gScript, fills the numbered arguments and calls Run, which turns a raised
// error into its code. What was sent, how often the dialog ran and what the user record holds then
// show the outcome. gScript is shared state, so the loops reset what an earlier case left in it.
class MailObjectTest : public ShellLanguageTest {
protected:
    void SetUp() override
    {
        ShellLanguageTest::SetUp();
        W32SetDrive('C', root);
        TKUndoCreate();
        tool = ScriptedTool();
        tool->entries.mailQueryConfiguration = &QueryConfiguration;
        tool->entries.mailRead = &Read;
        mail = static_cast<MlApcDSet*>(tool->CreateObject(kMlApcDSetId, nullptr, nullptr, kTKAllocUnmanaged));
        ASSERT_NE(mail, nullptr);
    }
    void TearDown() override
    {
        // The test deletes the object itself, and before the tool it was created over.
        delete mail;
        DropScriptedTool(tool);
        TKUndoTerminate();
        W32SetDrive('C', {});
        ShellLanguageTest::TearDown();
    }
    // The code the command raised (0: none); no message is left behind.
    uint32_t Run(uint32_t command, Arguments& a)
    {
        const uint32_t code =
            TKCatch([&] {
                TKExecuteCommand(mail, nullptr, command, a.values.data(), uint32_t(a.values.size()), 0, 0);
            }).code;
        // Checked after a raised command as well: a failed send must let go of its message just as
        // a successful one does.
        EXPECT_EQ(mail->message, nullptr);
        return code;
    }
    const char* Field(uint32_t offset) const { return static_cast<const char*>(tool->userRecord) + offset; }

    MailTool* tool = nullptr;
    MlApcDSet* mail = nullptr;
};

// The dialog is skipped only when there is a real recipient and, for the nine-argument command,
// the ninth says so. The recipient "0" counts as none, so the dialog runs and its "dan" is used.
// In the last case the dialog runs although "ann" is given, and "ann" is kept.
TEST_F(MailObjectTest, TheProvidersDialogRunsUnlessTheMailHasRecipientsAndSaysSo)
{
    struct Case {
        const char* name;
        uint32_t command;
        const char* recipients;
        int32_t ninth;  // 0: missing
        uint32_t dialogs;
        const char* sentTo;
    };
    const Case cases[] = {
        {"SendMail with a recipient", kMLCmdSendMail, "ann", 0, 0, "ann"},
        {"SendMail without recipients", kMLCmdSendMail, nullptr, 0, 1, "dan"},
        {"SendMail with the recipient \"0\"", kMLCmdSendMail, "0", 0, 1, "dan"},
        {"SendMail9 with a recipient and a ninth of 1", kMLCmdSendMail9, "ann", 1, 0, "ann"},
        {"SendMail9 with a recipient, the ninth missing", kMLCmdSendMail9, "ann", 0, 1, "ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gScript = {};
        // The ninth argument has index 8, so only the longer command has room for it.
        Arguments a(c.command == kMLCmdSendMail ? 8 : 9);
        if (c.recipients) a.Text(0, c.recipients);
        if (c.ninth) a.Number(8, c.ninth);
        EXPECT_EQ(Run(c.command, a), 0u);
        EXPECT_EQ(gScript.dialogs, c.dialogs);
        EXPECT_EQ(gScript.sentTo, std::vector<std::string>{c.sentTo});
    }
}

// With the statuses renamed, renamed the first send goes to "ann", the new name "carol" is taken
// and the second send goes to "carol". The second rename is then not taken, so the command raises
// kMLErrProvider instead of sending a third time.
TEST_F(MailObjectTest, ARenameIsTakenOnceAndASecondOneFailsTheSend)
{
    struct Case {
        const char* name;
        std::deque<uint16_t> statuses;
        uint32_t code;
    };
    const Case cases[] = {
        {"renamed, then sent", {kMLStatusRenamed, 0}, 0},
        {"renamed twice", {kMLStatusRenamed, kMLStatusRenamed}, kMLErrProvider},
        {"refused", {5}, kMLErrProvider5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gScript = {};
        gScript.sendStatus = c.statuses;
        Arguments a(8);
        a.Text(0, "ann");
        EXPECT_EQ(Run(kMLCmdSendMail, a), c.code);
        std::vector<std::string> sent = {"ann"};
        // Both rename cases send twice; the refused one stops after "ann".
        if (c.statuses.front() == kMLStatusRenamed) sent.push_back("carol");
        EXPECT_EQ(gScript.sentTo, sent);
    }
}

// The seventh argument has index 6. The first case scripts a status of 3 that would fail a check,
// so its code of 0 shows that no check was made. An answer of 0 with status 0 is no error: the
// user gets a box, the code stays 0 and nothing is sent.
TEST_F(MailObjectTest, TheSetUpIsCheckedWhenTheSeventhAsks)
{
    struct Case {
        const char* name;
        int32_t seventh;
        uint16_t status;
        uint32_t answer;
        uint32_t code;
        size_t sends;
    };
    const Case cases[] = {
        {"not checked", kMLAttachNothing, 3, 0, 0, 1},
        {"set up", kMLAttachNothingChecked, 0, 1, 0, 1},
        {"not set up: a box, nothing sent", kMLAttachNothingChecked, 0, 0, 0, 0},
        {"the check fails", kMLAttachNothingChecked, 3, 1, kMLErrProvider3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gScript = {};
        gScript.configurationStatus = c.status;
        gScript.configurationAnswer = c.answer;
        // The box's text is the tool's, whose language module this test does not load.
        if (c.answer == 0 && c.status == 0) W32QueueMessageBoxAnswer(IDOK, "");
        Arguments a(8);
        a.Text(0, "ann").Number(6, c.seventh);
        EXPECT_EQ(Run(kMLCmdSendMail, a), c.code);
        EXPECT_EQ(gScript.sentTo.size(), c.sends);
        // A box that no answer was queued for would be listed here, so a failing check must raise
        // its code without showing one.
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    }
}

TEST_F(MailObjectTest, TheWorkbookGoesOnlyWithAnActiveOne)
{
    // Without a workbook to save there is nothing to attach: the send fails before the provider.
    Arguments a(8);
    a.Text(0, "ann").Number(6, kMLAttachWorkbook);
    EXPECT_EQ(Run(kMLCmdSendMail, a), uint32_t(kTKErrWriteFailed));
    EXPECT_TRUE(gScript.sentTo.empty());
}

// An empty text and a missing one differ: the empty note becomes a single space, while without
// arguments the note stays null. There are two names but one address, so the second recipient's
// address is null.
TEST_F(MailObjectTest, TheMessageOfTheArguments)
{
    Arguments a(9);
    a.Text(0, "ann; bob").Text(1, "ann@example.org").Text(2, "").Text(3, "Budget").Number(4, 1);
    a.Number(5, 256).Number(7, 0);
    // Starts as true so that the false below must have come from the call.
    bool check = true;
    MailMessage* m = mail->MessageFromArguments(a.values.data(), uint32_t(a.values.size()), &check);
    EXPECT_FALSE(check);
    ASSERT_EQ(m->recipientCount, 2u);
    EXPECT_STREQ(m->recipients[0].address, "ann@example.org");
    EXPECT_EQ(m->recipients[1].address, nullptr);
    EXPECT_STREQ(m->note, " ");  // present but empty
    EXPECT_STREQ(m->subject, " ");
    EXPECT_STREQ(m->attachmentNames[0], "Budget");
    EXPECT_EQ(m->wordF, 1u);
    EXPECT_EQ(m->wordH, 0u);
    EXPECT_EQ(m->wordB, 0u);
    EXPECT_EQ(m->wordG, 1u);
    EXPECT_EQ(m->routeFlag, 0u);
    EXPECT_EQ(m->attachmentFileFlag, 0u);
    // The ninth argument was left out, so the dialog is wanted in spite of the two recipients.
    EXPECT_EQ(mail->useProviderDialog, 1u);
    // The message belongs to the caller here, so each one is freed before the pointer is used
    // again.
    MLFreeMessage(m);

    Arguments none(0);
    m = mail->MessageFromArguments(none.values.data(), 0, &check);
    EXPECT_EQ(m->recipientCount, 0u);
    EXPECT_EQ(m->note, nullptr);  // missing
    EXPECT_EQ(m->attachmentCount, 0u);
    EXPECT_EQ(m->wordH, 1u);
    EXPECT_EQ(m->wordB, 1u);
    MLFreeMessage(m);
}

// A cancel and a refusal differ in the code, 0 against kMLErrProvider3, but both must leave the
// tool logged out and every byte of the record zero, the given password included.
TEST_F(MailObjectTest, UserLoginFillsTheRecordAndACancelClearsIt)
{
    Arguments a(3);
    a.Text(0, "ann").Text(1, "secret").Text(2, "Work");
    gScript.loginStatus = 0;
    EXPECT_EQ(Run(kMLCmdUserLogin, a), 0u);
    EXPECT_EQ(tool->loggedIn, 1u);
    // The provider's log-in answers with its own name; the other fields keep what was given.
    EXPECT_STREQ(Field(276), "Work");
    EXPECT_STREQ(Field(532), "secret");

    struct Case {
        const char* name;
        uint16_t status;
        uint32_t code;
    };
    const Case cases[] = {{"cancelled", kMLStatusCancelled, 0}, {"refused", 3, kMLErrProvider3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The successful log-in above set this; cleared, it shows that the failing log-in does not
        // set it again.
        tool->loggedIn = 0;
        gScript.loginStatus = c.status;
        EXPECT_EQ(Run(kMLCmdUserLogin, a), c.code);
        EXPECT_EQ(tool->loggedIn, 0u);
        const auto* record = static_cast<const uint8_t*>(tool->userRecord);
        EXPECT_TRUE(std::all_of(record, record + kMLUserRecordBytes, [](uint8_t b) { return b == 0; }));
    }
}

// The name is 254 letters, a two-byte character and a tail. A cut after 255 bytes would keep only
// the first byte of that character, so the whole character is dropped and 254 letters remain.
TEST_F(MailObjectTest, UserLoginCutsALongNameToItsField)
{
    // This log-in leaves the record alone, so the fields hold exactly what the command wrote.
    tool->entries.mailLogin = [](uint32_t, void*) -> uint32_t { return 0; };
    const std::string longName = std::string(254, 'n') + "\xc3\xa9" + "tail";
    Arguments a(3);
    a.Text(0, longName.c_str());
    EXPECT_EQ(Run(kMLCmdUserLogin, a), 0u);
    EXPECT_EQ(std::string(Field(kMLUserNameOffset)), std::string(254, 'n'));  // not half a character
    // The next text field is still empty, so the long name did not run over into it.
    EXPECT_EQ(Field(276)[0], 0);
}

// Without the waiting mark the command succeeds and does not call the provider. With it the
// provider is called once, and the mark is cleared even when nothing was read and the command
// raises.
TEST_F(MailObjectTest, ReadMailOnlyWhenMailWaits)
{
    Arguments none(0);
    EXPECT_EQ(Run(kMLCmdReadMail, none), 0u);
    EXPECT_EQ(gScript.reads, 0u);

    struct Case {
        const char* name;
        uint32_t answer, code;
    };
    const Case cases[] = {{"read", 1, 0}, {"nothing read", 0, kMLErrNothingRead}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gScript.reads = 0;
        gScript.readAnswer = c.answer;
        // Set again for each case, since the command clears it.
        tool->mailWaitingShown = 1;
        EXPECT_EQ(Run(kMLCmdReadMail, none), c.code);
        EXPECT_EQ(gScript.reads, 1u);
        EXPECT_EQ(tool->mailWaitingShown, 0u);
    }
}

}  // namespace
