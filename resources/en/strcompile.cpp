// vyn_strc OUTPUT STRINGS...
// Compiles text files of strings into the string blocks (resource type 303) of a language
// module and writes the module's resource archive. One string a line: its id (decimal or
// 0x hexadecimal; an error code stands for its text's id), blanks, then the text with the
// escapes \n \r \t \\. Lines starting with # are comments. "@codepages N" writes block 1 in
// the extended layout, which carries the module's code-page set.
#include "platform/win32/w32resourcepack.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

constexpr uint32_t kStringBlockType = 303;

struct Module {
    std::map<uint16_t, std::map<uint8_t, std::string>> blocks;  // block -> string number -> text
    bool extended = false;
    uint16_t codePages = 0;
};

bool Fail(const std::string& where, const char* what)
{
    std::fprintf(stderr, "vyn_strc: %s: %s\n", where.c_str(), what);
    return false;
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
        if (!Number(line, pos, value)) return Fail(where, "a line starts with a string id");
        if (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
            return Fail(where, "blank expected after the id");
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        std::string text;
        if (!Unescape(line.substr(pos), text)) return Fail(where, "unknown escape");
        if (text.find('\0') != std::string::npos) return Fail(where, "zero byte in text");
        if ((value & 0xC000) == 0xC000) value &= 0x3FFF7FFF;
        auto& block = module.blocks[uint16_t((value >> 8) & 0x7F)];
        if (!block.emplace(uint8_t(value & 0xFF), text).second)
            return Fail(where, "a string of this number is already there");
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT STRINGS...\n", argv[0]);
        return 2;
    }
    Module module;
    for (int i = 2; i < argc; ++i)
        if (!ReadFile(argv[i], module)) return 1;
    if (module.extended) module.blocks[1];
    std::vector<W32ResourceBlob> blobs;
    for (auto& [number, strings] : module.blocks) {
        W32ResourceBlob blob{kStringBlockType, number, {}};
        if (!Build(number, strings, module, blob.data)) return 1;
        blobs.push_back(std::move(blob));
    }
    if (!W32WriteResourceFile(blobs, argv[1])) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
