// Modules: loading libraries, built-in modules, names and entries.
#include "platform/win32/w32module.h"

#include "platform/win32/w32path.h"
#include "platform/win32/w32resource_internal.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Keeps one table of modules in which a handle is the index of a slot, and answers loading, lookup
// and path requests from it. LoadLibraryA looks a name up in the table first, then searches the
// permitted folders and hands the file to OpenLocked, which shares the entry already open for that
// file or opens it as a resource archive or a shared object. The program itself is an entry too,
// made when first needed. The helpers ending in Locked, FindByName and SearchFolders expect the
// caller to hold the table's mutex, which the public functions take.
constexpr size_t kMaxModules = 0x10000;  // handles stay below 0x10000

// Destroying a Module does not close dl, so whoever takes an entry out of the table must call
// dlclose. The entries table is only borrowed.
struct Module {
    std::string fileName;  // upper case, with its extension: "DEKRA84.DLL"
    std::string linuxPath;  // the file; empty for a built-in that reports the program
    void* dl = nullptr;
    const W32ModuleEntry* entries = nullptr;
    size_t count = 0;
    std::shared_ptr<W32ResourceArchive> resources;
    // FreeLibrary counts this down for loaded files only; for a built-in it has no effect on the
    // lifetime.
    int refs = 0;
    bool builtin = false;
};

struct Modules {
    std::recursive_mutex mutex;  // a library's start-up may register modules while it loads
    std::vector<std::unique_ptr<Module>> slots{1};  // the index is the handle; 0 is none
    std::vector<std::string> folders;
    HMODULE program = 0;
};

// Never deleted, so the table and its mutex still exist for library code that runs while the
// process exits.
Modules& State()
{
    static Modules* modules = new Modules;
    return *modules;
}

std::string Upper(std::string s)
{
    // The cast matters: toupper is undefined for a negative char, which an accented letter can be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string BaseName(const std::string& path)
{
    // The colon counts as a separator too, so "C:DEKRA84.DLL" gives "DEKRA84.DLL"; a path that
    // ends in a separator gives "".
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderOf(const std::string& linuxPath)
{
    size_t cut = linuxPath.rfind('/');
    // "/a.so" has its only slash at 0 and must give "/", not an empty name.
    return cut == 0 ? "/" : linuxPath.substr(0, cut);
}

// A name given without extension stands for ".DLL", as the system names its libraries.
bool SameModuleName(const std::string& a, const std::string& b)
{
    return a == b || a + ".DLL" == b || a == b + ".DLL";
}

std::string ProgramPath()
{
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("/");
}

std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    // An empty result means that the path does not resolve, for instance because nothing exists
    // there; callers must test for it.
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

HMODULE AddLocked(Modules& s, std::unique_ptr<Module> m)
{
    // The lowest empty slot is used again, so a handle may name another module after its last
    // FreeLibrary and must not be kept beyond it.
    for (size_t h = 1; h < s.slots.size(); ++h)
        if (!s.slots[h]) {
            s.slots[h] = std::move(m);
            return static_cast<HMODULE>(h);
        }
    // On failure m is destroyed here with its entry, so a caller that needs anything from it must
    // copy that first.
    if (s.slots.size() >= kMaxModules) return SetLastError(ERROR_NOT_ENOUGH_MEMORY), 0;
    s.slots.push_back(std::move(m));
    return static_cast<HMODULE>(s.slots.size() - 1);
}

Module* GetLocked(Modules& s, HMODULE h)
{
    // Handle 0 means the running program, whose entry is made on first use. If the table is full,
    // s.program stays 0 and the lookup ends at the empty slot 0, giving null.
    if (h == 0) {
        if (!s.program) {
            auto m = std::make_unique<Module>();
            m->linuxPath = ProgramPath();
            m->fileName = Upper(BaseName(m->linuxPath));
            m->builtin = true;
            s.program = AddLocked(s, std::move(m));
        }
        h = s.program;
    }
    return h < s.slots.size() ? s.slots[h].get() : nullptr;
}

HMODULE FindByName(Modules& s, const std::string& upperName, bool builtinOnly)
{
    // Makes sure that the program has its entry, so that it can be found by name as well. It is
    // marked built-in and therefore also matches when builtinOnly is set.
    GetLocked(s, 0);
    for (size_t h = 1; h < s.slots.size(); ++h) {
        Module* m = s.slots[h].get();
        if (m && (m->builtin || !builtinOnly) && SameModuleName(m->fileName, upperName))
            return static_cast<HMODULE>(h);
    }
    return 0;
}

// The file of folder whose name is one of the names without regard to case, or "".
std::string FindInFolder(const std::string& folder, const std::vector<std::string>& names)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) return {};
    std::string found;
    // The rank is the position of the best name so far, and only a smaller one replaces it. With
    // "libx.so" (2) read first and "x.dll" (0) later, "x.dll" wins whatever order the directory
    // lists them in.
    size_t rank = names.size();
    while (dirent* e = readdir(dir)) {
        for (size_t i = 0; i < rank; ++i)
            if (strcasecmp(e->d_name, names[i].c_str()) == 0) {
                found = folder + (folder == "/" ? "" : "/") + e->d_name;
                rank = i;
                break;
            }
    }
    closedir(dir);
    return found;
}

// The names a library file may have here: as given, and as a shared object.
std::vector<std::string> FileNames(const std::string& name)
{
    std::vector<std::string> names{name};
    std::string upper = Upper(name);
    // "dekra84.dll" has the stem "dekra84" and gives "dekra84.so" and "libdekra84.so" as well. The
    // size test keeps a bare ".dll" from having an empty stem.
    std::string stem = upper.size() > 4 && upper.ends_with(".DLL") ? name.substr(0, name.size() - 4) : name;
    names.push_back(stem + ".so");
    names.push_back("lib" + stem + ".so");
    return names;
}

std::vector<std::string> SearchFolders(Modules& s)
{
    // The program's own folder comes first, so its files win over those of the same name in the
    // configured folders.
    std::vector<std::string> folders{FolderOf(ProgramPath())};
    folders.insert(folders.end(), s.folders.begin(), s.folders.end());
    return folders;
}

HMODULE OpenLocked(Modules& s, const std::string& file, const std::string& fileName)
{
    std::string real = RealPath(file);
    struct stat st {};
    if (real.empty() || stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return SetLastError(ERROR_MOD_NOT_FOUND), 0;
    // The resolved path identifies a file, so two names or links for it share one handle and one
    // count. The entry keeps the name it was first opened under.
    for (size_t h = 1; h < s.slots.size(); ++h)
        if (s.slots[h] && s.slots[h]->linuxPath == real) {
            ++s.slots[h]->refs;
            return static_cast<HMODULE>(h);
        }
    auto m = std::make_unique<Module>();
    m->fileName = fileName;
    m->linuxPath = real;
    m->refs = 1;
    if (W32ResourceArchive::IsArchiveFile(real)) {
        m->resources = W32ResourceArchive::Load(real);
        if (!m->resources) return 0;
    } else {
        // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call;
        // RTLD_LOCAL keeps its symbols from serving other libraries.
        m->dl = dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m->dl) return SetLastError(ERROR_BAD_EXE_FORMAT), 0;
        // The table is optional: without it count stays 0 and entries are found by name through
        // dlsym alone.
        if (auto list = reinterpret_cast<W32ModuleEntriesFn>(dlsym(m->dl, W32_MODULE_ENTRIES_SYMBOL)))
            m->entries = list(&m->count);
    }
    // Copied before the move, because a failed AddLocked has already destroyed the Module and the
    // library would stay open.
    void* dl = m->dl;
    HMODULE h = AddLocked(s, std::move(m));
    if (!h && dl) dlclose(dl);
    return h;
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName)
{
    if (!fileName || !*fileName) return SetLastError(ERROR_INVALID_PARAMETER), 0;
    if (std::strlen(fileName) >= MAX_PATH) return SetLastError(ERROR_FILENAME_EXCED_RANGE), 0;
    std::string given = fileName;
    std::string base = BaseName(given);
    if (base.empty()) return SetLastError(ERROR_INVALID_NAME), 0;
    // For a name with a path only built-ins match below; a library that is already loaded must
    // still pass the folder check.
    bool bare = base.size() == given.size();
    Modules& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // Built-in modules stand for their files wherever these are asked for.
    if (HMODULE h = FindByName(s, Upper(base), !bare)) {
        ++s.slots[h]->refs;
        return h;
    }
    std::vector<std::string> folders = SearchFolders(s);
    std::vector<std::string> names = FileNames(base);
    // The first folder with a match decides: if that file cannot be opened, the later folders are
    // not tried.
    if (bare) {
        for (auto& folder : folders) {
            std::string file = FindInFolder(folder, names);
            if (!file.empty()) return OpenLocked(s, file, Upper(base));
        }
        return SetLastError(ERROR_MOD_NOT_FOUND), 0;
    }
    // A path is taken only when it is absolute and names one of the search folders:
    // a library from anywhere else, or relative to the working directory, would run
    // code that the installation did not put there.
    bool absolute = given.size() > 2 && std::isalpha(static_cast<unsigned char>(given[0])) &&
                    given[1] == ':' && (given[2] == '\\' || given[2] == '/');
    std::string linux;
    if (!absolute) return SetLastError(ERROR_ACCESS_DENIED), 0;
    if (!W32DosToLinux(fileName, linux)) return 0;
    std::string folder = RealPath(FolderOf(linux));
    bool allowed = false;
    // Both sides are resolved, so links and ".." do not affect the comparison. The test for empty
    // keeps an unresolvable folder from matching a search folder that does not resolve either.
    for (auto& f : folders) allowed = allowed || (!folder.empty() && RealPath(f) == folder);
    if (!allowed) return SetLastError(ERROR_ACCESS_DENIED), 0;
    std::string file = FindInFolder(folder, names);
    if (file.empty()) return SetLastError(ERROR_MOD_NOT_FOUND), 0;
    return OpenLocked(s, file, Upper(base));
}

BOOL FreeLibrary(HMODULE module)
{
    Modules& s = State();
    // Declared outside the block so that the entry outlives the lock: it leaves the table under
    // the lock, and the library's shutdown code in dlclose runs without it.
    std::unique_ptr<Module> gone;
    {
        std::lock_guard<std::recursive_mutex> lock(s.mutex);
        Module* m = module ? GetLocked(s, module) : nullptr;
        if (!m) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
        if (m->builtin || --m->refs > 0) return TRUE;
        gone = std::move(s.slots[module]);
    }
    if (gone->dl) dlclose(gone->dl);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    Modules& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    Module* m = GetLocked(s, module);
    if (!m) return SetLastError(ERROR_INVALID_HANDLE), nullptr;
    // Must come before the ordinal test, which would read null as ordinal 0.
    if (!procName) return SetLastError(ERROR_PROC_NOT_FOUND), nullptr;
    // A pointer value below 0x10000 is an ordinal and must not be read as a string:
    // MAKEINTRESOURCEA(5) matches the entry with ordinal 5. Ordinal 0 matches nothing, as it marks
    // entries without one.
    bool byOrdinal = IS_INTRESOURCE(procName);
    WORD ordinal = byOrdinal ? static_cast<WORD>(reinterpret_cast<uintptr_t>(procName)) : 0;
    for (size_t i = 0; i < m->count; ++i) {
        const W32ModuleEntry& e = m->entries[i];
        if (byOrdinal ? (ordinal != 0 && e.ordinal == ordinal)
                      : (e.name && std::strcmp(e.name, procName) == 0))
            return e.address;
    }
    // The table has precedence over exported symbols; an ordinal is looked up in the table alone.
    if (!byOrdinal && m->dl)
        if (void* address = dlsym(m->dl, procName)) return reinterpret_cast<FARPROC>(address);
    return SetLastError(ERROR_PROC_NOT_FOUND), nullptr;
}

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    Modules& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!moduleName) {
        GetLocked(s, 0);
        return s.program;
    }
    if (HMODULE h = FindByName(s, Upper(BaseName(moduleName)), false)) return h;
    return SetLastError(ERROR_MOD_NOT_FOUND), 0;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size)
{
    std::string path;
    {
        Modules& s = State();
        std::lock_guard<std::recursive_mutex> lock(s.mutex);
        Module* m = GetLocked(s, module);
        if (!m) return SetLastError(ERROR_INVALID_HANDLE), 0;
        path = m->linuxPath.empty() ? ProgramPath() : m->linuxPath;
    }
    std::string dos = W32LinuxToDos(path);
    if (!buffer || size == 0) return SetLastError(ERROR_INSUFFICIENT_BUFFER), 0;
    // Equality is too long as well, since the terminator needs a place: 10 characters in a buffer
    // of 10 copy 9 and return 10.
    if (dos.size() >= size) {
        std::memcpy(buffer, dos.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, dos.c_str(), dos.size() + 1);
    return static_cast<DWORD>(dos.size());
}

HMODULE W32RegisterModule(const std::string& fileName, const W32ModuleEntry* entries, size_t count,
                          const std::string& linuxPath)
{
    Modules& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    std::string name = Upper(BaseName(fileName));
    // A repeated registration swaps the table under the same handle and leaves path, count and
    // resources alone. The program's entry is excluded, so its table is never replaced.
    if (HMODULE h = FindByName(s, name, true); h && h != s.program) {
        s.slots[h]->entries = entries;
        s.slots[h]->count = count;
        return h;
    }
    auto m = std::make_unique<Module>();
    m->fileName = name;
    m->linuxPath = linuxPath;
    m->entries = entries;
    m->count = count;
    m->refs = 1;
    m->builtin = true;
    return AddLocked(s, std::move(m));
}

bool W32UnregisterModule(HMODULE module)
{
    Modules& s = State();
    // Declared before the lock and so destroyed after it: the entry goes away once the mutex is
    // free. References still counted do not hold it back.
    std::unique_ptr<Module> gone;
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    Module* m = module ? GetLocked(s, module) : nullptr;
    if (!m || !m->builtin || module == s.program) return false;
    gone = std::move(s.slots[module]);
    return true;
}

bool W32AttachModuleResources(HMODULE module, const std::string& linuxPath)
{
    // The file is read before the lock is taken, so other threads do not wait for it, and a failed
    // load leaves the module's present resources in place.
    auto archive = W32ResourceArchive::Load(linuxPath);
    if (!archive) return false;
    Modules& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    Module* m = GetLocked(s, module);
    if (!m) return SetLastError(ERROR_INVALID_HANDLE), false;
    m->resources = std::move(archive);
    return true;
}

void W32SetLibraryFolders(std::vector<std::string> folders)
{
    Modules& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.folders = std::move(folders);
}

std::shared_ptr<W32ResourceArchive> W32ModuleResources(HMODULE module)
{
    Modules& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    Module* m = GetLocked(s, module);
    if (!m) return SetLastError(ERROR_INVALID_HANDLE), nullptr;
    // The caller shares ownership, so the archive stays valid even if the module is freed or given
    // other resources meanwhile.
    return m->resources;
}
