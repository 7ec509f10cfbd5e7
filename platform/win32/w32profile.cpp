// Profile strings read from and written to INI files.
#include "platform/win32/w32profile.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32print.h"
#include "platform/win32/w32registry_internal.h"
#include "platform/win32/w32userdirs.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char kUserProfile[] = "win.ini";

// The Linux path of a profile file; false with the last error set when it has none.
bool ProfilePath(LPCSTR fileName, std::string& path)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    bool bare = !std::strpbrk(fileName, "\\/:");
    if (!bare) return W32DosToLinux(fileName, path);
    std::string folder = W32UserConfigDir();
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    path = folder + "/" + fileName;
    // Profile names are case-blind, as DOS names are.
    if (access(path.c_str(), F_OK) != 0)
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir))
                if (strcasecmp(entry->d_name, fileName) == 0) {
                    path = folder + "/" + entry->d_name;
                    break;
                }
            closedir(dir);
        }
    return true;
}

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool Same(const std::string& a, LPCSTR b) { return strcasecmp(a.c_str(), b) == 0; }

// The lines of an INI file, with where its sections and keys are.
struct IniFile {
    std::vector<std::string> lines;

    static bool IsSection(const std::string& line, std::string* name = nullptr)
    {
        std::string t = Trim(line);
        if (t.size() < 2 || t[0] != '[') return false;
        size_t close = t.find(']');
        if (close == std::string::npos) return false;
        if (name) *name = Trim(t.substr(1, close - 1));
        return true;
    }

    static bool IsKey(const std::string& line, std::string& key, std::string& value)
    {
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '[') return false;
        size_t eq = t.find('=');
        if (eq == std::string::npos) return false;
        key = Trim(t.substr(0, eq));
        value = Trim(t.substr(eq + 1));
        return true;
    }

    // Index of the section's heading line, or lines.size().
    size_t FindSection(LPCSTR section) const
    {
        std::string name;
        for (size_t i = 0; i < lines.size(); ++i)
            if (IsSection(lines[i], &name) && Same(name, section)) return i;
        return lines.size();
    }

    // End (exclusive) of the section starting at its heading.
    size_t SectionEnd(size_t heading) const
    {
        size_t i = heading + 1;
        while (i < lines.size() && !IsSection(lines[i])) ++i;
        return i;
    }

    size_t FindKey(size_t heading, LPCSTR key, std::string* value) const
    {
        std::string k, v;
        size_t end = SectionEnd(heading);
        for (size_t i = heading + 1; i < end; ++i)
            if (IsKey(lines[i], k, v) && Same(k, key)) {
                if (value) *value = v;
                return i;
            }
        return end;
    }
};

void LoadIni(const std::string& path, IniFile& ini)
{
    std::string text;
    ini.lines.clear();
    if (W32RegReadFile(path, text) != ERROR_SUCCESS) return;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ini.lines.push_back(line);
        pos = end + 1;
    }
}

// A value without the quotes that surround it.
std::string Unquote(const std::string& v)
{
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
    return v;
}

DWORD CopyText(const std::string& text, LPSTR buffer, DWORD size)
{
    DWORD n = static_cast<DWORD>(text.size()) < size - 1 ? static_cast<DWORD>(text.size()) : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    std::string all;
    for (const std::string& n : names) {
        all += n;
        all += '\0';
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    if (all.size() + 1 <= size) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        return static_cast<DWORD>(all.size());
    }
    std::memcpy(buffer, all.data(), size - 2);
    buffer[size - 2] = buffer[size - 1] = '\0';
    return size - 2;
}

bool ReadValue(LPCSTR section, LPCSTR key, LPCSTR fileName, std::string& value)
{
    std::string path;
    if (!ProfilePath(fileName, path)) return false;
    IniFile ini;
    LoadIni(path, ini);
    size_t heading = ini.FindSection(section);
    if (heading == ini.lines.size()) return false;
    return ini.FindKey(heading, key, &value) < ini.SectionEnd(heading);
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName)
{
    if (!buffer || size == 0) return 0;
    std::string path;
    if ((!section || !key) && ProfilePath(fileName, path)) {
        IniFile ini;
        LoadIni(path, ini);
        std::vector<std::string> names;
        std::string name, k, v;
        if (!section) {
            for (const std::string& line : ini.lines)
                if (IniFile::IsSection(line, &name)) names.push_back(name);
        } else {
            size_t heading = ini.FindSection(section);
            if (heading < ini.lines.size())
                for (size_t i = heading + 1; i < ini.SectionEnd(heading); ++i)
                    if (IniFile::IsKey(ini.lines[i], k, v)) names.push_back(k);
        }
        return CopyList(names, buffer, size);
    }
    std::string value;
    if (section && key && ReadValue(section, key, fileName, value))
        return CopyText(Unquote(value), buffer, size);
    std::string def = defaultValue ? defaultValue : "";
    def.erase(def.find_last_not_of(' ') + 1);
    return CopyText(def, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    std::string value;
    if (!section || !key || !ReadValue(section, key, fileName, value)) return static_cast<UINT>(defaultValue);
    value = Unquote(value);
    const char* p = value.c_str();
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    unsigned long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) n = (n * 10 + static_cast<unsigned>(*p - '0')) & 0xFFFFFFFFu;
    UINT result = static_cast<UINT>(n);
    return negative ? 0u - result : result;
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    // A line break or separator inside a name or value would make other lines of it.
    std::string path;
    if (!section || !*section || std::strpbrk(section, "]\r\n") ||
        (key && (!*key || std::strpbrk(key, "=\r\n") || *key == '[' || *key == ';')) ||
        (value && std::strpbrk(value, "\r\n"))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!ProfilePath(fileName, path)) return FALSE;
    // Read, changed and replaced under the file's lock, so that a write of another process
    // or thread between the read and the replace is not lost; readers need no lock, since
    // a file is only ever replaced whole.
    W32RegFileLock lock(path);
    if (lock.Error() != ERROR_SUCCESS) {
        SetLastError(lock.Error());
        return FALSE;
    }
    IniFile ini;
    LoadIni(path, ini);
    size_t heading = ini.FindSection(section);
    bool present = heading < ini.lines.size();
    if (!key) {
        if (!present) return TRUE;
        ini.lines.erase(ini.lines.begin() + static_cast<long>(heading),
                        ini.lines.begin() + static_cast<long>(ini.SectionEnd(heading)));
    } else if (!value) {
        if (!present) return TRUE;
        size_t at = ini.FindKey(heading, key, nullptr);
        if (at == ini.SectionEnd(heading)) return TRUE;
        ini.lines.erase(ini.lines.begin() + static_cast<long>(at));
    } else {
        std::string line = std::string(key) + "=" + value;
        if (!present) {
            ini.lines.push_back("[" + std::string(section) + "]");
            ini.lines.push_back(line);
        } else {
            size_t at = ini.FindKey(heading, key, nullptr);
            if (at < ini.SectionEnd(heading)) {
                ini.lines[at] = line;
            } else {
                // After the section's last key, before the blank lines that end it.
                while (at > heading + 1 && Trim(ini.lines[at - 1]).empty()) --at;
                ini.lines.insert(ini.lines.begin() + static_cast<long>(at), line);
            }
        }
    }
    std::string text;
    for (const std::string& l : ini.lines) text += l + "\n";
    struct stat st {};
    unsigned mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0600;
    DWORD error = W32RegReplaceFile(path, text, mode);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size)
{
    // The default printer is the printing system's until the user names one.
    std::string printer;
    if (section && key && strcasecmp(section, "windows") == 0 && strcasecmp(key, "device") == 0 &&
        !ReadValue(section, key, kUserProfile, printer)) {
        printer = W32DefaultPrinterDevice();
        defaultValue = printer.c_str();
    }
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, kUserProfile);
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue)
{
    return GetPrivateProfileIntA(section, key, defaultValue, kUserProfile);
}

BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return WritePrivateProfileStringA(section, key, value, kUserProfile);
}
