// Grid and border painting of a cell pane: cell backgrounds from the style layer, the grid
// lines and the cell borders from the edge layer of the display database, the run caches
// that spare re-reading the layers while a request lies inside them, and the edge pen cache.
#pragma once

#include "platform/gfx/gfxtypes.h"
#include "sheet/views/shcellpane.h"

#include <cstdint>

class SHcCadbLayer;

// Bits of an edge style byte.
enum : uint32_t {
    kSHEdgeCode = 0x0F,  // the line style code, 0 no line
    kSHEdgeMarkA = 0x10,  // a manual page break
    kSHEdgeMarkB = 0x20,  // a page mark of printing
    kSHEdgeAfter = 0x40,  // belongs to the cell below (right of) the edge
    kSHEdgeBefore = 0x80,  // belongs to the cell above (left of) the edge
};
inline constexpr uint32_t kSHEdgeDouble = 2;
inline constexpr uint32_t kSHEdgeThick = 3;

// What painting a cell pane's cells reads besides the pane's layout: the worksheet with its
// sheet, the style and edge layers with the run caches of each (the edge cache collected
// with merging for the rows, the columns' one without), the edge pen cache and the switches
// that show the two kinds of marked edges.
struct SHCellPaintSources {
    SHcMVDS* worksheet;
    uint32_t sheet;
    SHcCadbStyleLayer* styleLayer;
    SHcCadbBorderLayer* edgeLayer;
    SHcCadbRunCollector* styleRuns;
    SHcCadbRunCollector* edgeRuns;
    SHcCadbRunCollector* columnEdgeRuns;
    SHEdgePen* pen;
    uint32_t showMarkA, showMarkB;
};
// A cell pane's: its sheet from its worksheet range's extent, the display database's style and
// edge caches, its own edge cache for the columns.
SHCellPaintSources SHCellPaneSources(SHcCellPane* pane);

// The runs of a row across columns first..last from the cache when it holds that sheet, a
// band of rows containing the row and columns containing first..last; else collected into it
// (equal neighbours joined with merge).
SHcCadbRunCollector* SHCellRunsAt(SHcCadbLayer* layer, SHcCadbRunCollector* cache, uint32_t sheet,
                                  uint32_t row, uint32_t firstColumn, uint32_t lastColumn, bool merge);

// The pen of an edge: a marked one in colour 95, dash 19, width 3, else its colour with the
// dash and width of its style code; unchanged settings are not set again.
void SHSetEdgePen(WGLHCTX context, SHEdgePen* pen, uint32_t colour, uint32_t style, bool marked);
void SHResetEdgePen(SHEdgePen* pen);

// The border pass: the horizontal edges of rows first..last + 1, then the vertical edges of
// columns first..last + 1, within the pane's client area; outline-only draws the block's
// outer edges alone. The pen cache is reset after it.
void SHPaneDrawBorders(SHcPane* pane, const SHCellPaintSources& sources, WGLHCTX context, const WGLRECT* rect,
                       uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow,
                       bool outlineOnly);
// The same over a cell pane's own sources (the spilled-text painting redraws outlines with it).
void SHPaneDrawBorders(SHcCellPane* pane, WGLHCTX context, const WGLRECT* rect, uint32_t firstColumn,
                       uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow, bool outlineOnly);
// The backgrounds of the style runs over the block's part of the rectangle; sides bits
// 0x100 top, 0x200 left, 0x400 bottom, 0x800 right keep a side where the rectangle cuts a run
// (it moves in by a pixel), 0x2000 inverts (the highlight). Without 0x2000 the area beyond
// the block gets the window background.
void SHCellPaintBackground(SHcPane* pane, const SHCellPaintSources& sources, WGLHCTX context,
                           const WGLRECT* rect, uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                           uint32_t lastRow, uint16_t sides);
// The plain grid lines of the pane base (unless the view's own options apply on the screen),
// then the border pass.
void SHCellPaintGridLines(SHcPane* pane, const SHCellPaintSources& sources, WGLHCTX context,
                          const WGLRECT* rect, uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                          uint32_t lastRow, uint32_t flag);
// The highlight: the cells of the rectangle (whole) or of the selection region inside it,
// without the cell pointer's cell and the drawing layer's area, repainted inverted.
void SHCellPaintSelection(SHcPane* pane, WGLHCTX context, const WGLRECT* rect, uint32_t whole,
                          uint16_t regionFlags);
