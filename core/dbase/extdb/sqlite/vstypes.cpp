// Types of the SQLite driver: the type codes it offers and their SQL words, a declared column
// type read as a type code with width and decimals, names quoted for SQL, tables looked up in
// the schema, and dates kept as ISO text and read as the driver's serial numbers (the sheet's
// serial plus one from 1 March 1900 on, so that 29 February 1900 never occurs).
#include "core/dbase/extdb/sqlite/vsdriver_internal.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// VSColumnOf must read each word back as the code beside it, or a table made with these words
// would show other types than it was given.
constexpr struct {
    uint8_t type;
    const char* name;
} kTypeNames[] = {{kDXTypeNumberFirst, "REAL"}, {kDXTypeDecimal, "NUMERIC"},   {kDXTypeText, "TEXT"},
                  {kDXTypeDate, "DATE"},        {kDXTypeDateTime, "DATETIME"}, {kDXTypeTime, "TIME"}};

bool Has(const std::string& upper, const char* word) { return upper.find(word) != std::string::npos; }

// With this day as zero, 1 January 1900 has serial 1.
constexpr std::chrono::sys_days kDayZero{std::chrono::year{1899} / std::chrono::December / 31};
// January's 31 days and February's 28 make 59, so 1 March is day 60.
constexpr int64_t kFirstOfMarch1900 = 60;  // days after the day zero

}  // namespace

// The header gives the array no length; the 0 marks its end.
const uint8_t kVSTypeCodes[] = {
    kDXTypeNumberFirst, kDXTypeDecimal, kDXTypeText, kDXTypeDate, kDXTypeDateTime, kDXTypeTime, 0};

const char* VSTypeName(uint32_t type)
{
    for (const auto& t : kTypeNames)
        if (t.type == type) return t.name;
    return nullptr;
}

// The type is found by words within the declaration, so the order of the tests matters: DATETIME
// contains both DATE and TIME, and TIMESTAMP contains TIME, so they are tested before the shorter
// words. A missing declaration, or one without a known word, is text.
VSColumnInfo VSColumnOf(const char* name, const char* declared)
{
    std::string upper = declared ? declared : "";
    for (char& c : upper) c = char(std::toupper(uint8_t(c)));
    VSColumnInfo info{name ? name : "", kDXTypeText, 0, 0};
    unsigned width = 0, decimals = 0;
    const char* open = std::strchr(upper.c_str(), '(');
    // A blank in the format matches any run of blanks, even none: (10,2) and (10 , 2) both give 10
    // and 2, and (8) gives only a width. The count read tells which of the numbers are valid.
    int read = open ? std::sscanf(open, "(%u , %u", &width, &decimals) : 0;
    if (Has(upper, "INT") || Has(upper, "REAL") || Has(upper, "FLOA") || Has(upper, "DOUB")) {
        info.type = kDXTypeNumberFirst;
    } else if (Has(upper, "NUMERIC") || Has(upper, "DECIMAL")) {
        info.type = kDXTypeDecimal;
        info.width = uint16_t(read >= 1 ? width : 0);
        info.decimals = uint16_t(read >= 2 ? decimals : 0);
    } else if (Has(upper, "DATETIME") || Has(upper, "TIMESTAMP")) {
        info.type = kDXTypeDateTime;
    } else if (Has(upper, "DATE")) {
        info.type = kDXTypeDate;
    } else if (Has(upper, "TIME")) {
        info.type = kDXTypeTime;
    } else if (read >= 1) {
        info.width = uint16_t(width);  // VARCHAR(n) and the like
    }
    return info;
}

bool VSIsDateType(uint8_t type)
{
    return type == kDXTypeDate || type == kDXTypeDateTime || type == kDXTypeTime;
}

// Reads a date, a time, or both. "1900-03-01 12:00" gives 62.5, and "12:00" alone gives 0.5. On
// failure serial is left as it was.
bool VSParseDateText(const char* text, double* serial)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, n = 0;
    double s = 0;
    double day = 0;
    const char* clock = text;
    // The count of 10 characters demands full digits. "2024-1-5" is not taken as a date, and then
    // fails as a time too.
    if (std::sscanf(text, "%4d-%2d-%2d%n", &y, &mo, &d, &n) == 3 && n == 10) {
        std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month(unsigned(mo)),
                                         std::chrono::day(unsigned(d))};
        // Days that no calendar has, such as 30 February, are refused before they are converted.
        if (!date.ok()) return false;
        int64_t e = (std::chrono::sys_days{date} - kDayZero).count();
        // Serials 60 and 61 are skipped: 28 February 1900 is 59 and 1 March is 62. VSDateText
        // takes the same 2 off again.
        day = double(e < kFirstOfMarch1900 ? e : e + 2);
        clock = text + 10;
        if (*clock == 0) {
            *serial = day;
            return true;
        }
        if (*clock != ' ' && *clock != 'T') return false;
        ++clock;
    }
    n = 0;
    // The first count is taken after the minutes, so the seconds may be missing. Whatever follows
    // the last part read, such as a zone letter, makes the text fail.
    int fields = std::sscanf(clock, "%2d:%2d%n:%lf%n", &h, &mi, &n, &s, &n);
    // Second 60 is accepted, so 23:59:60 comes to a full day and gives the next serial.
    if (fields < 2 || clock[n] != 0 || h > 23 || mi > 59 || s < 0 || s >= 61) return false;
    *serial = day + (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
}

std::string VSDateText(double serial, uint8_t type)
{
    // Rounding down keeps the time positive before day zero as well: -0.25 is day -1 at 18:00,
    // which is 1899-12-30 18:00:00.
    double whole = std::floor(serial);
    int64_t seconds = std::llround((serial - whole) * 86400.0);
    // Rounding to seconds can fill the day. 59.999999 comes to 86400 seconds, which must carry
    // into the next day, as 24:00:00 would not be read back.
    if (seconds >= 86400) whole += 1, seconds -= 86400;
    int64_t w = int64_t(whole);
    // 29 February 1900 and the day after it are never written: both are 1 March.
    int64_t e = w < kFirstOfMarch1900 ? w : w < kFirstOfMarch1900 + 2 ? kFirstOfMarch1900 : w - 2;
    std::chrono::year_month_day date{kDayZero + std::chrono::days{e}};
    char text[40];
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                  int(seconds % 60));
    // The days are dropped for a time: 1.25 gives 06:00:00.
    if (type == kDXTypeTime) return clock;
    int length = std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                               unsigned(date.day()));
    // A date column keeps a time of day when there is one, and a date with time is written with
    // its clock even at midnight.
    if (type == kDXTypeDateTime || seconds) std::snprintf(text + length, sizeof text - length, " %s", clock);
    return text;
}

std::string VSQuoteName(const char* name)
{
    std::string out = "\"";
    for (const char* p = name ? name : ""; *p; ++p) {
        if (*p == '"') out += '"';
        out += *p;
    }
    return out + "\"";
}

std::string VSTableSchema(const VSConnection* c, const char* table)
{
    return c->folder.empty() ? std::string("main") : table + c->tableExtension;
}

bool VSTableName(const VSConnection* c, const DXTableRecord* table, std::string& out)
{
    if (!table || !table->table) return false;
    // An owner that is missing or empty counts as "main", in any letter case; out is set only on
    // success.
    if (table->owner && table->owner[0] && strcasecmp(table->owner, "main") != 0) return false;
    out = VSQuoteName(VSTableSchema(c, table->table).c_str()) + "." + VSQuoteName(table->table);
    return true;
}

// The flag view is written only when the name is found, so callers set it beforehand. A query that
// cannot be prepared also counts as not found.
bool VSTableExists(const VSConnection* c, const char* name, bool* view)
{
    sqlite3_stmt* stmt = nullptr;
    // The escaped underscore stands for itself, so SQLite's own sqlite_ tables are hidden but one
    // named sqlitedata is not.
    const char* sql =
        "SELECT type FROM pragma_table_list WHERE type IN ('table','view') AND schema = ?2 COLLATE NOCASE "
        "AND name = ?1 COLLATE NOCASE AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    if (sqlite3_prepare_v2(c->db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_TRANSIENT);
    // SQLite must copy this text, as the temporary string is gone after the call.
    sqlite3_bind_text(stmt, 2, VSTableSchema(c, name).c_str(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(stmt) == SQLITE_ROW;
    if (found && view)
        *view = std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "view") == 0;
    sqlite3_finalize(stmt);
    return found;
}

// The names stay as the table spells them, so they are looked up without regard to case. An
// unknown table gives an empty list, and VSDeclaredType then answers text for every name.
std::vector<VSColumnInfo> VSTableColumns(const VSConnection* c, const char* table)
{
    std::vector<VSColumnInfo> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(c->db, "SELECT name, type FROM pragma_table_info(?1, ?2)", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return out;
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, VSTableSchema(c, table).c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.push_back(VSColumnOf(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                 reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))));
    sqlite3_finalize(stmt);
    return out;
}

uint8_t VSDeclaredType(const std::vector<VSColumnInfo>& columns, const char* name)
{
    for (const VSColumnInfo& c : columns)
        if (name && strcasecmp(c.name.c_str(), name) == 0) return c.type;
    return kDXTypeText;
}

// A date goes into a date column as ISO text in that column's form and into any other column as
// its serial number. A plain number stays a number even in a date column, where FillValue reads it
// as a serial.
void VSBindWrite(sqlite3_stmt* stmt, int index, const DXWriteBuffer& value, uint8_t declared)
{
    if (value.null) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.type) {
    case kDXValueNumber:
        sqlite3_bind_double(stmt, index, value.number);
        break;
    case kDXValueDate:
        if (VSIsDateType(declared))
            sqlite3_bind_text(stmt, index, VSDateText(value.number, declared).c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_double(stmt, index, value.number);
        break;
    default:
        sqlite3_bind_text(stmt, index, value.text ? value.text : "", value.length, SQLITE_TRANSIENT);
        break;
    }
}
