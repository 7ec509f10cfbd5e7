// The formula and comment listing of a printed range: one line per formula (its address, ": "
// and the formula text) and per cell comment (its address, ": " and the comment), filled into
// a listing of the document and printed page by page after the range's last cell page.
#pragma once

#include "framework/kernel/tkprintable.h"

#include <cstdint>

class DRcDrawMViewDSet;
class TDcRange;
class TKcObject;
class TKcViewData;
struct SHRangePrintState;

inline constexpr uint32_t kSHListingLineRoom = 2048;  // a line with its terminator

// listing page: one page of the listing of the range whose print state is the request's; the
// result flags of the printable trait (0x12 while a listing is still due after the page's last
// page, else the listing's result).
uint16_t SHRangeListingPage(TDcRange* range, PRPageRequest* request, TKcViewData** pageView,
                            TKcObject** printed);
// The listing of the range's non-blank cells into the listing, as the state flags ask
// (comment lines with the note font first, formula lines with the formula font): 1 when a
// line was added, else 0.
uint32_t SHRangeFormulaListing(TDcRange* range, DRcDrawMViewDSet* listing, uint32_t flags,
                               uint16_t formulaFont, uint16_t noteFont);
// Ends the listing's print state and forgets the listing (the document keeps it) in a range's print
// state.
void SHRangeListingDrop(SHRangePrintState* state);
