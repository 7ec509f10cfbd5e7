// A container file replaced whole: the new container is written into a new file beside the
// old one, which stays untouched (and held, so that no one else writes it) until the new file
// is complete and on the disk; then the new file takes its place in one step. A save cut short
// by a crash or a full disk leaves the old file as it was, and a saved file holds nothing of
// what it held before. A journal that older saves left beside a file is played back here.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkstorage.h"
#include "framework/kernel/tkstream.h"
#include "framework/kernel/tkstream_internal.h"
#include "platform/win32/w32file.h"

#include <cstring>
#include <string>

namespace {

// The new file's name: the prefix, a free number and ".TMP", in the old file's folder.
constexpr const char* kNewFilePrefix = "VYN";

// A path of the interface code page as the platform's calls take it.
std::string Platform(const char* path)
{
    char converted[kTKPathFullSize];
    if (TKStrToSecondCodePage(path, converted, sizeof converted) != kTKTextDone)
        TKStreamFail(kTKErrBadFileName);
    return converted;
}

bool Exists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder part of a path with its backslash, or "" for a bare name.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('\\') + 1); }

// The file a held storage has open, links resolved; "" when the platform cannot name it.
std::string FinalPath(TKcRootStorage* held)
{
    auto* file = static_cast<TKcFileStream*>(held->stream);
    char path[kTKPathFullSize];
    const DWORD length = GetFinalPathNameByHandleA(file->FileHandle(), path, sizeof path, 0);
    return length && length < sizeof path ? std::string(path, length) : std::string();
}

}  // namespace

TKcStorageRoot* TKcContainerStream::StartNewFile(TKcRootStorage* carrier)
{
    const std::string path = Platform(source->GetPath());
    // Held for update, the old file is refused here when it is read-only or another writes it,
    // as writing into it would be.
    if (Exists(path)) {
        replaced = new (TKAllocType(0), kTKGeneralPool) TKcStreamRootStorage(0);
        replaced->Attach(source, kTKAccessUpdate);
        replaced->Open(false, false);
    }
    const std::string folder = FolderOf(path);
    char made[MAX_PATH] = {};
    if (!GetTempFileNameA(folder.empty() ? "." : folder.c_str(), kNewFilePrefix, 0, made))
        TKStreamFail(GetLastError() == ERROR_ACCESS_DENIED ? kTKErrAccessDenied : kTKErrCannotOpen);
    // The name in the interface code page: the old file's folder as the caller wrote it.
    const char* given = source->GetPath();
    const char* cut = std::strrchr(given, '\\');
    const std::string directory = cut ? std::string(given, size_t(cut - given)) : std::string();
    const char* file = std::strrchr(made, '\\') ? std::strrchr(made, '\\') + 1 : made;
    TKCaught named = TKCatch([&] {
        newFile = new TKPathRecord;
        newFile->SetDirectoryFrom(directory.c_str());
        newFile->SetNameFrom(file);
        newFile->SetPath((cut ? directory + "\\" : std::string()).append(file).c_str());
    });
    if (named) {
        DeleteFileA(made);
        TKThrow(named.code);
    }
    TKcStorageRoot* root = carrier->AttachNew(newFile);
    carrier->Open(true, false);
    return root;
}

void TKcContainerStream::PutNewFileInPlace()
{
    std::string target = replaced ? FinalPath(replaced) : std::string();
    if (target.empty()) target = Platform(source->GetPath());
    const std::string made = Platform(newFile->GetPath());
    // An open of the old file keeps it from being replaced: it is let go first.
    delete replaced;
    replaced = nullptr;
    if (!ReplaceFileA(target.c_str(), made.c_str(), nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr)) {
        const DWORD error = GetLastError();
        DropNewFile();
        TKStreamFail(error == ERROR_SHARING_VIOLATION ? kTKErrSharing : kTKErrWriteFailed);
    }
    delete newFile;
    newFile = nullptr;
}

void TKcContainerStream::DropNewFile()
{
    delete replaced;
    replaced = nullptr;
    if (!newFile) return;
    char path[kTKPathFullSize];
    if (TKStrToSecondCodePage(newFile->GetPath(), path, sizeof path) == kTKTextDone) DeleteFileA(path);
    delete newFile;
    newFile = nullptr;
}

void TKcContainerStream::PlayBackJournal()
{
    const uint8_t kept = access;
    TKCaught caught = TKCatch([&] {
        access = kTKAccessUpdate;
        OpenContent();  // opening for update puts the old pages back
        ReleaseHandle();
    });
    access = kept;
    if (caught) TKThrow(caught.code);
    OpenContent();
}
