// The spill files of the temporary record stores: one private folder per process (mode 0700,
// named for the user and the process), files made there exclusively (mode 0600, never through a
// link), the folder removed at exit and the folders of processes that are gone removed when a
// new one is made.
#include "core/dbase/dbtemp_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char gFolder[512];
uint32_t gCounter = 0;

const char* TempRoot()
{
    const char* root = std::getenv("TMPDIR");
    return root && *root ? root : "/tmp";
}

void RemoveFolder(const char* path)
{
    if (DIR* d = opendir(path)) {
        while (dirent* e = readdir(d)) {
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
            char file[1024];
            std::snprintf(file, sizeof file, "%s/%s", path, e->d_name);
            unlink(file);
        }
        closedir(d);
    }
    rmdir(path);
}

void RemoveOwnFolder()
{
    if (gFolder[0]) RemoveFolder(gFolder);
    gFolder[0] = 0;
}

// Folders "vyn-<uid>-<pid>-XXXXXX" of this user whose process no longer runs.
void RemoveLeftovers(const char* root)
{
    char prefix[64];
    int n = std::snprintf(prefix, sizeof prefix, "vyn-%u-", unsigned(getuid()));
    DIR* d = opendir(root);
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (std::strncmp(e->d_name, prefix, size_t(n)) != 0) continue;
        char* end = nullptr;
        long pid = std::strtol(e->d_name + n, &end, 10);
        if (pid <= 0 || !end || *end != '-') continue;
        if (kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        char path[1024];
        std::snprintf(path, sizeof path, "%s/%s", root, e->d_name);
        struct stat st;
        if (lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()) RemoveFolder(path);
    }
    closedir(d);
}

}  // namespace

const char* DBTempFolder()
{
    if (gFolder[0]) return gFolder;
    const char* root = TempRoot();
    RemoveLeftovers(root);
    char pattern[sizeof gFolder];
    std::snprintf(pattern, sizeof pattern, "%s/vyn-%u-%ld-XXXXXX", root, unsigned(getuid()), long(getpid()));
    if (!mkdtemp(pattern)) return nullptr;
    chmod(pattern, 0700);
    std::memcpy(gFolder, pattern, sizeof gFolder);
    std::atexit(RemoveOwnFolder);
    return gFolder;
}

int DBTempOpenSpill(char* name, uint32_t room)
{
    const char* folder = DBTempFolder();
    if (!folder) return -1;
    for (int tries = 0; tries < 100; ++tries) {
        if (std::snprintf(name, room, "%s/Tmp%u", folder, ++gCounter) >= int(room)) return -1;
        int fd = open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}
