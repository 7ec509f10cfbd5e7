// The built-in provider: a message sent lands in the outbox Maildir and reads back with GMime
// with its recipients, subject, note and attachment; an address with a line break is refused.
#include "mail/mail.h"

#include "framework/kernel/tkcomponent.h"
#include "testsupport/scratchfolder.h"

#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32userdirs.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sends messages through the built-in provider and parses the files that appear in its outbox. The
// fixture registers the provider, loads it as a component library and binds its entries by name,
// as a real provider would be bound. Message fills a provider message from the fixture's buffers,
// a test adjusts it and sends it, and ReadOutbox checks the delivery and hands back the parsed
// mail. Drive C and the configuration folder both point to scratch folders, so the user's own
// files are not touched.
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

std::string Bytes(GMimeDataWrapper* content)
{
    GByteArray* bytes = g_byte_array_new();
    GMimeStream* out = g_mime_stream_mem_new_with_byte_array(bytes);
    // Without ownership the stream leaves the byte array alive when it is released, and the array
    // is still read after that.
    g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(out), FALSE);
    g_mime_data_wrapper_write_to_stream(content, out);
    g_object_unref(out);
    // The length is passed because the contents may hold zero bytes.
    std::string s(reinterpret_cast<const char*>(bytes->data), bytes->len);
    g_byte_array_free(bytes, TRUE);
    return s;
}

class OutboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.Path().empty());
        W32SetDrive('C', folder.Path());
        // The user's settings, where the Mail section would be: the test's own.
        config.SetEnv("XDG_CONFIG_HOME", config.Path());
        // Registered before the load, as the component's library name has to lead to the built-in
        // provider.
        MLRegisterOutboxProvider();
        module = LoadLibraryA(VKMGetComponentLibraryName(kMLProviderComponent));
        ASSERT_NE(module, 0u);
// The member's own name is used as the name of the export, so the two can't differ. An entry that
// is not found stays null.
#define ML_TEST_BIND(member) \
    entries.member = reinterpret_cast<decltype(entries.member)>(GetProcAddress(module, #member));
        ML_PROVIDER_ENTRIES(ML_TEST_BIND)
#undef ML_TEST_BIND
        ASSERT_EQ(entries.mailRegister(&handle, 9, "EN"), 0u);
        std::ofstream(folder.Path() + "/book.vyn", std::ios::binary) << attachment;
    }
    void TearDown() override
    {
        // The entry is a function of the module, so it is called before the module is freed.
        entries.mailUnregister(&handle);
        FreeLibrary(module);
        W32SetDrive('C', "");
    }
    // A message to the recipients (name, address), the workbook attached.
    MailMessage Message(std::vector<MailRecipientEntry>& to)
    {
        // The message owns nothing: it points into the recipient vector and the fixture's buffers.
        // The vector must outlive it, it must not go to MLFreeMessage, and a later call changes
        // the path that an earlier message sees.
        MailMessage m;
        m.recipientsPresent = 1;
        m.recipients = to.data();
        m.recipientCount = m.recipientCapacity = uint16_t(to.size());
        m.subject = subject;
        m.note = note;
        m.attachmentsPresent = 1;
        m.attachmentCount = 1;
        m.attachmentNames = names;
        m.attachmentFileFlag = 1;
        m.filePath = paths;
        path = W32LinuxToDos(folder.Path() + "/book.vyn");
        paths[0] = path.data();
        return m;
    }
    // Expects exactly one message in the outbox, so a test that sends several must empty the
    // folder in between. It returns null when the count is wrong, which callers have to test;
    // otherwise the caller releases the message.
    GMimeMessage* ReadOutbox()
    {
        std::vector<std::string> sent = Files(MLOutboxFolder() + "/new");
        EXPECT_EQ(sent.size(), 1u);
        // A Maildir message is written in tmp and then moved to new, so a finished delivery leaves
        // nothing in tmp.
        EXPECT_TRUE(Files(MLOutboxFolder() + "/tmp").empty());
        if (sent.size() != 1) return nullptr;
        struct stat st {};
        EXPECT_EQ(stat(sent[0].c_str(), &st), 0);
        // Only the owner may read or write the stored mail.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        GMimeStream* stream = g_mime_stream_fs_open(sent[0].c_str(), O_RDONLY, 0, nullptr);
        GMimeParser* parser = g_mime_parser_new_with_stream(stream);
        GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
        g_object_unref(parser);
        g_object_unref(stream);
        return message;
    }

    ScratchFolder folder{"outbox"};
    ScratchFolder config{"config"};
    uint32_t module = 0, handle = 0;
    MLProviderEntries entries;
    // The length is given because of the zero byte in the text: 3 letters, 3 control bytes and 8
    // letters make 14. Without it the string would end after "VYN".
    std::string attachment = std::string("VYN\0\x01\x02workbook", 14);
    // The accented letters can't stand in a plain ASCII header, and the equals sign has a meaning
    // of its own in encoded ones, so reading this back tests the encoding both ways.
    char subject[32] = "Quarter = 1 \xc3\xa9t\xc3\xa9";
    char note[32] = "Please look at it.";
    char attachmentName[40] = "Budget r\xc3\xa9sum\xc3\xa9.vyn";
    char* names[1] = {attachmentName};
    std::string path;
    char* paths[1] = {nullptr};
};

TEST_F(OutboxTest, SentMessageReadsBackWhole)
{
    char ann[] = "Ann Lee", annAddress[] = "ann@example.org", bob[] = "bob@example.org";
    std::vector<MailRecipientEntry> to(2);
    to[0].name = ann;
    to[0].address = annAddress;
    // The second recipient gets no address, so the name has to serve as one.
    to[1].name = bob;
    MailMessage m = Message(to);
    MailSendResult result;
    ASSERT_EQ(entries.mailSetDate(&m), 0u);
    ASSERT_EQ(entries.mailSendEx(handle, &m, &result), 0u);
    GMimeMessage* message = ReadOutbox();
    ASSERT_NE(message, nullptr);
    InternetAddressList* recipients = g_mime_message_get_to(message);
    ASSERT_EQ(internet_address_list_length(recipients), 2);
    // The list and its addresses belong to the message; releasing the message at the end is
    // enough.
    auto* first = INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(recipients, 0));
    EXPECT_STREQ(internet_address_get_name(INTERNET_ADDRESS(first)), "Ann Lee");
    EXPECT_STREQ(internet_address_mailbox_get_addr(first), "ann@example.org");
    EXPECT_STREQ(internet_address_mailbox_get_addr(
                     INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(recipients, 1))),
                 "bob@example.org");
    EXPECT_STREQ(g_mime_message_get_subject(message), subject);
    GMimeObject* body = g_mime_message_get_mime_part(message);
    ASSERT_TRUE(GMIME_IS_MULTIPART(body));
    ASSERT_EQ(g_mime_multipart_get_count(GMIME_MULTIPART(body)), 2);
    GMimeObject* text = g_mime_multipart_get_part(GMIME_MULTIPART(body), 0);
    gchar* noteText = g_mime_text_part_get_text(GMIME_TEXT_PART(text));
    EXPECT_STREQ(noteText, note);
    // Unlike the parts, the text is a new string that the caller frees.
    g_free(noteText);
    GMimePart* part = GMIME_PART(g_mime_multipart_get_part(GMIME_MULTIPART(body), 1));
    EXPECT_STREQ(g_mime_part_get_filename(part), attachmentName);
    // Compared as bytes with their length, so a change to the zero byte or the control bytes would
    // show.
    EXPECT_EQ(Bytes(g_mime_part_get_content(part)), attachment);
    g_object_unref(message);
}

// On a route the index counts from 0, so 1 picks the second recipient; the first must not appear
// among the addressees. A header with the route position marks such a message.
TEST_F(OutboxTest, RouteGoesToTheCurrentRecipientOnly)
{
    char ann[] = "ann@example.org", bob[] = "bob@example.org";
    std::vector<MailRecipientEntry> to(2);
    to[0].name = ann;
    to[1].name = bob;
    MailMessage m = Message(to);
    m.routeFlag = 1;
    m.currentIndex = 1;
    MailSendResult result;
    ASSERT_EQ(entries.mailSendEx(handle, &m, &result), 0u);
    GMimeMessage* message = ReadOutbox();
    ASSERT_NE(message, nullptr);
    InternetAddressList* recipients = g_mime_message_get_to(message);
    ASSERT_EQ(internet_address_list_length(recipients), 1);
    EXPECT_STREQ(internet_address_mailbox_get_addr(
                     INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(recipients, 0))),
                 "bob@example.org");
    EXPECT_NE(g_mime_object_get_header(GMIME_OBJECT(message), "X-Vyn-Route-Position"), nullptr);
    g_object_unref(message);
}

TEST_F(OutboxTest, LineBreakInAnAddressIsRefused)
{
    // Both line endings are tried, as a bare line feed is enough to start a new header line.
    const char* addresses[] = {"ann@example.org\r\nBcc: eve@example.org", "ann@example.org\nX: y"};
    for (const char* address : addresses) {
        // The entry takes a pointer to writable text, so the constant is copied first.
        std::string copy = address;
        std::vector<MailRecipientEntry> to(1);
        to[0].name = copy.data();
        MailMessage m = Message(to);
        MailSendResult result;
        EXPECT_EQ(MLProviderErrorCode(uint16_t(entries.mailSendEx(handle, &m, &result))), 0x8025C11Du)
            << address;
        // The refusal must come before delivery: an error together with a stored message would
        // still be wrong.
        EXPECT_TRUE(Files(MLOutboxFolder() + "/new").empty());
    }
}

// A line break in the subject does not stop the send as one in an address does. The message goes
// out, and the text after the break must not turn into a header of its own.
TEST_F(OutboxTest, SubjectStaysOneLine)
{
    char bob[] = "bob@example.org";
    std::vector<MailRecipientEntry> to(1);
    to[0].name = bob;
    MailMessage m = Message(to);
    // The message points at this buffer, so changing it after Message still changes the subject
    // that is sent. The text takes 29 of the 32 bytes with its end mark.
    std::strcpy(subject, "Totals\r\nBcc: eve@example.org");
    MailSendResult result;
    ASSERT_EQ(entries.mailSendEx(handle, &m, &result), 0u);
    GMimeMessage* message = ReadOutbox();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(g_mime_object_get_header(GMIME_OBJECT(message), "Bcc"), nullptr);
    // The parsed address list is checked besides the raw header, so a blind copy can't hide in
    // either.
    EXPECT_EQ(internet_address_list_length(g_mime_message_get_bcc(message)), 0);
    g_object_unref(message);
}

// A single space stands for a note that was not typed, so the text part must come out empty. The
// message still has its attachment, which is why the body is read as a multipart.
TEST_F(OutboxTest, PlainMailHasNoRouteAndNoNoteOfASpace)
{
    char bob[] = "bob@example.org", space[] = " ";
    std::vector<MailRecipientEntry> to(1);
    to[0].name = bob;
    MailMessage m = Message(to);
    m.note = space;  // what the record holds when no note was typed
    ASSERT_EQ(entries.mailSend(handle, &m), 0u);
    GMimeMessage* message = ReadOutbox();
    ASSERT_NE(message, nullptr);
    GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
    // Every header is compared by its beginning, since a single route header of whatever ending
    // would be wrong in plain mail.
    for (int i = 0; i < g_mime_header_list_get_count(headers); ++i)
        EXPECT_NE(std::string(g_mime_header_get_name(g_mime_header_list_get_header_at(headers, i)))
                      .rfind("X-Vyn-Route-", 0),
                  0u);
    GMimeObject* text = g_mime_multipart_get_part(GMIME_MULTIPART(g_mime_message_get_mime_part(message)), 0);
    gchar* noteText = g_mime_text_part_get_text(GMIME_TEXT_PART(text));
    EXPECT_STREQ(noteText, "");
    g_free(noteText);
    g_object_unref(message);
}

// The provider is registered before win.ini is written, and each case changes that file, so the
// sender has to be worked out at the send. Name and address fall back separately: a section with
// only a user keeps that name but gets the address built from the log-in name and the host.
TEST_F(OutboxTest, SenderIsTheMailSectionsElseTheUsersOwn)
{
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    std::string fullName = pw->pw_gecos ? pw->pw_gecos : "";
    // The full name is the part before the first comma: "Ann Lee,Room 5" gives "Ann Lee". Without
    // a comma the whole text is kept.
    fullName = fullName.substr(0, fullName.find(','));
    char host[256] = "";
    // One byte less than the buffer is offered, so the final zero stays even if the host name is
    // cut.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    struct Case {
        const char* name;
        const char* profile;  // the user's win.ini, or none
        std::string from, address;
    };
    const Case cases[] = {
        {"no Mail section", nullptr, fullName.empty() ? pw->pw_name : fullName,
         std::string(pw->pw_name) + "@" + host},
        {"the section's user and address", "[Mail]\nUser=Ann Lee\nAddress=ann@example.org\n", "Ann Lee",
         "ann@example.org"},
        {"a user without an address", "[Mail]\nUser=Ann Lee\n", "Ann Lee",
         std::string(pw->pw_name) + "@" + host},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ini = W32UserConfigDir() + "/win.ini";
        // The file stream is a temporary that closes at the end of its statement, so the settings
        // are on disk before the send. The case without a section removes the file that an earlier
        // one may have left.
        if (c.profile)
            std::ofstream(ini) << c.profile;
        else
            unlink(ini.c_str());
        char bob[] = "bob@example.org";
        std::vector<MailRecipientEntry> to(1);
        to[0].name = bob;
        MailMessage m = Message(to);
        ASSERT_EQ(entries.mailSend(handle, &m), 0u);
        GMimeMessage* message = ReadOutbox();
        ASSERT_NE(message, nullptr);
        InternetAddressList* from = g_mime_message_get_from(message);
        ASSERT_EQ(internet_address_list_length(from), 1);
        InternetAddress* sender = internet_address_list_get_address(from, 0);
        // A sender without a name gives null, which std::string can't be built from.
        EXPECT_EQ(std::string(internet_address_get_name(sender) ? internet_address_get_name(sender) : ""),
                  c.from);
        EXPECT_EQ(std::string(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(sender))),
                  c.address);
        g_object_unref(message);
        // ReadOutbox accepts one message only, so each case clears its own before the next send.
        for (const std::string& sent : Files(MLOutboxFolder() + "/new")) unlink(sent.c_str());
    }
    unlink((W32UserConfigDir() + "/win.ini").c_str());
}

}  // namespace
