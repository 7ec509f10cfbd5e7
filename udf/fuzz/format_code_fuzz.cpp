// Any format code, as the language texts write it (octal escapes) or as raw bytes, set up as a
// section under several international settings: every value formats to a terminated text that
// fits its buffer or to one of the manager's status codes, typed text scans within its length,
// and nothing reads or writes outside what it was given.
#include "udf/udf.h"

#include "cellengine/cevaluetext.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "shell/base/vrdprefobject.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Turns each fuzz input into settings, a format code and typed text, then formats and parses with
// them. The first four bytes pick settings, digits and flags; the rest is the code and, after a
// zero byte, the typed text. Each run applies the settings first, then puts the code through
// FormatAll and ParseAll twice, once localized and once raw. A broken rule ends in this abort,
// which the fuzzer reports as a crash.
void Check(bool ok)
{
    if (!ok) std::abort();
}

// This record and the preferences below are global so that they outlive the calls that are handed
// their addresses.
CEIntlSettingsRecord gIntl;
VRDPreferenceObject gPrefs;

void ApplySettings(uint8_t choice)
{
    static const char* const kDecimal[] = {".", ",", "::", ""};
    static const int32_t kCountry[] = {1, 81, 86, 49};
    gIntl = CEIntlSettingsRecord{};
    // The choices include a two-character and an empty separator, so decimalLength runs from 0 to
    // 2.
    std::strcpy(gIntl.decimal, kDecimal[choice & 3]);
    gIntl.decimalLength = uint32_t(std::strlen(gIntl.decimal));
    // The shift binds before the mask, so bits 2 and 3 choose. For choice 0x49, bits 0-1 give ",",
    // bits 2-3 give 86, and bit 6 adds 2 to the date order and turns the year window on.
    gIntl.country = kCountry[choice >> 2 & 3];
    gIntl.negativeStyle = choice & 0x10 ? kCENegativeParentheses : 0;
    gIntl.timeCycle = choice & 0x20 ? kCETimeCycle24Hours : 0;
    gIntl.dateOrder = kCEDateOrderMonthDayYear + (choice >> 6 & 1) * 2;
    if (choice & 0x80) gIntl.evening[0] = 0;
    CESetIntlSettings(&gIntl);
    gPrefs = *VRDPreferences();
    gPrefs.yearWindow = choice & 0x40;
    gPrefs.yearPivot = 50;
    VRDSetPreferences(&gPrefs);
}

bool KnownStatus(int n)
{
    // Any negative result outside -7 to -13 counts as a failure.
    return n == -7 || n == -8 || n == -9 || n == -10 || n == -11 || n == -12 || n == -13;
}

void FormatAll(UFcCndFormat* section, const uint8_t* data, size_t size)
{
    static const double kValues[] = {0,    1,           -1,    35430.958322, 2958465,   2958466,
                                     -0.5, 1234567.891, 1e300, -1e-300,      0.99999999};
    // Two slots beyond the numbers hold a text and an error value: 13 values, each formatted into
    // two buffer sizes.
    CECellValue values[std::size(kValues) + 2] = {};
    for (size_t i = 0; i < std::size(kValues); ++i) {
        values[i].kind = kCEValueNumber;
        values[i].payload.number = kValues[i];
    }
    values[std::size(kValues)].kind = kCEValueString;
    values[std::size(kValues)].payload.text = "text";
    values[std::size(kValues) + 1].kind = kCEValueErr;
    for (const CECellValue& v : values) {
        // The second room is small, from 1 to 16 bytes, to force texts that do not fit: an input
        // of 20 bytes gives 1 + 4 = 5.
        for (uint32_t room : {uint32_t(kCETextRoom), uint32_t(1 + (size & 15))}) {
            // One byte more than the formatter is told of; it keeps the 0x7f fill unless something
            // writes past the room.
            std::vector<char> buffer(room + 1, '\x7f');
            UFFormatRequest r{
                1, &v, 0, uint32_t(data[0] & 3), uint32_t(data[0] >> 4), nullptr, buffer.data(), room, 0};
            int n = UFFormatSection(section, &r);
            Check(n >= 0 || KnownStatus(n));
            Check(buffer[room] == '\x7f');  // nothing written past the room
            // The terminator must stand exactly at n, which also rules out a zero byte inside the
            // text. A result equal to the room is not checked for one.
            if (n >= 0 && uint32_t(n) < room) Check(std::strlen(buffer.data()) == size_t(n));
        }
    }
}

void ParseAll(UFcCndFormat* section, const char* text, size_t length)
{
    CECellValue value{}, base{};
    base.kind = kCEValueNumber;
    base.payload.number = 35000;
    uint32_t word = 0, detected = 0;
    std::vector<char> copy(text, text + length);  // counted: no terminator to lean on
    UFParseRequest r{kUFParseDates, copy.data(), uint32_t(length), 0, &base, &value, &word, 0};
    Check(UFSectionParse(section, &r, &detected) <= length);
    Check(UFSectionParseDate(section, &r) <= length);
    // Parsing must leave the formula stack balanced, or entries would pile up over the runs of one
    // process.
    Check(FMNStackDepth() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzzer calls this function many times in one process, so the setup is done once.
    static bool started = false;
    if (!started) {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        TKSetErrorReportHook(TKQuietReportHook);
        FMNStackInit();
        started = true;
    }
    if (size < 4) return 0;
    ApplySettings(data[1]);
    uint32_t flags = uint32_t(data[2]) | uint32_t(data[3]) << 8;
    // Byte 0 is split into bits 0-2, 3-4 and 5-7: 0xB5 gives 5, 2 and 5.
    UFDigits digits{uint8_t(data[0] & 7), 1, uint8_t(data[0] >> 3 & 3), uint8_t(data[0] >> 5),
                    uint8_t(data[1] & 1), 0};
    const char* rest = reinterpret_cast<const char*>(data + 4);
    size_t restSize = size - 4;
    // For "0.00", a zero byte and "1.5", restSize is 8, codeSize 4 and typedSize 3. Without a zero
    // byte all of it is code and the typed text is empty.
    const char* split = static_cast<const char*>(std::memchr(rest, 0, restSize));
    size_t codeSize = split ? size_t(split - rest) : restSize;
    std::string code(rest, codeSize);
    const char* typed = split ? split + 1 : rest + restSize;
    size_t typedSize = split ? restSize - codeSize - 1 : 0;

    // The code as the language texts write it, and the same bytes taken raw.
    for (int raw = 0; raw < 2; ++raw) {
        // A fresh section for each pass, so nothing set for the first code carries over to the
        // second.
        auto* section = new (kTKAllocUnmanaged, kTKGeneralPool) UFcCndFormat(flags, digits, 0);
        if (raw) {
            // The extra byte is for the terminator, copied along from c_str(); the code itself
            // holds no zero byte, as it was cut at the first.
            auto* text = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(code.size() + 1), 0, 0));
            std::memcpy(text, code.c_str(), code.size() + 1);
            section->SetCode(text);
        } else {
            section->SetCode(UFLocalizedTextFrom(code.c_str(), 459525));
        }
        FormatAll(section, data, size);
        ParseAll(section, typed, typedSize);
        delete section;
    }
    CESetIntlSettings(nullptr);
    return 0;
}
