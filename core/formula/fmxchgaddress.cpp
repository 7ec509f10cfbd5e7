// Addresses, numbers and function names of the interchange form.
#include "core/formula/fmxchg_internal.h"

#include "core/formula/fmpacked.h"
#include "core/formula/fmreftext.h"
#include "core/formula/fmstack.h"
#include "core/formula/fmwords.h"

#include "core/cellmgr/cellmgr.h"

#include <cmath>
#include <cstring>

namespace {

// Translates single addresses, numbers and add-in names between memory code and the file form. A
// rule fixes the formula's cell, its file's first sheet and the row width; the out and in
// conversions apply that rule to one corner at a time, and they undo each other only when both
// sides use matching rules. The number helpers repack doubles as 10-byte reals and back, and the
// name helpers recognise extended functions behind the product prefix.
constexpr int32_t kShortRowMin = -4096, kShortRowMax = 4095;

FMXchgAddressRule Rule(FMCellPosition cell, bool convert, bool allRelative, uint32_t format)
{
    uint32_t last = 0;
    CMCellAddr global = CMAddrFromFileRelative(cell);
    uint32_t first = cell.fileId >= 0 ? CMFileSheetRange(cell.fileId, &last) : 0;
    return {convert, allRelative, format != kFMFormat4101, global, first};
}

}  // namespace

FMXchgAddressRule FMXchgExportRule(FMCellPosition cell, uint32_t mode, uint32_t format)
{
    bool all = mode & kFMXchgAllRelative;
    return Rule(cell, all || (mode & kFMXchgRelativeMarked), all, format);
}

FMXchgAddressRule FMXchgImportRule(FMCellPosition cell, uint32_t mode, uint32_t format)
{
    // Any bit of 0x1E turns conversion on here; bit 0x01, which does so for an export, does not.
    return Rule(cell, mode & kFMXchgConvert, mode & kFMXchgAllRelative, format);
}

bool FMXchgAddressOut(const FMXchgAddressRule& rule, CMCellAddr address, uint8_t marks, CMCellAddr* out)
{
    *out = address;
    if (!rule.convert) return true;
    if (rule.allRelative) marks = 0x07;
    uint32_t column = CMAddrColumn(address), row = CMAddrRow(address), sheet = CMAddrSheet(address);
    // The distance wraps in one byte: column 2 seen from column 5 is -3, stored as 253.
    if (marks & 0x01) column = (column - CMAddrColumn(rule.cell)) & 0xFF;
    if (marks & 0x02) {
        int32_t distance = int32_t(row) - int32_t(CMAddrRow(rule.cell));
        // A distance the short rows cannot hold would name another cell when read back.
        if (rule.shortRows && (distance < kShortRowMin || distance > kShortRowMax)) return false;
        // Negative distances are kept in two's complement: one row up is 0x1FFF in short rows and
        // 0xFFFF otherwise.
        row = uint32_t(distance) & (rule.shortRows ? 0x1FFFu : 0xFFFFu);
    }
    // The sheet changes even without its mark: it then counts from the file's first sheet, so
    // global sheet 7 in a file that starts at 5 goes out as 2.
    sheet = (sheet - (marks & 0x04 ? CMAddrSheet(rule.cell) : rule.fileFirst)) & 0xFF;
    *out = CMAddrMake(column, row, sheet);
    return true;
}

CMCellAddr FMXchgAddressIn(const FMXchgAddressRule& rule, CMCellAddr address, uint8_t marks)
{
    if (!rule.convert) return address;
    if (rule.allRelative) marks = 0x07;
    uint32_t column = CMAddrColumn(address), row = CMAddrRow(address), sheet = CMAddrSheet(address);
    if (marks & 0x01) column += CMAddrColumn(rule.cell);
    if (marks & 0x02) {
        int32_t distance = int32_t(row);
        // Bit 12 is the sign: 0x1FFF gives 8191 - 8192 = -1, while 0x0FFF stays 4095.
        if (rule.shortRows) distance = (distance & 0x1FFF) - ((distance & 0x1000) << 1);
        row = uint32_t(int32_t(CMAddrRow(rule.cell)) + distance);
    }
    sheet += marks & 0x04 ? CMAddrSheet(rule.cell) : rule.fileFirst;
    return CMAddrMake(column, row, sheet);
}

uint32_t FMXchgSwapNumber(uint32_t number, uint32_t format)
{
    // The exchange is its own inverse, so export and import can share it.
    if (format != kFMFormat4096 && format != kFMFormat4098) return number;
    return number == 288 ? 289 : number == 289 ? 288 : number;
}

uint32_t FMXchgExtendedNumber(const char* text, size_t length, uint32_t format, char* name, uint32_t room,
                              uint32_t* nameLength)
{
    *nameLength = 0;
    if (room) name[0] = '\0';
    size_t prefix = sizeof kFMProductPrefix - 1;
    // A text that is nothing but the prefix is refused too, so the word has at least one character
    // when its last one is read below.
    if (length <= prefix || std::memcmp(text, kFMProductPrefix, prefix) != 0) return 0;
    const char* word = text + prefix;
    size_t wordLength = length - prefix;
    if (word[wordLength - 1] == '(') --wordLength;
    int32_t index = FMWordIndex(kFMWordsInterchange, word, uint32_t(wordLength));
    uint32_t number = index < 0 ? 0 : FMXchgSwapNumber(uint32_t(index) + kFMFirstFunction, format);
    if (number < 167 || number > kFMLastFunction || number == kFMOpDays360) return 0;
    // A name that does not fit together with its NUL is left empty, but the function number is
    // still returned.
    if (wordLength < room) {
        std::memcpy(name, word, wordLength);
        name[wordLength] = '\0';
        *nameLength = uint32_t(wordLength);
    }
    return number;
}

uint32_t FMAddInFunctionNumber(const FMCode* element, char* name, uint32_t* nameLength, uint32_t format)
{
    uint32_t room = *nameLength;
    if (element[0] != kFMOpAddIn) {
        *nameLength = 0;
        if (room) name[0] = '\0';
        return element[0];
    }
    const char* text = reinterpret_cast<const char*>(element + 4);
    // strnlen drops a NUL that the stored length counts, so that a closing "(" is the last
    // character the lookup sees.
    uint32_t number =
        FMXchgExtendedNumber(text, strnlen(text, FMGet16(element + 2)), format, name, room, nameLength);
    return number ? number : uint32_t(kFMOpAddIn);
}

void FMDoubleToExtended(double x, uint8_t out[10])
{
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    uint16_t sign = uint16_t(bits >> 63) << 15;
    int32_t exponent = int32_t(bits >> 52) & 0x7FF;
    uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    uint64_t mantissa = 0;
    uint16_t top = sign;
    if (exponent == 0x7FF) {
        mantissa = (uint64_t(1) << 63) | (fraction << 11);  // NaN payloads (ERR, NA) kept
        top |= 0x7FFF;
    } else if (exponent || fraction) {
        int32_t e = exponent - 1023;
        // The 52 fraction bits go just below bit 63, the integer bit that a double only implies.
        // 1.0 becomes mantissa 0x8000000000000000 with exponent 16383.
        mantissa = fraction << 11;
        if (exponent) {
            mantissa |= uint64_t(1) << 63;
        } else {
            // A denormal has no implied bit, so the mantissa is shifted until bit 63 is set.
            // Fraction 1 takes 52 shifts and ends at exponent -1074; a zero fraction would never
            // end the loop, and the branch condition excludes it.
            e = -1022;
            while (!(mantissa & (uint64_t(1) << 63))) mantissa <<= 1, --e;
        }
        top |= uint16_t(e + 16383);
    }
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(mantissa >> (8 * i));
    out[8] = uint8_t(top), out[9] = uint8_t(top >> 8);
}

double FMExtendedValue(const uint8_t real[10])
{
    uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i) mantissa = mantissa << 8 | real[i];
    uint16_t top = uint16_t(real[8] | real[9] << 8);
    bool negative = top & 0x8000;
    int32_t exponent = top & 0x7FFF;
    double x;
    if (exponent == 0x7FFF) {
        uint64_t fraction = (mantissa >> 11) & ((uint64_t(1) << 52) - 1);
        uint64_t bits = (uint64_t(negative) << 63) | (uint64_t(0x7FF) << 52) | fraction;
        // The shift drops the integer bit. Without the forced bit such a NaN would turn into an
        // infinity.
        if (mantissa << 1 && !fraction) bits |= 1;  // a NaN whose payload lay below the double's
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    // The mantissa is taken as an integer, hence the extra 63: 1.0 is 2^63 scaled by 2^-63. Its
    // conversion to double rounds 64 bits to 53.
    x = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return negative ? -x : x;
}

void FMPushExtended(const uint8_t* real)
{
    double x = FMExtendedValue(real);
    FMNStackPushNumber(&x);
}

void FMExtendedToDouble(uint8_t* real)
{
    double x = FMExtendedValue(real);
    std::memcpy(real, &x, sizeof x);
}

uint32_t FMInlineCellToFile(const FMCode* payload, CMCellAddr* out, int16_t fileId)
{
    uint32_t last = 0;
    uint32_t first = fileId >= 0 ? CMFileSheetRange(fileId, &last) : 0;
    CMCellAddr a = FMGet32(payload + 1);
    *out = (a & 0xFF00FFFFu) | (((CMAddrSheet(a) - first) & 0xFF) << 16);
    return 0;
}

int32_t FMPackedToInt(const FMCode* packed)
{
    double x = std::trunc(FMUnpack32(FMGet32(packed)));
    // NaN fails both comparisons, so it yields INT32_MIN like any value out of range; casting such
    // a double would be undefined.
    return x >= -2147483648.0 && x <= 2147483647.0 ? int32_t(x) : INT32_MIN;
}
