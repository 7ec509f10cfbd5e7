// Outline grouping of rows and columns: levels of up to seven, kept in the entry flags of the
// column and row lists; groups raised and lowered, collapsed (their detail hidden, their
// summary marked) and expanded, a sheet shown down to a level, the outline cleared; the
// sheet's outline settings (which side the summary lies on, whether the outline frames show)
// and the worksheet's outline properties. Side 1: the summary lies before its detail (left
// of it, above it); side 0: after it. Every change that does something is one undo step.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class SHcMVDS;
class SHDimensionList;

inline constexpr uint32_t kSHMaxOutlineLevel = 7;

// Option bits of the sheet flags.
enum : uint32_t {
    kSHOutlineColumnFrame = 0x10,
    kSHOutlineRowFrame = 0x20,
    kSHOutlineColumnsBefore = 0x40,  // the column summary lies left of its detail
    kSHOutlineRowsBefore = 0x80,  // the row summary lies above its detail
};
// The values of the outline trait's summary-side properties.
inline constexpr uint32_t kSHSummaryBefore = 256, kSHSummaryAfter = 257;
// What the views hear after the outline of a direction was cleared (1 columns, 2 rows), again
// on undo.

// The changed-band notice of a list (its notice 2).
struct SHOutlineNotice {
    uint32_t kind;  // 1 columns, 2 rows
    uint32_t firstSheet, firstIndex, lastSheet, lastIndex;
    uint32_t level;  // the highest level of the list
};

uint32_t SHOutlineLevel(SHDimensionList* list, uint32_t sheet, uint32_t index);
// The highest level over indexes 0..last of the sheet.
uint32_t SHOutlineHighest(SHDimensionList* list, uint32_t sheet, uint32_t last);

// Raises (step < 0) or lowers (step > 0) the levels of first..last by |step|, between 0 and
// 7; 1 when something changed.
uint32_t SHOutlineChangeLevel(SHDimensionList* list, uint32_t sheet, uint32_t first, uint32_t last,
                              uint32_t side, int32_t step);
// Hides the group whose summary is the index; 0 when it is collapsed already or has no detail.
uint32_t SHOutlineCollapse(SHDimensionList* list, uint32_t sheet, uint32_t summary, uint32_t side);
// Shows it again, leaving collapsed groups inside it collapsed; 0 when it is not collapsed.
uint32_t SHOutlineExpand(SHDimensionList* list, uint32_t sheet, uint32_t summary, uint32_t side);
// Collapses every group deeper than level and expands every collapsed group up to it.
void SHOutlineShowLevels(SHDimensionList* list, uint32_t sheet, uint32_t level, uint32_t side);
// The nearest index at or past from, toward to, whose level is level (find level) or that
// is a collapsed summary (find collapsed); 1 and out, or 0.
uint32_t SHOutlineFindLevel(SHDimensionList* list, uint32_t sheet, uint32_t from, uint32_t to, uint32_t level,
                            uint32_t* out);
uint32_t SHOutlineFindCollapsed(SHDimensionList* list, uint32_t sheet, uint32_t from, uint32_t to,
                                uint32_t* out);

// --- The worksheet's outline operations (the current sheet's lists and settings) ---
// Shows the columns (rows) down to level, the cell pointer kept on a visible cell; refused
// with 0x8006C102 while the document is read-only.
void SHShowColumnLevels(SHcMVDS* ws, uint16_t level);
void SHShowRowLevels(SHcMVDS* ws, uint16_t level);
// Exported by ordinal: the column frame 1710, the column side 1711, the row frame 1714, the
// row side 1715 (value non-zero: shown, or the summary before its detail). A frame makes the
// outline-frame bit of the display option flags follow it.
void SHSetColumnOutlineFrame(SHcMVDS* ws, uint32_t value);
void SHSetColumnSummarySide(SHcMVDS* ws, uint32_t value);
void SHSetRowOutlineFrame(SHcMVDS* ws, uint32_t value);
void SHSetRowSummarySide(SHcMVDS* ws, uint32_t value);
// 1 when the summary lies before its detail: columns 1671, rows 1679.
uint32_t SHColumnSummaryBefore(SHcMVDS* ws);
uint32_t SHRowSummaryBefore(SHcMVDS* ws);
// Both frames off, then every outline mark of the current sheet's columns and rows cleared.
void SHClearOutline(SHcMVDS* ws);
// The request operation of the outline trait. Changing the side of a direction that has
// levels asks the user first (Yes clears that direction's outline; anything else keeps it).
void SHOutlineRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind);
