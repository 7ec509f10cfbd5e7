// The built-in mail provider: messages built with GMime into the outbox Maildir.
#include "mail/mloutbox.h"

#include "dialogs/dlgmailsend.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkframe.h"
#include "mail/mlmessage.h"
#include "mail/mlprovider.h"
#include "shell/vrdappl.h"
#include "shell/vrdsystemtool.h"

#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32profile.h"
#include "platform/win32/w32shell.h"

#include <gmime/gmime.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kStatusFailure = 1;
constexpr uint16_t kStatusFileNotFound = 8;  // an attached file is missing
constexpr uint16_t kStatusNoRecipient = 13;  // "there is no message": nothing to send it to
constexpr uint16_t kStatusBadRecipient = 23;  // an address that is not valid
constexpr uint32_t kSessionHandle = 1;
constexpr size_t kUserBytes = 256;

time_t gStamped = 0;  // set by mailSetDate for the next send

std::string ProfileText(const char* key)
{
    char buffer[kUserBytes] = "";
    GetProfileStringA("Mail", key, "", buffer, sizeof buffer);
    return buffer;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// The full name of a passwd entry: the first field of its comment, else empty.
std::string FullName(const passwd* pw)
{
    if (!pw || !pw->pw_gecos) return {};
    std::string gecos = pw->pw_gecos;
    return gecos.substr(0, gecos.find(','));
}

std::string HostName()
{
    char host[256] = "";
    if (gethostname(host, sizeof host - 1) != 0 || !*host) return "localhost";
    return host;
}

// The sender: the "Mail" profile section's User and Address; without them the user's full
// name and login name at this host, as the user's own mail would show them.
struct Identity {
    std::string name, address;
};
Identity Sender()
{
    Identity id{ProfileText("User"), ProfileText("Address")};
    const passwd* pw = getpwuid(getuid());
    const std::string login = pw && pw->pw_name ? pw->pw_name : "user";
    if (id.name.empty()) id.name = FullName(pw);
    if (id.name.empty()) id.name = login;
    if (id.address.empty() || HasLineBreak(id.address)) id.address = login + "@" + HostName();
    return id;
}

std::string UserName() { return Sender().name; }

// Provider texts come in the system's code page, which is UTF-8 here; anything else is read as
// Windows-1252 so that GMime always encodes valid UTF-8.
std::string Utf8(const char* text)
{
    if (!text) return {};
    if (g_utf8_validate(text, -1, nullptr)) return text;
    gchar* converted = g_convert(text, -1, "UTF-8", "WINDOWS-1252", nullptr, nullptr, nullptr);
    std::string out = converted ? converted : "";
    g_free(converted);
    return out;
}

std::string Trimmed(const char* text)
{
    std::string s = Utf8(text);
    size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

bool MakeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) == 0) return true;
    struct stat st {};
    return errno == EEXIST && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeMaildir(const std::string& root)
{
    std::string mail = root.substr(0, root.rfind('/'));
    return MakeFolder(mail) && MakeFolder(root) && MakeFolder(root + "/tmp") && MakeFolder(root + "/new") &&
           MakeFolder(root + "/cur");
}

// A Maildir file name that no other delivery of this or another process takes.
std::string UniqueName()
{
    static std::atomic<uint32_t> counter{0};
    std::string host = HostName();
    for (char& c : host)
        if (c == '/' || c == ':') c = '_';
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char name[384];
    std::snprintf(name, sizeof name, "%lld.M%ldP%dQ%u.%s", static_cast<long long>(now.tv_sec),
                  now.tv_nsec / 1000, int(getpid()), ++counter, host.c_str());
    return name;
}

void AddRecipient(GMimeMessage* message, const MailRecipientEntry& entry, bool* refused)
{
    std::string name = Trimmed(entry.name);
    std::string address = Trimmed(entry.address);
    if (address.empty()) address = name;
    // A line break in a name or an address would start a header of its own.
    if (HasLineBreak(name) || HasLineBreak(address) || address.empty()) {
        *refused = true;
        return;
    }
    g_mime_message_add_mailbox(message, GMIME_ADDRESS_TYPE_TO, name == address ? nullptr : name.c_str(),
                               address.c_str());
}

// The recipients as the send dialog shows them: "Name <address>", or the name alone.
std::string RecipientsText(const MailMessage& m)
{
    std::string text;
    for (uint16_t i = 0; m.recipients && i < m.recipientCount; ++i) {
        const std::string name = Trimmed(m.recipients[i].name), address = Trimmed(m.recipients[i].address);
        if (!text.empty()) text += ", ";
        text += address.empty() || address == name ? name : name + " <" + address + ">";
    }
    return text;
}

// The recipients typed into the send dialog, as GMime reads an address list; a text that is
// no list of mailboxes is refused.
std::vector<MailNameAddress> ParseRecipients(const std::string& text, bool* refused)
{
    std::vector<MailNameAddress> out;
    if (Trimmed(text.c_str()).empty()) return out;
    InternetAddressList* list =
        HasLineBreak(text) ? nullptr : internet_address_list_parse(nullptr, text.c_str());
    if (!list) {
        *refused = true;
        return out;
    }
    for (int i = 0; i < internet_address_list_length(list); ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        if (!INTERNET_ADDRESS_IS_MAILBOX(address)) {
            *refused = true;
            continue;
        }
        const char* mailbox = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
        const char* name = internet_address_get_name(address);
        if (!mailbox || !*mailbox) {
            *refused = true;
            continue;
        }
        out.push_back({name && *name ? name : mailbox, mailbox});
    }
    g_object_unref(list);
    return out;
}

void SetHeader(GMimeMessage* message, const char* name, const std::string& value)
{
    g_mime_object_set_header(GMIME_OBJECT(message), name, value.c_str(), "utf-8");
}

// The routing fields travel in headers of their own, so that a received message rebuilds the slip.
void AddRouteHeaders(GMimeMessage* message, const MailMessage& m)
{
    char words[160];
    std::snprintf(words, sizeof words, "%u %u %u %u %u %u %u %u %u %u", m.routeFlag, m.returnFlag, m.wordA,
                  m.wordB, m.wordC, m.wordD, m.wordE, m.wordF, m.wordG, unsigned(m.wordH));
    SetHeader(message, "X-Vyn-Route-Words", words);
    char position[40];
    std::snprintf(position, sizeof position, "%u %u", unsigned(m.recipientCount), unsigned(m.currentIndex));
    SetHeader(message, "X-Vyn-Route-Position", position);
    for (uint16_t i = 0; i < m.recipientCount && m.recipients; ++i) {
        const MailRecipientEntry& e = m.recipients[i];
        std::string name = Trimmed(e.name);
        if (HasLineBreak(name)) continue;
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u ", unsigned(e.stamp.year),
                      unsigned(e.stamp.month) + 1, unsigned(e.stamp.day), unsigned(e.stamp.hour),
                      unsigned(e.stamp.minute), unsigned(e.stamp.second));
        SetHeader(message, "X-Vyn-Route-Recipient", stamp + name);
    }
}

GMimeObject* AttachmentPart(const std::string& linuxPath, const std::string& fileName, uint16_t* status)
{
    int fd = open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        *status = kStatusFileNotFound;
        return nullptr;
    }
    GMimeStream* stream = g_mime_stream_fs_new(fd);  // owns fd
    GMimeDataWrapper* content = g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
    g_object_unref(stream);
    GMimePart* part = g_mime_part_new_with_type("application", "octet-stream");
    g_mime_part_set_content(part, content);
    g_object_unref(content);
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    g_mime_part_set_filename(part, fileName.c_str());
    return GMIME_OBJECT(part);
}

// Writes the message into tmp/ and renames it into new/.
uint16_t Deliver(GMimeMessage* message)
{
    std::string root = MLOutboxFolder();
    if (root.empty() || !MakeMaildir(root)) return kStatusFailure;
    std::string name = UniqueName();
    std::string temporary = root + "/tmp/" + name;
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return kStatusFailure;
    GMimeStream* out = g_mime_stream_fs_new(fd);
    bool written = g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, out) > 0 &&
                   g_mime_stream_flush(out) == 0 && fsync(fd) == 0;
    g_object_unref(out);
    if (!written || rename(temporary.c_str(), (root + "/new/" + name).c_str()) != 0) {
        unlink(temporary.c_str());
        return kStatusFailure;
    }
    return 0;
}

uint16_t Send(const MailMessage* m, bool routed)
{
    if (!m) return kStatusFailure;
    GMimeMessage* message = g_mime_message_new(TRUE);
    const Identity from = Sender();
    g_mime_message_add_mailbox(message, GMIME_ADDRESS_TYPE_FROM,
                               HasLineBreak(from.name) ? nullptr : Utf8(from.name.c_str()).c_str(),
                               from.address.c_str());
    bool refused = false;
    uint16_t count = 0;
    if (m->recipients && m->recipientsPresent) {
        // A route goes to its current recipient (the originator's entry on the way back), plain
        // mail to every recipient at once.
        if (routed) {
            uint16_t at = m->currentIndex;
            if (at < m->recipientCapacity && m->recipients[at].name) {
                AddRecipient(message, m->recipients[at], &refused);
                ++count;
            }
        } else {
            for (uint16_t i = 0; i < m->recipientCount; ++i, ++count)
                AddRecipient(message, m->recipients[i], &refused);
        }
    }
    uint16_t status = refused ? kStatusBadRecipient : count == 0 ? kStatusNoRecipient : 0;
    std::string subject = Utf8(m->subject && *m->subject ? m->subject : " ");
    // A subject is one line: its line breaks become spaces before GMime encodes it.
    for (char& c : subject)
        if (c == '\r' || c == '\n') c = ' ';
    g_mime_message_set_subject(message, subject.c_str(), "utf-8");
    GDateTime* date = gStamped ? g_date_time_new_from_unix_local(gStamped) : g_date_time_new_now_local();
    g_mime_message_set_date(message, date);
    g_date_time_unref(date);
    // Only a route carries its fields: plain mail has no slip to rebuild.
    if (m->routeFlag || m->returnFlag) AddRouteHeaders(message, *m);

    GMimeTextPart* text = g_mime_text_part_new_with_subtype("plain");
    // The message record's note is a single space when none was typed: the mail has none.
    std::string note = Utf8(m->note);
    if (note.find_first_not_of(' ') == std::string::npos) note.clear();
    g_mime_text_part_set_text(text, note.c_str());
    GMimeMultipart* body = g_mime_multipart_new_with_subtype("mixed");
    g_mime_multipart_add(body, GMIME_OBJECT(text));
    g_object_unref(text);
    if (status == 0 && m->attachmentFileFlag && m->filePath && m->filePath[0] && *m->filePath[0]) {
        std::string linuxPath;
        std::string name =
            m->attachmentNames && m->attachmentCount ? Trimmed(m->attachmentNames[0]) : std::string();
        const std::string file = m->fileName && m->fileName[0] ? Trimmed(m->fileName[0]) : std::string();
        if (name.empty()) name = file;
        // A name without an extension takes the file's, so that the workbook opens as one.
        const size_t dot = file.rfind('.');
        if (name.find('.') == std::string::npos && dot != std::string::npos) name += file.substr(dot);
        if (!W32DosToLinux(m->filePath[0], linuxPath)) status = kStatusFileNotFound;
        GMimeObject* part = status ? nullptr : AttachmentPart(linuxPath, name, &status);
        if (part) {
            g_mime_multipart_add(body, part);
            g_object_unref(part);
        }
    }
    g_mime_message_set_mime_part(message, GMIME_OBJECT(body));
    g_object_unref(body);
    if (status == 0) status = Deliver(message);
    g_object_unref(message);
    return status;
}

uint32_t CountNew(const std::string& folder)
{
    DIR* dir = opendir((folder + "/new").c_str());
    if (!dir) return 0;
    uint32_t count = 0;
    while (const dirent* e = readdir(dir))
        if (e->d_name[0] != '.') ++count;
    closedir(dir);
    return count;
}

// The entries.

uint32_t Register(uint32_t* handleCell, HWND window, const char* language)
{
    if (!handleCell || !window || !language) return kStatusFailure;
    g_mime_init();
    *handleCell = kSessionHandle;
    return 0;
}
uint32_t Unregister(uint32_t* handleCell)
{
    if (handleCell) *handleCell = 0;
    return 0;
}
uint32_t Check(uint32_t) { return CountNew(MLInboxFolder()) ? 1 : 0; }
// Shows the newest waiting message in the desktop's mail reader.
uint32_t Read(uint32_t)
{
    std::string folder = MLInboxFolder() + "/new";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    std::string newest;
    time_t newestTime = 0;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        struct stat st {};
        std::string path = folder + "/" + e->d_name;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime >= newestTime) {
            newestTime = st.st_mtime;
            newest = path;
        }
    }
    closedir(dir);
    if (newest.empty()) return 0;
    return (uintptr_t)(ShellExecuteA(0, "open", W32LinuxToDos(newest).c_str(), nullptr, nullptr, 1)) > 32 ? 1
                                                                                                          : 0;
}
uint32_t SendPlain(uint32_t, MailMessage* message) { return Send(message, false); }
uint32_t SendEx(uint32_t, MailMessage* message, MailSendResult* result)
{
    if (result) *result = {};
    return Send(message, message && message->routeFlag);
}
uint32_t SendExFree(MailSendResult* result)
{
    if (result) *result = {};
    return 0;
}
uint32_t Login(uint32_t handle, void* userRecord)
{
    if (handle != kSessionHandle || !userRecord) return kStatusFailure;
    std::string user = UserName();
    char* name = static_cast<char*>(userRecord) + kMLUserNameOffset;
    std::snprintf(name, kMLUserRecordBytes - kMLUserNameOffset, "%s", user.c_str());
    return 0;
}
uint32_t Logout(uint32_t) { return 0; }
// The send dialog of the dialog engine over the message, which OK edits in place: its
// recipients, subject and note.
uint32_t SendDialog(uint32_t, void*, MailMessage* message, MailMessage** edited)
{
    if (!message || !edited) return kStatusFailure;
    VRDcAppl* app = VRDGetApp();
    if (!app) return kStatusFailure;
    app->CastTo(kTKIfaceAppDialogs);  // the manager is made on first use
    auto* manager = dynamic_cast<DLGcMgr*>(app->dialogManager);
    if (!manager) return kStatusFailure;
    DLGMailSendRecord record{RecipientsText(*message), Trimmed(message->subject), Trimmed(message->note)};
    uint16_t endCode = kTKEndCodeNone;
    if (TKCatch([&] {
            manager->RunDialog(kDLGMailSendDialog, nullptr, nullptr, reinterpret_cast<uintptr_t>(&record),
                               nullptr, kDLGPlaceDefault, kDLGPlaceDefault, &endCode);
        }))
        return kStatusFailure;
    if (endCode != 1) return kMLStatusCancelled;
    bool refused = false;
    const std::vector<MailNameAddress> to = ParseRecipients(record.recipients, &refused);
    if (refused) return kStatusBadRecipient;
    if (to.empty()) return kStatusNoRecipient;
    MLReplaceRecipients(message, to);
    MLReplaceText(&message->subject, record.subject.empty() ? " " : record.subject);
    MLReplaceText(&message->note, record.note.empty() ? " " : record.note);
    *edited = message;
    return 0;
}
uint32_t SendDialogFree(uint32_t) { return 0; }
uint32_t SetDate(MailMessage*)
{
    gStamped = time(nullptr);
    return 0;
}
uint32_t DefaultUser(uint32_t, char* buffer)
{
    if (!buffer) return kStatusFailure;
    std::snprintf(buffer, kUserBytes, "%s", UserName().c_str());
    return 0;
}
uint32_t QueryConfiguration(uint32_t, uint32_t, uint32_t* result)
{
    if (result) *result = 1;  // the outbox
    return 0;
}
uint32_t ErrorText(uint32_t status, char* buffer, uint32_t size)
{
    if (buffer && size) std::snprintf(buffer, size, "Mail status %u", status);
    return 0;
}

template <typename F>
FARPROC Entry(F f)
{
    return reinterpret_cast<FARPROC>(f);
}

const W32ModuleEntry kEntries[] = {
    {"mailRegister", 0, Entry(&Register)},
    {"mailUnregister", 0, Entry(&Unregister)},
    {"mailCheck", 0, Entry(&Check)},
    {"mailRead", 0, Entry(&Read)},
    {"mailSend", 0, Entry(&SendPlain)},
    {"mailSendEx", 0, Entry(&SendEx)},
    {"mailSendExFree", 0, Entry(&SendExFree)},
    {"mailLogin", 0, Entry(&Login)},
    {"mailLogout", 0, Entry(&Logout)},
    {"mailSendDlg", 0, Entry(&SendDialog)},
    {"mailSendDlgFree", 0, Entry(&SendDialogFree)},
    {"mailSetDate", 0, Entry(&SetDate)},
    {"mailGetDefaultUser", 0, Entry(&DefaultUser)},
    {"mailQueryConfiguration", 0, Entry(&QueryConfiguration)},
    {"mailErrorText", 0, Entry(&ErrorText)},
};

}  // namespace

std::string MLOutboxFolder()
{
    std::string c = W32DriveFolder('C');
    return c.empty() ? c : c + "/Mail/outbox";
}

std::string MLInboxFolder()
{
    std::string c = W32DriveFolder('C');
    return c.empty() ? c : c + "/Mail/inbox";
}

void MLRegisterOutboxProvider()
{
    W32RegisterModule(VKMGetComponentLibraryName(1100), kEntries, std::size(kEntries));
}
