// Searching a folder for names that match a pattern.
#include "platform/win32/w32filefind.h"

#include "platform/win32/w32file.h"
#include "platform/win32/w32handles.h"
#include "platform/win32/w32path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Runs file searches on snapshots: starting a search reads the whole folder, keeps the entries
// that match and sorts them, and each later step only hands out the next stored one. Changes to
// the folder after the start are therefore not seen. A search is reached through its handle in the
// table, and its mutex guards the position when several threads step the same search.
struct Search {
    std::mutex mutex;
    std::vector<WIN32_FIND_DATAA> entries;
    // The entry to hand out next; it starts at 1, as the first goes out with the handle.
    size_t next = 0;
};

W32HandleTable<Search>& Searches()
{
    static W32HandleTable<Search> table(0x00200000);
    return table;
}

// The cast is needed because tolower is undefined for negative char values.
int Fold(char c) { return std::tolower(static_cast<unsigned char>(c)); }

// Greedy with one point of return per star, so no pattern takes more than
// pattern length x name length steps.
bool Match(const char* p, const char* n)
{
    // The pattern position after the last star, and the name position where that star's current
    // try began. For "*ab" against "aab" the first try fails at the second "a"; the star then
    // takes one more character and "ab" fits the rest.
    const char* star = nullptr;
    const char* retry = nullptr;
    while (*n) {
        // The star is tested before the literal comparison, because a name on Linux may itself
        // contain '*'.
        if (*p == '*') {
            star = ++p;
            retry = n;
        } else if (*p && (*p == '?' || Fold(*p) == Fold(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star;
            n = ++retry;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == '\0';
}

void PutTime(FILETIME& out, const timespec& t)
{
    // Counts 100 ns steps from 1601, which lies 11644473600 seconds before 1970: one second after
    // 1970 began gives 116444736010000000. Times before 1970 come out right too, as the unsigned
    // sum wraps back.
    uint64_t v = (static_cast<uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull +
                 static_cast<uint64_t>(t.tv_nsec) / 100;
    out.dwLowDateTime = static_cast<DWORD>(v);
    out.dwHighDateTime = static_cast<DWORD>(v >> 32);
}

}  // namespace

bool W32MatchPattern(const char* pattern, const char* name)
{
    std::string p = pattern;
    if (p == "*.*") return true;
    if (Match(p.c_str(), name)) return true;
    // "NAME.*" also finds "NAME" without an extension.
    return p.size() > 2 && p.compare(p.size() - 2, 2, ".*") == 0 && !std::strchr(name, '.') &&
           Match(p.substr(0, p.size() - 2).c_str(), name);
}

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* found)
{
    if (!found || !pattern) return SetLastError(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
    // The last name is the pattern; the folder before it is an ordinary path.
    std::string given = pattern;
    size_t cut = given.find_last_of("\\/");
    // In "C:*.txt" the colon ends the folder part, which leaves "C:" and "*.txt".
    if (cut == std::string::npos && given.size() >= 2 && given[1] == ':') cut = 1;
    std::string namePattern = cut == std::string::npos ? given : given.substr(cut + 1);
    std::string folderGiven = cut == std::string::npos ? "." : given.substr(0, cut + 1);
    if (namePattern.empty()) return SetLastError(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
    // '*' and '?' pass here, but only in the last name; the folder part is not searched by
    // pattern.
    for (unsigned char c : namePattern)
        if (c < 32 || std::strchr("<>:\"|", c)) return SetLastError(ERROR_INVALID_NAME), INVALID_HANDLE_VALUE;
    std::string folderDos;
    if (!W32FullDosPath(folderGiven.c_str(), folderDos)) return INVALID_HANDLE_VALUE;
    // Counts a separator between the two: with a MAX_PATH of 260, a folder of 250 characters and a
    // pattern of 9 are refused.
    if (folderDos.size() + 1 + namePattern.size() >= MAX_PATH)
        return SetLastError(ERROR_FILENAME_EXCED_RANGE), INVALID_HANDLE_VALUE;
    std::string folder;
    if (!W32DosToLinux(folderDos.c_str(), folder)) return INVALID_HANDLE_VALUE;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                         : W32ErrorFromErrno(errno, folder));
        return INVALID_HANDLE_VALUE;
    }
    bool atRoot = folderDos.size() == 3;  // the drive itself: no "." or ".."
    auto search = std::make_shared<Search>();
    while (dirent* e = readdir(dir)) {
        bool dots = std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0;
        // Longer names would not fit cFileName with their terminator; the strcpy below relies on
        // this test.
        if ((dots && atRoot) || std::strlen(e->d_name) >= MAX_PATH) continue;
        if (!W32MatchPattern(namePattern.c_str(), e->d_name)) continue;
        std::string path = (folder == "/" ? "" : folder) + "/" + e->d_name;
        struct stat st {};
        // stat follows links, so a link to a folder is reported as a folder.
        if (stat(path.c_str(), &st) != 0) continue;  // a dangling link is not an entry
        WIN32_FIND_DATAA data{};
        data.dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
        if (!(st.st_mode & S_IWUSR)) data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
        if (e->d_name[0] == '.' && !dots) data.dwFileAttributes |= FILE_ATTRIBUTE_HIDDEN;
        // The inode change time fills the creation field, since struct stat has no creation time.
        PutTime(data.ftCreationTime, st.st_ctim);
        PutTime(data.ftLastAccessTime, st.st_atim);
        PutTime(data.ftLastWriteTime, st.st_mtim);
        uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
        std::strcpy(data.cFileName, e->d_name);
        search->entries.push_back(data);
    }
    closedir(dir);
    if (search->entries.empty()) return SetLastError(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
    // Byte order, so "B" comes before "a"; readdir itself promises no order.
    std::sort(search->entries.begin(), search->entries.end(),
              [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
                  return std::strcmp(a.cFileName, b.cFileName) < 0;
              });
    *found = search->entries[0];
    search->next = 1;
    return Searches().Add(search);
}

BOOL FindNextFileA(HANDLE h, WIN32_FIND_DATAA* found)
{
    auto search = Searches().Get(h);
    if (!search || !found) {
        // An unknown handle is reported ahead of a null result pointer.
        SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(search->mutex);
    // The position stays at the end, so further calls keep failing in the same way until the
    // search is closed.
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *found = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE h)
{
    if (Searches().Remove(h)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
