// The workbook's file records: 512 (workbook), 513 (book view data), 514 (the panes' page
// lists), 516 (page) and 517 (page view data), in the order the workbook writes them, and
// how older format versions are read. Everything read is checked: a record that does not fit
// the workbook raises kTKErrReadFailed and nothing of it is kept.
#pragma once

#include "framework/kernel/tkpersist.h"

#include <cstdint>

class BKcMViewDSet;
class BKcViewDSet;

enum : uint16_t {
    kBKTagWorkbook = 512,
    kBKTagViewData = 513,
    kBKTagPaneLists = 514,
    kBKTagPage = 516,
    kBKTagPageView = 517,
};

// Bits of an archive record's mode word that the records follow.
enum : uint32_t {
    kBKArchiveCopy = 0x02,  // a copy: only the pages in the pass, each view unsplit
    kBKArchivePartial = 0x08,  // a partial save: the same, without page flags and names
    kBKArchiveNoNames = 0x4000000,  // pages are written without their names
};

// Format versions (dates as YYMMDD) that change what the records hold. This system writes
// files later than all of them.
enum : uint32_t {
    kBKVersionViewReference = 960403,  // record 512 carries the current view from after this
    kBKVersionPaneRects = 960414,  // record 513 carries the pane rectangles from after this
    kBKVersionPageViews = 960723,  // record 517 is there from this one on
    kBKVersionScrollBars = 960730,  // before this, record 513 had four more words
    kBKVersionCurrent = 990101,
};

inline constexpr uint16_t kBKViewConstant = 100;  // the word after the split mode in record 513

// Writes record 514 of the view data: each pane's page list and the position of its entry.
void BKSavePaneLists(BKcViewDSet* view, TKArchiveRecord* record);
// Reads record 514 into the view data's panes: every reference must be a page view data of
// the workbook's pages, in page order, once per pane.
void BKLoadPaneLists(BKcViewDSet* view, TKArchiveRecord* record);

// Reads a workbook saved in the format version (the file's date) into an empty workbook:
// every record of it and of its views, pages and page views is read as that version wrote it.
void BKLoadWorkbook(BKcMViewDSet* book, TKArchiveRecord* record, uint32_t version);
// The version of the workbook being read (kBKVersionCurrent outside a workbook's load).
uint32_t BKLoadingVersion();
