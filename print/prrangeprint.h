// Printing a worksheet range through the printable trait: the print state of a job, the
// page measurement (rows down while they fit with two vertical margins, columns across with
// one horizontal margin, rows not to be printed marked and skipped, manual page breaks), the
// repeated row and column titles, the page marks in the worksheet, pages down first, then
// across, sheet after sheet past hidden worksheets, and the listing when it is due.
#pragma once

#include "framework/kernel/tkprintable.h"

#include <cstdint>

class DRcDrawMViewDSet;
class SHcMVDS;
class TDcRange;
class TKcObject;
class TKcViewData;

// Flags of a range's print state.
enum : uint32_t {
    kSHPrintColumnTitles = 0x01,
    kSHPrintRowTitles = 0x02,
    kSHPrintColumnBandDue = 0x10,
    kSHPrintRowBandDue = 0x20,
    kSHPrintFormulas = 0x100,
    kSHPrintComments = 0x200,
    kSHPrintFormulaListingDue = 0x1000,
    kSHPrintCommentListingDue = 0x2000,
    kSHPrintGridLines = 0x10000,
    kSHPrintSheetData = 0x20000,
    kSHPrintSheetFrame = 0x40000,
    kSHPrintDrawings = 0x80000,
    kSHPrintBothTitles = 0x100000,
    kSHPrintCornerDue = 0x200000,
    kSHPrintOutlineFrame = 0x1000000,
};
inline constexpr uint32_t kSHPrintListingDue = kSHPrintFormulaListingDue | kSHPrintCommentListingDue;

// Display options of a page view (the view data's option word).
enum : uint32_t {
    kSHPageOwnOptions = 0x1,
    kSHPageNoGrid = 0x2,
    kSHPageNoDrawings = 0x8,
    kSHPageNoMarks = 0x10,
    kSHPageRowHeadings = 0x20,
    kSHPageColumnHeadings = 0x40,
    kSHPageColumnBar = 0x80,
    kSHPageRowBar = 0x100,
    kSHPageNoContents = 0x400,
    kSHPageRowBand = 0x800,  // the block is the row-title band
    kSHPageColumnBand = 0x1000,  // the block is the column-title band
};

// Row flags: not printed (set while pages are measured).
inline constexpr uint32_t kSHRowNotPrinted = 0x00800000;
// Cell format bits: the row is not printed; a page starts at the row.
inline constexpr uint32_t kSHFormatNoPrint = 0x4000;
inline constexpr uint32_t kSHFormatPageStart = 0x8000;

// The print state of a range, made on the first call of a job and freed when it ends.
struct SHRangePrintState {
    uint32_t nextColumn, nextRow, nextSheet;
    SHcMVDS* worksheet;
    uint32_t flags;
    TDcRange* rowTitles;  // held by the print settings for the job
    TDcRange* columnTitles;
    void* listingState;  // the listing's own print state
    DRcDrawMViewDSet* listingPage;
    uint16_t formulaFont, noteFont;
    int32_t horizontalMargin, verticalMargin;  // device units
    uint32_t listingFilled;  // the listing flags that were due when the listing was filled
};

// The margins of a job: 60 units mapped across (mode 5) and down (mode 9) on the request's
// device context.
void SHPrintMargins(const PRPageRequest* request, int32_t* horizontal, int32_t* vertical);
// print-page of a range: one part of a page (title corner, column band, row band or body),
// or a page of its listing; the result flags of the printable trait.
uint16_t SHRangePrintPage(TDcRange* range, PRPageRequest* request, TKcViewData** pageView,
                          TKcObject** printed);
// The worksheet and its column and row lists tell the listener of refreshes and pending
// updates (0x600000B, 0x600000C); stop-watching unlinks it and removes the page marks over
// the worksheet's own range.
void SHRangeStartWatching(TDcRange* range, TKcListenIface* listener);
void SHRangeStopWatching(TDcRange* range, TKcListenIface* listener);
// Frees a print state and what it holds (its listing page and the page's state).
void SHRangePrintStateFree(SHRangePrintState* state);
