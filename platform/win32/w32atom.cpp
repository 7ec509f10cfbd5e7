// Global atoms: adding, finding, naming and deleting them.
#include "platform/win32/w32atom.h"

#include "platform/win32/w32window_internal.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Keeps the process's string atoms in one map with a use count each, guarded by atomMutex. Adding
// and finding first check the name, then try it as an integer atom, which is answered from its
// number alone and has no entry. Other names are looked up by FindLocked, which needs the mutex
// already held.
struct Entry {
    std::string name;
    int uses = 0;
};

std::mutex atomMutex;
std::map<ATOM, Entry> atoms;  // string atoms only
ATOM nextAtom = W32_FIRST_STRING_ATOM;

// "#123" names the integer atom 123; answers 0 when the text is not such a name.
ATOM IntegerName(LPCSTR name)
{
    // The pointer itself may be the number, so this test must come before any character is read.
    if (IS_INTRESOURCE(name)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    if (name[0] != '#' || name[1] == 0) return 0;
    char* end = nullptr;
    unsigned long v = std::strtoul(name + 1, &end, 10);
    // "#12x" and "#49152" both give 0 and are then treated as ordinary string names.
    return *end == 0 && v > 0 && v < W32_FIRST_STRING_ATOM ? static_cast<ATOM>(v) : 0;
}

ATOM FindLocked(const std::string& folded)
{
    for (auto& [atom, e] : atoms) {
        // Entries keep the spelling of the first add, so it is folded here for each comparison.
        if (W32FoldName(e.name.c_str()) == folded) return atom;
    }
    return 0;
}

bool Valid(LPCSTR name)
{
    if (!name) return false;
    if (IS_INTRESOURCE(name)) return reinterpret_cast<uintptr_t>(name) != 0;
    size_t n = std::strlen(name);
    return n > 0 && n <= 255;
}

}  // namespace

ATOM GlobalAddAtomA(LPCSTR name)
{
    if (!Valid(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A number of 0xC000 or more passed as a pointer gets through IntegerName and is refused here.
    if (ATOM integer = IntegerName(name)) return integer < W32_FIRST_STRING_ATOM ? integer : 0;
    std::lock_guard<std::mutex> lock(atomMutex);
    if (ATOM found = FindLocked(W32FoldName(name))) {
        ++atoms[found].uses;
        return found;
    }
    // 0x4000 tries visit each number from 0xC000 to 0xFFFF once, starting after the last one
    // tried.
    for (ATOM tries = 0; tries < 0x4000; ++tries) {
        ATOM a = nextAtom;
        nextAtom = nextAtom == 0xFFFF ? W32_FIRST_STRING_ATOM : static_cast<ATOM>(nextAtom + 1);
        if (!atoms.count(a)) {
            atoms[a] = Entry{name, 1};
            return a;
        }
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

ATOM GlobalFindAtomA(LPCSTR name)
{
    if (!Valid(name)) return 0;
    if (ATOM integer = IntegerName(name)) return integer < W32_FIRST_STRING_ATOM ? integer : 0;
    std::lock_guard<std::mutex> lock(atomMutex);
    return FindLocked(W32FoldName(name));
}

ATOM GlobalDeleteAtom(ATOM atom)
{
    // Integer atoms have no count to lower, so deleting one simply succeeds.
    if (atom < W32_FIRST_STRING_ATOM) return 0;
    std::lock_guard<std::mutex> lock(atomMutex);
    auto it = atoms.find(atom);
    if (it == atoms.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return atom;
    }
    if (--it->second.uses == 0) atoms.erase(it);
    return 0;
}

UINT GlobalGetAtomNameA(ATOM atom, LPSTR buffer, INT size)
{
    if (!buffer || size <= 0) return 0;
    std::string name;
    if (atom > 0 && atom < W32_FIRST_STRING_ATOM) {
        name = "#" + std::to_string(atom);
    } else {
        std::lock_guard<std::mutex> lock(atomMutex);
        auto it = atoms.find(atom);
        if (it == atoms.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            buffer[0] = 0;
            return 0;
        }
        name = it->second.name;
    }
    // With size 4, "Button" is stored as "But" plus the terminator, and 3 is returned.
    size_t n = std::min<size_t>(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return static_cast<UINT>(n);
}
