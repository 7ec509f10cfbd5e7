// The printable trait (%Printable, 0x1001000) through which the print tool asks an object for
// its pages: the page request record of a call, its flag bits, and the three operations a
// printable object answers (print one part of a page, start and stop watching the source).
// The kernel holds it so that printing and every source it prints (the drawing's text page,
// the worksheet ranges) share it without linking one another.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

class TKcListenIface;
class TKcMViewDSet;
class TKcObject;
class TKcViewData;

// Request flags: set by the print tool, read by the source; the page division's loop sets
// kPRRequestFirst or kPRRequestLater on every call and kPRRequestPageStart on a page's first.
enum : uint32_t {
    kPRRequestFirst = 0x01,  // the first call of a job
    kPRRequestLater = 0x02,  // a later call of the job
    kPRRequestStop = 0x04,  // end the job
    kPRRequestNoView = 0x08,  // measure only: make no page view
    kPRRequestNoMarks = 0x10,  // set no page marks
    kPRRequestKeepMarks = 0x20,  // leave the page marks as they are when the job starts
    kPRRequestNoTarget = 0x40,  // no target drawing (always with kPRRequestNoView)
    kPRRequestPageStart = 0x10000,  // this call's part begins a page
    kPRRequestNoListing = 0x1000000,  // print no formula or comment listing
};
// Part flags (set by the source: what this call produced), at the bits the page division
// reads: title rows across the page use no width, title columns no height, the corner neither.
enum : uint16_t {
    kPRPartListing = 0x08,
    kPRPartRowTitles = 0x100,
    kPRPartColumnTitles = 0x200,
    kPRPartTitleCorner = 0x400,
    kPRPartTitles = 0x700,
    kPRPartUncounted = 0x800,  // does not count toward the used size
};
// Results of print-page, the page division reading bits 0, 2, 3, 4 and 12.
enum : uint16_t {
    kPRResultFinished = 0x0001,
    kPRResultAgain = 0x0002,
    kPRResultNothing = 0x0004,  // with 0x0001: no visible sheet
    kPRResultBreak = 0x0008,  // a page break follows this part
    kPRResultPage = 0x0010,  // the page is full after this part
    kPRResultListing = 0x0020,  // a listing page
    kPRResultNewBand = 0x0040,  // the next part starts a new band of columns
    kPRResultLimits = 0x1000,  // a fitted page's used size limits the following pages
    kPRResultBelow = 0x4000,
};

// Sizes of a request, in the units of its layout context.
struct PRSize {
    int32_t width = 0, height = 0;
};

// The page request record: owned by the print tool, filled by the source on each call.
struct PRPageRequest {
    // Drawing contexts of the graphics library (its WGLHCTX handles).
    uint32_t layoutContext = 0;  // in whose units sizes are given and taken
    uint32_t deviceContext = 0;  // the printer's
    uint32_t flags = 0;  // request flags
    uint16_t partFlags = 0;
    uint8_t layoutFlags = 0;  // set by a range collection
    PRSize pageSize;  // the whole printable area: the content area of a page
    PRSize available;  // what is still free for this source: the room left on the page
    PRSize used;  // room for this call's block, then what the block takes: the band's size
    PRSize titles;  // taken by the repeated titles; the source adds to them
    int32_t extra1 = 0, extra2 = 0;  // the source's: extra2 the top of a grid row at a page start
    void* jobState = nullptr;  // the source's print state
    TKcMViewDSet* viewFactory = nullptr;  // the data set through which page views are made
    TKcObject* settings = nullptr;  // the print settings (%PrintSet)
};

// The operations of the trait, in its order.
class PRcPrintable {
public:
    // One part of a page: its page view (null when the request asks for none) and the object
    // printed; the result flags above.
    virtual uint16_t PrintPage(PRPageRequest* request, TKcViewData** pageView, TKcObject** printed) = 0;
    virtual void StartWatching(TKcListenIface* listener) = 0;
    virtual void StopWatching(TKcListenIface* listener) = 0;

protected:
    ~PRcPrintable() = default;
};
