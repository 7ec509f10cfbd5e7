// Filling a range with a series: the Range trait's RangeFill (0x01181511), from a start value,
// a step and a stop as numbers, dates or times, or by example, remembered as the document's
// fill presets; and DragAndFill (0x01181512), the range's series carried over a larger target
// dragged out from it, or what a smaller target no longer covers cleared.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

// The arguments of RangeFill, in order.
enum : uint32_t {
    kSHFillArgStart = 0,
    kSHFillArgStep = 1,
    kSHFillArgStop = 2,  // may be omitted
    kSHFillArgType = 3,
    kSHFillArgInterval = 4,  // may be omitted
    kSHFillArgCount = 5,
};
// Fill types.
enum : uint32_t { kSHFillNumbers = 0, kSHFillDates = 1, kSHFillTimes = 2, kSHFillByExample = 3 };
// Date intervals (type 1) and time intervals (type 2).
enum : uint32_t {
    kSHFillDays = 0,
    kSHFillYears = 1,
    kSHFillMonths = 2,
    kSHFillDaysSecondFormat = 3,
    kSHFillQuarters = 4,
    kSHFillWeeks = 5,
    kSHFillWeekdays = 6,
    kSHFillHours = 7,
    kSHFillMinutes = 8,
    kSHFillSeconds = 9,
};

// RangeFill: args are the five argument records (count of them given; those beyond count are
// omitted). An argument is omitted when flagged empty or missing, or when it is an empty text.
// Refused (each report raises, nothing changed): 0x800CC107 when the active view's multiple
// selection holds the range, 0x8006C103 for a protected cell on a protected sheet, 0x800CC130
// for an omitted start or step (the argument marked 0x10) or a text that gives no number,
// 0x800CC10F for a date fill whose start is no date, 0x803FC141 for a type or an interval that
// does not fit. A stop left out fills to 32767, 31 December 2099 or 23:59. The filled cells
// take the start's format, else the date or time format the interval gives; the presets keep
// the range, start, step, stop, type and the interval when given. A time fill without an
// interval steps by the whole days of its step. Errors of the automatic fill are raised.
// Rows are fitted in every case.
void SHRangeFill(TDcRange* range, TKValue* args, uint32_t count);

// DragAndFill from source to target (the range object of the argument's first word):
// refused with 0x8006C103 for a protected target, 0x8006C11A for ranges of two files or of
// several sheets, and for a target that grows one way and shrinks the other, or grows both
// ways. A target equal to the source does nothing; the rows and columns of the source beyond a
// smaller target are cleared (contents, styles and number formats); a larger target continues
// the source's series row by row (wider) or column by column (taller), a single cell's by
// example. A failure of the automatic fill is reported. The target's rows are fitted.
void SHRangeDragAndFill(TDcRange* source, TDcRange* target);
