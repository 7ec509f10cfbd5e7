// The registry's calls: roots and their trees, open keys, values, and changes written
// through to the roots' files.
#include "platform/win32/w32registry.h"
#include "platform/win32/w32handles.h"
#include "platform/win32/w32registry_internal.h"
#include "platform/win32/w32userdirs.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace {

constexpr int kRoots = 4;  // indexed by the root handle's low bits
constexpr const char* kRootFiles[kRoots] = {"classes.reg", "user.reg", "machine.reg", "users.reg"};

// The file as last read or written: a change whose file still reads so takes the tree as it is
// instead of parsing the file again.
struct RootFile {
    bool present = false;
    std::string text;
    bool operator==(const RootFile&) const = default;
};

struct Root {
    bool loaded = false;
    bool corrupt = false;
    W32RegKey tree;
    RootFile file;
};

struct OpenKey {
    int root;
    std::vector<std::string> path;
    DWORD access;
};

// An open batch: the roots it changed keep their files locked, and those it changed in
// memory only are written when it ends.
struct Batch {
    int depth = 0;
    std::unique_ptr<W32RegFileLock> locks[kRoots];
    bool unwritten[kRoots] = {};
};

struct Registry {
    std::recursive_mutex mutex;
    std::string machineDir;
    Root roots[kRoots];
    W32HandleTable<OpenKey> handles;
    Batch batch;
};

Registry& Reg()
{
    static Registry reg;
    return reg;
}

std::string DefaultMachineDir()
{
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string first = dirs ? std::string(dirs).substr(0, std::string(dirs).find(':')) : "";
    return (first.empty() || first[0] != '/' ? std::string("/etc/xdg") : first) + "/vyn";
}

std::string RootFolder(int root)
{
    if (root == 1) return W32UserConfigDir();
    Registry& reg = Reg();
    if (reg.machineDir.empty()) reg.machineDir = DefaultMachineDir();
    return reg.machineDir;
}

std::string RootPath(int root) { return RootFolder(root) + "/" + kRootFiles[root]; }

// Reads a root's file into tree: 0, or 1015 when it is not a whole registry file. *file gets
// what was read; a file that reads as the root's known one gives its tree without a parse.
DWORD LoadTree(int root, W32RegKey& tree, RootFile* file, const Root* known = nullptr)
{
    DWORD error = W32RegReadFile(RootPath(root), file->text);
    file->present = error == ERROR_SUCCESS;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) error = ERROR_SUCCESS;
    if (error == ERROR_SUCCESS && known && known->loaded && !known->corrupt && *file == known->file) {
        tree = known->tree;
        return ERROR_SUCCESS;
    }
    tree = W32RegKey{};
    if (file->present && !W32RegParse(file->text, tree)) error = ERROR_REGISTRY_CORRUPT;
    if (error != ERROR_SUCCESS) return error;
    if (root == 3) {
        bool seeded = false;
        for (const W32RegKey& k : tree.keys) seeded = seeded || W32RegSameName(k.name, ".Default");
        if (!seeded) tree.keys.push_back(W32RegKey{".Default", {}, {}});
    }
    return ERROR_SUCCESS;
}

// The root's tree as last read or written; 1015 while its file is refused.
DWORD UseRoot(int root, Root*& out)
{
    Root& r = Reg().roots[root];
    if (!r.loaded) {
        r.corrupt = LoadTree(root, r.tree, &r.file) != ERROR_SUCCESS;
        r.loaded = true;
    }
    out = &r;
    return r.corrupt ? ERROR_REGISTRY_CORRUPT : ERROR_SUCCESS;
}

W32RegValue* FindValue(W32RegKey& key, LPCSTR name)
{
    std::string n = name ? name : "";
    for (W32RegValue& v : key.values)
        if (W32RegSameName(v.name, n)) return &v;
    return nullptr;
}

// Resolves a handle (a root or an open key) to its root and path.
DWORD Resolve(HKEY key, DWORD need, OpenKey& out)
{
    if (key >= HKEY_CLASSES_ROOT && key <= HKEY_USERS) {
        out = OpenKey{static_cast<int>(key - HKEY_CLASSES_ROOT), {}, KEY_ALL_ACCESS};
        return ERROR_SUCCESS;
    }
    auto open = Reg().handles.Get(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if ((open->access & need) != need) return ERROR_ACCESS_DENIED;
    out = *open;
    return ERROR_SUCCESS;
}

// The key a handle names now: 1018 when it was deleted after the handle was opened.
DWORD UseKey(HKEY key, DWORD need, W32RegKey*& out)
{
    OpenKey open;
    DWORD error = Resolve(key, need, open);
    Root* root = nullptr;
    if (error == ERROR_SUCCESS) error = UseRoot(open.root, root);
    if (error != ERROR_SUCCESS) return error;
    out = W32RegFindKey(root->tree, open.path, false);
    return out ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Changes a root: under a lock on its file the file is read again (another process may
// have written it; parsed only when it is not as last read or written), the change is made
// on that tree and the file replaced. The tree in memory changes only when the file was
// written, so both always agree; in a batch the file stays locked from the root's first
// change and is written when the batch ends.
DWORD ChangeRoot(int root, const std::function<DWORD(W32RegKey&)>& change)
{
    std::string folder = RootFolder(root);
    if (folder.empty()) return ERROR_ACCESS_DENIED;
    Registry& reg = Reg();
    Root& r = reg.roots[root];
    Batch& batch = reg.batch;
    if (batch.locks[root]) {
        W32RegKey tree = r.tree;
        DWORD error = change(tree);
        if (error == ERROR_SUCCESS) {
            r.tree = std::move(tree);
            batch.unwritten[root] = true;
        }
        return error;
    }
    std::string path = RootPath(root);
    // The folders are made when the lock beside the file finds them missing, not on every change.
    auto lock = std::make_unique<W32RegFileLock>(path);
    if (lock->Error() == ERROR_PATH_NOT_FOUND) {
        for (size_t pos = 1; pos <= folder.size(); ++pos) {
            if (pos != folder.size() && folder[pos] != '/') continue;
            if (mkdir(folder.substr(0, pos).c_str(), root == 1 ? 0700 : 0755) != 0 && errno != EEXIST)
                return W32RegErrorFromErrno(errno);
        }
        lock = std::make_unique<W32RegFileLock>(path);
    }
    if (lock->Error() != ERROR_SUCCESS) return lock->Error();
    W32RegKey tree;
    RootFile file;
    DWORD error = LoadTree(root, tree, &file, &r);
    if (error == ERROR_SUCCESS) error = change(tree);
    if (error == ERROR_SUCCESS && batch.depth > 0) {
        r.tree = std::move(tree);
        r.file = std::move(file);
        r.corrupt = false;
        r.loaded = true;
        batch.locks[root] = std::move(lock);
        batch.unwritten[root] = true;
        return ERROR_SUCCESS;
    }
    if (error == ERROR_SUCCESS) {
        file = RootFile{true, W32RegFormat(tree)};
        error = W32RegReplaceFile(path, file.text, root == 1 ? 0600 : 0644);
    }
    if (error == ERROR_SUCCESS) {
        r.tree = std::move(tree);
        r.file = std::move(file);
        r.corrupt = false;
        r.loaded = true;
    } else if (error == ERROR_REGISTRY_CORRUPT) {
        r.corrupt = r.loaded = true;
    }
    return error;
}

DWORD ChangeKey(HKEY key, DWORD need, const std::function<DWORD(W32RegKey&)>& change)
{
    OpenKey open;
    DWORD error = Resolve(key, need, open);
    if (error != ERROR_SUCCESS) return error;
    return ChangeRoot(open.root, [&](W32RegKey& tree) {
        W32RegKey* k = W32RegFindKey(tree, open.path, false);
        return k ? change(*k) : ERROR_KEY_DELETED;
    });
}

// The stored form of a value: texts end with their zero, a multi-string with one more.
DWORD StoredData(DWORD type, const BYTE* data, DWORD size, std::string& out)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size && !data) return ERROR_INVALID_PARAMETER;
    switch (type) {
    case REG_DWORD:
        if (size != 4) return ERROR_INVALID_PARAMETER;
        out.assign(bytes, 4);
        return ERROR_SUCCESS;
    case REG_BINARY:
        out.assign(bytes, size);
        return ERROR_SUCCESS;
    case REG_SZ:
        out.assign(bytes, strnlen(bytes ? bytes : "", size));
        out += '\0';
        return ERROR_SUCCESS;
    case REG_MULTI_SZ: {
        out.clear();
        for (DWORD pos = 0; pos < size && bytes[pos];) {
            size_t len = strnlen(bytes + pos, size - pos);
            out.append(bytes + pos, len);
            out += '\0';
            pos += static_cast<DWORD>(len) + 1;
        }
        out += '\0';
        return ERROR_SUCCESS;
    }
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

DWORD CopyName(const std::string& name, LPSTR buffer, DWORD* size)
{
    if (!buffer || !size) return ERROR_INVALID_PARAMETER;
    if (*size <= name.size()) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

DWORD CopyData(const W32RegValue& v, DWORD* type, BYTE* data, DWORD* size)
{
    if (type) *type = v.type;
    if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    DWORD need = static_cast<DWORD>(v.data.size());
    DWORD room = *size;
    *size = need;
    if (!data) return ERROR_SUCCESS;
    if (room < need) return ERROR_MORE_DATA;
    std::memcpy(data, v.data.data(), need);
    return ERROR_SUCCESS;
}

// What opening and creating a key share: the handle's key, the names of subKey below it
// and the key they name (null when it does not exist). 1010 when that key would lie
// deeper than a key may.
DWORD FindBelow(HKEY key, LPCSTR subKey, OpenKey& open, std::vector<std::string>& rest, W32RegKey*& found)
{
    W32RegKey* k = nullptr;
    DWORD error = Resolve(key, 0, open);
    if (error == ERROR_SUCCESS) error = UseKey(key, 0, k);
    if (error != ERROR_SUCCESS) return error;
    rest = W32RegSplitPath(subKey ? subKey : "");
    if (open.path.size() + rest.size() > W32_REG_MAX_DEPTH) return ERROR_BADKEY;
    found = W32RegFindKey(*k, rest, false);
    return ERROR_SUCCESS;
}

// A new handle on the key named by rest below an open key.
LONG OpenHandle(OpenKey open, const std::vector<std::string>& rest, DWORD access, HKEY* result)
{
    open.path.insert(open.path.end(), rest.begin(), rest.end());
    open.access = access;
    *result = Reg().handles.Add(std::make_shared<OpenKey>(std::move(open)));
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, DWORD access, HKEY* result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = 0;
    std::lock_guard<std::recursive_mutex> lock(Reg().mutex);
    OpenKey open;
    std::vector<std::string> rest;
    W32RegKey* found = nullptr;
    DWORD error = FindBelow(key, subKey, open, rest, found);
    if (error != ERROR_SUCCESS) return error;
    if (!found) return ERROR_FILE_NOT_FOUND;
    return OpenHandle(std::move(open), rest, access, result);
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, DWORD access, LPVOID, HKEY* result,
                     DWORD* disposition)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = 0;
    std::lock_guard<std::recursive_mutex> lock(Reg().mutex);
    OpenKey open;
    std::vector<std::string> rest;
    W32RegKey* found = nullptr;
    DWORD error = FindBelow(key, subKey, open, rest, found);
    if (error != ERROR_SUCCESS) return error;
    bool exists = found != nullptr;
    if (!exists) {
        error = ChangeKey(key, KEY_CREATE_SUB_KEY, [&](W32RegKey& at) {
            W32RegFindKey(at, rest, true);
            return ERROR_SUCCESS;
        });
        if (error != ERROR_SUCCESS) return error;
    }
    if (disposition) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return OpenHandle(std::move(open), rest, access, result);
}

LONG RegCloseKey(HKEY key)
{
    if (key >= HKEY_CLASSES_ROOT && key <= HKEY_USERS) return ERROR_SUCCESS;
    return Reg().handles.Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    std::lock_guard<std::recursive_mutex> lock(Reg().mutex);
    W32RegKey* k = nullptr;
    DWORD error = UseKey(key, KEY_QUERY_VALUE, k);
    if (error != ERROR_SUCCESS) return error;
    W32RegValue* v = FindValue(*k, name);
    return v ? CopyData(*v, type, data, size) : ERROR_FILE_NOT_FOUND;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    std::string stored;
    DWORD error = StoredData(type, data, size, stored);
    if (error != ERROR_SUCCESS) return error;
    std::lock_guard<std::recursive_mutex> lock(Reg().mutex);
    // Preferences are written back whether they changed or not; an equal value costs no
    // rewrite of the file.
    W32RegKey* current = nullptr;
    OpenKey open;
    if (Resolve(key, KEY_SET_VALUE, open) == ERROR_SUCCESS &&
        UseKey(key, KEY_SET_VALUE, current) == ERROR_SUCCESS)
        if (W32RegValue* v = FindValue(*current, name); v && v->type == type && v->data == stored)
            return ERROR_SUCCESS;
    return ChangeKey(key, KEY_SET_VALUE, [&](W32RegKey& k) {
        W32RegValue* v = FindValue(k, name);
        if (!v) {
            k.values.push_back(W32RegValue{name ? name : "", type, {}});
            v = &k.values.back();
        }
        v->type = type;
        v->data = stored;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueA(HKEY key, LPCSTR name)
{
    std::lock_guard<std::recursive_mutex> lock(Reg().mutex);
    W32RegKey* k = nullptr;
    DWORD error = UseKey(key, KEY_SET_VALUE, k);
    if (error != ERROR_SUCCESS) return error;
    if (!FindValue(*k, name)) return ERROR_FILE_NOT_FOUND;
    return ChangeKey(key, KEY_SET_VALUE, [&](W32RegKey& at) {
        W32RegValue* v = FindValue(at, name);
        if (!v) return ERROR_FILE_NOT_FOUND;
        at.values.erase(at.values.begin() + (v - at.values.data()));
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    std::vector<std::string> path = W32RegSplitPath(subKey ? subKey : "");
    if (path.empty()) return ERROR_BADKEY;
    std::lock_guard<std::recursive_mutex> lock(Reg().mutex);
    W32RegKey* k = nullptr;
    DWORD error = UseKey(key, 0, k);
    if (error != ERROR_SUCCESS) return error;
    W32RegKey* target = W32RegFindKey(*k, path, false);
    if (!target) return ERROR_FILE_NOT_FOUND;
    if (!target->keys.empty()) return ERROR_ACCESS_DENIED;
    std::string last = path.back();
    path.pop_back();
    return ChangeKey(key, 0, [&](W32RegKey& at) {
        W32RegKey* parent = W32RegFindKey(at, path, false);
        if (!parent) return ERROR_FILE_NOT_FOUND;
        for (size_t i = 0; i < parent->keys.size(); ++i) {
            if (!W32RegSameName(parent->keys[i].name, last)) continue;
            if (!parent->keys[i].keys.empty()) return ERROR_ACCESS_DENIED;
            parent->keys.erase(parent->keys.begin() + static_cast<long>(i));
            return ERROR_SUCCESS;
        }
        return ERROR_FILE_NOT_FOUND;
    });
}

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD*, LPSTR, DWORD*, LPVOID)
{
    std::lock_guard<std::recursive_mutex> lock(Reg().mutex);
    W32RegKey* k = nullptr;
    DWORD error = UseKey(key, KEY_ENUMERATE_SUB_KEYS, k);
    if (error != ERROR_SUCCESS) return error;
    if (index >= k->keys.size()) return ERROR_NO_MORE_ITEMS;
    return CopyName(k->keys[index].name, name, nameSize);
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD*, DWORD* type, BYTE* data,
                   DWORD* dataSize)
{
    std::lock_guard<std::recursive_mutex> lock(Reg().mutex);
    W32RegKey* k = nullptr;
    DWORD error = UseKey(key, KEY_QUERY_VALUE, k);
    if (error != ERROR_SUCCESS) return error;
    if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
    error = CopyName(k->values[index].name, name, nameSize);
    return error != ERROR_SUCCESS ? error : CopyData(k->values[index], type, data, dataSize);
}

void W32RegSetMachineDir(const std::string& folder)
{
    std::lock_guard<std::recursive_mutex> lock(Reg().mutex);
    Reg().machineDir = folder;
    W32RegReload();
}

void W32RegBeginBatch()
{
    std::lock_guard<std::recursive_mutex> lock(Reg().mutex);
    ++Reg().batch.depth;
}

DWORD W32RegEndBatch()
{
    Registry& reg = Reg();
    std::lock_guard<std::recursive_mutex> lock(reg.mutex);
    Batch& batch = reg.batch;
    if (batch.depth == 0 || --batch.depth > 0) return ERROR_SUCCESS;
    DWORD first = ERROR_SUCCESS;
    for (int root = 0; root < kRoots; ++root) {
        if (!batch.locks[root]) continue;
        Root& r = reg.roots[root];
        DWORD error = ERROR_SUCCESS;
        if (batch.unwritten[root]) {
            RootFile file{true, W32RegFormat(r.tree)};
            error = W32RegReplaceFile(RootPath(root), file.text, root == 1 ? 0600 : 0644);
            // A root whose file could not be written is read from its file again.
            if (error == ERROR_SUCCESS)
                r.file = std::move(file);
            else
                r = Root{};
        }
        if (first == ERROR_SUCCESS) first = error;
        batch.unwritten[root] = false;
        batch.locks[root].reset();
    }
    return first;
}

void W32RegReload()
{
    Registry& reg = Reg();
    std::lock_guard<std::recursive_mutex> lock(reg.mutex);
    for (Root& r : reg.roots) r = Root{};
    reg.batch = Batch{};
    reg.handles.ForEach([&](HANDLE h, const std::shared_ptr<OpenKey>&) { reg.handles.Remove(h); });
}

LONG W32RegSeed(HKEY root, LPCSTR path, LPCSTR name, DWORD type, const void* data, DWORD size)
{
    HKEY key = 0;
    LONG error = RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (error != ERROR_SUCCESS) return error;
    error = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return error;
}
