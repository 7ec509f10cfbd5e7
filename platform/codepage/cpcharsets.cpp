// The character sets of the library and the QMBCS groups.
#include "platform/codepage/cpcharset_internal.h"

namespace {

// X(id, code page, name, converter, QMBCS group of its records, kind)
#define CPL_CHARSETS(X) \
    X(kCPLQmbcs, 256, "QMBCS", nullptr, 1, Qmbcs) \
    X(1, 850, "IBM-850", "ibm-850_P100-1995", 1, Single) \
    X(2, 437, "IBM-437", "ibm-437_P100-1995", 1, Single) \
    X(3, 1252, "Windows-1252", "ibm-5348_P100-1997", 1, Single) \
    X(4, 874, "Windows-874", "windows-874-2000", 11, Single) \
    X(5, 1250, "Windows-1250", "ibm-5346_P100-1998", 6, Single) \
    X(6, 1251, "Windows-1251", "ibm-5347_P100-1998", 5, Single) \
    X(7, 1253, "Windows-1253", "ibm-5349_P100-1998", 2, Single) \
    X(8, 1254, "Windows-1254", "ibm-5350_P100-1998", 8, Single) \
    X(9, 1255, "Windows-1255", "ibm-9447_P100-2002", 3, Single) \
    X(10, 1256, "Windows-1256", "ibm-9448_X100-2005", 4, Single) \
    X(11, 1257, "Windows-1257", "ibm-9449_P100-2002", 7, Single) \
    X(12, 620, "TIS-620", "windows-874-2000", 11, Single) \
    X(82, 819, "ISO-8859-1", "ISO-8859-1", 1, Single) \
    X(18, 932, "Windows-932", "ibm-943_P15A-2003", 0x10, Double) \
    X(97, 942, "IBM-942", "ibm-942_P12A-1999", 0x10, Double) \
    X(24, 949, "Windows-949", "windows-949-2000", 0x11, Double) \
    X(26, 950, "Windows-950", "windows-950-2000", 0x12, Double) \
    X(27, 936, "Windows-936", "windows-936-2000", 0x13, Double) \
    X(160, 1200, "UTF-16LE", nullptr, 1, Unit16) \
    X(0xF100, 65001, "UTF-8", nullptr, 1, Utf8)

// The bare kind token of a row is placed behind CPLKind::, so a row must use an enumerator's exact
// name.
#define CPL_CHARSET_ROW(id, cp, name, conv, group, kind) {id, cp, name, conv, group, CPLKind::kind},
// Row order matters: both lookups below return the first match, and the lists handed to callers
// keep this order. Ids 4 and 12 use the same converter but stay separate rows, and CPLMapOf keeps
// a map for each id.
const CPLCharset kCharsets[] = {CPL_CHARSETS(CPL_CHARSET_ROW)};
#undef CPL_CHARSET_ROW

// X(group, character-set id). Group 15 is the escape of control bytes, 24 to 31 carry
// 16-bit codes of their own; neither has a code page behind it.
#define CPL_QMBCS_GROUPS(X) \
    X(1, 1) \
    X(2, 7) \
    X(3, 9) \
    X(4, 10) \
    X(5, 6) \
    X(6, 5) \
    X(7, 11) \
    X(8, 8) \
    X(11, 4) \
    X(0x10, 18) \
    X(0x11, 24) \
    X(0x12, 26) \
    X(0x13, 27)

// Keeps just the groups, in row order. EncodeQmbcs takes the first group that has a code for the
// character, so moving a row changes the bytes it writes: a Cyrillic letter finds group 5 before
// the double-byte group 0x10 is tried.
#define CPL_GROUP_ORDER(group, id) group,
const uint8_t kGroupOrder[] = {CPL_QMBCS_GROUPS(CPL_GROUP_ORDER)};
#undef CPL_GROUP_ORDER

}  // namespace

const CPLCharset* CPLCharsetById(uint16_t id)
{
    for (const CPLCharset& c : kCharsets)
        if (c.id == id) return &c;
    return nullptr;
}

const CPLCharset* CPLCharsetByCodePage(uint32_t codePage)
{
    for (const CPLCharset& c : kCharsets)
        if (c.codePage == codePage) return &c;
    return nullptr;
}

const CPLCharset* CPLCharsets(size_t* count)
{
    *count = sizeof kCharsets / sizeof kCharsets[0];
    return kCharsets;
}

const CPLCharset* CPLGroupCharset(uint8_t group)
{
    switch (group) {
// Expands the same list into cases, so a group added there is known here and in kGroupOrder at
// once. A group listed twice would not compile, as its case label would repeat.
#define CPL_GROUP_CASE(g, id) \
    case g: \
        return CPLCharsetById(id);
        CPL_QMBCS_GROUPS(CPL_GROUP_CASE)
#undef CPL_GROUP_CASE
    default:
        return nullptr;
    }
}

const uint8_t* CPLGroupOrder(size_t* count)
{
    *count = sizeof kGroupOrder;
    return kGroupOrder;
}

bool CPLQmbcsIsLead(uint8_t group, uint8_t byte)
{
    // With ASCII ruled out here, the cases below need no lower bound of 0x80.
    if (byte < 0x80) return false;
    switch (group) {
    case 0x10:  // the code page 932 lead bytes; 0xA1 to 0xDF are one-byte kana
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 0x11:
    case 0x12:
    case 0x13:
        // 0x80 to 0xFD open a pair, while 0xFE and 0xFF are taken as one-byte codes.
        return byte <= 0xFD;
    // These groups have no row in the group list, so their characters decode to kCPLNoChar, yet
    // the decoder still steps over both bytes of a pair.
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
        return true;
    default:
        return false;
    }
}

// Answers 0 for a code page without a row.
uint16_t CPLCharsetId(uint32_t codePage)
{
    const CPLCharset* c = CPLCharsetByCodePage(codePage);
    return c ? c->id : 0;
}

uint32_t CPLCodePageOf(uint16_t id)
{
    const CPLCharset* c = CPLCharsetById(id);
    return c ? c->codePage : 0;
}

const CPLCodePageInfo* CPLInstalledCodePages(size_t* count)
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // pointer and must not free it.
    static const CPLCodePageInfo list[] = {
#define CPL_INFO_ROW(id, cp, name, conv, group, kind) {cp, id, name},
        CPL_CHARSETS(CPL_INFO_ROW)
#undef CPL_INFO_ROW
    };
    *count = sizeof list / sizeof list[0];
    return list;
}

// The match is exact and case-sensitive: "windows-1252" finds nothing. A null or unknown name
// gives 0.
uint32_t CPLFindCodePage(const char* name)
{
    if (!name) return 0;
    size_t n;
    const CPLCodePageInfo* list = CPLInstalledCodePages(&n);
    for (size_t i = 0; i < n; ++i) {
        const char* a = list[i].name;
        const char* b = name;
        while (*a && *a == *b) ++a, ++b;
        // Both texts must end together; otherwise the prefix "IBM-85" would match "IBM-850".
        if (*a == 0 && *b == 0) return list[i].codePage;
    }
    return 0;
}
