// vyn_strc MODULE IDS STRINGS...
// Compiles text files of strings into the string blocks (resource type 303) of a language
// module and writes the module's resource archive. One string a line: its id (decimal or
// 0x hexadecimal; an error code stands for its text's id), blanks, then the text with the
// escapes \n \r \t \\. A line may start with a name (letters, digits and "_", not a digit
// first) and blanks before the id: the header IDS then defines that name as the id, so that code
// names the string instead of writing its number. Lines starting with # are comments.
// "@codepages N" writes block 1 in the extended layout, which carries the module's code-page set.
// "@bitmap ID FILE" adds the bitmap file (beside the text file) as bitmap resource ID: its
// device-independent bitmap without the file header.
// "@cursor [NAME] ID FILE" adds the cursor file (beside the text file, curcompile.cpp) as cursor
// resource ID; the header IDS defines NAME as the id.
// "@functions NAME ID [PREFIX]" writes the @function names of the descriptor rows
// (core/formula/functions/), PREFIX before each: the name of the first function number at ID,
// NAME, and every later number at ID plus its distance from the first.
// Files whose names end in ".dialogs" hold dialog templates instead (dlgcompile.cpp), files
// whose names end in ".menus" a tool's menu bar (menucompile.cpp, read after every other
// file, so that it may name the texts of the module's strings files), files whose names end in
// ".templates" a tool's user-interface templates (tplcompile.cpp). "-n STRINGS" lends the
// menus the names of another module's strings file, whose texts that module answers (the
// framework's popups that a tool's menus name again).
#include "platform/win32/w32resourcepack.h"
#include "resources/en/curcompile.h"
#include "resources/en/dlgcompile.h"
#include "resources/en/menucompile.h"
#include "resources/en/tplcompile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kStringBlockType = 303;

struct NamedId {
    uint32_t id;  // as written: a string id or an error code
    std::string text;
};

struct Module {
    std::map<uint16_t, std::map<uint8_t, std::string>> blocks;  // block -> string number -> text
    std::map<std::string, NamedId> names;
    bool extended = false;
    uint16_t codePages = 0;
    std::vector<W32ResourceBlob> bitmaps;
    std::vector<W32ResourceBlob> cursors;
};

bool Fail(const std::string& where, const char* what)
{
    std::fprintf(stderr, "vyn_strc: %s: %s\n", where.c_str(), what);
    return false;
}

struct FunctionName {
    uint32_t number;
    const char* name;
};

constexpr FunctionName kFunctionNames[] = {
#define FM_FUNCTION(number, name, ...) {number, name},
#include "core/formula/fmfunctions.def"
#undef FM_FUNCTION
};

constexpr uint32_t kFirstFunction = [] {
    uint32_t first = kFunctionNames[0].number;
    for (const FunctionName& f : kFunctionNames) first = f.number < first ? f.number : first;
    return first;
}();

constexpr uint32_t kBitmapType = 2;
constexpr size_t kBitmapFileHeader = 14;

// The path of a file named in a text file: beside it.
std::string Beside(const std::string& textFile, const std::string& name)
{
    size_t slash = textFile.rfind('/');
    return (slash == std::string::npos ? std::string() : textFile.substr(0, slash + 1)) + name;
}

// A bitmap file beside the text file, as its resource.
bool ReadBitmap(const std::string& where, const std::string& textFile, const std::string& name, uint32_t id,
                Module& module)
{
    std::ifstream in(Beside(textFile, name), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in) return Fail(where, "the bitmap cannot be read");
    if (bytes.size() <= kBitmapFileHeader || bytes[0] != 'B' || bytes[1] != 'M')
        return Fail(where, "not a bitmap file");
    bytes.erase(bytes.begin(), bytes.begin() + kBitmapFileHeader);
    module.bitmaps.push_back({kBitmapType, id, std::move(bytes)});
    return true;
}

bool Number(const std::string& text, size_t& pos, uint32_t& value)
{
    const char* start = text.c_str() + pos;
    char* end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(start, &end, 0);
    if (end == start || errno || v > 0xFFFFFFFFul) return false;
    pos += size_t(end - start);
    value = uint32_t(v);
    return true;
}

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

// The name at the start of the line and the blanks after it; an empty name when there is none.
std::string Name(const std::string& line, size_t& pos)
{
    if (line.empty() || !IsNameStart(line[0])) return {};
    while (pos < line.size() &&
           (IsNameStart(line[pos]) || std::isdigit(static_cast<unsigned char>(line[pos]))))
        ++pos;
    std::string name = line.substr(0, pos);
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    return name;
}

bool Unescape(const std::string& in, std::string& out)
{
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i == in.size()) return false;
        switch (in[i]) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

bool AddString(const std::string& where, const std::string& name, uint32_t value, const std::string& text,
               Module& module)
{
    if (text.find('\0') != std::string::npos) return Fail(where, "zero byte in text");
    if (!name.empty() && !module.names.emplace(name, NamedId{value, text}).second)
        return Fail(where, "the name is already given to another string");
    if ((value & 0xC000) == 0xC000) value &= 0x3FFF7FFF;
    auto& block = module.blocks[uint16_t((value >> 8) & 0x7F)];
    if (!block.emplace(uint8_t(value & 0xFF), text).second)
        return Fail(where, "a string of this number is already there");
    return true;
}

// The arguments of "@functions": NAME ID [PREFIX].
bool AddFunctionNames(const std::string& where, const std::string& arguments, Module& module)
{
    std::istringstream in(arguments);
    std::string name, id, prefix, rest;
    in >> name >> id >> prefix >> rest;
    size_t pos = 0, end = 0;
    uint32_t first;
    if (name.empty() || Name(name, end) != name || !Number(id, pos, first) || pos != id.size() ||
        !rest.empty())
        return Fail(where, "@functions needs a name, a string id and at most a prefix");
    for (const FunctionName& f : kFunctionNames)
        if (!AddString(where, f.number == kFirstFunction ? name : std::string(),
                       first + f.number - kFirstFunction, prefix + f.name, module))
            return false;
    return true;
}

// The arguments of "@cursor": [NAME] ID FILE.
bool AddCursor(const std::string& where, const std::string& arguments, const std::string& textFile,
               Module& module)
{
    std::istringstream in(arguments);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    std::string name = words.size() == 3 ? words[0] : std::string();
    size_t pos = 0, end = 0;
    uint32_t id = 0;
    if (words.size() < 2 || words.size() > 3 || (!name.empty() && Name(name, end) != name) ||
        !Number(words[words.size() - 2], pos, id) || pos != words[words.size() - 2].size() || id == 0 ||
        id > 0xFFFF)
        return Fail(where, "@cursor needs a name or none, a 16-bit id and a file");
    for (const W32ResourceBlob& b : module.cursors)
        if (b.id == id) return Fail(where, "a cursor of this id is already there");
    if (!name.empty() && !module.names.emplace(name, NamedId{id, "the cursor " + words.back()}).second)
        return Fail(where, "the name is already given to another string");
    return ReadCursorFile(where, Beside(textFile, words.back()), id, module.cursors);
}

bool ReadFile(const char* path, Module& module)
{
    std::ifstream in(path);
    if (!in) return Fail(path, "cannot be read");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string where = std::string(path) + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t pos = 0;
        uint32_t value;
        if (line.rfind("@codepages", 0) == 0) {
            pos = 10;
            while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
            if (!Number(line, pos, value) || value > 0xFFFF || pos != line.size())
                return Fail(where, "@codepages needs a 16-bit number");
            module.extended = true;
            module.codePages = uint16_t(value);
            continue;
        }
        if (line.rfind("@bitmap", 0) == 0) {
            pos = 7;
            while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
            if (!Number(line, pos, value) || value > 0xFFFF) return Fail(where, "@bitmap needs a 16-bit id");
            while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
            if (pos == line.size()) return Fail(where, "@bitmap needs a file");
            if (!ReadBitmap(where, path, line.substr(pos), value, module)) return false;
            continue;
        }
        if (line.rfind("@cursor", 0) == 0) {
            if (!AddCursor(where, line.substr(7), path, module)) return false;
            continue;
        }
        if (line.rfind("@functions", 0) == 0) {
            if (!AddFunctionNames(where, line.substr(10), module)) return false;
            continue;
        }
        std::string name = Name(line, pos);
        if (!Number(line, pos, value)) return Fail(where, "a line starts with a name or a string id");
        if (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
            return Fail(where, "blank expected after the id");
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        std::string text;
        if (!Unescape(line.substr(pos), text)) return Fail(where, "unknown escape");
        if (!AddString(where, name, value, text, module)) return false;
    }
    return true;
}

void PutWord(std::vector<uint8_t>& b, size_t at, size_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// Plain: size word, clean-up kind 0, 256 offsets. Extended: 12, marker 1, 0, code-page set,
// clean-up kind 0, 0, then 256 entries of 4 bytes. Every offset slot exists, so a string
// number that a block lacks reads as offset 0.
bool Build(uint16_t number, const std::map<uint8_t, std::string>& strings, const Module& module,
           std::vector<uint8_t>& b)
{
    bool extended = module.extended && number == 1;
    size_t header = extended ? 12 : 4;
    size_t slot = extended ? 4 : 2;
    b.assign(header + slot * 256, 0);
    if (extended) {
        PutWord(b, 0, 12);
        PutWord(b, 2, 1);
        PutWord(b, 6, module.codePages);
    }
    for (auto& [n, text] : strings) {
        if (b.size() > 0xFFFF) break;
        PutWord(b, header + slot * n, b.size());
        b.insert(b.end(), text.begin(), text.end());
        b.push_back(0);
    }
    if (b.size() > 0xFFFF) return Fail("block " + std::to_string(number), "more than 65535 bytes");
    if (!extended) PutWord(b, 0, b.size());
    return true;
}

// The header of the named ids; written only when it changes, so that the code that includes it is
// rebuilt only then.
bool WriteIds(const Module& module, const char* path)
{
    std::ostringstream out;
    out << "// The ids of the named language texts, written by vyn_strc from the .strings files.\n"
           "#pragma once\n\n#include <cstdint>\n\n";
    for (auto& [name, named] : module.names) {
        // The text's first line as the comment, without a backslash that would join the next line.
        std::string comment = named.text.substr(0, named.text.find_first_of("\r\n"));
        while (!comment.empty() && (comment.back() == '\\' || comment.back() == ' ')) comment.pop_back();
        out << "inline constexpr uint32_t " << name << " = " << named.id << "u;  // " << comment << "\n";
    }
    std::ifstream old(path, std::ios::binary);
    std::string before((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (old && before == out.str()) return true;
    std::ofstream header(path, std::ios::binary | std::ios::trunc);
    header << out.str();
    return bool(header.flush());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s MODULE IDS STRINGS...\n", argv[0]);
        return 2;
    }
    // The header is overwritten: it must be one, never a text file given in the wrong place.
    std::string ids = argv[2];
    if (ids.size() < 2 || ids.compare(ids.size() - 2, 2, ".h") != 0) {
        std::fprintf(stderr, "vyn_strc: %s: the ids go to a header (.h)\n", argv[2]);
        return 2;
    }
    Module module;
    std::vector<W32ResourceBlob> blobs;
    std::vector<const char*> menus;
    Module lent;
    auto endsWith = [](const std::string& file, const char* suffix) {
        size_t n = std::char_traits<char>::length(suffix);
        return file.size() > n && file.compare(file.size() - n, n, suffix) == 0;
    };
    for (int i = 3; i < argc; ++i) {
        std::string file = argv[i];
        bool ok = true;
        if (file == "-n" && i + 1 < argc)
            ok = ReadFile(argv[++i], lent);
        else if (endsWith(file, ".menus"))
            menus.push_back(argv[i]);
        else if (endsWith(file, ".templates"))
            ok = ReadTemplateFile(argv[i], blobs);
        else if (endsWith(file, ".dialogs"))
            ok = ReadDialogFile(argv[i], blobs);
        else
            ok = ReadFile(argv[i], module);
        if (!ok) return 1;
    }
    std::map<std::string, uint32_t> names;
    for (auto& [name, named] : module.names) names[name] = named.id;
    for (auto& [name, named] : lent.names) names.emplace(name, named.id);
    for (const char* file : menus)
        if (!ReadMenuFile(file, names, blobs)) return 1;
    if (module.extended) module.blocks[1];
    for (auto& [number, strings] : module.blocks) {
        W32ResourceBlob blob{kStringBlockType, number, {}};
        if (!Build(number, strings, module, blob.data)) return 1;
        blobs.push_back(std::move(blob));
    }
    for (W32ResourceBlob& bitmap : module.bitmaps) blobs.push_back(std::move(bitmap));
    for (W32ResourceBlob& cursor : module.cursors) blobs.push_back(std::move(cursor));
    if (!W32WriteResourceFile(blobs, argv[1])) {
        std::perror(argv[1]);
        return 1;
    }
    if (!WriteIds(module, argv[2])) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
