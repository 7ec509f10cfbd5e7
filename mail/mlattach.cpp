// The workbook's temporary file for a send.
#include "mail/mlattach.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "platform/win32/w32path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user's own folder for the files of sends: made 0700, refused when it is a link or not ours.
std::string PrivateFolder()
{
    std::string drive;
    if (!W32DosToLinux("C:\\", drive) || drive.empty()) return {};
    const std::string folder = drive + "/mailtmp";
    // The result is not looked at, since the folder usually exists already; the lstat below
    // decides whether it can be used.
    mkdir(folder.c_str(), 0700);
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
    // An existing folder open to others is narrowed: 0755 & 0077 leaves 0055, so it is set to
    // 0700.
    if ((st.st_mode & 0077) != 0 && chmod(folder.c_str(), 0700) != 0) return {};
    return folder;
}

}  // namespace

MailAttachmentTemp::~MailAttachmentTemp() { Remove(); }

void MailAttachmentTemp::Remove()
{
    // Clearing the paths makes a second call do nothing and lets Prepare make a new file.
    if (!linuxPath_.empty()) unlink(linuxPath_.c_str());
    linuxPath_.clear();
    dosPath_.clear();
}

void MailAttachmentTemp::Prepare()
{
    if (!linuxPath_.empty()) return;
    const std::string folder = PrivateFolder();
    if (folder.empty()) TKThrow(kTKErrWriteFailed);
    std::string pattern = folder + "/VYN" + "XXXXXX";
    // mkstemp writes the chosen name over the X characters, so pattern holds the real path
    // afterwards.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) TKThrow(kTKErrWriteFailed);
    close(fd);
    // Set before the conversion, so that Remove can find the file if no DOS path comes back.
    linuxPath_ = pattern;
    dosPath_ = W32LinuxToDos(linuxPath_);
    if (dosPath_.empty()) {
        Remove();
        TKThrow(kTKErrWriteFailed);
    }
}

void MailAttachmentTemp::Write(const std::function<void(TKPathRecord* name)>& write)
{
    Prepare();
    TKPathRecord name;
    name.SetPath(dosPath_.c_str());
    const TKCaught failed = TKCatch([&] { write(&name); });
    if (failed) {
        Remove();
        TKThrow(failed.code);
    }
}
