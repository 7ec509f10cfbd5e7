// The extended library path and the base library folders.
#include "platform/os2/os2.h"
#include "platform/win32/w32path.h"

#include <cstring>
#include <mutex>

namespace {

// Keeps the begin and end parts as DOS text and the base folders as Linux paths, in one State
// under one mutex. Each setter replaces its own list and then calls Apply, which rebuilds the
// whole search order and hands it to the Win32 layer. The query returns the stored text, so
// folders that could not be mapped still show up there.
struct LibPath {
    std::mutex mutex;
    std::string begin, end;
    std::vector<std::string> base;
};

LibPath& State()
{
    static LibPath state;
    return state;
}

// The Linux folders of a ';'-separated list of DOS folders; unmapped ones are left out.
void AddFolders(const std::string& list, std::vector<std::string>& out)
{
    size_t pos = 0;
    // With <=, the empty piece after a final ';' gets a pass of its own, is skipped as empty, and
    // end + 1 then ends the loop.
    while (pos <= list.size()) {
        size_t end = list.find(';', pos);
        if (end == std::string::npos) end = list.size();
        std::string dos = list.substr(pos, end - pos);
        std::string folder;
        if (!dos.empty() && W32DosToLinux(dos.c_str(), folder)) out.push_back(folder);
        pos = end + 1;
    }
}

void Apply(LibPath& s)
{
    std::vector<std::string> folders;
    AddFolders(s.begin, folders);
    folders.insert(folders.end(), s.base.begin(), s.base.end());
    AddFolders(s.end, folders);
    W32SetLibraryFolders(std::move(folders));
}

}  // namespace

APIRET DosQueryExtLIBPATH(LPSTR buffer, ULONG flags)
{
    if (!buffer || (flags != BEGIN_LIBPATH && flags != END_LIBPATH)) return ERROR_INVALID_PARAMETER;
    LibPath& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::string& part = flags == BEGIN_LIBPATH ? s.begin : s.end;
    // Fits the caller's OS2_LIBPATH_SIZE bytes because DosSetExtLIBPATH refuses longer text.
    std::memcpy(buffer, part.c_str(), part.size() + 1);
    return NO_ERROR;
}

APIRET DosSetExtLIBPATH(LPCSTR path, ULONG flags)
{
    if (flags != BEGIN_LIBPATH && flags != END_LIBPATH) return ERROR_INVALID_PARAMETER;
    std::string value = path ? path : "";
    if (value.size() >= OS2_LIBPATH_SIZE) return ERROR_INVALID_PARAMETER;
    LibPath& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    (flags == BEGIN_LIBPATH ? s.begin : s.end) = value;
    // Runs under the lock, so that two setters cannot hand over their results in the wrong order.
    Apply(s);
    return NO_ERROR;
}

void Os2SetBaseLibraryFolders(std::vector<std::string> folders)
{
    LibPath& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.base = std::move(folders);
    Apply(s);
}
