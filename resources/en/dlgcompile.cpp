// Compiling dialog templates from their text form. A dialog is a "dialog" line, its items and
// "end":
//   dialog ID STYLE X Y CX CY "TITLE" [POINTS "FACE"]
//   item ID CLASS STYLE X Y CX CY "TEXT" [bind MEMBER]
// CLASS is button, edit, static, listbox, scrollbar, combobox or range (an edit field the
// dialog component makes a range field, named by its window class); numbers are decimal or 0x
// hexadecimal; coordinates are dialog units; styles stand as written. Texts take the escapes
// \" \\ \n. Lines starting with # are comments. DS_SETFONT is added when a face is given.
// "bind MEMBER" gives the item a 32-bit command or property id of the dialog's target as its
// creation data (four bytes), the id the dialog component exchanges the item's value under:
// a member's name in the id registry (framework/ids), or a number (an item id of the dialog's
// own when the control stands for an item whose id it cannot have, as OK and Cancel take 1 and 2).
#include "resources/en/dlgcompile.h"

#include "framework/ids/idnames.h"
#include "framework/windows/tkwrgfield.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr uint32_t kDialogType = 5;
constexpr uint32_t kSetFont = 0x40;

const std::map<std::string, uint16_t> kClasses = {{"button", 0x80},  {"edit", 0x81},      {"static", 0x82},
                                                  {"listbox", 0x83}, {"scrollbar", 0x84}, {"combobox", 0x85}};

bool Fail(const std::string& where, const char* what)
{
    std::fprintf(stderr, "vyn_strc: %s: %s\n", where.c_str(), what);
    return false;
}

// The words of a line: numbers and names as they stand, quoted texts unescaped.
bool Split(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted)
{
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\') {
                    if (++i == line.size()) return false;
                    char c = line[i];
                    if (c == 'n')
                        word += '\n';
                    else if (c == '"' || c == '\\')
                        word += c;
                    else
                        return false;
                } else {
                    word += line[i];
                }
            }
            if (i == line.size()) return false;
            ++i;
            quoted.push_back(true);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
            quoted.push_back(false);
        }
        words.push_back(word);
    }
    return true;
}

bool Number(const std::string& text, long low, long high, long& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 0);
    if (*end || errno) {
        unsigned long u = std::strtoul(text.c_str(), &end, 0);
        if (*end || errno || u > 0xFFFFFFFFul) return false;
        v = long(u);
    }
    if (v < low || v > high) return false;
    value = v;
    return true;
}

void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A text as zero-terminated two-byte characters (UTF-8 decoded; invalid bytes refused).
bool PutText(std::vector<uint8_t>& b, const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 0;
        if (n == 0 || i + n > text.size()) return false;
        if (n > 1) code = c & (n == 2 ? 0x1F : 0x0F);
        for (size_t k = 1; k < n; ++k) {
            unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t >> 6) != 2) return false;
            code = (code << 6) | (t & 0x3F);
        }
        Put16(b, code);
        i += n;
    }
    Put16(b, 0);
    return true;
}

struct Dialog {
    uint32_t id = 0;
    std::vector<uint8_t> bytes;
    uint16_t items = 0;
};

bool Header(const std::string& where, const std::vector<std::string>& w, const std::vector<bool>& q,
            Dialog& d)
{
    long id, style, x, y, cx, cy, points = 0;
    if ((w.size() != 8 && w.size() != 10) || !q[7] || (w.size() == 10 && !q[9]))
        return Fail(where, "dialog ID STYLE X Y CX CY \"TITLE\" [POINTS \"FACE\"] expected");
    if (!Number(w[1], 1, 0xFFFF, id) || !Number(w[2], 0, 0xFFFFFFFF, style) ||
        !Number(w[3], -32768, 32767, x) || !Number(w[4], -32768, 32767, y) || !Number(w[5], 0, 32767, cx) ||
        !Number(w[6], 0, 32767, cy) || (w.size() == 10 && !Number(w[8], 1, 0xFFFF, points)))
        return Fail(where, "a number is missing or out of range");
    d.id = uint32_t(id);
    uint32_t s = uint32_t(style) | (w.size() == 10 ? kSetFont : 0);
    Put32(d.bytes, s);
    Put32(d.bytes, 0);
    Put16(d.bytes, 0);  // the item count, set at the end
    Put16(d.bytes, uint32_t(x));
    Put16(d.bytes, uint32_t(y));
    Put16(d.bytes, uint32_t(cx));
    Put16(d.bytes, uint32_t(cy));
    Put16(d.bytes, 0);  // no menu
    Put16(d.bytes, 0);  // the dialog class
    if (!PutText(d.bytes, w[7])) return Fail(where, "the title is not UTF-8");
    if (w.size() == 10) {
        Put16(d.bytes, uint32_t(points));
        if (!PutText(d.bytes, w[9])) return Fail(where, "the face is not UTF-8");
    }
    return true;
}

// A bound id: a member of the id registry by name, or a number.
bool BoundId(const std::string& word, long& id)
{
    for (const VYNIdName& row : kVYNIdNames)
        if (row.kind == VYNIdKind::Member && word == row.name) {
            id = long(row.value);
            return true;
        }
    return Number(word, 1, 0xFFFFFFFF, id);
}

bool Item(const std::string& where, const std::vector<std::string>& w, const std::vector<bool>& q, Dialog& d)
{
    long id, style, x, y, cx, cy, member = 0;
    bool bound = w.size() == 11 && w[9] == "bind";
    if ((w.size() != 9 && !bound) || !q[8])
        return Fail(where, "item ID CLASS STYLE X Y CX CY \"TEXT\" [bind MEMBER] expected");
    if (bound && !BoundId(w[10], member)) return Fail(where, "the bound id is no member and no number");
    auto cls = kClasses.find(w[2]);
    const bool range = w[2] == "range";
    if (cls == kClasses.end() && !range) return Fail(where, "unknown control class");
    if (!Number(w[1], 0, 0xFFFF, id) || !Number(w[3], 0, 0xFFFFFFFF, style) ||
        !Number(w[4], -32768, 32767, x) || !Number(w[5], -32768, 32767, y) || !Number(w[6], 0, 32767, cx) ||
        !Number(w[7], 0, 32767, cy))
        return Fail(where, "a number is missing or out of range");
    if (d.items == 0xFFFF) return Fail(where, "too many items");
    while (d.bytes.size() % 4) d.bytes.push_back(0);
    Put32(d.bytes, uint32_t(style));
    Put32(d.bytes, 0);
    Put16(d.bytes, uint32_t(x));
    Put16(d.bytes, uint32_t(y));
    Put16(d.bytes, uint32_t(cx));
    Put16(d.bytes, uint32_t(cy));
    Put16(d.bytes, uint32_t(id));
    if (range) {
        PutText(d.bytes, kTKRangeFieldClass);
    } else {
        Put16(d.bytes, 0xFFFF);
        Put16(d.bytes, cls->second);
    }
    if (!PutText(d.bytes, w[8])) return Fail(where, "the text is not UTF-8");
    if (bound) {
        Put16(d.bytes, 4);
        Put32(d.bytes, uint32_t(member));
    } else {
        Put16(d.bytes, 0);  // no creation data
    }
    ++d.items;
    return true;
}

}  // namespace

bool ReadDialogFile(const char* path, std::vector<W32ResourceBlob>& blobs)
{
    std::ifstream in(path);
    if (!in) return Fail(path, "cannot be read");
    std::string line;
    Dialog d;
    bool open = false;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string where = std::string(path) + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w;
        std::vector<bool> q;
        if (!Split(line, w, q)) return Fail(where, "an unterminated text or an unknown escape");
        if (w.empty() || (!q[0] && w[0][0] == '#')) continue;
        if (w[0] == "dialog" && !q[0]) {
            if (open) return Fail(where, "the dialog before has no end");
            d = Dialog{};
            if (!Header(where, w, q, d)) return false;
            open = true;
        } else if (w[0] == "item" && !q[0]) {
            if (!open) return Fail(where, "an item outside a dialog");
            if (!Item(where, w, q, d)) return false;
        } else if (w[0] == "end" && !q[0] && w.size() == 1) {
            if (!open) return Fail(where, "an end without a dialog");
            d.bytes[8] = uint8_t(d.items);
            d.bytes[9] = uint8_t(d.items >> 8);
            for (const W32ResourceBlob& b : blobs)
                if (b.type == kDialogType && b.id == d.id)
                    return Fail(where, "a dialog of this id is already there");
            blobs.push_back({kDialogType, d.id, d.bytes});
            open = false;
        } else {
            return Fail(where, "dialog, item or end expected");
        }
    }
    if (open) return Fail(path, "the last dialog has no end");
    return true;
}
