// Resources of a module: finding, loading and locking blobs in its archive.
#include "platform/win32/w32resource.h"

#include "platform/win32/w32handles.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32resource_internal.h"
#include "platform/win32/w32resourcepack.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// One found resource: its archive stays alive while the module holds it.
struct Resource {
    // Weak, so an entry in the handle table does not keep an unloaded module's archive in memory;
    // data points into that archive's bytes.
    std::weak_ptr<W32ResourceArchive> archive;
    const uint8_t* data;
    DWORD size;
};

W32HandleTable<Resource>& Resources()
{
    static W32HandleTable<Resource> table(0x00300000);
    return table;
}

// Builds the value from single bytes, lowest first, so neither alignment nor host byte order
// matters. The caller must make sure that four bytes exist at the offset.
uint32_t Word(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// An integer name (MAKEINTRESOURCEA(n) or "#n"); false for a text name.
bool IntName(LPCSTR name, uint32_t& value)
{
    if (!name) return false;
    // This test must come before name[0] is read, because an integer name is a small number in a
    // pointer and not an address.
    if (IS_INTRESOURCE(name)) {
        value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
        return true;
    }
    if (name[0] != '#' || !name[1]) return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(name + 1, &end, 10);
    // "#12" gives 12, while "#12x" stops at the x and "#70000" exceeds 16 bits, so both are
    // refused.
    if (*end || v > 0xFFFF) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

std::shared_ptr<W32ResourceArchive> W32ResourceArchive::FromBytes(std::vector<uint8_t> bytes)
{
    auto archive = std::shared_ptr<W32ResourceArchive>(new W32ResourceArchive);
    // Find copies this into each resource it registers; being weak, it does not make the archive
    // keep itself alive.
    archive->self_ = archive;
    const uint64_t total = bytes.size();
    if (total < W32_RESOURCE_HEADER_SIZE || std::memcmp(bytes.data(), W32_RESOURCE_MAGIC, 8) != 0) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    uint64_t count = Word(bytes, 8);
    // Computed in 64 bits so that a huge count cannot wrap past the size check. Two entries give
    // 16 + 2 * 16 = 48.
    uint64_t dataStart = W32_RESOURCE_HEADER_SIZE + count * W32_RESOURCE_ENTRY_SIZE;
    if (Word(bytes, 12) != 0 || dataStart > total) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    for (uint64_t i = 0; i < count; ++i) {
        size_t at = W32_RESOURCE_HEADER_SIZE + i * W32_RESOURCE_ENTRY_SIZE;
        Entry e{Word(bytes, at), Word(bytes, at + 4), Word(bytes, at + 8), Word(bytes, at + 12), 0};
        // Strictly rising (type, id) pairs rule out duplicates and give Find the order its binary
        // search depends on.
        bool ordered = archive->entries_.empty() || archive->entries_.back().type < e.type ||
                       (archive->entries_.back().type == e.type && archive->entries_.back().id < e.id);
        // Data may not overlap the header or table, and the sum is widened so that offset plus
        // size cannot wrap round to a small number.
        if (!ordered || e.offset < dataStart || uint64_t(e.offset) + e.size > total) {
            SetLastError(ERROR_BAD_FORMAT);
            return nullptr;
        }
        archive->entries_.push_back(e);
    }
    // Find hands out pointers into this buffer, so it must not be resized or replaced afterwards.
    archive->bytes_ = std::move(bytes);
    return archive;
}

std::shared_ptr<W32ResourceArchive> W32ResourceArchive::Load(const std::string& linuxPath)
{
    std::ifstream in(linuxPath, std::ios::binary);
    if (!in) {
        SetLastError(W32ErrorFromErrno(errno, linuxPath));
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes));
}

// A file shorter than the magic fails the read and gives false.
bool W32ResourceArchive::IsArchiveFile(const std::string& linuxPath)
{
    std::ifstream in(linuxPath, std::ios::binary);
    char magic[8] = {};
    return in.read(magic, sizeof magic) && std::memcmp(magic, W32_RESOURCE_MAGIC, 8) == 0;
}

// Takes out of the table the handles that Find registered, which would otherwise outlive the bytes
// they describe.
W32ResourceArchive::~W32ResourceArchive()
{
    for (auto& e : entries_)
        if (e.handle) Resources().Remove(e.handle);
}

HRSRC W32ResourceArchive::Find(uint32_t type, uint32_t id)
{
    // Guards the handle field, which is filled on first use; without it two threads could register
    // the same resource twice.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), std::make_pair(type, id),
                               [](const Entry& e, const std::pair<uint32_t, uint32_t>& key) {
                                   return e.type != key.first ? e.type < key.first : e.id < key.second;
                               });
    if (it == entries_.end() || it->type != type || it->id != id) {
        // Entries of one type are adjacent, so a known type must show up at the insertion point or
        // just before it. With (4,1), (4,7), (10,1), a search for (4,9) stops at (10,1), and its
        // predecessor proves that type 4 exists.
        bool typeKnown = (it != entries_.end() && it->type == type) ||
                         (it != entries_.begin() && std::prev(it)->type == type);
        SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    if (!it->handle)
        it->handle = Resources().Add(
            std::make_shared<Resource>(Resource{self_, bytes_.data() + it->offset, it->size}));
    return it->handle;
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    uint32_t typeId = 0, id = 0;
    if (!IntName(type, typeId)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    if (!IntName(name, id)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    if (module == 0) module = GetModuleHandleA(nullptr);
    auto archive = W32ModuleResources(module);
    if (!archive) {
        // An invalid module handle keeps its own error; any other lack of an archive is reported
        // as a missing type.
        if (GetLastError() != ERROR_INVALID_HANDLE) SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    return archive->Find(typeId, id);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    auto r = Resources().Get(resource);
    // The weak pointer expires before the archive's destructor removes its handles, so a call in
    // between is refused as well.
    if (!r || r->archive.expired()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Nothing is copied or loaded: the same handle serves LockResource, and the module argument is
    // ignored.
    return resource;
}

LPVOID LockResource(HGLOBAL resourceData)
{
    auto r = Resources().Get(resourceData);
    if (!r || r->archive.expired()) return nullptr;
    // The pointer leads into the archive's shared bytes and does not keep them alive.
    return const_cast<uint8_t*>(r->data);
}

// An empty resource also gives 0, but only a bad handle sets the last error here.
DWORD SizeofResource(HMODULE, HRSRC resource)
{
    auto r = Resources().Get(resource);
    if (!r || r->archive.expired()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return r->size;
}
