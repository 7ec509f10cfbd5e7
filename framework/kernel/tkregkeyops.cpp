// Reading, writing, querying, copying and deleting registry values by record number.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"

#include "platform/win32/w32module.h"
#include "platform/win32/w32registry.h"

#include <cstring>
#include <string>

namespace {

// Resolves a record number or a key index into a target (root, path, value name, type) and runs a
// short open, act and close sequence on it, so no key handle outlives a call. The record functions
// and the language-string functions differ mainly in how they resolve the target; both then go
// through the same Read, Write, Query and CopyDefault. The language buffer is the state they
// share: it supplies the value name of the language calls, so the language has to be set before
// them.
constexpr DWORD kAllAccess = 0x001F003F;
// Also the size of CopyDefault's stack buffer, so no limit passed to that function may exceed it.
constexpr DWORD kCopyBuffer = 778;
constexpr DWORD kCopyLangBuffer = 519;
constexpr size_t kLanguageBytes = 3;

char gLanguage[kLanguageBytes] = "EN";

// Indexed by record type, so the order must follow kTKRegNumber to kTKRegMulti.
constexpr DWORD kWin32Types[] = {REG_DWORD, REG_BINARY, REG_SZ, REG_MULTI_SZ};

// What one operation works on: a root, a key path and a value name of a given type.
struct Target {
    uint32_t root;
    // Path and name are borrowed pointers; for a language target the name is the live language
    // buffer itself.
    const char* path;
    const char* name;
    uint8_t type;
};

bool TargetOf(uint16_t record, Target& target)
{
    const TKRegRecord* r = TKRegRecordOf(record);
    if (!r) return false;
    target = {r->root, TKRegKeyPath(r->key), r->name, r->type};
    return true;
}

bool LangTargetOf(uint16_t keyIndex, Target& target)
{
    const char* path = TKRegKeyPath(keyIndex);
    if (!path) return false;
    target = {HKEY_CURRENT_USER, path, gLanguage, kTKRegString};
    return true;
}

// The inverse of kWin32Types: REG_MULTI_SZ gives 3, while a type outside the table, such as
// REG_EXPAND_SZ, gives -1.
int RecordType(DWORD win32Type)
{
    for (int i = 0; i < 4; ++i)
        if (kWin32Types[i] == win32Type) return i;
    return -1;
}

// The value's size and record type, or false when the key or value is absent.
bool Query(const Target& t, uint32_t root, const std::string& path, DWORD& size, int& type)
{
    HKEY key = 0;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != 0) return false;
    DWORD win32Type = 0;
    size = 0;
    // With no data buffer the call only reports the type and the size in bytes.
    LONG result = RegQueryValueExA(key, t.name, nullptr, &win32Type, nullptr, &size);
    RegCloseKey(key);
    type = RecordType(win32Type);
    return result == 0;
}

[[noreturn]] void ReportRead(const Target& t, uint32_t code)
{
    TKReportError(code, t.path, t.name, nullptr, 0, 0);
    TKThrow(code);  // an error report raises; this keeps the promise under any hook
}

uint8_t Read(const Target& t, TKRegData* data, uint32_t* size)
{
    HKEY key = 0;
    if (RegOpenKeyExA(t.root, t.path, 0, KEY_READ, &key) != 0) ReportRead(t, kTKErrRegRead);
    DWORD win32Type = 0, stored = 0;
    LONG result = RegQueryValueExA(key, t.name, nullptr, &win32Type, nullptr, &stored);
    // Win32 error codes are not negative, so -1 can mark a wrong type until the key is closed.
    if (result == 0 && win32Type != kWin32Types[t.type]) result = -1;
    BYTE* into = nullptr;
    DWORD capacity = 0;
    if (result == 0) {
        if (t.type == kTKRegNumber) {
            // A number record overrides the caller's kind and reads into the descriptor, with a
            // capacity of four bytes.
            data->kind = 0;
            data->number = 0;
            into = reinterpret_cast<BYTE*>(&data->number);
            capacity = sizeof data->number;
        } else if (data->kind == 1 || data->kind == 2) {
            into = static_cast<BYTE*>(data->data);
            // Without a size the capacity is 0, so a value that has data fails as unreadable
            // instead of overrunning the caller's buffer.
            capacity = size ? *size : 0;
        }
        result = RegQueryValueExA(key, t.name, nullptr, &win32Type, into, &capacity);
    }
    // Closed before the reports below, which do not return and would leak the handle.
    RegCloseKey(key);
    if (result == -1) ReportRead(t, kTKErrRegType);
    if (result != 0) ReportRead(t, kTKErrRegRead);
    // When no buffer was given, the caller gets the size found by the first query.
    if (size) *size = into ? capacity : stored;
    return t.type;
}

int Write(const Target& t, const TKRegData* data, uint32_t size, bool quiet)
{
    const BYTE* from = nullptr;
    if (data->kind == 0) {
        from = reinterpret_cast<const BYTE*>(&data->number);
        size = sizeof data->number;
    } else if (data->kind == 1 || data->kind == 2) {
        from = static_cast<const BYTE*>(data->data);
    }
    // A number is stored as four bytes whatever size the caller passed, so data reached through
    // kind 1 or 2 must hold at least that many.
    if (t.type == kTKRegNumber) size = sizeof(uint32_t);
    HKEY key = 0;
    LONG result = RegCreateKeyExA(t.root, t.path, 0, nullptr, 0, kAllAccess, nullptr, &key, nullptr);
    if (result != 0) {
        if (quiet || result == ERROR_ACCESS_DENIED) return 0;
        TKReportError(kTKErrRegCreateKey, t.path, t.name, nullptr, 0, 0);
    }
    result = RegSetValueExA(key, t.name, 0, kWin32Types[t.type], from, size);
    RegCloseKey(key);
    if (result != 0) {
        if (quiet || result == ERROR_ACCESS_DENIED) return 0;
        TKReportError(kTKErrRegSetValue, t.path, t.name, nullptr, 0, 0);
    }
    return 1;
}

// Copies the value of the ".Default" user under the target's root when it lacks its own.
int CopyDefault(const Target& t, DWORD limit)
{
    DWORD size = 0;
    int type = -1;
    // A value of the right type is left untouched and counts as success; one of another type is
    // replaced if the default user has a matching one.
    if (Query(t, t.root, t.path, size, type) && type == t.type) return 1;
    std::string defaults = std::string(".Default\\") + t.path;
    if (!Query(t, HKEY_USERS, defaults, size, type) || type != t.type) return 0;
    char local[kCopyBuffer];
    // A language string of 600 bytes exceeds its limit of 519 and goes to the pool; a record of
    // exactly 778 bytes still fits the stack buffer.
    bool pooled = size > limit;
    BYTE* buffer =
        reinterpret_cast<BYTE*>(pooled ? TKMemAlloc(kTKGeneralPool, size, 0, kTKCleanupNone) : local);
    if (!buffer) return 0;
    HKEY key = 0;
    LONG result = RegOpenKeyExA(HKEY_USERS, defaults.c_str(), 0, KEY_READ, &key);
    if (result == 0) {
        DWORD win32Type = 0;
        // Size is the capacity here, so a value that has grown since the query fails and nothing
        // is copied.
        result = RegQueryValueExA(key, t.name, nullptr, &win32Type, buffer, &size);
        RegCloseKey(key);
    }
    int copied = 0;
    if (result == 0) {
        TKRegData data{};
        data.data = buffer;
        data.kind = 1;
        if (t.type == kTKRegNumber) {
            data.kind = 0;
            // Write takes numbers from the descriptor, so the bytes are moved there first.
            std::memcpy(&data.number, buffer, sizeof data.number);
        }
        // Quiet, so that a failed write returns instead of raising and the pool buffer below is
        // still freed.
        copied = Write(t, &data, size, true);
    }
    if (pooled) TKMemFree(buffer);
    return copied;
}

}  // namespace

uint8_t TKRegRead(uint16_t record, TKRegData* data, uint32_t* size)
{
    Target t{};
    if (!TargetOf(record, t)) TKReportError(kTKErrRegRead, nullptr, nullptr, nullptr, 0, 0);
    return Read(t, data, size);
}

int TKRegReadIfPresent(uint16_t record, TKRegData* data, uint32_t* size)
{
    uint32_t stored = 0;
    uint8_t type = 0;
    // Asking first keeps an absent value from raising; a present one of the wrong type or too
    // large for the buffer still raises.
    if (!TKRegQuery(record, &stored, &type)) return 0;
    TKRegRead(record, data, size);
    return 1;
}

int TKRegWrite(uint16_t record, const TKRegData* data, uint32_t size, bool quiet)
{
    Target t{};
    if (!TargetOf(record, t)) {
        if (quiet) return 0;
        TKReportError(kTKErrRegCreateKey, nullptr, nullptr, nullptr, 0, 0);
    }
    return Write(t, data, size, quiet);
}

int TKRegQuery(uint16_t record, uint32_t* size, uint8_t* type)
{
    Target t{};
    DWORD stored = 0;
    int storedType = -1;
    if (!TargetOf(record, t) || !Query(t, t.root, t.path, stored, storedType)) return 0;
    if (size) *size = stored;
    // A value of an unknown type still counts as existing and is given as 0xFF.
    if (type) *type = static_cast<uint8_t>(storedType < 0 ? 0xFF : storedType);
    return 1;
}

int TKRegCopyDefault(uint16_t record)
{
    Target t{};
    return TargetOf(record, t) ? CopyDefault(t, kCopyBuffer) : 0;
}

int TKRegDelete(uint16_t record)
{
    Target t{};
    HKEY key = 0;
    // The key is opened, not created, so a missing key answers 0 just as a missing value does.
    if (!TargetOf(record, t) || RegOpenKeyExA(t.root, t.path, 0, KEY_SET_VALUE, &key) != 0) return 0;
    LONG result = RegDeleteValueA(key, t.name);
    RegCloseKey(key);
    return result == 0;
}

void TKRegSetLanguageCode(const char* code)
{
    std::strncpy(gLanguage, code ? code : "", kLanguageBytes - 1);
    // strncpy adds no terminator when the code fills both places: "ENU" is kept as "EN".
    gLanguage[kLanguageBytes - 1] = '\0';
}

const char* TKRegGetLanguageCode() { return gLanguage; }

void TKRegReadLangString(uint16_t keyIndex, TKRegData* data, uint32_t* size)
{
    Target t{};
    if (!LangTargetOf(keyIndex, t)) TKReportError(kTKErrRegRead, nullptr, nullptr, nullptr, 0, 0);
    Read(t, data, size);
}

int TKRegWriteLangString(uint16_t keyIndex, const TKRegData* data, uint32_t size, bool quiet)
{
    Target t{};
    if (!LangTargetOf(keyIndex, t)) {
        if (quiet) return 0;
        TKReportError(kTKErrRegCreateKey, nullptr, nullptr, nullptr, 0, 0);
    }
    return Write(t, data, size, quiet);
}

int TKRegHasLangString(uint16_t keyIndex, uint32_t* size)
{
    Target t{};
    DWORD stored = 0;
    int type = -1;
    // Unlike TKRegQuery, a value of another type counts as absent.
    if (!LangTargetOf(keyIndex, t) || !Query(t, t.root, t.path, stored, type) || type != kTKRegString)
        return 0;
    if (size) *size = stored;
    return 1;
}

int TKRegCopyDefaultLangString(uint16_t keyIndex)
{
    Target t{};
    return LangTargetOf(keyIndex, t) ? CopyDefault(t, kCopyLangBuffer) : 0;
}

void VRDReadConfigPath(char* buffer, size_t size)
{
    if (!buffer || size == 0) return;
    char path[MAX_PATH] = "";
    TKRegData data{};
    data.data = path;
    data.kind = 1;
    // One byte is held back from the zero-filled buffer, so a string stored without its terminator
    // still ends.
    uint32_t length = sizeof path - 1;
    bool found = TKCatch([&] {
                     TKQuietSection quiet;
                     TKRegReadIfPresent(208, &data, &length);
                 }).raised == false &&
                 path[0];
    if (!found) {
        DWORD n = GetModuleFileNameA(0, path, sizeof path);
        // A result equal to the buffer size means the path was cut, and it is dropped like a
        // failure.
        std::string text(path, n < sizeof path ? n : 0);
        size_t cut = text.find_last_of('\\');
        // The backslash stays: "C:\App\prog.exe" is cut at index 6 and gives "C:\App\".
        text = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
        std::strncpy(path, text.c_str(), sizeof path - 1);
    }
    path[sizeof path - 1] = '\0';
    std::strncpy(buffer, path, size - 1);
    buffer[size - 1] = '\0';
}
