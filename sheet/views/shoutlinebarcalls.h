// What the outline bars ask of the outline interface, in one place: a line's level and
// collapsed mark by the bar's direction, the symbols and what kind each is, the searches, the
// level axis's geometry, the summary side, and the collapse and expand commands.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class SHOutlinePane;
class TKcLinkIface;

enum class SHBarSymbol { Expanded, Collapsed, Other };

// The symbol set filled through the interface when it holds none of its button symbols.
void SHBarFillSymbolsOnce(SHOutlinePane* pane);
uint32_t SHBarLevel(SHOutlinePane* pane, uint32_t line);
// The symbol the interface shows in a cell of the bar, 0 for none, and its kind.
WGLHPIXMAP SHBarSymbolAt(SHOutlinePane* pane, uint32_t x, uint32_t y);
SHBarSymbol SHBarSymbolKind(SHOutlinePane* pane, WGLHPIXMAP symbol);
bool SHBarSearch(SHOutlinePane* pane, uint32_t x, uint32_t y, uint32_t move, uint32_t target, uint32_t* outX,
                 uint32_t* outY, uint32_t* flag);
// The width (row bar) or height (column bar) of one level and the level edges that fit into a size.
int32_t SHBarLevelSize(SHOutlinePane* pane);
const int32_t* SHBarLevelEdges(SHOutlinePane* pane, int32_t size, uint32_t* count);
// Whether the summary lines of the bar's direction come before their detail.
bool SHBarSummaryFirst(SHOutlinePane* pane);
void SHBarCollapse(SHOutlinePane* pane, uint32_t line, TKcLinkIface* ownerPart);
void SHBarExpand(SHOutlinePane* pane, uint32_t line, TKcLinkIface* ownerPart);
