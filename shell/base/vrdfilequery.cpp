// What the file system answers about a file-name object's file: existence, size, times,
// attributes, lock and create tests, the short name, the kinds of its drive and file system,
// and the comparison of absolute paths. None of these raises.
#include "shell/base/vrdfilename.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcollate.h"
#include "platform/win32/w32drive.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32filefind.h"
#include "platform/win32/w32path.h"

#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr uint32_t kPlatformPathBytes = 781;
constexpr TKCodePage kInterfaceCodePage = 1;

// The path in the platform code page; false when it cannot be converted.
bool PlatformPath(const char* path, char (&buffer)[kPlatformPathBytes])
{
    // Any outcome but kTKTextDone counts as failure, so callers must not use the buffer after
    // false.
    return TKStrToSecondCodePage(path, buffer, sizeof buffer) == kTKTextDone;
}

// The directory entry of the file, which must not be a folder pattern.
bool FindEntry(const char* path, WIN32_FIND_DATAA* found)
{
    char system[kPlatformPathBytes];
    // A pattern would make the search return the first matching entry, so the attributes of some
    // other file; the test runs on the converted text because that is what the search sees.
    if (!PlatformPath(path, system) || std::strpbrk(system, "*?")) return false;
    HANDLE search = FindFirstFileA(system, found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

// Splits the time without a zone shift, so the result stays in universal time. On false neither
// output is written; either pointer may be null.
bool ToCalendar(const FILETIME& time, VRDFileDate* date, VRDFileClock* clock)
{
    SYSTEMTIME split{};
    if ((!time.dwLowDateTime && !time.dwHighDateTime) || !FileTimeToSystemTime(&time, &split)) return false;
    if (date) *date = {split.wYear, split.wMonth, split.wDay};
    if (clock) *clock = {split.wHour, split.wMinute, split.wSecond};
    return true;
}

// {year, month, day, hour, minute, second} in local time; false for a zero time.
bool ToLocal(const FILETIME& time, uint16_t (&out)[6])
{
    // The two halves form one count of 100-nanosecond ticks since 1601: high 1 and low 0 give
    // 4294967296.
    uint64_t ticks = (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    if (!ticks) return false;
    // 11644473600 is the number of seconds from 1601 to 1970, so 116444736000000000 ticks become
    // second 0, the start of 1970. The division drops fractions of a second.
    time_t seconds = time_t(ticks / 10000000ull) - time_t(11644473600ll);
    struct tm local {};
    if (!localtime_r(&seconds, &local)) return false;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become year 2024, month 1.
    out[0] = uint16_t(local.tm_year + 1900);
    out[1] = uint16_t(local.tm_mon + 1);
    out[2] = uint16_t(local.tm_mday);
    out[3] = uint16_t(local.tm_hour);
    out[4] = uint16_t(local.tm_min);
    out[5] = uint16_t(local.tm_sec);
    return true;
}

// Opens the file for reading and writing, others allowed to read, and closes it at once.
bool OpenForTest(const char* path, DWORD disposition)
{
    char system[kPlatformPathBytes];
    if (!PlatformPath(path, system)) return false;
    // Sharing only reading makes the open fail while someone else holds the file open for writing.
    // The disposition decides about a missing file: OPEN_EXISTING fails, CREATE_NEW makes it.
    HANDLE file = CreateFileA(system, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// A path that cannot be converted gets DRIVE_NO_ROOT_DIR, so it counts as neither removable,
// CD-ROM nor remote.
UINT DriveType(const VRDFileName* name)
{
    char system[kPlatformPathBytes];
    return PlatformPath(name->fullPath, system) ? W32PathDriveType(system) : DRIVE_NO_ROOT_DIR;
}

bool Ready(const VRDFileName* name)
{
    // The drive part opens the path, so its length cuts out the root: "C:\docs\a" with length 2
    // gives "C:\". Its attributes cannot be read while the drive holds no medium.
    std::string root = std::string(name->fullPath, name->drive.length) + "\\";
    return GetFileAttributesA(root.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool VRDFileName::Exists()
{
    // A kind other than 0 is answered without touching the disk.
    if (kind != 0) return true;
    char system[kPlatformPathBytes];
    if (!PlatformPath(fullPath, system)) return false;
    DWORD attributes = GetFileAttributesA(system);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

uint32_t VRDFileName::GetSize(uint32_t* size)
{
    WIN32_FIND_DATAA found{};
    if (!FindEntry(fullPath, &found)) return 1;
    if (size) *size = found.nFileSizeLow;
    return 0;
}

bool VRDFileName::IsEmptyFile()
{
    uint32_t size = 1;
    return GetSize(&size) == 0 && size == 0;
}

uint32_t VRDFileName::FileTime(int which, VRDFileDate* date, VRDFileClock* clock)
{
    WIN32_FIND_DATAA found{};
    if (!FindEntry(fullPath, &found)) return 1;
    // The reference points into the local entry, so the conversion has to happen before returning.
    const FILETIME& time = which == 0   ? found.ftCreationTime
                           : which == 1 ? found.ftLastWriteTime
                                        : found.ftLastAccessTime;
    // A missing file and a time that is zero give the same 1.
    return ToCalendar(time, date, clock) ? 0 : 1;
}

uint32_t VRDFileName::GetCreationTime(VRDFileDate* date, VRDFileClock* time)
{
    return FileTime(0, date, time);
}
uint32_t VRDFileName::GetLastWriteTime(VRDFileDate* date, VRDFileClock* time)
{
    return FileTime(1, date, time);
}
uint32_t VRDFileName::GetLastAccessTime(VRDFileDate* date, VRDFileClock* time)
{
    return FileTime(2, date, time);
}

uint32_t VRDFileName::GetFileInfo(VRDFileInfo* info)
{
    WIN32_FIND_DATAA found{};
    // When nothing is found the caller's structure keeps its old contents; after this point it is
    // cleared first, so a time that cannot be converted stays all zeros.
    if (!FindEntry(fullPath, &found)) return 1;
    *info = {};
    info->attributes = found.dwFileAttributes;
    bool converted = ToLocal(found.ftCreationTime, info->creation);
    ToLocal(found.ftLastAccessTime, info->lastAccess);
    ToLocal(found.ftLastWriteTime, info->lastWrite);
    info->sizeLow = found.nFileSizeLow;
    info->sizeHigh = found.nFileSizeHigh;
    // Only the creation time decides the result; on 1 from here the structure is filled all the
    // same.
    return converted ? 0 : 1;
}

bool VRDFileName::IsReadOnly()
{
    char system[kPlatformPathBytes];
    if (!PlatformPath(fullPath, system)) return false;
    DWORD attributes = GetFileAttributesA(system);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool VRDFileName::IsLocked()
{
    char system[kPlatformPathBytes];
    // Absence is ruled out first, because opening a missing file fails too and would look like a
    // lock.
    if (!PlatformPath(fullPath, system) || GetFileAttributesA(system) == INVALID_FILE_ATTRIBUTES)
        return false;
    // Every refusal counts, not just a sharing conflict: a file with the read-only attribute is
    // also reported as locked.
    return !OpenForTest(fullPath, OPEN_EXISTING);
}

bool VRDFileName::CanCreate()
{
    char system[kPlatformPathBytes];
    if (!PlatformPath(fullPath, system)) return false;
    // An existing file is opened as it is; one the test made is deleted again.
    if (OpenForTest(fullPath, OPEN_EXISTING)) return true;
    // CREATE_NEW fails when the file exists, so an existing file that could not be opened gives
    // false and the deletion below reaches only a file made here.
    if (!OpenForTest(fullPath, CREATE_NEW)) return false;
    DeleteFileA(system);
    return true;
}

uint32_t VRDFileName::GetShortName(char* buffer, uint32_t size)
{
    WIN32_FIND_DATAA found{};
    if (buffer && size) buffer[0] = '\0';
    // The buffer was emptied beforehand, so a caller that ignores the result still reads "".
    if (!FindEntry(fullPath, &found)) return 1;
    size_t n = strnlen(found.cAlternateFileName, sizeof found.cAlternateFileName);
    // The strict comparison leaves room for the terminator: a name of 8 characters needs a size of
    // 9. With less the buffer stays "" and the result is still 0.
    if (buffer && n < size) {
        std::memcpy(buffer, found.cAlternateFileName, n);
        buffer[n] = '\0';
    }
    return 0;
}

uint32_t VRDFileName::ShortNameLength()
{
    char text[sizeof WIN32_FIND_DATAA{}.cAlternateFileName + 1] = {};
    GetShortName(text, sizeof text);
    return uint32_t(std::strlen(text));
}

// The second character is read only after a first backslash, so an empty path is not read past its
// terminator.
bool VRDFileName::IsUnc() { return fullPath[0] == '\\' && fullPath[1] == '\\'; }
bool VRDFileName::IsRemovable() { return DriveType(this) == DRIVE_REMOVABLE; }
bool VRDFileName::IsCdRom() { return DriveType(this) == DRIVE_CDROM; }
bool VRDFileName::IsRemote() { return DriveType(this) == DRIVE_REMOTE; }

bool VRDFileName::IsAccessible()
{
    UINT type = DriveType(this);
    // Only removable drives are probed; any other type, an unconvertible path included, counts as
    // accessible.
    return type != DRIVE_REMOVABLE || Ready(this);
}

uint32_t VRDFileName::GetFileSystemKind()
{
    UINT type = DriveType(this);
    // A drive without a medium has no file system to name, so it is answered with 0 before asking.
    if ((type == DRIVE_REMOVABLE || type == DRIVE_CDROM) && !Ready(this)) return 0;
    char system[kPlatformPathBytes];
    std::string fileSystem;
    if (!PlatformPath(fullPath, system) || !W32PathFileSystem(system, fileSystem)) return 0;
    // The comparisons are exact and in lower case; "ntfs" matches none of the three and ends up as
    // 4.
    if (fileSystem == "hpfs") return 1;
    if (fileSystem == "msdos") return 2;
    if (fileSystem == "vfat") return 3;
    // Every other file system keeps long names, as the last kind does.
    return 4;
}

// Gives 0 when neither name had its directory completed, even for identical texts.
int VRDFileName::CompareFurther(const VRDFileName* other)
{
    // Only a name whose directory was completed is made absolute.
    auto absolute = [](const VRDFileName* n, std::string& out) {
        if (!n->directory.length || n->directory.given) {
            out = n->fullPath;
            return false;
        }
        char system[kPlatformPathBytes];
        // If the absolute form cannot be made or exceeds 259 characters, the stored path is
        // compared instead; the name still counts as expanded.
        if (!PlatformPath(n->fullPath, system) || !W32FullDosPath(system, out) ||
            out.size() > kVRDPathMaxChars)
            out = n->fullPath;
        return true;
    };
    std::string a, b;
    bool expanded = absolute(this, a);
    // The call stands before the "||" so that it runs even when the first name was expanded; the
    // other way round b would stay empty.
    expanded = absolute(other, b) || expanded;
    if (!expanded) return 0;
    int sign = 0;
    // Equality needs both a completed comparison and a zero sign, since sign starts at 0 and alone
    // would make a failed comparison look equal.
    return TKStrCompareByChar(a.c_str(), -1, b.c_str(), -1, &sign, 2, kInterfaceCodePage) == kTKTextDone &&
                   sign == 0
               ? 1
               : 0;
}
