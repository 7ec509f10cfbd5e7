// Page division: a printable source asked for its parts one after another, each kept as a
// page record (the request as it stood after the call, the part's page view and the object
// printed), the page count and the pages of the job's page range. A part that begins a page
// carries kPRRequestPageStart; its title parts come first, then the body.
#pragma once

#include "framework/kernel/tkprintable.h"
#include "framework/kernel/tkviewdata.h"
#include "print/prsetobj.h"

#include <cstdint>
#include <memory>
#include <vector>

struct PRPageRecord {
    PRPageRequest band;  // the request as the source left it
    std::unique_ptr<TKcViewData> view;  // null when measured only
    TKcObject* printed = nullptr;
    int32_t x = 0, y = 0;  // where the part goes on its page
};
using PRPageList = std::vector<PRPageRecord>;

// Fit modes besides no fitting (kPRFitNone, 100 percent): the whole content on one page, its height on one page,
// its width on one page, the settings' percentage.
inline constexpr uint16_t kPRFitWhole = 257, kPRFitHeight = 258, kPRFitWidth = 259, kPRFitPercent = 260;

// The pages kept composed in full: every page, or a window of pages either side of the first
// shown (and nine past it), the others only measured.
inline constexpr int32_t kPRKeptAll = 0xFFFF, kPRKeptWindow = 20;

// What a division reads and leaves: the source, the settings' page range, and the pages.
struct PRPrintContext {
    PRcPrintable* source = nullptr;
    PRcSetObj* settings = nullptr;  // null: all pages, numbered from 1
    PRPageRequest base;  // the contexts, the settings object and the view factory of the job
    int32_t pageCount = 0;
    int32_t firstPage = 1, lastPage = 0;  // of the page range, within the pages
    int32_t firstNumber = 1;  // the number the first printed page carries
    // When fitting, a page full of a part whose used size limits the following pages leaves
    // them the largest room used so far, but not less than the least size.
    uint16_t fitMode = kPRFitNone;
    PRSize least;
    // Pages outside [first - margin, first + margin + 9] get no page views; with a page range
    // the last nine pages of the count known from the division before are kept as well.
    int32_t keptFirst = 1, keptMargin = kPRKeptAll;
};

// Divides the source into pages of the content size: records into pages (or measures only
// with null), the size the parts use into *used (or null). The page count, and 0 when there is
// nothing to print.
int32_t PRPaginate(PRPrintContext* context, PRPageList* pages, PRSize content, PRSize* used);
// The index of a page's first record: 0 for pages 1 and below, -1 for an empty list, the last
// record's for a page past the list.
int32_t PRPageFirstRecord(const PRPageList& pages, int32_t page);
// The body record of the page whose first record is at *index, past its title records (the
// index moving with it), with the titles' size and records (null when absent); null when the
// page has no body.
const PRPageRecord* PRPageTitles(const PRPageList& pages, int32_t* index, PRSize* titles,
                                 const PRPageRecord** top, const PRPageRecord** left,
                                 const PRPageRecord** corner);
