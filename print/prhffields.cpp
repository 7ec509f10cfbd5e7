// Header and footer fields: the field tables, their values and the substituted texts.
#include "print/prhffields.h"

#include "cellengine/ceformat.h"
#include "cellengine/ceformatdate.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkvalue.h"
#include "shell/base/vrdtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Turns the header and footer texts of the print settings into the strings to print. PRHFPrepare
// builds a table for each part in use, fills in the date, time, page count and file name, and
// resolves texts taken from cells. PRHFSetPage then gives the tables a page number and marks them,
// and PRHFSubstitute rebuilds a marked table's text or returns the stored one. The remaining
// functions find which parts have text and cut and measure lines.
constexpr TKCodePage kUiCodePage = 1;
constexpr uint32_t kDateFormat = 0x806F0000, kTimeFormat = 0x80870000, kWholeNumber = 0;
constexpr int kLeastPoints = 8;

std::string Formatted(double number, uint32_t word)
{
    CECellValue value{};
    value.kind = kCEValueNumber;
    value.payload.number = number;
    char text[kCETextRoom] = {};
    return std::string(text, CEFormatValueText(text, kCETextRoom, &value, word, nullptr));
}

double Today()
{
    VRDDateRecord now{};
    VRDGetLocalDate(&now);
    const CEDateRecord date{now.year, now.month, now.day};
    CECellValue serial{};
    TKDateToSerial(&date, &serial);
    return serial.kind == kCEValueNumber ? serial.payload.number : 0;
}

double Now()
{
    VRDTimeRecord now{};
    VRDGetLocalTime(&now);
    double fraction = 0;
    VRDTimeToDayFraction(&now, &fraction);
    return fraction;
}

void Format(PRHFField* field, const char* text, double number)
{
    field->hasValue = true;
    // The first matching flag decides, so a date or time field ignores the text and number passed
    // in. A null text with none of these flags leaves the field without a value.
    if (field->flags & kPRHFDate)
        field->value = Formatted(Today(), kDateFormat);
    else if (field->flags & kPRHFTime)
        field->value = Formatted(Now(), kTimeFormat);
    else if (field->flags & kPRHFNumber)
        field->value = Formatted(number, kWholeNumber);
    else if (text)
        field->value = text;
    else
        field->hasValue = false;
}

const PRHFField* FieldOf(const PRHFTable& table, char code)
{
    for (const PRHFField& field : table.fields)
        if (field.code == code) return &field;
    return nullptr;
}

// The shown text of the first cell of a range, asked through its range part, or "".
std::string CellText(TKcSafeObj* range)
{
    if (!range) return {};
    TKValue value;
    TKValueInitRecord(&value);
    std::string text;
    auto* part = static_cast<TKcMemberIface*>(range->CastTo(kSHTraitRange));
    if (!part) return {};
    TKMemberCall get{kTKCallGet, 0, kSHPropDisplayText, nullptr, 0, &value, 0, 0, 0};
    // A failure while reading the cell is caught here and ends as an empty text, so it does not
    // stop the printing.
    TKCaught caught = TKCatch([&] { part->Invoke(get); });
    if (!caught && !(value.flags & kTKValEmpty) && value.type == kTKValText && value.payload)
        text = TKValueText(&value);
    // Reached after a failure as well; the text has been copied out by now.
    TKValueClear(&value);
    return text;
}

PRHFTable CopyOf(const PRHFTable& first, std::string text)
{
    // The fields come along with their values, so the parts of one job share the same date and
    // time even if the clock moves on meanwhile.
    PRHFTable table = first;
    table.flags = kPRHFRebuild;
    table.partText = std::move(text);
    table.result.clear();
    table.resultChars = 0;
    return table;
}

}  // namespace

void PRHFSetField(PRHFTable* table, char code, const char* text, double number, uint32_t flags)
{
    PRHFField field;
    field.code = code;
    field.flags = flags;
    // The page field starts without a value, so # prints nothing until PRHFSetPage supplies a
    // number.
    if (!(flags & kPRHFPage)) Format(&field, text, number);
    table->fields.push_back(std::move(field));
    table->flags |= kPRHFRebuild;
}

void PRHFUpdateField(PRHFTable* table, char code, const char* text, double number)
{
    // Every field with the code is updated, whereas substitution uses the first one it finds.
    for (PRHFField& field : table->fields)
        if (field.code == code) Format(&field, text, number);
    table->flags |= kPRHFRebuild;
}

const std::string& PRHFSubstitute(PRHFTable* table)
{
    if (!(table->flags & kPRHFRebuild)) return table->result;
    std::string& out = table->result;
    out.clear();
    const std::string& text = table->partText;
    const char* start = text.c_str();
    // Start of the text not yet copied to the result.
    const char* run = start;
    for (const char* at = start; *at;) {
        const char* next = at;
        // Stepping by whole characters keeps a byte inside a multi-byte character from being taken
        // for a code.
        const uint32_t length = TKStrAdvanceChar(&next, kUiCodePage);
        if (length == 0) break;
        const PRHFField* field = length == 1 ? FieldOf(*table, *at) : nullptr;
        if (field) {
            // The apostrophe must lie in the text still to be copied. On page 3, "Page # '#"
            // becomes "Page 3 #".
            if (at > run && at[-1] == '\'') {
                // The apostrophe goes; the code is copied with the next run.
                out.append(run, at - 1);
                run = at;
            } else {
                out.append(run, at);
                // Inserted values are not scanned again, so a file name containing # appears
                // unchanged.
                if (field->hasValue) out += field->value;
                run = next;
            }
        }
        at = next;
    }
    out.append(run);
    TKCharCountRecord count{out.c_str(), int32_t(out.size()), 0, kUiCodePage};
    TKStrCharCount(&count);
    table->resultChars = count.count;
    table->flags &= ~kPRHFRebuild;
    return out;
}

bool PRHFSplitBar(const char* text, uint32_t* after, uint32_t* before)
{
    const char* bar = std::strchr(text, '|');
    *before = uint32_t(bar ? bar - text : std::strlen(text));
    *after = bar ? *before + 1 : *before;
    return bar != nullptr;
}

void PRHFCellText(const PRcSetObj* settings, PRHFTable* table, int index)
{
    if (table->partText.empty() || table->partText[0] != '\\') return;
    table->partText = CellText(settings->headerRefs[index].object);
    table->flags |= kPRHFRebuild;
}

PRHFTables PRHFPrepare(const PRcSetObj* settings, const PRHFJob& job)
{
    PRHFTables tables;
    // Points into the fixed array of tables, whose elements do not move while the later ones are
    // filled.
    const PRHFTable* first = nullptr;
    for (int i = 0; i < kPRTexts; ++i) {
        const char* text = settings->Text(i);
        if (!text || !*text) continue;
        if (first) {
            tables[i] = CopyOf(*first, text);
            continue;
        }
        PRHFTable& table = tables[i].emplace();
        table.partText = text;
        PRHFSetField(&table, '@', nullptr, 0, kPRHFDate);
        PRHFSetField(&table, '+', nullptr, 0, kPRHFTime);
        PRHFSetField(&table, '#', nullptr, 0, kPRHFPage | kPRHFNumber);
        PRHFSetField(&table, '%', nullptr, job.pageCount, kPRHFNumber);
        PRHFSetField(&table, '^', job.fileName.c_str(), 0, kPRHFCopy);
        first = &table;
    }
    // A second pass, because splitting a left text needs to know whether the centre and right
    // parts were given texts of their own.
    for (int i = 0; i < kPRTexts; ++i) {
        if (!tables[i] || tables[i]->partText.empty() || tables[i]->partText[0] != '\\') continue;
        PRHFTable& table = *tables[i];
        PRHFCellText(settings, &table, i);
        // A copy, since partText is cut in the next steps while the rest is still needed.
        const std::string cell = table.partText;
        uint32_t after = 0, before = 0;
        if (!PRHFSplitBar(cell.c_str(), &after, &before)) continue;
        table.partText = cell.substr(0, before);
        const bool left = i % 3 == 0;
        // Parts 0 to 2 are the header and 3 to 5 the footer, so 0 and 3 are the left ones. For any
        // other part, or when a neighbour is in use, the text past the bar is dropped.
        if (!left || tables[i + 1] || tables[i + 2]) continue;
        const std::string rest = cell.substr(after);
        uint32_t afterSecond = 0, beforeSecond = 0;
        const bool second = PRHFSplitBar(rest.c_str(), &afterSecond, &beforeSecond);
        tables[i + 1] = CopyOf(*first, rest.substr(0, beforeSecond));
        // "A|B|C" fills all three parts; "A|B" leaves the right one present but empty. A further
        // bar stays in the right part's text.
        tables[i + 2] = CopyOf(*first, second ? rest.substr(afterSecond) : std::string());
    }
    return tables;
}

void PRHFSetPage(PRHFTables* tables, int32_t page)
{
    for (std::optional<PRHFTable>& table : *tables)
        if (table) PRHFUpdateField(&*table, '#', nullptr, page);
}

uint32_t PRHFPartsPresent(const PRcSetObj* settings, std::array<const char*, kPRTexts>* texts,
                          std::array<uint16_t, kPRTexts>* styles)
{
    uint32_t present = 0;
    for (int i = 0; i < kPRTexts; ++i) {
        // These pointers are the settings' own, not copies, so they must not outlive the settings'
        // texts.
        const char* text = settings->Text(i);
        (*texts)[i] = text && *text ? text : nullptr;
        if ((*texts)[i]) present |= i < 3 ? 0x01u : 0x10u;
    }
    if (present) std::copy(settings->styles, settings->styles + kPRTexts, styles->begin());
    return present;
}

std::vector<std::string> PRHFLines(const std::string& text)
{
    std::vector<std::string> lines;
    const uint32_t count = PRTextLines(text.c_str());
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The last line has no carriage return; the search then fails and the text's size ends the
        // line.
        const size_t end = std::min(text.find('\r', at), text.size());
        lines.push_back(text.substr(at, end - at));
        // For "ab\r\ncd" the first line ends at 2 and the next starts at 4. The clamp keeps the
        // start within the text when the return is its last character.
        at = std::min(end + 2, text.size());
    }
    return lines;
}

int32_t PRHFLineHeight(int32_t points, double scale)
{
    // A point is 20 twips, so 30 gives one and a half times the text size: 10 points at scale 1
    // take 300 twips, and 6 points count as 8 and take 240.
    return int32_t(std::lround(std::max(kLeastPoints, points) * 30 * scale));
}
