// The registry's text files: parsing, formatting and replacing them.
#include "platform/win32/w32registry.h"
#include "platform/win32/w32registry_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char kHeader[] = "vyn-registry 1";
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;

void AppendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void AppendHex(std::string& out, const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
}

// The texts of a multi-string: each ended by a zero, the list by one more.
std::vector<std::string> SplitMulti(const std::string& data)
{
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < data.size() && data[pos] != '\0') {
        size_t end = data.find('\0', pos);
        if (end == std::string::npos) end = data.size();
        parts.push_back(data.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

void FormatKey(std::string& out, const W32RegKey& key, const std::string& path)
{
    out += "key ";
    AppendQuoted(out, path);
    out += '\n';
    for (const W32RegValue& v : key.values) {
        switch (v.type) {
        case REG_DWORD: {
            DWORD n = 0;
            for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(v.data[i]);
            char num[16];
            std::snprintf(num, sizeof num, "0x%08x", n);
            out += "dword ";
            AppendQuoted(out, v.name);
            out += ' ';
            out += num;
            break;
        }
        case REG_BINARY:
            out += "binary ";
            AppendQuoted(out, v.name);
            out += " :";
            AppendHex(out, v.data);
            break;
        case REG_SZ:
            out += "sz ";
            AppendQuoted(out, v.name);
            out += ' ';
            AppendQuoted(out, v.data.substr(0, v.data.size() - 1));
            break;
        default:
            out += "multi ";
            AppendQuoted(out, v.name);
            for (const std::string& part : SplitMulti(v.data)) {
                out += ' ';
                AppendQuoted(out, part);
            }
            break;
        }
        out += '\n';
    }
    for (const W32RegKey& sub : key.keys)
        FormatKey(out, sub, path.empty() ? sub.name : path + "\\" + sub.name);
}

// Reads one line's words and quoted texts.
class LineReader {
public:
    explicit LineReader(const std::string& line) : line_(line) {}

    bool AtEnd()
    {
        SkipSpaces();
        return pos_ == line_.size();
    }

    bool Word(std::string& word)
    {
        SkipSpaces();
        size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ') ++pos_;
        word = line_.substr(start, pos_ - start);
        return !word.empty();
    }

    bool Quoted(std::string& text)
    {
        SkipSpaces();
        text.clear();
        if (pos_ >= line_.size() || line_[pos_] != '"') return false;
        for (++pos_; pos_ < line_.size(); ++pos_) {
            char c = line_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (++pos_ >= line_.size()) return false;
            c = line_[pos_];
            if (c == '\\' || c == '"') {
                text += c;
            } else if (c == 'x') {
                int hi = 0, lo = 0;
                if (pos_ + 2 >= line_.size() || !HexDigit(line_[pos_ + 1], hi) ||
                    !HexDigit(line_[pos_ + 2], lo))
                    return false;
                text += static_cast<char>(hi * 16 + lo);
                pos_ += 2;
            } else {
                return false;
            }
        }
        return false;
    }

    static bool HexDigit(char c, int& v)
    {
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return false;
        return true;
    }

private:
    void SkipSpaces()
    {
        while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    }

    const std::string& line_;
    size_t pos_ = 0;
};

bool ParseHex(const std::string& text, std::string& bytes)
{
    if (text.size() % 2) return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = 0, lo = 0;
        if (!LineReader::HexDigit(text[i], hi) || !LineReader::HexDigit(text[i + 1], lo)) return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

bool ParseValue(const std::string& kind, LineReader& in, W32RegValue& v)
{
    std::string word;
    if (kind == "dword") {
        std::string bytes;
        if (!in.Word(word) || word.size() != 10 || word.compare(0, 2, "0x") != 0 ||
            !ParseHex(word.substr(2), bytes))
            return false;
        v.type = REG_DWORD;
        v.data.assign(bytes.rbegin(), bytes.rend());
    } else if (kind == "binary") {
        if (!in.Word(word) || word[0] != ':' || !ParseHex(word.substr(1), v.data)) return false;
        v.type = REG_BINARY;
    } else if (kind == "sz") {
        if (!in.Quoted(v.data) || v.data.find('\0') != std::string::npos) return false;
        v.type = REG_SZ;
        v.data += '\0';
    } else if (kind == "multi") {
        v.type = REG_MULTI_SZ;
        std::string part;
        while (!in.AtEnd()) {
            if (!in.Quoted(part) || part.empty() || part.find('\0') != std::string::npos) return false;
            v.data += part;
            v.data += '\0';
        }
        v.data += '\0';
    } else {
        return false;
    }
    return in.AtEnd();
}

}  // namespace

std::string W32RegFormat(const W32RegKey& tree)
{
    std::string out = kHeader;
    out += '\n';
    FormatKey(out, tree, "");
    out += "end\n";
    return out;
}

bool W32RegParse(const std::string& text, W32RegKey& tree)
{
    tree = W32RegKey{};
    W32RegKey* key = nullptr;
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) return false;  // the last line is always ended
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (first) {
            if (line != kHeader) return false;
            first = false;
            continue;
        }
        if (line == "end") return pos == text.size();
        LineReader in(line);
        std::string kind;
        if (!in.Word(kind)) return false;
        if (kind == "key") {
            std::string path;
            if (!in.Quoted(path) || !in.AtEnd()) return false;
            // A path of the file never has empty names.
            std::vector<std::string> names = W32RegSplitPath(path);
            size_t length = names.size();
            for (const std::string& n : names) length += n.size();
            if (length != path.size() + (path.empty() ? 0 : 1)) return false;
            key = W32RegFindKey(tree, names, true);
            continue;
        }
        W32RegValue v;
        if (!key || !in.Quoted(v.name) || !ParseValue(kind, in, v)) return false;
        for (const W32RegValue& old : key->values)
            if (W32RegSameName(old.name, v.name)) return false;
        key->values.push_back(std::move(v));
    }
    return false;
}

DWORD W32RegErrorFromErrno(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    default:
        return ERROR_WRITE_FAULT;
    }
}

DWORD W32RegReadFile(const std::string& path, std::string& text)
{
    text.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ERROR_FILE_NOT_FOUND : W32RegErrorFromErrno(errno);
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return ERROR_READ_FAULT;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return ERROR_SUCCESS;
}

DWORD W32RegReplaceFile(const std::string& path, const std::string& text, unsigned mode)
{
    std::string folder = path.substr(0, path.rfind('/'));
    std::string temp = path + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return W32RegErrorFromErrno(errno);
    DWORD error = ERROR_SUCCESS;
    if (fchmod(fd, mode) != 0) error = W32RegErrorFromErrno(errno);
    for (size_t done = 0; error == ERROR_SUCCESS && done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            error = W32RegErrorFromErrno(errno);
        else
            done += static_cast<size_t>(n);
    }
    if (error == ERROR_SUCCESS && fsync(fd) != 0) error = W32RegErrorFromErrno(errno);
    if (close(fd) != 0 && error == ERROR_SUCCESS) error = W32RegErrorFromErrno(errno);
    if (error == ERROR_SUCCESS && rename(temp.c_str(), path.c_str()) != 0)
        error = W32RegErrorFromErrno(errno);
    if (error != ERROR_SUCCESS) {
        unlink(temp.c_str());
        return error;
    }
    // The rename itself must reach the disk, or a crash could bring back the old file.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return ERROR_SUCCESS;
}
