// The translation storage and its stream: the user's file translated into a private working
// file on open and back through a temporary file renamed into place on commit.
#include "framework/kernel/tktranslate.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstorage_internal.h"
#include "framework/kernel/tkstream_internal.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr char kWorkingFile[] = "WORKING.WK4";

// A file name of the interface code page as the platform's calls take it.
std::string Platform(const char* text)
{
    char buffer[781];
    if (TKStrToSecondCodePage(text, buffer, sizeof buffer) != kTKTextDone) TKStreamFail(kTKErrBadFileName);
    return buffer;
}

std::string LinuxPath(const std::string& dosPath)
{
    std::string linux;
    if (!W32DosToLinux(dosPath.c_str(), linux)) TKStreamFail(kTKErrCannotOpen);
    return linux;
}

// The folder of a path, with its backslash.
std::string FolderOf(const char* dosPath)
{
    const char* last = std::strrchr(dosPath, '\\');
    return last ? std::string(dosPath, size_t(last - dosPath) + 1) : std::string();
}

}  // namespace

TKcTranslateStorage::TKcTranslateStorage(const uint32_t* given, uint16_t zone)
    : TKcBentoRootStorage(uint16_t(zone | kTKModeBase))
{
    if (given) std::memcpy(options, given, sizeof options);
    library = TKLoadComponentLibrary(TKGetApp(), kTKTranslationComponent, 0);
    translate = reinterpret_cast<TKTranslateEntry>(GetProcAddress(library, "Translate"));
    if (!translate) {
        // The document is refused; nothing else is lost, so the process goes on.
        VKMFreeComponentLibrary(TKGetApp(), library);
        library = 0;
        TKReportError(kTKErrNoTranslateEntry, VKMGetComponentLibraryName(kTKTranslationComponent), nullptr,
                      nullptr, 0, 0);
        TKThrow(kTKErrNoTranslateEntry);
    }
    // The working file holds the document's data: a folder only this user can enter.
    char temp[MAX_PATH] = {};
    std::string base = GetTempPathA(sizeof temp, temp) ? LinuxPath(temp) : std::string("/tmp/");
    std::string pattern = base + (base.empty() || base.back() == '/' ? "" : "/") + "vynxlat-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        VKMFreeComponentLibrary(TKGetApp(), library);
        library = 0;
        TKStreamFail(kTKErrCannotOpen);
    }
    workingFolder_ = pattern;
    std::string folder = W32LinuxToDos(workingFolder_);
    std::string path = folder + "\\" + kWorkingFile;
    workingName = new TKPathRecord;
    workingName->SetDirectoryFrom(folder.c_str());
    workingName->SetNameFrom(kWorkingFile);
    workingName->SetPath(path.c_str());
    std::strncpy(workingText, path.c_str(), sizeof workingText - 1);
    TKConstructed(this, zone);
}

TKcTranslateStorage::~TKcTranslateStorage()
{
    if (library) VKMFreeComponentLibrary(TKGetApp(), library);
    delete userStream;
    userStream = nullptr;
    // Before the attach the name is still ours; after it the translation stream's.
    if (!stream) delete workingName;
    std::error_code ignored;
    if (!workingFolder_.empty()) std::filesystem::remove_all(workingFolder_, ignored);
}

void* TKcTranslateStorage::CastTo(TKClassId id)
{
    if (id == kTKcBentoRootStorageId) return this;
    return TKcRootStorage::CastTo(id);
}

TKcStorageRoot* TKcTranslateStorage::Attach(TKPathRecord* name, uint8_t m)
{
    if (stream) TKStreamFail(kTKErrNotSupported);
    TKPathRecord* copy = CopyName(name);
    TKCaught caught =
        TKCatch([&] { userStream = new (TKAllocType(0x4000), kTKGeneralPool) TKcFileStream(copy, 0); });
    if (caught) {
        delete copy;
        TKThrow(caught.code);
    }
    fileName = copy;
    stream = new (TKAllocType(0), kTKGeneralPool) TKcTranslationStream(this, workingName, 0);
    root = new (TKAllocType(0), kTKGeneralPool) TKcBentoRoot(this, 0, 0);
    mode = m;
    return root;
}

TKcRootStorage* TKcTranslateStorage::Open(bool create, bool readOnly)
{
    if (!stream) return this;
    if (!create) {
        std::string source = LinuxPath(Platform(fileName->GetPath()));
        std::string target = LinuxPath(Platform(workingName->GetPath()));
        if (translate(0, source.c_str(), target.c_str(), kTKTranslateIn, options) != 0) {
            mode = 0;
            TKStreamFail(kTKErrTranslateIn);
        }
    }
    TKcRootStorage::Open(create, readOnly);
    // An existing user's file is kept whole until a translation replaces it.
    bool makeFile =
        create && GetFileAttributesA(Platform(fileName->GetPath()).c_str()) == INVALID_FILE_ATTRIBUTES;
    TKCaught caught = TKCatch([&] { TKStreamOpen(userStream, makeFile, readOnly); });
    if (caught) {
        TKStreamQuietly([&] { TKcRootStorage::Close(); });
        mode = 0;
        TKThrow(caught.code);
    }
    return this;
}

TKcRootStorage* TKcTranslateStorage::Close()
{
    if (!stream) return nullptr;
    TKcRootStorage::Close();
    TKStreamClose(userStream);
    return this;
}

void TKcTranslateStorage::CommitTranslation()
{
    TKStreamClose(userStream);
    // A temporary file beside the user's file, so that the rename stays on its file system.
    std::string user = Platform(fileName->GetPath());
    std::string folder = FolderOf(user.c_str());
    char temporary[MAX_PATH] = {};
    if (!GetTempFileNameA(folder.c_str(), "VYN", 0, temporary)) TKStreamFail(kTKErrCannotOpen);
    bool done = false;
    TKCaught caught = TKCatch([&] {
        std::string source = LinuxPath(Platform(workingName->GetPath()));
        std::string target = LinuxPath(temporary);
        done = translate(0, source.c_str(), target.c_str(), kTKTranslateBack, nullptr) == 0 &&
               MoveFileExA(temporary, user.c_str(), MOVEFILE_REPLACE_EXISTING);
    });
    if (caught || !done) {
        DeleteFileA(temporary);
        TKStreamFail(kTKErrCannotOpen);
    }
    TKStreamOpen(userStream, false, false);
}

TKcTranslationStream::TKcTranslationStream(TKcTranslateStorage* owner, TKPathRecord* workingName,
                                           uint16_t mode)
    : TKcContainerStream(workingName, uint16_t(mode | kTKModeBase)), storage(owner)
{
    TKConstructed(this, mode);
}

void TKcTranslationStream::CloseContent()
{
    bool written = access != kTKAccessRead && Record() && Record()->file;
    TKcContainerStream::CloseContent();
    if (written) storage->CommitTranslation();
}
