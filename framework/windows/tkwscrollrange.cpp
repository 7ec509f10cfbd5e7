// The range and position a scroll bar keeps for its owner, and the native bar kept in step.
#include "framework/windows/tkwitems.h"
#include "platform/win32/w32scrollbar.h"

namespace {

// Keeps a scroll bar's range and position as full 32-bit values and passes them, shifted down by
// Place, to the native bar. Clamped holds the position inside rangeLow to rangeHigh, so rangeLow
// must not exceed rangeHigh. Without a native window the values are just stored. Once
// TKScrollBarSetScale has set scaled, the native range comes from scaleLow and scaleHigh rather
// than from the kept range.
uint32_t Clamped(const TKcScrollBar* bar, uint32_t position)
{
    if (position < bar->rangeLow) return bar->rangeLow;
    if (position > bar->rangeHigh) return bar->rangeHigh;
    return position;
}

// The native thumb's place of a position (a 16-bit thumb shifts wide positions down).
INT Place(const TKcScrollBar* bar, uint32_t position)
{
    return INT(bar->shifts ? position >> bar->shiftCount : position);
}

}  // namespace

void TKScrollBarGetRange(TKcScrollBar* bar, uint32_t* low, uint32_t* high)
{
    *low = bar->rangeLow;
    *high = bar->rangeHigh;
}

void TKScrollBarSetRange(TKcScrollBar* bar, uint32_t low, uint32_t high)
{
    bar->rangeLow = low;
    // A reversed range collapses to its low end: 10 to 5 becomes 10 to 10, and a position of 50
    // then becomes 10.
    bar->rangeHigh = high < low ? low : high;
    bar->position = Clamped(bar, bar->position);
    if (!bar->nativeWindow) return;
    if (!bar->scaled)
        SetScrollRange(bar->nativeWindow, SB_CTL, Place(bar, bar->rangeLow), Place(bar, bar->rangeHigh),
                       TRUE);
    SetScrollPos(bar->nativeWindow, SB_CTL, Place(bar, bar->position), TRUE);
}

void TKScrollBarSetScale(TKcScrollBar* bar, uint32_t low, uint32_t high, uint32_t page)
{
    if (bar->scaled && bar->scaleLow == low && bar->scaleHigh == high && bar->page == page) return;
    bar->scaled = true;
    bar->scaleLow = low;
    bar->scaleHigh = high < low ? low : high;
    bar->page = page;
    if (!bar->nativeWindow) return;
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    Place(bar, bar->scaleLow),
                    Place(bar, bar->scaleHigh),
                    UINT(Place(bar, page)),
                    Place(bar, bar->position),
                    0};
    SetScrollInfo(bar->nativeWindow, SB_CTL, &info, TRUE);
}

uint32_t TKScrollBarGetPos(TKcScrollBar* bar) { return bar->position; }

void TKScrollBarSetPos(TKcScrollBar* bar, uint32_t position)
{
    if (position == bar->position) return;
    const uint32_t clamped = Clamped(bar, position);
    // Compares thumb places, not positions, to spare a redraw: with shiftCount 4, going from 100
    // to 105 stays at place 6, while 112 moves it to 7. The exact position is stored either way.
    const bool moved = Place(bar, clamped) != Place(bar, bar->position);
    bar->position = clamped;
    if (moved && bar->nativeWindow) SetScrollPos(bar->nativeWindow, SB_CTL, Place(bar, clamped), TRUE);
}
