// Container files of any layout: the input is SQL that builds a database (its own tables,
// generated columns, triggers, views, indexes and rows), whose bytes are then opened as a
// container by the streams library and as a document through a root storage, and every value
// read. A layout other than the one containers are stored in is never read through; reads stay
// within the file; nothing is left behind.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkpath.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstorage.h"
#include "platform/storage/storage.h"
#include "platform/win32/w32path.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The layout containers are stored in.
constexpr const char* kStoredSchema =
    "CREATE TABLE container(type TEXT NOT NULL);"
    "CREATE TABLE types(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE vals(id INTEGER PRIMARY KEY, object TEXT NOT NULL, type INTEGER NOT NULL,"
    " size INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(object, type));";

constexpr const char* kObjects[] = {"Doc", "Vyn Property", ""};
constexpr const char* kTypes[] = {"Vyn Property", "WK3", "T"};

// The work that building one database may take: its statements are the fuzzer's, not the
// program's under test.
constexpr int kBuildSteps = 200000;
constexpr int kLargestText = 1 << 16;

struct Carrier {
    const std::string* bytes;
    uint64_t pos = 0;
};
Carrier* From(void* c) { return static_cast<Carrier*>(c); }

StgHandler Lookup(const char* name)
{
    static const struct {
        const char* name;
        StgHandler fn;
    } table[] = {
        {"Apple:OpenStream", reinterpret_cast<StgHandler>(+[](void*) -> uint32_t { return 0; })},
        {"Apple:CloseStream", reinterpret_cast<StgHandler>(+[](void*) {})},
        {"Apple:SetPosStream", reinterpret_cast<StgHandler>(+[](void* c, uint64_t p) { From(c)->pos = p; })},
        {"Apple:GetPosStream",
         reinterpret_cast<StgHandler>(+[](void* c) -> uint64_t { return From(c)->pos; })},
        {"Apple:ReadStream", reinterpret_cast<StgHandler>(+[](void* v, void* b, uint32_t n) -> uint32_t {
             Carrier* c = From(v);
             if (c->pos >= c->bytes->size()) return 0;
             const uint32_t got = uint32_t(std::min<uint64_t>(n, c->bytes->size() - c->pos));
             std::memcpy(b, c->bytes->data() + c->pos, got);
             c->pos += got;
             return got;
         })},
        {"Apple:WriteStream",
         reinterpret_cast<StgHandler>(+[](void*, const void*, uint32_t) -> uint32_t { return 0; })},
        {"Apple:SizeStream",
         reinterpret_cast<StgHandler>(+[](void* c) -> uint64_t { return From(c)->bytes->size(); })},
        {"Apple:FlushStream", reinterpret_cast<StgHandler>(+[](void*) {})},
        {"Apple:TruncateStream", reinterpret_cast<StgHandler>(+[](void*, uint64_t) {})},
    };
    for (const auto& e : table)
        if (std::strcmp(e.name, name) == 0) return e.fn;
    return nullptr;
}

// The rows of a database's schema as one text; "" when it cannot be read.
std::string SchemaOf(sqlite3* db)
{
    std::string text;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", -1, &st,
                           nullptr) != SQLITE_OK)
        return text;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < 4; ++i) {
            const auto* field = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            text += field ? field : "<null>";
            text += '|';
        }
    sqlite3_finalize(st);
    return text;
}

// printf and format as SQLite gives them, refused as too big when a number among their arguments
// or in the format asks for more than a build may make: SQLite pads to any width one character
// at a time before it finds the text too long, within one step that no step count interrupts.
void BoundedPrintf(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::fabs(sqlite3_value_double(argv[i])) > kLargestText)
            return sqlite3_result_error_toobig(context);
    const auto* format = reinterpret_cast<const char*>(argc ? sqlite3_value_text(argv[0]) : nullptr);
    for (uint64_t number = 0; format && *format; ++format) {
        number =
            std::isdigit(static_cast<unsigned char>(*format)) ? number * 10 + uint64_t(*format - '0') : 0;
        if (number > kLargestText) return sqlite3_result_error_toobig(context);
    }
    static sqlite3* plain = [] {
        sqlite3* db = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLargestText);
        return db;
    }();
    std::string sql = "SELECT printf(";
    for (int i = 0; i < argc; ++i) sql += i ? ",?" : "?";
    sql += ")";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(plain, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_result_error(context, sqlite3_errmsg(plain), -1);
        return;
    }
    for (int i = 0; i < argc; ++i) sqlite3_bind_value(st, i + 1, argv[i]);
    if (sqlite3_step(st) == SQLITE_ROW)
        sqlite3_result_value(context, sqlite3_column_value(st, 0));
    else
        sqlite3_result_error(context, sqlite3_errmsg(plain), -1);
    sqlite3_finalize(st);
}

// The database the input builds, its bytes; the stored layout's text into *stored.
std::string Build(const std::string& sql, std::string* stored)
{
    static const std::string ours = [] {
        sqlite3* db = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
            sqlite3_exec(db, kStoredSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        std::string text = SchemaOf(db);
        sqlite3_close(db);
        return text;
    }();
    *stored = ours;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
    // The input builds in memory only, within bounds: no other database, no pragma but the one
    // that lets it write the schema's rows itself.
    int steps = kBuildSteps / 1000;
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLargestText);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    for (const char* name : {"printf", "format"})
        sqlite3_create_function(db, name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, BoundedPrintf,
                                nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA max_page_count=1024", nullptr, nullptr, nullptr);
    sqlite3_set_authorizer(
        db,
        [](void*, int action, const char* first, const char*, const char*, const char*) {
            if (action == SQLITE_ATTACH || action == SQLITE_DETACH) return SQLITE_DENY;
            if (action == SQLITE_PRAGMA)
                return first && !sqlite3_stricmp(first, "writable_schema") ? SQLITE_OK : SQLITE_DENY;
            return SQLITE_OK;
        },
        nullptr);
    sqlite3_progress_handler(
        db, 1000, [](void* left) { return --*static_cast<int*>(left) < 0 ? 1 : 0; }, &steps);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    std::string out = bytes ? std::string(reinterpret_cast<const char*>(bytes), size_t(size)) : std::string();
    sqlite3_free(bytes);
    sqlite3_close(db);
    return out;
}

// The schema the bytes hold, read apart from the library under test.
std::string SchemaOfBytes(const std::string& bytes)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    std::memcpy(copy, bytes.data(), bytes.size());
    std::string text;
    if (sqlite3_deserialize(db, "main", copy, sqlite3_int64(bytes.size()), sqlite3_int64(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK)
        text = SchemaOf(db);
    sqlite3_close(db);
    return text;
}

std::string gFolder;

void StartOnce()
{
    if (!gFolder.empty()) return;
    TKMMInit();
    TKSetUpCodePages(1, 0, "", 1252, "");
    TKSetErrorReportHook(TKQuietReportHook);
    char pattern[] = "/tmp/vyn-fuzz-schema-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    gFolder = pattern;
    W32SetDrive('D', gFolder);
    std::atexit([] { std::filesystem::remove_all(gFolder); });
}

void ReadContainer(const std::string& bytes, const std::string& stored)
{
    StgContext* context = nullptr;
    if (StgContextOpen([](StgContext*, uint32_t, void*) {}, nullptr, &context) != kStgOk) std::abort();
    Carrier carrier{&bytes};
    StgContainer* c = nullptr;
    if (StgContainerOpen(context, Lookup, &carrier, nullptr, 0, &c) == kStgOk) {
        // Opened means the layout is the stored one, exactly.
        if (SchemaOfBytes(bytes) != stored) std::abort();
        char type[16];
        StgContainerType(c, type, sizeof type);
        for (const char* typeName : kTypes) {
            const int32_t t = StgTypeHandle(c, typeName, 0);
            for (const char* object : kObjects) {
                StgValue v = 0;
                if (StgValueOpen(c, object, t, &v) != kStgOk) continue;
                uint64_t length = 0;
                if (StgValueSize(c, v, &length) == kStgOk && length > bytes.size()) std::abort();
                uint8_t buffer[512];
                uint32_t got = 0;
                for (uint64_t at = 0; at < length; at += got)
                    if (StgValueRead(c, v, at, buffer, sizeof buffer, &got) != kStgOk || got == 0) break;
            }
        }
        StgContainerAbandon(c);
    } else if (c) {
        std::abort();
    }
    if (StgContextClose(context) != kStgOk) std::abort();
}

struct Deleter {
    void operator()(TKcObject* o) const { delete o; }
};

// The document opened once, as the application opens it, and each type's stream read.
void ReadDocument(const std::string& bytes)
{
    std::ofstream(gFolder + "/book.vyn", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    (void)TKCatch([&] {
        std::unique_ptr<TKcBentoRootStorage, Deleter> storage(new (kTKAllocUnmanaged, kTKGeneralPool)
                                                                  TKcBentoRootStorage(0));
        std::unique_ptr<TKPathRecord> name(new TKPathRecord);
        name->SetPath("D:\\book.vyn");
        TKcStorageRoot* root = storage->Attach(name.get(), 1);
        storage->Open(false, true);
        for (const char* typeName : kTypes) {
            (void)TKCatch([&] {
                TKcStream* stream = root->OpenStream("Doc", typeName);
                uint8_t buffer[512];
                uint32_t got = 0;
                while (stream->Read(buffer, sizeof buffer, &got) == 0 && got == sizeof buffer) {}
            });
        }
        storage->Close();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size > (1u << 16)) return 0;
    std::string stored;
    const std::string bytes = Build(std::string(reinterpret_cast<const char*>(data), size), &stored);
    if (bytes.empty()) return 0;
    const size_t before = TKPoolBytesInUse(kTKGeneralPool);
    ReadContainer(bytes, stored);
    ReadDocument(bytes);
    if (TKPoolBytesInUse(kTKGeneralPool) != before) std::abort();
    // Nothing but the document is left in the folder: no journal, no new file.
    if (std::distance(std::filesystem::directory_iterator(gFolder), {}) != 1) std::abort();
    return 0;
}
