// The mount table: which file system holds a path, and the drive type it gives.
#include "platform/win32/w32drive.h"

#include "platform/win32/w32path.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Finds the file system type under a path by reading the mount table afresh at each request, and
// corrects the drive type of network and disc mounts with it. W32PathDriveType completes the DOS
// path, asks GetDriveTypeA about the drive and then lets MountType look for the deepest mount that
// covers the whole path. The name of the table file is shared state without a lock; while it is
// empty, the system's own table is read.
std::string& TableFile()
{
    static std::string file;
    return file;
}

// Mount points escape space, tab, newline and backslash as three octal digits.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. A backslash with fewer than three
            // characters after it is copied as it is.
            out.push_back(char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool Covers(const std::string& mountPoint, const std::string& path)
{
    // The root needs its own case, because the test below wants a slash right after the mount
    // point. That test lets "/mnt/c" cover "/mnt/c/x" but not "/mnt/cd".
    if (mountPoint == "/") return true;
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The type of the deepest mount over path; the later of two equal mount points wins, as it
// hides the earlier.
bool MountType(const std::string& path, std::string& type)
{
    std::ifstream table(TableFile().empty() ? "/proc/self/mountinfo" : TableFile());
    std::string line;
    size_t best = 0;
    bool found = false;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point, field;
        if (!(fields >> id >> parent >> device >> root >> point)) continue;
        // A varying number of optional fields stands before the "-", so the type can only be found
        // by looking for that mark.
        while (fields >> field && field != "-") {}
        std::string fsType;
        if (field != "-" || !(fields >> fsType)) continue;
        std::string mountPoint = Unescape(point);
        if (!Covers(mountPoint, path) || (found && mountPoint.size() < best)) continue;
        best = mountPoint.size();
        type = fsType;
        found = true;
    }
    return found;
}

bool OneOf(const std::string& type, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (type == n) return true;
    return false;
}

}  // namespace

void W32SetMountTable(const std::string& file) { TableFile() = file; }

bool W32PathFileSystem(LPCSTR dosPath, std::string& type)
{
    std::string linux;
    if (!dosPath || !W32DosToLinux(dosPath, linux)) return false;
    return MountType(linux, type);
}

UINT W32PathDriveType(LPCSTR dosPath)
{
    std::string full;
    if (!dosPath || !W32FullDosPath(dosPath, full) || full.size() < 2 || full[1] != ':')
        return DRIVE_NO_ROOT_DIR;
    // The drive alone decides whether there is a root, but the type comes from the full path: a
    // folder on an nfs mount below a local drive reports DRIVE_REMOTE.
    UINT driveType = GetDriveTypeA(full.substr(0, 2).c_str());
    if (driveType == DRIVE_NO_ROOT_DIR) return driveType;
    std::string type;
    // With no readable table or no covering mount, the drive's own answer stands.
    if (!W32PathFileSystem(full.c_str(), type)) return driveType;
    if (OneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "9p", "fuse.sshfs"}))
        return DRIVE_REMOTE;
    if (OneOf(type, {"iso9660", "udf"})) return DRIVE_CDROM;
    return driveType;
}
