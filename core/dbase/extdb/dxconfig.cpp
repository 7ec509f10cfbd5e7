// The external-database configuration file: found in the application's path setting, the
// current folder or the program's folder, read through a small buffer into tokens (two-letter
// keywords, quoted texts, separators, comments skipped), its DN and DB statements checked and
// kept as configuration entries, each database attached to the driver that serves it.
#include "core/dbase/extdb/dxmanager_internal.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwplatform.h"
#include "platform/win32/w32file.h"
#include "shell/base/vrdpathsetting.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr uint8_t kPathSettingRecord = 48;  // the application's own folder for such files
constexpr uint32_t kBufferSize = 128;
constexpr uint32_t kRefillBelow = 3;
constexpr uint32_t kMostValueBytes = 125;

// One read of the file: its entries live in a pool of their own, kept until the configuration is
// freed (lists and drivers point into it).
struct Parsed {
    TKPoolId pool;
    Parsed* older;
};
Parsed* gParsed = nullptr;

[[noreturn]] void Syntax() { TKThrow(kDXErrSyntax); }

// The text through a buffer refilled when fewer than three unread bytes are left.
class Reader {
public:
    explicit Reader(const DXByteSource& source) : source_(source) {}
    int Next()
    {
        if (pushed_ >= 0) {
            int c = pushed_;
            pushed_ = -1;
            return c;
        }
        if (end_ - at_ < kRefillBelow && !eof_) Refill();
        return at_ < end_ ? uint8_t(buffer_[at_++]) : -1;
    }
    void Back(int c) { pushed_ = c; }

private:
    void Refill()
    {
        uint32_t left = end_ - at_;
        std::memmove(buffer_, buffer_ + at_, left);
        uint32_t got = source_.read(source_.user, buffer_ + left, kBufferSize - left);
        if (got == 0) eof_ = true;
        at_ = 0;
        end_ = left + got;
    }
    DXByteSource source_;
    char buffer_[kBufferSize];
    uint32_t at_ = 0, end_ = 0;
    bool eof_ = false;
    int pushed_ = -1;
};

enum Token : uint8_t {
    kEnd,
    kText,
    kComma,
    kEquals,
    kSemicolon,
    kDN,
    kDL,
    kDD,
    kDC,
    kDB,
    kAC,
    kUI,
    kPW,
    kIL,
    kEX,
    kRO,
    kRR,
    kCS,
};
constexpr struct {
    char text[3];
    Token token;
} kKeywords[] = {{"DN", kDN}, {"DL", kDL}, {"DD", kDD}, {"DC", kDC}, {"DB", kDB}, {"AC", kAC}, {"UI", kUI},
                 {"PW", kPW}, {"IL", kIL}, {"EX", kEX}, {"RO", kRO}, {"RR", kRR}, {"CS", kCS}};

class Lexer {
public:
    explicit Lexer(Reader& reader) : in_(reader) {}
    Token Next()
    {
        if (held_) {
            held_ = false;
            return last_;
        }
        return last_ = Read();
    }
    void Back() { held_ = true; }
    const std::string& Text() const { return text_; }

private:
    Token Read()
    {
        int c = SkipBlanks();
        if (c < 0 || c == 0 || c == 26) return kEnd;
        if (c == '"') return ReadText();
        if (c == ',') return kComma;
        if (c == '=') return kEquals;
        if (c == ';') return kSemicolon;
        int d = in_.Next();
        if (!std::isalpha(c) || d < 0 || !std::isalpha(d)) Syntax();
        int after = in_.Next();
        if (after >= 0 && std::isalpha(after)) Syntax();  // a keyword run on into more letters
        in_.Back(after);
        char word[3] = {char(std::toupper(c)), char(std::toupper(d)), 0};
        for (const auto& k : kKeywords)
            if (std::strcmp(k.text, word) == 0) return k.token;
        Syntax();
    }
    int SkipBlanks()
    {
        for (;;) {
            int c = in_.Next();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
            if (c != '/') return c;
            int d = in_.Next();
            if (d != '*') {
                in_.Back(d);
                return c;
            }
            // A comment that the file ends inside is a syntax error, not a wait for more text.
            for (int prev = 0;;) {
                int e = in_.Next();
                if (e < 0) Syntax();
                if (prev == '*' && e == '/') break;
                prev = e;
            }
        }
    }
    Token ReadText()
    {
        text_.clear();
        for (;;) {
            int c = in_.Next();
            if (c < 0 || c == 0 || c == 26 || c == ';') Syntax();
            if (c == '"') {
                int d = in_.Next();
                if (d != '"') {
                    in_.Back(d);
                    return kText;
                }
            }
            if (text_.size() == kMostValueBytes) Syntax();
            text_.push_back(char(c));
        }
    }
    Reader& in_;
    std::string text_;
    Token last_ = kEnd;
    bool held_ = false;
};

char* Copy(TKPoolId pool, const std::string& text)
{
    auto* copy =
        static_cast<char*>(TKMemAlloc(pool, uint32_t(text.size() + 1), kTKMemZeroFill, kTKCleanupKeep));
    std::memcpy(copy, text.data(), text.size());
    return copy;
}

bool SameName(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

void Expect(Lexer& lex, Token token)
{
    if (lex.Next() != token) Syntax();
}

std::string ValueAfterEquals(Lexer& lex, bool noBlank)
{
    Expect(lex, kEquals);
    Expect(lex, kText);
    if (noBlank && lex.Text().find(' ') != std::string::npos) Syntax();
    return lex.Text();
}

// A list of keywords of a set, separated by commas, each at most once: the flags they set.
uint16_t FlagList(Lexer& lex, std::initializer_list<std::pair<Token, uint16_t>> set)
{
    auto bitOf = [&](Token t) {
        for (const auto& [token, value] : set)
            if (token == t) return value;
        return uint16_t(0);
    };
    Expect(lex, kEquals);
    uint16_t flags = 0;
    for (;;) {
        uint16_t bit = bitOf(lex.Next());
        if (!bit || (flags & bit)) Syntax();
        flags |= bit;
        if (lex.Next() != kComma) {
            lex.Back();
            return flags;
        }
        // A comma before anything but a member of the set separates the statement's items.
        Token next = lex.Next();
        lex.Back();
        if (!bitOf(next)) return flags;
    }
}

// One DN or DB statement after its keyword; false at the end of the file.
bool Statement(Lexer& lex, TKPoolId pool, DXConfigEntry** drivers, DXConfigEntry** databases)
{
    Token head = lex.Next();
    if (head == kEnd) return false;
    if (head != kDN && head != kDB) Syntax();
    bool driver = head == kDN;
    auto* e =
        static_cast<DXConfigEntry*>(TKMemAlloc(pool, sizeof(DXConfigEntry), kTKMemZeroFill, kTKCleanupKeep));
    std::string first = ValueAfterEquals(lex, true);
    (driver ? e->driverName : e->name) = Copy(pool, first);
    uint32_t seen = 0;
    auto once = [&](Token t) {
        if (seen & (1u << t)) Syntax();
        seen |= 1u << t;
    };
    for (;;) {
        Token t = lex.Next();
        if (t == kSemicolon) break;
        if (t == kComma) continue;
        once(t);
        switch (t) {
        case kDL:
            if (!driver) Syntax();
            e->name = Copy(pool, ValueAfterEquals(lex, false));
            break;
        case kDN:
            if (driver) Syntax();
            e->driverName = Copy(pool, ValueAfterEquals(lex, true));
            break;
        case kDD:
            e->description = Copy(pool, ValueAfterEquals(lex, false));
            break;
        case kDC:
            e->connectText = Copy(pool, ValueAfterEquals(lex, false));
            break;
        case kAC:
            e->flags |= FlagList(lex, {{kUI, kDXNeedsUserId}, {kPW, kDXNeedsPassword}});
            break;
        case kIL:
            e->flags |= FlagList(
                lex,
                {{kEX, kDXIsolationEX}, {kRO, kDXIsolationRO}, {kRR, kDXIsolationRR}, {kCS, kDXIsolationCS}});
            break;
        default:
            Syntax();
        }
    }
    if (driver ? !e->name : !e->driverName) Syntax();
    // Appended in file order; a repeated driver or database is dropped.
    DXConfigEntry** at = driver ? drivers : databases;
    for (; *at; at = &(*at)->next) {
        if (SameName((*at)->driverName, e->driverName) && (driver || SameName((*at)->name, e->name)))
            return true;
    }
    *at = e;
    return true;
}

// Each database joins the end of its driver's list; one whose driver is missing is dropped.
void Attach(DXConfigEntry* drivers, DXConfigEntry* databases)
{
    while (DXConfigEntry* db = databases) {
        databases = db->next;
        db->next = nullptr;
        for (DXConfigEntry* d = drivers; d; d = d->next) {
            if (!SameName(d->driverName, db->driverName)) continue;
            DXConfigEntry** at = &d->firstDatabase;
            while (*at) at = &(*at)->next;
            *at = db;
            break;
        }
    }
}

bool Exists(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string InFolder(std::string folder, const char* name)
{
    if (folder.empty()) return {};
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + name;
}

// The driver manager's cell of the application's folder for such files (its path setting): it
// lives until the configuration is freed, since the setting's read keeps its old text for undo.
char* gSettingFolder = nullptr;

// The application's folder for such files, else empty.
std::string SettingFolder()
{
    TKCatch([&] {
        TKQuietSection quiet;
        VRDReadPathSetting(&gSettingFolder, kPathSettingRecord, 0);
    });
    return gSettingFolder ? gSettingFolder : "";
}

std::string FindFile(const char* name)
{
    std::string candidates[3] = {InFolder(SettingFolder(), name), name, {}};
    char program[kTKPathBuffer] = "";
    TKGetProgramDir(program);
    candidates[2] = InFolder(program, name);
    for (const std::string& c : candidates)
        if (!c.empty() && Exists(c)) return c;
    TKThrow(kDXErrNoConfigFile);
}

uint32_t ReadHandle(void* user, char* out, uint32_t room)
{
    DWORD got = 0;
    return ReadFile(*static_cast<HANDLE*>(user), out, room, &got, nullptr) ? got : 0;
}

}  // namespace

DXConfigEntry* DXConfigParse(const DXByteSource& source, TKPoolId pool)
{
    DXConfigEntry *drivers = nullptr, *databases = nullptr;
    Reader reader(source);
    Lexer lex(reader);
    while (Statement(lex, pool, &drivers, &databases)) {}
    if (!drivers) Syntax();
    Attach(drivers, databases);
    return drivers;
}

void DXConfigRead(DXConfigBlock* block)
{
    if (!block->product || std::strncmp(block->product, kDXProduct, 15) != 0) return;
    block->drivers = nullptr;
    if (!block->fileName) TKThrow(kDXErrNoConfigFile);
    std::string path = FindFile(block->fileName);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    if (file == INVALID_HANDLE_VALUE) TKThrow(kDXErrNoConfigFile);
    TKPoolId pool = TKPoolCreate(0, 0, "db", kTKCleanupNone);
    if (!pool) {
        CloseHandle(file);
        TKThrow(kDXErrNoMemory);
    }
    DXConfigEntry* drivers = nullptr;
    TKCaught caught = TKCatch([&] { drivers = DXConfigParse({ReadHandle, &file}, pool); });
    CloseHandle(file);
    if (caught) {
        TKPoolDestroy(pool);
        TKThrow(caught.code);
    }
    auto* parsed = static_cast<Parsed*>(TKMemAlloc(pool, sizeof(Parsed), kTKMemZeroFill, kTKCleanupKeep));
    *parsed = {pool, gParsed};
    gParsed = parsed;
    block->drivers = drivers;
}

void DXConfigFree()
{
    TKMemFree(gSettingFolder);
    gSettingFolder = nullptr;
    if (DXConfigBlock* block = DXConfigCurrent()) block->drivers = nullptr;
    while (Parsed* p = gParsed) {
        gParsed = p->older;
        TKPoolDestroy(p->pool);
    }
}
