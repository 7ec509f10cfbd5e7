// Compiling a tool's menu bar from its text form into resource 305 (the items, each a command
// id and its template) and resource 306 (the template data: the shortcut table, the entry
// tables of the popups and the actions). Lines:
//   @menus ID SLOTS      the resource id (the tool's group number + 1) and the item-slot count
//   item ID WORDS...     one item; ID is its command id, a menu of the id registry by name
// WORDS, in the order the template gets them:
//   text=S help=S        the item's text and help text: string ids, or names of the .strings files
//   entries=ID,ID,-,...  the entries of the popup the item opens (ids as the item's); - is a separator;
//                        none (entries=): a popup whose entries are the choices its command lists
//   call=CMD[:N...]      the action: the command with the integers N (numbers, or members of
//                        the id registry: a property a dialog asks for)
//   deliver=CMD          the action: the command delivered to the window with the focus
//   set=V                the action: the property the item's command id names is set to V
//   command=CMD          the id the item is enabled and disabled under (and the property of set=)
// CMD is a member's name in the id registry (framework/ids), the one place its value is written.
//   key=[Ctrl+][Shift+][Alt+]KEY   its shortcut (KEY: a letter, a digit, F1..F12, Del, Ins, Enter)
//   flags=N              item flag bits added (0x200: a status-bar section of mode names)
//   window=N             its window id (1216 on): the icon bar's icon of message id N runs it
//   grayed checked hidden
// An item named again takes the further words after those it has.
// Numbers are decimal or 0x hexadecimal; lines starting with # are comments.
#include "resources/en/menucompile.h"

#include "framework/ids/idnames.h"
#include "resources/en/compilewords.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr uint32_t kItemsType = 305;
constexpr uint32_t kTemplatesType = 306;
constexpr uint8_t kEnd = 0x96;
constexpr uint8_t kShortcuts = 0x97;
constexpr size_t kShortcutTableBytes = 4 + 255 * 8;

using compilewords::Fail;
using compilewords::ItemId;
using compilewords::Number;
using compilewords::Put16;
using compilewords::Put32;

// The value of a command or property named by its member name in the id registry.
bool MemberId(const std::string& name, uint32_t& value)
{
    for (const VYNIdName& row : kVYNIdNames)
        if (row.kind == VYNIdKind::Member && name == row.name) {
            value = row.value;
            return true;
        }
    return false;
}

// The accelerator code of a key, the code the window layer looks the menu bar's shortcuts up
// with: Ctrl with a letter gives the letter | 0x1000000; Del, Ins, Enter and F1..F12 their
// virtual key + 0x8000000; a letter or digit otherwise the character it types (a control
// character with Ctrl, a small letter without Shift); then 0x1000000 for Ctrl, 0x2000000 for Alt
// and 0x4000000 for Shift.
bool KeyCode(const std::string& spec, uint32_t& code)
{
    bool ctrl = false, shift = false, alt = false;
    std::string rest = spec;
    for (;;) {
        if (rest.rfind("Ctrl+", 0) == 0) {
            ctrl = true;
            rest = rest.substr(5);
        } else if (rest.rfind("Shift+", 0) == 0) {
            shift = true;
            rest = rest.substr(6);
        } else if (rest.rfind("Alt+", 0) == 0) {
            alt = true;
            rest = rest.substr(4);
        } else {
            break;
        }
    }
    if (alt && (ctrl || shift)) return false;
    const uint32_t mods = (ctrl ? 0x1000000u : 0) | (alt ? 0x2000000u : 0) | (shift ? 0x4000000u : 0);
    uint32_t vk = 0;
    if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') {
        const uint32_t letter = uint8_t(rest[0]);
        if (ctrl && !shift) {
            code = letter | 0x1000000u;
        } else {
            const uint32_t typed = ctrl ? letter - 'A' + 1 : shift ? letter : letter - 'A' + 'a';
            code = typed | mods;
        }
        return true;
    }
    if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') {
        if (shift) return false;  // it would type another character
        code = uint8_t(rest[0]) | mods;
        return true;
    }
    if (rest == "Del")
        vk = 0x2E;
    else if (rest == "Enter")
        vk = 0x0D;
    else if (rest == "Ins")
        vk = 0x2D;
    else if (rest.size() >= 2 && rest[0] == 'F' && Number(rest.substr(1), vk) && vk >= 1 && vk <= 12)
        vk = 0x70 + vk - 1;
    else
        return false;
    code = (vk + 0x8000000u) | mods;
    return true;
}

bool StringId(const std::string& text, const std::map<std::string, uint32_t>& names, uint32_t& id)
{
    if (Number(text, id)) return true;
    auto found = names.find(text);
    if (found == names.end()) return false;
    id = found->second;
    return true;
}

struct Menus {
    uint32_t id = 0;
    uint32_t slots = 0;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> items;  // command id, its template
    std::map<uint32_t, size_t> at;  // where an item is in items
    std::vector<uint8_t> data = std::vector<uint8_t>(kShortcutTableBytes, 0);  // the shortcut table first
    std::vector<std::pair<uint32_t, uint32_t>> keys;  // command id, key code
};

// One word of an item line, appended to the template.
bool Word(const std::string& where, const std::string& word, uint32_t command,
          const std::map<std::string, uint32_t>& names, Menus& m, std::vector<uint8_t>& t)
{
    size_t eq = word.find('=');
    std::string key = word.substr(0, eq);
    std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
    uint32_t v = 0;
    if (key == "text" || key == "help") {
        if (!StringId(value, names, v)) return Fail(where, "unknown text");
        t.push_back(key == "text" ? 'd' : 'e');
        Put32(t, v);
    } else if (key == "entries") {
        std::vector<uint32_t> ids;
        std::stringstream list(value);
        std::string part;
        uint32_t offset = uint32_t(m.data.size());
        uint32_t n = 0;
        while (std::getline(list, part, ',')) {
            bool separator = part == "-";
            if (!separator && !ItemId(part, v))
                return Fail(where, "an entry is a menu of the id registry by name, or -");
            Put32(m.data, separator ? 0 : v);
            Put32(m.data, separator ? 1 : 0);
            ++n;
        }
        if (n > 255) return Fail(where, "a popup has at most 255 entries");
        t.push_back('m');
        t.push_back(uint8_t(n));
        Put32(t, offset);
    } else if (key == "call" || key == "deliver") {
        std::stringstream list(value);
        std::string part;
        std::vector<uint32_t> values;
        while (std::getline(list, part, ':')) {
            if (!(values.empty() ? MemberId(part, v) : Number(part, v) || MemberId(part, v)))
                return Fail(where, "a command of the id registry and integers or members");
            values.push_back(v);
        }
        if (values.empty() || (key == "deliver" && values.size() != 1) || values.size() > 256)
            return Fail(where, "a command and integers");
        uint32_t offset = uint32_t(m.data.size());
        m.data.push_back(key == "call" ? 'F' : 'P');
        Put32(m.data, values[0]);
        m.data.push_back(uint8_t(values.size() - 1));
        for (size_t i = 1; i < values.size(); ++i) Put32(m.data, values[i]);
        m.data.push_back(kEnd);
        t.push_back('n');
        Put32(t, offset);
    } else if (key == "set") {
        if (!Number(value, v)) return Fail(where, "set= needs a value");
        uint32_t offset = uint32_t(m.data.size());
        m.data.push_back('U');
        Put32(m.data, v);
        m.data.push_back(kEnd);
        t.push_back('n');
        Put32(t, offset);
    } else if (key == "command") {
        if (!MemberId(value, v)) return Fail(where, "command= needs a member of the id registry");
        t.push_back('r');
        Put32(t, v);
    } else if (key == "flags") {
        if (!Number(value, v) || v > 0xFFFF) return Fail(where, "flags= needs item flag bits below 0x10000");
        t.push_back('s');
        Put32(t, v);
    } else if (key == "window") {
        if (!Number(value, v) || v < 1216 || v > 0xFFFF)
            return Fail(where, "window= needs an id from 1216 to 65535");
        t.push_back('i');
        Put32(t, v);
    } else if (key == "key") {
        if (!KeyCode(value, v)) return Fail(where, "unknown key");
        if (m.keys.size() == 255) return Fail(where, "more than 255 shortcuts");
        t.push_back('l');
        Put32(t, v);
        m.keys.push_back({command, v});
    } else if (word == "grayed") {
        t.push_back('h');
        t.push_back(0);
    } else if (word == "checked") {
        t.push_back('g');
        t.push_back(1);
    } else if (word == "hidden") {
        t.push_back('u');
    } else {
        return Fail(where, "unknown word");
    }
    return true;
}

}  // namespace

bool ReadMenuFile(const char* path, const std::map<std::string, uint32_t>& names,
                  std::vector<W32ResourceBlob>& blobs)
{
    std::ifstream in(path);
    if (!in) return Fail(path, "cannot be read");
    Menus m;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string where = std::string(path) + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::stringstream words(line);
        std::string head, text;
        words >> head;
        if (head == "@menus") {
            std::string id, slots;
            words >> id >> slots;
            if (!Number(id, m.id) || !Number(slots, m.slots) || m.id == 0 || m.id > 64 || m.slots > 0xFFFF)
                return Fail(where, "@menus ID SLOTS");
            continue;
        }
        if (head != "item" || !(words >> text)) return Fail(where, "an item line or @menus");
        uint32_t command = 0;
        if (!ItemId(text, command))
            return Fail(where, "an item starts with its id, a menu of the id registry by name");
        auto [found, added] = m.at.try_emplace(command, m.items.size());
        if (added) m.items.push_back({command, {}});
        if (m.items.size() > 0xFFFF) return Fail(where, "too many items");
        std::vector<uint8_t>& t = m.items[found->second].second;
        while (words >> text)
            if (!Word(where, text, command, names, m, t)) return false;
    }
    if (!m.id) return Fail(path, "no @menus line");
    std::vector<uint8_t> items(7, 0);
    Put16(items, uint16_t(m.items.size()));
    Put16(items, m.slots);
    for (const auto& [command, t] : m.items) {
        Put32(items, command);
        items.insert(items.end(), t.begin(), t.end());
        items.push_back(kEnd);
    }
    if (!m.keys.empty()) {
        items.push_back(kShortcuts);
        Put32(items, 0);
        m.data[0] = uint8_t(m.keys.size());
        size_t at = 4;
        for (auto [command, code] : m.keys) {
            for (int i = 0; i < 4; ++i) m.data[at++] = uint8_t(command >> (8 * i));
            for (int i = 0; i < 4; ++i) m.data[at++] = uint8_t(code >> (8 * i));
        }
    }
    blobs.push_back({kItemsType, m.id, std::move(items)});
    blobs.push_back({kTemplatesType, m.id, std::move(m.data)});
    return true;
}
