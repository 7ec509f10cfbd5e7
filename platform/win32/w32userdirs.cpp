// The per-user folders.
#include "platform/win32/w32userdirs.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

std::string HomeDir()
{
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/tmp";
}

// Makes every missing folder of an absolute path with the given mode.
bool MakeFolders(const std::string& path, mode_t mode)
{
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string UnderXdg(const char* var, const char* fallback)
{
    const char* base = std::getenv(var);
    std::string dir = (base && *base == '/') ? std::string(base) : HomeDir() + fallback;
    dir += "/vyn";
    return MakeFolders(dir, 0700) ? dir : std::string();
}

// The folder is made when missing (mode 0700); true when it is ours alone: a folder, not a
// link, of this user, closed to others.
bool Private(const std::string& dir)
{
    if (dir.empty() || (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)) return false;
    struct stat st {};
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR/vyn, else /tmp/vyn-<uid>, its parent made when missing.
std::string FirstRuntimeDir()
{
    const char* base = std::getenv("XDG_RUNTIME_DIR");
    std::string dir =
        (base && *base == '/') ? std::string(base) + "/vyn" : "/tmp/vyn-" + std::to_string(getuid());
    std::string parent = dir.substr(0, dir.rfind('/'));
    if (!parent.empty() && !MakeFolders(parent, 0700)) return {};
    return dir;
}

}  // namespace

std::string W32UserConfigDir() { return UnderXdg("XDG_CONFIG_HOME", "/.config"); }

std::string W32UserDataDir() { return UnderXdg("XDG_DATA_HOME", "/.local/share"); }

std::string W32UserRuntimeDir()
{
    const std::string first = FirstRuntimeDir();
    if (Private(first)) return first;
    // In a shared folder another user may have made ours first: the fallback lies under the
    // home, where no one else can.
    const std::string own = UnderXdg("XDG_CACHE_HOME", "/.cache");
    return Private(own) ? own : std::string();
}

std::string W32UserRuntimeRefused()
{
    const std::string first = FirstRuntimeDir();
    return Private(first) ? std::string() : first;
}
