// Compiling a tool's user-interface templates from their text form into its template module,
// resource 300 (the layout is framework/kernel/tktemplateset.h's). Lines:
//   @templates TOOL        the tool index: the high half of every handle
//   template OFFSET STEPS  one template, placed at the offset its handle names
// STEPS are enable=IDS disable=IDS check=IDS uncheck=IDS show=IDS hide=IDS run=HANDLES, in the
// order they run; IDS is a comma-separated list of command ids (menus of the id registry by
// name), HANDLES of the handles of other templates of the file (numbers).
// Numbers are decimal or 0x hexadecimal; lines starting with # are comments.
#include "resources/en/tplcompile.h"

#include "resources/en/compilewords.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr uint32_t kTemplateType = 300;
constexpr uint32_t kTemplateId = 1;

using compilewords::Fail;
using compilewords::ItemId;
using compilewords::Number;
using compilewords::Put16;
using compilewords::Put32;

uint8_t Opcode(const std::string& key)
{
    static const std::map<std::string, uint8_t> kOps = {{"enable", 'e'},  {"disable", 'd'}, {"check", 'c'},
                                                        {"uncheck", 'u'}, {"show", 's'},    {"hide", 'h'},
                                                        {"run", 'r'}};
    auto found = kOps.find(key);
    return found == kOps.end() ? 0 : found->second;
}

}  // namespace

bool ReadTemplateFile(const char* path, std::vector<W32ResourceBlob>& blobs)
{
    std::ifstream in(path);
    if (!in) return Fail(path, "cannot be read");
    bool haveTool = false;
    uint32_t tool = 0;
    std::map<uint32_t, std::vector<std::pair<uint8_t, uint32_t>>> templates;  // offset -> steps
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = std::string(path) + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::stringstream words(line);
        std::string head, text;
        words >> head;
        if (head == "@templates") {
            if (!(words >> text) || !Number(text, tool) || tool > 63) return Fail(where, "@templates TOOL");
            haveTool = true;
            continue;
        }
        uint32_t offset = 0;
        if (head != "template" || !(words >> text) || !Number(text, offset) || offset > 0xFFFF)
            return Fail(where, "a template line: template OFFSET STEPS");
        auto& steps = templates[offset];
        if (!steps.empty()) return Fail(where, "a second template at the offset");
        while (words >> text) {
            const size_t eq = text.find('=');
            const uint8_t op = Opcode(text.substr(0, eq));
            if (!op || eq == std::string::npos)
                return Fail(where, "a step is enable=, disable=, check=, uncheck=, show=, hide= or run=");
            std::stringstream list(text.substr(eq + 1));
            std::string part;
            uint32_t id = 0;
            while (std::getline(list, part, ','))
                if (op == 'r' ? !Number(part, id) : !ItemId(part, id))
                    return Fail(where, op == 'r' ? "run= takes template handles"
                                                 : "a command id is the name of a menu of the id registry");
                else
                    steps.push_back({op, id});
        }
        if (steps.empty() || steps.size() > 255) return Fail(where, "a template has 1 to 255 steps");
    }
    if (!haveTool) return Fail(path, "no @templates line");
    std::vector<uint8_t> module = {'V', 'T', 'M', '1'};
    Put16(module, tool);
    Put16(module, uint32_t(templates.size()));
    Put32(module, 0);  // the size, once known
    for (const auto& [offset, steps] : templates) Put16(module, offset);
    for (const auto& [offset, steps] : templates) {
        if (offset < module.size()) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%04X", unsigned(offset));
            return Fail(path, ("template " + std::string(hex) + " overlaps the one before it").c_str());
        }
        module.resize(offset, 0);
        Put32(module, tool << 16 | offset);
        module.push_back(uint8_t(steps.size()));
        for (const auto& [op, id] : steps) {
            module.push_back(op);
            Put32(module, id);
        }
    }
    if (module.size() > 0x10000) return Fail(path, "the module is larger than 64 KB");
    const uint32_t size = uint32_t(module.size());
    for (int i = 0; i < 4; ++i) module[8 + i] = uint8_t(size >> (8 * i));
    blobs.push_back({kTemplateType, kTemplateId, std::move(module)});
    return true;
}
