// File > Send... as a person uses it: the recipient, subject and note typed into the send
// dialog, OK, and the outbox holds one mail whose attachment opens as the same workbook;
// Cancel sends nothing, nor does a recipient that is no address. A script's plain mail through
// the application carries the active workbook.
#include "road_dialog_steps.h"
#include "road_fixture.h"

#include "dialogs/dlgmailsend.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"
#include "mail/mlapp.h"
#include "mail/mloutbox.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"
#include "shell/vrdappl.h"

#include <gmime/gmime.h>

#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Files(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir))
            if (e->d_name[0] != '.') names.push_back(folder + "/" + e->d_name);
        closedir(dir);
    }
    return names;
}

// What a mail of the outbox says: its recipient, subject and note, the attachment's name and
// bytes.
struct Sent {
    std::string to, from, subject, note, fileName, bytes;
    bool routed = false;  // it carries a route's headers
};

Sent Read(const std::string& file)
{
    Sent sent;
    GMimeStream* stream = g_mime_stream_fs_open(file.c_str(), O_RDONLY, 0, nullptr);
    if (!stream) return sent;
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    g_object_unref(stream);
    if (!message) return sent;
    InternetAddressList* to = g_mime_message_get_to(message);
    if (internet_address_list_length(to) == 1)
        sent.to = internet_address_mailbox_get_addr(
            INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(to, 0)));
    InternetAddressList* from = g_mime_message_get_from(message);
    if (internet_address_list_length(from) == 1)
        sent.from = internet_address_mailbox_get_addr(
            INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(from, 0)));
    sent.routed = g_mime_object_get_header(GMIME_OBJECT(message), "X-Vyn-Route-Words") != nullptr;
    sent.subject = g_mime_message_get_subject(message) ? g_mime_message_get_subject(message) : "";
    GMimeObject* body = g_mime_message_get_mime_part(message);
    if (GMIME_IS_MULTIPART(body) && g_mime_multipart_get_count(GMIME_MULTIPART(body)) == 2) {
        gchar* note =
            g_mime_text_part_get_text(GMIME_TEXT_PART(g_mime_multipart_get_part(GMIME_MULTIPART(body), 0)));
        sent.note = note ? note : "";
        g_free(note);
        GMimePart* part = GMIME_PART(g_mime_multipart_get_part(GMIME_MULTIPART(body), 1));
        sent.fileName = g_mime_part_get_filename(part) ? g_mime_part_get_filename(part) : "";
        GByteArray* bytes = g_byte_array_new();
        GMimeStream* out = g_mime_stream_mem_new_with_byte_array(bytes);
        g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(out), FALSE);
        g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(part), out);
        g_object_unref(out);
        sent.bytes.assign(reinterpret_cast<const char*>(bytes->data), bytes->len);
        g_byte_array_free(bytes, TRUE);
    }
    g_object_unref(message);
    return sent;
}

class RoadMail : public RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        W32SetDrive('C', root);
    }
    void TearDown() override
    {
        W32SetDrive('C', {});
        RoadTest::TearDown();
    }
    // File > Send..., the send dialog driven by the steps.
    void SendFromMenu(const std::vector<Step>& steps)
    {
        W32QueueModalAction([](HWND) { W32InputText("d"); });
        for (const Step& s : steps) W32QueueModalAction(s);
        Stroke('F', true);
        Turn();
    }
};

TEST_F(RoadMail, FileSendPutsTheWorkbookIntoTheOutboxAndCancelSendsNothing)
{
    ASSERT_TRUE(Start());
    // The tool loader finds the mail tool's entry by name; the main library also gives it as 16.
    HMODULE main = GetModuleHandleA("MAINVYNW.DLL");
    ASSERT_NE(GetProcAddress(main, "CORVEXToolCt"), nullptr);
    EXPECT_EQ(GetProcAddress(main, MAKEINTRESOURCEA(16)), GetProcAddress(main, "CORVEXToolCt"));
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("42");

    SendFromMenu({TypeInto(kDLGMailSendRecipients, "Ann Lee <ann@example.org>"), Press(2)});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_TRUE(Files(MLOutboxFolder() + "/new").empty()) << "a cancelled send left a mail";

    // A recipient that is no address is refused with a message, and nothing is sent.
    W32QueueMessageBoxAnswer(IDOK, "A recipient is not valid.");
    SendFromMenu({TypeInto(kDLGMailSendRecipients, "Ann <ann@"), Press(1)});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_TRUE(Files(MLOutboxFolder() + "/new").empty()) << "a refused recipient got a mail";

    SendFromMenu({TypeInto(kDLGMailSendRecipients, "Ann Lee <ann@example.org>"),
                  TypeInto(kDLGMailSendSubject, "Budget"), TypeInto(kDLGMailSendNote, "Please look"),
                  Press(1)});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    const std::vector<std::string> sent = Files(MLOutboxFolder() + "/new");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(Files(root + "/mailtmp").empty()) << "the send left its temporary file";
    const Sent mail = Read(sent[0]);
    EXPECT_EQ(mail.to, "ann@example.org");
    EXPECT_EQ(mail.subject, "Budget");
    EXPECT_EQ(mail.note, "Please look");
    EXPECT_EQ(mail.fileName, "Workbook.vyn");
    EXPECT_NE(mail.from.find('@'), std::string::npos) << mail.from;
    EXPECT_FALSE(mail.routed);
    ASSERT_FALSE(mail.bytes.empty());
    Stop();
    DisplayStop();

    // The attachment, saved as a file, opens as the workbook that was sent.
    std::ofstream(root + "/sent.vyn", std::ios::binary) << mail.bytes;
    ASSERT_TRUE(Start(root + "/sent.vyn"));
    EXPECT_EQ(CellNumber(Workbook(), 0, 0), 42);
}

// A script's plain mail through the application: the active workbook attached, no dialog as
// the mail has its recipient.
TEST_F(RoadMail, TheApplicationSendsPlainMailWithTheActiveWorkbook)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("7");
    TKValue args[8];
    for (TKValue& v : args) {
        TKValueInitRecord(&v);
        v.flags |= kTKValMissing;
    }
    args[0].flags = args[2].flags = args[6].flags = 0;
    TKValueSetString(&args[0], "bob@example.org", 0);
    TKValueSetString(&args[2], "The figures", 0);
    TKValueSet(&args[6], kMLAttachWorkbook, kTKValLong);
    EXPECT_EQ(TKCatch([&] { TKExecuteCommand(VRDGetApp(), nullptr, kMLCmdSendMail, args, 8, 0, 0); }).code,
              0u);
    for (TKValue& v : args) TKValueClear(&v);
    Turn();
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    const std::vector<std::string> sent = Files(MLOutboxFolder() + "/new");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(Files(root + "/mailtmp").empty()) << "the send left its temporary file";
    const Sent mail = Read(sent[0]);
    EXPECT_EQ(mail.to, "bob@example.org");
    EXPECT_EQ(mail.note, "The figures");
    EXPECT_FALSE(mail.routed);
    ASSERT_FALSE(mail.bytes.empty());
    Stop();
    DisplayStop();

    std::ofstream(root + "/mailed.vyn", std::ios::binary) << mail.bytes;
    ASSERT_TRUE(Start(root + "/mailed.vyn"));
    EXPECT_EQ(CellNumber(Workbook(), 0, 0), 7);
}

}  // namespace
