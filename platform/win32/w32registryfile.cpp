// The text form of the registry's trees: written key by key with its depth, read in that
// form and in the older one that names each key by its whole path.
#include "platform/win32/w32registry.h"
#include "platform/win32/w32registry_internal.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr const char kHeader[] = "vyn-registry 2";
// Files written before keys carried their depth: every key line holds the whole path.
constexpr const char kPathHeader[] = "vyn-registry 1";

// Plain runs are copied whole: a preference store of many values formats its whole file on
// every change.
void AppendQuoted(std::string& out, std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    out += '"';
    const char* const from = text.data();
    size_t plain = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(from[at]);
        if (c != '\\' && c != '"' && c >= 0x20 && c != 0x7F) continue;
        out.append(from + plain, at - plain);
        plain = at + 1;
        if (c == '\\' || c == '"') {
            const char escaped[2] = {'\\', static_cast<char>(c)};
            out.append(escaped, 2);
        } else {
            const char hex[4] = {'\\', 'x', digits[c >> 4], digits[c & 15]};
            out.append(hex, 4);
        }
    }
    out.append(from + plain, text.size() - plain);
    out += '"';
}

void AppendHex(std::string& out, const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    const size_t at = out.size();
    out.resize(at + 2 * bytes.size());
    char* to = out.data() + at;
    for (const char byte : bytes) {
        const unsigned char c = static_cast<unsigned char>(byte);
        *to++ = digits[c >> 4];
        *to++ = digits[c & 15];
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

void FormatValues(std::string& out, const W32RegKey& key)
{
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
            AppendQuoted(out, std::string_view(v.data).substr(0, v.data.size() - 1));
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

// The keys from the root down to the one whose values follow; a form's key line moves it.
using OpenKeys = std::vector<W32RegKey*>;

// A key line of the older form: "key" and the whole path, whose names are never empty.
bool PathKeyLine(LineReader& in, W32RegKey& tree, OpenKeys& open)
{
    std::string path;
    if (!in.Quoted(path) || !in.AtEnd()) return false;
    std::vector<std::string> names = W32RegSplitPath(path);
    size_t length = names.size();
    for (const std::string& n : names) length += n.size();
    if (length != path.size() + (path.empty() ? 0 : 1) || names.size() > W32_REG_MAX_DEPTH) return false;
    open.assign(1, W32RegFindKey(tree, names, true));
    return true;
}

// A key line: "key", its depth (1 for a key of the root, at most one deeper than the
// key before it) and its name, which is not empty and holds no path separator.
bool DepthKeyLine(LineReader& in, OpenKeys& open)
{
    std::string word, name;
    if (!in.Word(word) || word.size() > 4 || word.find_first_not_of("0123456789") != std::string::npos ||
        word[0] == '0')
        return false;
    size_t depth = std::stoul(word);
    if (depth > open.size() || depth > W32_REG_MAX_DEPTH || !in.Quoted(name) || !in.AtEnd() || name.empty() ||
        name.find('\\') != std::string::npos)
        return false;
    open.resize(depth);
    open.push_back(W32RegFindKey(*open.back(), {name}, true));
    return true;
}

}  // namespace

std::string W32RegFormat(const W32RegKey& tree)
{
    std::string out = kHeader;
    out += '\n';
    FormatValues(out, tree);
    // Depth first without recursion: each entry is a key and the next of its keys to write.
    std::vector<std::pair<const W32RegKey*, size_t>> path{{&tree, 0}};
    while (!path.empty()) {
        auto& [key, next] = path.back();
        if (next == key->keys.size()) {
            path.pop_back();
            continue;
        }
        const W32RegKey& sub = key->keys[next++];
        out += "key ";
        out += std::to_string(path.size());
        out += ' ';
        AppendQuoted(out, sub.name);
        out += '\n';
        FormatValues(out, sub);
        path.emplace_back(&sub, 0);
    }
    out += "end\n";
    return out;
}

bool W32RegParse(const std::string& text, W32RegKey& tree)
{
    tree = W32RegKey{};
    OpenKeys open;
    bool byPath = false;
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) return false;  // the last line is always ended
        // A file saved by an editor that ends lines with CR LF reads the same.
        size_t cut = end > pos && text[end - 1] == '\r' ? end - 1 : end;
        std::string line = text.substr(pos, cut - pos);
        pos = end + 1;
        if (first) {
            byPath = line == kPathHeader;
            if (!byPath && line != kHeader) return false;
            if (!byPath) open.push_back(&tree);
            first = false;
            continue;
        }
        if (line == "end") return pos == text.size();
        LineReader in(line);
        std::string kind;
        if (!in.Word(kind)) return false;
        if (kind == "key") {
            if (!(byPath ? PathKeyLine(in, tree, open) : DepthKeyLine(in, open))) return false;
            continue;
        }
        W32RegValue v;
        if (open.empty() || !in.Quoted(v.name) || !ParseValue(kind, in, v)) return false;
        W32RegKey* key = open.back();
        for (const W32RegValue& old : key->values)
            if (W32RegSameName(old.name, v.name)) return false;
        key->values.push_back(std::move(v));
    }
    return false;
}
