// Builds the library's built-in tables from the table files into one C++ source.
// Usage: cptablegen <output.cpp> <table file>...
//
// A table file holds tables of this form (numbers decimal or 0x hexadecimal):
//   table <label>           starts a table; the label is the rest of the line
//   type <n>                table type 1 to 18
//   sets <n>...             the table sets that hold it (none: reached by label only)
//   room <n>                output room the table needs
//   default <rule>          fail, copy, zero16, one16, zero8, zero8x2, zero8x4, marker
//   output <form>           bytes, two, four, terminated, qmbcs, counted, unit16, unit32
//   width <n>               element width in bytes
//   keys <n>                key width of the sorted pairs (1 to 4)
//   range <low> <high> <v>  every code of the range gives v
//   add <low> <high> <d>    every code of the range gives code + d (modulo 2^32)
//   <code> <v>              one pair; the pairs of a table form one sorted entry
//   end
#include "platform/codepage/cptable.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Range {
    uint32_t low, high, value;
    uint8_t kind, op;
};

struct Table {
    std::string label;
    unsigned type = 0, room = 4, width = 2, keys = 2;
    uint8_t rule = kCPLDefaultFail, output = kCPLOutputNonZero;
    std::vector<unsigned> sets;
    std::vector<Range> ranges;
    std::map<uint32_t, uint32_t> pairs;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    std::fprintf(stderr, "cptablegen: %s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

uint32_t Number(const std::string& text, const std::string& where)
{
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end) Fail(where, "not a number: " + text);
    return uint32_t(v);
}

uint8_t Named(const std::string& text, const char* const* names, const uint8_t* values, size_t n,
              const std::string& where)
{
    for (size_t i = 0; i < n; ++i)
        if (text == names[i]) return values[i];
    Fail(where, "unknown word: " + text);
}

void Put(std::vector<uint8_t>& out, uint32_t v, unsigned n)
{
    for (unsigned i = n; i-- > 0;) out.push_back(uint8_t(v >> (8 * i)));
}
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (unsigned i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * (3 - i)));
}

std::vector<uint8_t> Build(Table& t)
{
    std::vector<uint8_t> out;
    out.push_back(uint8_t(t.room & kCPLRoomMask));
    out.push_back(t.rule);
    out.push_back(t.output);
    out.push_back(uint8_t(t.width));
    Put(out, 0, 4);
    size_t link = 4;  // where the offset of the next entry goes
    auto begin = [&](uint8_t kind, uint8_t keyWidth, uint8_t op, uint32_t low, uint32_t high,
                     uint32_t operand) {
        Set32(out, link, uint32_t(out.size()));
        link = out.size();
        Put(out, 0, 4);
        out.push_back(kind);
        out.push_back(keyWidth);
        out.push_back(op);
        out.push_back(0);
        Put(out, low, 4);
        Put(out, high, 4);
        Put(out, operand, 4);
    };
    for (const Range& r : t.ranges) begin(r.kind, 0, r.op, r.low, r.high, r.value);
    if (!t.pairs.empty()) {
        begin(kCPLEntrySorted, uint8_t(t.keys), 0, 0, uint32_t(t.pairs.size()), 0);
        for (auto& [k, v] : t.pairs) {
            Put(out, k, t.keys);
            Put(out, v, t.width);
        }
    }
    return out;
}

std::string Identifier(size_t i) { return "kTable" + std::to_string(i); }

std::string Quoted(const std::string& s)
{
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) Fail("usage", "cptablegen <output.cpp> <table file>...");
    static const char* const kRuleNames[] = {
#define GEN_NAME(name, value, text) text,
        CPL_DEFAULT_RULES(GEN_NAME)};
    static const uint8_t kRuleValues[] = {
#define GEN_VALUE(name, value, text) value,
        CPL_DEFAULT_RULES(GEN_VALUE)};
    static const char* const kOutputNames[] = {CPL_OUTPUT_FORMS(GEN_NAME)};
    static const uint8_t kOutputValues[] = {CPL_OUTPUT_FORMS(GEN_VALUE)};
#undef GEN_NAME
#undef GEN_VALUE

    std::vector<Table> tables;
    for (int f = 2; f < argc; ++f) {
        std::ifstream in(argv[f]);
        if (!in) Fail(argv[f], "cannot be read");
        std::string line;
        Table* t = nullptr;
        for (int n = 1; std::getline(in, line); ++n) {
            std::string where = std::string(argv[f]) + ":" + std::to_string(n);
            if (auto hash = line.find('#'); hash != std::string::npos && line.rfind("table ", 0) != 0)
                line.erase(hash);
            std::istringstream words(line);
            std::string w;
            if (!(words >> w)) continue;
            if (w == "table") {
                tables.emplace_back();
                t = &tables.back();
                t->label = line.substr(line.find("table ") + 6);
                continue;
            }
            if (!t) Fail(where, "outside a table");
            std::vector<std::string> args;
            for (std::string a; words >> a;) args.push_back(a);
            auto arg = [&](size_t i) {
                if (i >= args.size()) Fail(where, "missing argument");
                return Number(args[i], where);
            };
            if (w == "end") {
                if (t->type < 1 || t->type > 18) Fail(where, "table without a type 1 to 18");
                t = nullptr;
            } else if (w == "type") {
                t->type = arg(0);
            } else if (w == "sets") {
                for (size_t i = 0; i < args.size(); ++i) t->sets.push_back(arg(i));
            } else if (w == "room") {
                t->room = arg(0);
            } else if (w == "width") {
                t->width = arg(0);
            } else if (w == "keys") {
                t->keys = arg(0);
            } else if (w == "default") {
                t->rule =
                    Named(args.empty() ? "" : args[0], kRuleNames, kRuleValues, sizeof kRuleValues, where);
            } else if (w == "output") {
                t->output = Named(args.empty() ? "" : args[0], kOutputNames, kOutputValues,
                                  sizeof kOutputValues, where);
            } else if (w == "add") {
                t->ranges.push_back({arg(0), arg(1), arg(2), kCPLEntryComputed, kCPLOpAdd});
            } else if (w == "range") {
                t->ranges.push_back({arg(0), arg(1), arg(2), kCPLEntryFixed, 0});
            } else {
                uint32_t key = Number(w, where);
                if (!t->pairs.emplace(key, arg(0)).second) Fail(where, "code given twice");
            }
        }
        if (t) Fail(argv[f], "table not ended: " + t->label);
    }

    std::ostringstream src;
    src << "// Generated by cptablegen from the table files; do not edit.\n"
        << "#include \"platform/codepage/cpcharset_internal.h\"\n\nnamespace {\n";
    for (size_t i = 0; i < tables.size(); ++i) {
        std::vector<uint8_t> bytes = Build(tables[i]);
        src << "const uint8_t " << Identifier(i) << "[] = {";
        for (size_t b = 0; b < bytes.size(); ++b)
            src << (b % 16 ? " " : "\n    ") << unsigned(bytes[b]) << ",";
        src << "\n};\n";
        src << "const uint16_t " << Identifier(i) << "Sets[] = {";
        for (unsigned s : tables[i].sets) src << s << ", ";
        src << "0};\n";
    }
    src << "}  // namespace\n\nconst CPLBuiltinTableInfo kCPLBuiltinTables[] = {\n";
    for (size_t i = 0; i < tables.size(); ++i)
        src << "    {" << Quoted(tables[i].label) << ", " << tables[i].type << ", " << Identifier(i)
            << "Sets, " << tables[i].sets.size() << ", " << Identifier(i) << "},\n";
    src << "};\nconst size_t kCPLBuiltinTableCount = " << tables.size() << ";\n";

    std::string text = src.str();
    std::ifstream old(argv[1]);
    std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (previous != text) std::ofstream(argv[1]) << text;
    return 0;
}
