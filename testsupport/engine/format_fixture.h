// Value parsing and formatting under test: the built-in international settings, an empty
// value stack and, when a test asks for it, a small stand-in for the UDF tool's catalogue that
// shows dates as M/D/YYYY, times as H:MM:SS and the currency entry as a '$' before the number,
// and reads the same forms back.
#pragma once

#include "cellengine/cevaluetext.h"
#include "core/formula/fmstack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

// Gives value formatting and parsing a small catalogue of numbered entries whose texts a test can
// predict. EntryAt sorts an entry number into a category, FormatValue writes the text that
// category calls for, and the parse methods go the other way, returning the count of characters
// used or 0 for a refusal. A successful parse also leaves a format word naming an entry, such as
// 113 for a date or 137 for a time. FormatTest starts with no catalogue installed, so a test calls
// UseCatalogue before it relies on one.
class StandInCatalogue : public CENumberFormatTool {
public:
    static constexpr uint32_t kCurrencyEntry = 54;

    int FormatValue(UFFormatRequest* r) override
    {
        // Counted before the entry is looked up, so refused requests count as well.
        ++formats;
        lastFlags = r->flags;
        uint32_t category = 0, flags = 0;
        if (!EntryAt(r->number, &category, &flags)) return kUFStatusUnknownCode;
        CEDateTimeParts parts{};
        char text[600];
        if (category == kUFCategoryDates) {
            if (int status = CEValueToDateParts(r->value, &parts)) return status;
            std::snprintf(text, sizeof text, "%d/%d/%d", parts.month, parts.day, parts.year);
        } else if (category == kUFCategoryTimes) {
            CEValueToTimeParts(r->value, &parts);
            std::snprintf(text, sizeof text, "%d:%02d:%02d", parts.hour, parts.minute, parts.second);
        } else if (category == kUFCategoryCurrencies) {
            text[0] = '$';
            if (!CEFormatFixed(text + 1, r->value, int(r->decimals), 0)) return kUFStatusUnknownCode;
        } else {
            return kUFStatusUnknownCode;
        }
        size_t n = std::strlen(text);
        // The ending null needs room too: "1/2/2024" has 8 characters and fits a size of 9 but not
        // of 8. On a refusal neither the buffer nor the length is written.
        if (n + 1 > r->size) return kUFStatusUnknownCode;
        std::memcpy(r->buffer, text, n + 1);
        r->length = uint32_t(n);
        return int(n);
    }

    uint32_t ParseByCategory(UFParseRequest* r) override
    {
        switch (r->mode) {
        case kUFParseDates:
            return ParseDate(r);
        case kUFParseTimes:
            return ParseTime(r);
        case kUFParseCurrency:
            return ParseCurrency(r);
        default:
            return 0;
        }
    }

    uint32_t ParseByFormat(UFParseRequest* r, uint32_t number, bool) override
    {
        // Recorded before the lookup, so an entry that EntryAt refuses shows here too.
        lastParsedEntry = number;
        uint32_t category = 0, flags = 0;
        if (!EntryAt(number, &category, &flags)) return 0;
        return category == kUFCategoryDates ? ParseDate(r)
                                            : (category == kUFCategoryTimes ? ParseTime(r) : 0);
    }

    uint32_t FormatCode(uint32_t category) override
    {
        return category == kUFCategoryCurrencies ? kCurrencyEntry : category == kUFCategoryDates ? 113 : 1;
    }

    bool EntryAt(uint32_t n, uint32_t* category, uint32_t* flags) override
    {
        // Outside 1 to 152 the outputs stay as they were. Inside, entry 54 gets category 2, 113
        // gets 4 and 137 gets 5.
        if (n < 1 || n > 152) return false;
        *category = n <= 10 ? 1 : n <= 60 ? 2 : n <= 110 ? 3 : n <= 134 ? 4 : n <= 150 ? 5 : 6;
        static constexpr uint32_t kNumberFlags[6] = {0, 0x101, 0x302, 0x303, 0x304, 0x305};
        *flags = n <= 5               ? kNumberFlags[n]
                 : n == 151           ? 0x107
                 : n == 152           ? 0x108
                 : n > 10 && n <= 110 ? 0x200
                                      : 0;
        // Replaces the 0 that the chain above gives 111 to 115; 116 to 134 keep it.
        if (n >= 111 && n <= 115) *flags = 0x100;
        return true;
    }

    char symbol = '$';
    int formats = 0;
    uint32_t lastFlags = 0;
    uint32_t lastParsedEntry = 0;

private:
    // Digits at text[*i]: their value, or -1 when there are none.
    static int32_t Number(const UFParseRequest* r, uint32_t* i)
    {
        int32_t v = -1;
        // The bound on v stops the loop before an int32_t could overflow: after 123456 a seventh
        // digit stays unread, and the caller's next Take meets it instead of a separator.
        while (*i < r->length && r->text[*i] >= '0' && r->text[*i] <= '9' && v < 100000)
            v = (v < 0 ? 0 : v * 10) + (r->text[(*i)++] - '0');
        return v;
    }
    static bool Take(const UFParseRequest* r, uint32_t* i, char c)
    {
        // A mismatch leaves the index alone, which lets ParseTime try for an optional second
        // colon.
        if (*i >= r->length || r->text[*i] != c) return false;
        ++*i;
        return true;
    }
    static uint32_t ParseDate(UFParseRequest* r)
    {
        uint32_t i = 0;
        CEDateTimeParts parts{-1, -1, -1, -1, -1, -1, -1, -1};
        parts.month = Number(r, &i);
        if (!Take(r, &i, '/')) return 0;
        parts.day = Number(r, &i);
        if (!Take(r, &i, '/')) return 0;
        int32_t year = Number(r, &i);
        // Also refuses a missing year, which Number gives as -1; 2024 passes and is stored as 124.
        if (year < 1900) return 0;
        parts.year = year - 1900;
        // Month and day are tested first, so the conversion never gets a missing one: "/5/2024"
        // ends here with month -1.
        if (parts.month < 0 || parts.day < 0 || CEDatePartsToValue(&parts, r->value)) return 0;
        *r->formatWord = kCEFmtCatalogue | 113u << 16;
        return r->used = i;
    }
    static uint32_t ParseTime(UFParseRequest* r)
    {
        uint32_t i = 0;
        CEDateTimeParts parts{-1, -1, -1, -1, -1, -1, -1, -1};
        parts.hour = Number(r, &i);
        if (!Take(r, &i, ':')) return 0;
        parts.minute = Number(r, &i);
        // Seconds are optional: "9:30" leaves second at -1 for the conversion.
        if (Take(r, &i, ':')) parts.second = Number(r, &i);
        if (parts.minute < 0 || CETimePartsToValue(&parts, r->value)) return 0;
        *r->formatWord = kCEFmtCatalogue | 137u << 16;
        return r->used = i;
    }
    uint32_t ParseCurrency(UFParseRequest* r)
    {
        if (r->length < 2 || r->text[0] != symbol) return 0;
        uint32_t word = 0;
        uint32_t n = CEParseSignedNumber(r->text + 1, r->length - 1, r->value, &word, r->flags != 0);
        if (!n) return 0;
        *r->formatWord = kCEFmtCatalogue | kCurrencyEntry << 16 | (word & kCEFmtDecimals);
        // The symbol counts as used too: 4 characters of number after it give 5.
        return r->used = n + 1;
    }
};

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FMNStackInit();
        CESetIntlSettings(&intl_);
        CESetNumberFormatTool(nullptr);
        CESetSheetFourDigitYears(false);
    }
    void TearDown() override
    {
        EXPECT_EQ(FMNStackDepth(), 0u) << "entries left on the value stack";
        // The settings and the catalogue are members of this fixture, so both are taken back
        // before they are destroyed.
        CESetIntlSettings(nullptr);
        CESetNumberFormatTool(nullptr);
        CESetSheetFourDigitYears(false);
    }
    void UseCatalogue() { CESetNumberFormatTool(&catalogue_); }

    static CECellValue Number(double x)
    {
        CECellValue v{};
        v.kind = kCEValueNumber;
        v.payload.number = x;
        return v;
    }

    CEIntlSettingsRecord intl_;
    StandInCatalogue catalogue_;
};
