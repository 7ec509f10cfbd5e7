// The SQL functions of the driver's connections, so that what the database selects agrees with
// what the engine's criteria select: the collation "VYN" compares texts at the collator's
// primary level (letter case and accents aside), and like() matches "%" and "_" (with an
// escape character) over texts folded the same way.
#include "core/dbase/extdb/sqlite/vsdriver_internal.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

UCollator* Collator()
{
    static UCollator* collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("", &status);
        if (U_FAILURE(status)) return static_cast<UCollator*>(nullptr);
        ucol_setStrength(c, UCOL_PRIMARY);
        return c;
    }();
    return collator;
}

int Compare(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = Collator();
    UCollationResult r = c ? ucol_strcollUTF8(c, static_cast<const char*>(a), lengthA,
                                              static_cast<const char*>(b), lengthB, &status)
                           : UCOL_EQUAL;
    if (!c || U_FAILURE(status)) {
        int n = std::min(lengthA, lengthB);
        int d = std::memcmp(a, b, size_t(n));
        return d ? d : lengthA - lengthB;
    }
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

// A text case-folded with its accents removed, as code points.
std::u32string Fold(const unsigned char* text)
{
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(text ? reinterpret_cast<const char*>(text) : "");
    s.foldCase();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_SUCCESS(status)) s = nfd->normalize(s, status);
    std::u32string out;
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
        UChar32 c = s.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) out.push_back(char32_t(c));
    }
    return out;
}

// "%" any run, "_" one character, the escape character before either for itself; a failed
// character goes back to the last "%" (so the match takes time in proportion to the lengths).
bool Match(const std::u32string& p, const std::u32string& t, char32_t escape)
{
    constexpr size_t kNone = size_t(-1);
    size_t i = 0, j = 0, star = kNone, mark = 0;
    while (j < t.size()) {
        if (i < p.size()) {
            if (p[i] == escape && i + 1 < p.size()) {
                if (t[j] == p[i + 1]) {
                    i += 2, ++j;
                    continue;
                }
            } else if (p[i] == U'%') {
                star = i++;
                mark = j;
                continue;
            } else if (p[i] == U'_' || p[i] == t[j]) {
                ++i, ++j;
                continue;
            }
        }
        if (star == kNone) return false;
        i = star + 1;
        j = ++mark;
    }
    while (i < p.size() && p[i] == U'%') ++i;
    return i == p.size();
}

void Like(sqlite3_context* context, int count, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL || sqlite3_value_type(values[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    try {
        char32_t escape = 0xFFFFFFFF;
        if (count == 3) {
            std::u32string e = Fold(sqlite3_value_text(values[2]));
            if (e.size() != 1) {
                sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
                return;
            }
            escape = e[0];
        }
        std::u32string pattern = Fold(sqlite3_value_text(values[0]));
        std::u32string text = Fold(sqlite3_value_text(values[1]));
        sqlite3_result_int(context, Match(pattern, text, escape) ? 1 : 0);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

}  // namespace

void VSRegisterFunctions(sqlite3* db)
{
    sqlite3_create_collation(db, "VYN", SQLITE_UTF8, nullptr, Compare);
    int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function(db, "like", 2, flags, nullptr, Like, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, Like, nullptr, nullptr);
}
