// Table sets, the current code page and the lifecycle of the library.
#include "platform/codepage/cpcharset_internal.h"

#include <cstdlib>
#include <cstring>

namespace {

// The types of the table slots of a record, in slot order.
const uint8_t kSlotTypes[18] = {2, 3, 1, 4, 16, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18};

// 0 means not set yet: CPLCurrentCodePage then asks for the system's code page on each call.
uint32_t gCurrentCodePage = 0;
uint32_t gSystemCodePage = 0;  // set by tests
// Starts at 1 because a handle of 0 marks a record with no table set loaded.
uintptr_t gNextHandle = 1;

// The code page that goes with a locale name ("ja_JP.UTF-8" -> 932).
uint32_t CodePageOfLocale(const char* locale)
{
    if (!locale || !*locale) return 1252;
    struct Row {
        const char* prefix;
        uint32_t codePage;
    };
    static const Row rows[] = {
        {"ja", 932},  {"ko", 949},  {"zh_TW", 950}, {"zh_HK", 950}, {"zh", 936},  {"th", 874},  {"ru", 1251},
        {"uk", 1251}, {"bg", 1251}, {"be", 1251},   {"pl", 1250},   {"cs", 1250}, {"sk", 1250}, {"hu", 1250},
        {"sl", 1250}, {"hr", 1250}, {"ro", 1250},   {"el", 1253},   {"tr", 1254}, {"he", 1255}, {"ar", 1256},
        {"fa", 1256}, {"lt", 1257}, {"lv", 1257},   {"et", 1257},
    };
    // The first matching prefix wins, so longer prefixes must stand before shorter ones: "zh_TW"
    // finds 950 only because its row precedes "zh", which gives 936.
    for (const Row& r : rows)
        if (std::strncmp(locale, r.prefix, std::strlen(r.prefix)) == 0) return r.codePage;
    return 1252;
}

}  // namespace

int CPLTableSlot(unsigned type)
{
    // The index in kSlotTypes is the slot, so type 3 lies in slot 1. Reordering that array moves
    // the tables within each record.
    for (int i = 0; i < 18; ++i)
        if (kSlotTypes[i] == type) return i;
    return -1;
}

uint32_t CPLSystemCodePage()
{
    if (gSystemCodePage) return gSystemCodePage;
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* n : names) {
        const char* v = std::getenv(n);
        // The first variable that is not empty settles it, listed or not: LC_ALL=C gives 1252 even
        // when LANG names a Japanese locale.
        if (v && *v) return CodePageOfLocale(v);
    }
    return 1252;
}

void CPLSetSystemCodePage(uint32_t codePage) { gSystemCodePage = codePage; }

uint32_t CPLCurrentCodePage() { return gCurrentCodePage ? gCurrentCodePage : CPLSystemCodePage(); }

uint16_t CPLSetCurrentCodePage(uint32_t codePage)
{
    const CPLCharset* c = CPLCharsetByCodePage(codePage);
    // QMBCS and UTF-8 are known character sets but cannot be the current one; a refusal leaves the
    // earlier setting in place.
    if (!c || c->kind == CPLKind::Qmbcs || c->kind == CPLKind::Utf8) return kCPLUnknownSet;
    gCurrentCodePage = codePage;
    return kCPLOk;
}

bool CPLIsLeadByteOf(uint16_t id, uint8_t byte)
{
    const CPLCharset* c = CPLCharsetById(id);
    // Sets that are not double-byte and bytes below 0x80 are answered before a map is requested.
    if (!c || c->kind != CPLKind::Double || byte < 0x80) return false;
    const CPLByteMap* map = CPLMapOf(c);
    return map && map->IsLead(byte);
}

bool CPLIsLeadByte(uint8_t byte) { return CPLIsLeadByteOf(CPLCharsetId(CPLCurrentCodePage()), byte); }

uint16_t CPLLoadTableSet(CPLRecord* record, uint32_t, const char*, uint16_t set)
{
    if (!record) return kCPLBadArgument;
    const CPLCharset* charset = CPLCharsetById(set);
    if (!charset) return kCPLUnknownSet;
    record->id = charset->id;
    record->group = charset->group;
    // Cleared first, so that a slot the new set does not fill is null and keeps no table of an
    // earlier set.
    std::memset(record->tables, 0, sizeof record->tables);
    for (size_t i = 0; i < kCPLBuiltinTableCount; ++i) {
        const CPLBuiltinTableInfo& t = kCPLBuiltinTables[i];
        int slot = CPLTableSlot(t.type);
        // One table can serve several sets. If two tables of one type list the same set, the later
        // one takes the slot.
        for (size_t s = 0; s < t.setCount && slot >= 0; ++s)
            if (t.sets[s] == set) record->tables[slot] = t.data;
    }
    record->handle = gNextHandle++;
    return kCPLOk;
}

uint16_t CPLReleaseTableSet(CPLRecord* record)
{
    if (!record) return kCPLBadArgument;
    // A record without a handle keeps its table pointers, so a second release changes nothing and
    // still returns kCPLOk.
    if (record->handle) std::memset(record->tables, 0, sizeof record->tables);
    record->handle = 0;
    return kCPLOk;
}

const uint8_t* CPLBuiltinTable(const char* label)
{
    if (!label) return nullptr;
    for (size_t i = 0; i < kCPLBuiltinTableCount; ++i)
        if (std::strcmp(kCPLBuiltinTables[i].label, label) == 0) return kCPLBuiltinTables[i].data;
    return nullptr;
}

void CPLTerminate()
{
    // The code-page settings and the handle counter are left as they are, so handles given out
    // later do not start again at 1.
    CPLFreeCollators();
    CPLFreeMaps();
}
