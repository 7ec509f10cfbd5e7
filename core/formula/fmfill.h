// Fill from seed values: what series one or more seed cells (or a seed text) begin, numbers,
// dates by days, weekdays, months or years, letters, month and day names and the other built-in
// lists, quarters, texts that carry a number and the user's custom lists, and the series
// written into a target range or the next text handed back. The store's users call these by
// their CM names. User-interface thread only.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

// Series kinds of a fill state.
enum CMFillKind : uint8_t {
    kCMFillNone = 0,
    kCMFillCopyEmpty = 1,
    kCMFillNumber = 2,
    kCMFillLetter = 3,
    kCMFillNameList = 4,
    kCMFillQuarter = 5,
    kCMFillDate = 6,
    kCMFillCopyText = 7,
    kCMFillCustomList = 8,
    kCMFillTextNumber = 9,
    kCMFillCopyOther = 10,
};
// Date units of a number or date series.
enum : uint8_t { kCMFillDays = 0, kCMFillYears = 1, kCMFillMonths = 2, kCMFillWeekdays = 4 };
// Case modes of a text series: the list's spelling, capitals, small letters.
enum : uint16_t { kCMFillCaseAsListed = 0, kCMFillCaseUpper = 1, kCMFillCaseLower = 2 };
inline constexpr uint32_t kCMFillNoFormat = 113;
inline constexpr uint32_t kCMFillTextRoom = 513;  // the prefix and the suffix, each with its NUL
inline constexpr uint32_t kCMFillListItems = 100;

// Everything a fill learns about its series (from the core string pool, cleared).
struct CMFillState {
    uint8_t kind;
    uint32_t format;  // for the written numbers, chosen by the explicit fill; kCMFillNoFormat: none
    uint32_t stepFound;  // a second seed fixed the step
    uint32_t stopGiven;
    // Number and date series.
    double start, last, stop, step;
    uint8_t dateUnit;
    int16_t dateStep;
    int16_t year, month, day;  // the date the series is at, the year counted from 1900
    // Text series.
    uint16_t caseMode;
    char prefixChar;  // the seed label's alignment prefix
    int32_t textStart, textLast, textStep;  // list index or number
    uint16_t itemCount;
    uint32_t leadingZeros;
    const char* list[kCMFillListItems];  // items of kinds 4 and 8 (kind 8: copies of its own)
    char prefix[kCMFillTextRoom];
    char suffix[kCMFillTextRoom];
};

// What the worksheet lends the fill: the catalogue category of the format a cell shows (4
// dates, 5 times; 0 when none is known), the cell given in global sheets. Without it no number
// is a date or a time.
struct CMFillHooks {
    uint32_t (*formatCategory)(CMCellAddr cell) = nullptr;
};
void CMFillSetHooks(const CMFillHooks* hooks);  // the table stays the caller's; null: none

// Cell value kinds (CMCellValueKind).
enum : uint32_t {
    kCMCellKindOther = 0,
    kCMCellKindNumber = 1,
    kCMCellKindFormula = 2,
    kCMCellKindLabel = 16
};
enum : uint32_t { kCMCellKindErr = 64, kCMCellKindNA = 128 };
uint32_t CMCellValueKind(CMCellAddr cell);  // global sheets

CMFillState* CMFillStateNew();  // null without memory
uint32_t CMFillStateFree(CMFillState* state);  // with the item copies of a custom list; 1
// Fills a range from its own first cell (flag bit 0: from that cell alone, else with the next
// cell as a second seed). 0 or an error.
uint32_t CMFillRange(const CMRefRecord* range, uint32_t flags);
// Continues the source's series over the target (the source may be null: the target's first
// cell), else tiles the target with copies of the source; direction 1 across columns, else
// down rows. A null target: 0x803FC122.
uint32_t CMFillFromSource(const CMRefRecord* source, const CMRefRecord* target, uint32_t direction);
// Writes the state's series over the target, leaving the cells of keep (may be null) as they
// are but counting them; the copy-first-cell and second flags choose the copy options.
uint32_t CMFillWithState(const CMRefRecord* keep, const CMRefRecord* target, CMFillState* state,
                         uint32_t copyFirst, uint32_t second);
// Replaces the text in buffer (size bytes) by the text count steps forwards or backwards in the
// series it begins; with a holder the state is made on the first call and kept there.
uint32_t CMFillNextText(char* buffer, uint32_t size, bool forward, uint32_t count, CMFillState** holder);

// The days of a month (February of a leap year 29); the year counted from 1900.
uint32_t CMFillMonthLength(int32_t year, int32_t month);
// The serial of a date (day limited to its month's length) and back.
double CMFillDateSerial(int32_t year, int32_t month, int32_t day);
void CMFillSerialDate(double serial, int16_t* year, int16_t* month, int16_t* day);
