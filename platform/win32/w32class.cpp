// Window classes: registering, finding, their class longs and extra bytes, with the built-in
// classes.
#include "platform/win32/w32class.h"

#include "platform/win32/w32control_internal.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

// One table, guarded by classMutex, holds the classes for all threads; functions whose names end
// in Locked expect the caller to hold that mutex. Searches by name or atom go through FindLocked,
// which puts the built-in classes in first. Entries are shared pointers, so a class found stays
// valid for its holder after it leaves the table. Functions that take a window get the class from
// the window instead, and read or change its longs and extra bytes there.
std::mutex classMutex;
std::map<std::string, std::shared_ptr<W32Class>> classes;  // by folded name
ATOM nextClassAtom = 0xC000;
bool builtInsAdded = false;

ATOM AddLocked(const WNDCLASSA& wc)
{
    auto cls = std::make_shared<W32Class>();
    cls->name = wc.lpszClassName;
    // The registration is copied, but its string pointers belong to the caller and may not outlive
    // the call, so they are cleared. The name is kept in cls->name; the menu name is not kept.
    cls->info = wc;
    cls->info.lpszClassName = nullptr;
    cls->info.lpszMenuName = nullptr;
    cls->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    cls->atom = nextClassAtom++;
    classes[W32FoldName(wc.lpszClassName)] = cls;
    return cls->atom;
}

// Classes the layer brings along; they are there before anyone registers.
void AddBuiltInsLocked()
{
    if (builtInsAdded) return;
    // Set before the classes are added, so they go in once, at the first lookup of any kind.
    builtInsAdded = true;
    WNDCLASSA mdi{};
    mdi.style = CS_GLOBALCLASS;
    mdi.lpfnWndProc = W32MdiClientProc;
    // A background can be a system colour index plus one, which keeps index 0 apart from no brush:
    // here 12 + 1 = 13.
    mdi.hbrBackground = COLOR_APPWORKSPACE + 1;
    mdi.lpszClassName = "MDICLIENT";
    AddLocked(mdi);
    size_t count = 0;
    const WNDCLASSA* controls = W32BuiltInClasses(&count);
    for (size_t i = 0; i < count; ++i) AddLocked(controls[i]);
}

std::shared_ptr<W32Class> FindLocked(LPCSTR name)
{
    AddBuiltInsLocked();
    if (!name) return nullptr;
    // A pointer this small is an atom, not a string, and must not be read as one. The table is
    // keyed by name, so an atom needs a walk through it.
    if (IS_INTRESOURCE(name)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
        for (auto& [key, cls] : classes) {
            if (cls->atom == atom) return cls;
        }
        return nullptr;
    }
    auto it = classes.find(W32FoldName(name));
    return it == classes.end() ? nullptr : it->second;
}

std::shared_ptr<W32Class> ClassOf(HWND hwnd)
{
    auto w = W32WindowGet(hwnd);
    return w ? w->cls : nullptr;
}

// Whether the word at index lies wholly inside the extra bytes; else ERROR_INVALID_INDEX.
bool InExtra(const std::vector<BYTE>& extra, INT index)
{
    // The negative test comes first, as the cast would turn -1 into a huge number. With 8 extra
    // bytes, index 4 passes (4 + 4 <= 8) and index 5 fails.
    if (index >= 0 && static_cast<size_t>(index) + sizeof(DWORD) <= extra.size()) return true;
    SetLastError(ERROR_INVALID_INDEX);
    return false;
}

}  // namespace

bool W32ExtraRead(const std::vector<BYTE>& extra, INT index, DWORD& value)
{
    if (!InExtra(extra, index)) return false;
    // Copied bytewise because the index need not be a multiple of four.
    std::memcpy(&value, extra.data() + index, sizeof value);
    return true;
}

bool W32ExtraWrite(std::vector<BYTE>& extra, INT index, DWORD value)
{
    if (!InExtra(extra, index)) return false;
    std::memcpy(extra.data() + index, &value, sizeof value);
    return true;
}

std::shared_ptr<W32Class> W32ClassFind(LPCSTR name)
{
    std::lock_guard<std::mutex> lock(classMutex);
    return FindLocked(name);
}

ATOM RegisterClassA(const WNDCLASSA* wc)
{
    // The IS_INTRESOURCE test must stand before the look at the first character, which would
    // otherwise read through an atom. The sizes must not be negative, since AddLocked casts
    // cbClsExtra to size_t.
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !*wc->lpszClassName || wc->cbClsExtra < 0 || wc->cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> lock(classMutex);
    // Search and insertion share one lock, so two threads cannot both register a name. The lookup
    // also adds the built-ins, so "mdiclient" is refused even as the first registration.
    if (FindLocked(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    return AddLocked(*wc);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    std::lock_guard<std::mutex> lock(classMutex);
    auto cls = FindLocked(className);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (cls->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // Uses the stored name, because className may have been an atom.
    classes.erase(W32FoldName(cls->name.c_str()));
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wc)
{
    std::lock_guard<std::mutex> lock(classMutex);
    auto cls = FindLocked(className);
    if (!cls || !wc) {
        // An unknown class is reported ahead of a null wc.
        SetLastError(cls ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wc = cls->info;
    wc->lpszClassName = cls->name.c_str();  // lives as long as the class
    return TRUE;
}

INT GetClassNameA(HWND hwnd, LPSTR buffer, INT size)
{
    auto cls = ClassOf(hwnd);
    if (!cls || !buffer || size <= 0) return 0;
    // Keeps one byte for the terminator: "BUTTON" with size 4 gives "BUT" and the answer 3.
    size_t n = std::min<size_t>(cls->name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, cls->name.data(), n);
    buffer[n] = 0;
    return static_cast<INT>(n);
}

DWORD GetClassLongA(HWND hwnd, INT index)
{
    auto cls = ClassOf(hwnd);
    if (!cls) return 0;
    const WNDCLASSA& i = cls->info;
    switch (index) {
    case GCL_HBRBACKGROUND:
        return i.hbrBackground;
    case GCL_HCURSOR:
        return i.hCursor;
    case GCL_HICON:
        return i.hIcon;
    case GCL_HMODULE:
        return i.hInstance;
    case GCL_CBWNDEXTRA:
        return static_cast<DWORD>(i.cbWndExtra);
    case GCL_CBCLSEXTRA:
        return static_cast<DWORD>(i.cbClsExtra);
    case GCL_WNDPROC:
        return static_cast<DWORD>(W32ProcToLong(i.lpfnWndProc));
    case GCL_STYLE:
        return i.style;
    case GCW_ATOM:
        return cls->atom;
    default:
        break;
    }
    DWORD v = 0;
    // Indices not listed above end here. Negative ones, GCL_MENUNAME among them, fail with
    // ERROR_INVALID_INDEX and answer 0.
    return W32ExtraRead(cls->extra, index, v) ? v : 0;
}

DWORD SetClassLongA(HWND hwnd, INT index, LONG value)
{
    auto cls = ClassOf(hwnd);
    if (!cls) return 0;
    // Read before anything is written. The change goes into the shared class, so its other windows
    // see it too.
    DWORD old = GetClassLongA(hwnd, index);
    WNDCLASSA& i = cls->info;
    DWORD v = static_cast<DWORD>(value);
    switch (index) {
    case GCL_HBRBACKGROUND:
        i.hbrBackground = v;
        return old;
    case GCL_HCURSOR:
        i.hCursor = v;
        return old;
    case GCL_HICON:
        i.hIcon = v;
        return old;
    case GCL_STYLE:
        i.style = v;
        return old;
    case GCL_WNDPROC: {
        WNDPROC proc = W32ProcFromLong(value);
        // A value that names no procedure leaves the old one in place and ends in
        // ERROR_INVALID_PARAMETER.
        if (!proc) break;
        i.lpfnWndProc = proc;
        return old;
    }
    // These stay as registered; the extra bytes, for one, were already allocated from cbClsExtra.
    case GCL_HMODULE:
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA:
    case GCW_ATOM:
    case GCL_MENUNAME:
        break;
    default:
        // An answer of 0 can be the old value or a failed write; the latter sets
        // ERROR_INVALID_INDEX. Unlisted negative indices go on to the error below.
        if (index >= 0) return W32ExtraWrite(cls->extra, index, v) ? old : 0;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}
