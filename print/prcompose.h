// Page composition: the pages of a division laid out as the objects of a page drawing, one
// document frame per part of a page showing that part's page view, one page text per header
// and footer line, and, with guides, the page borders and the margins' frame. Pages stand in a
// grid, so many across, 144 twips apart. The drawing is in the units the division measured in.
#pragma once

#include "draw/drtypes.h"
#include "platform/gfx/gfxtypes.h"
#include "print/prfitscale.h"
#include "print/prhffields.h"
#include "print/prpaginate.h"

#include <array>
#include <cstdint>

class DRcDocumentFrame;
class DRcDrawMViewDSet;
class DRcLineShape;
class DRcRectangle;
class TKcObject;

// What the page window shows: plain pages, pages with their guides, every page kept composed.
enum : uint16_t { kPRComposePlain = 0, kPRComposeGuides = 1, kPRComposeAll = 2 };

// The guides of a previewed page, left by its composition: the margins' frame and the lines
// under the header and over the footer, with the lines' ends.
struct PRComposedGuides {
    DRcRectangle* body = nullptr;
    DRcLineShape* header = nullptr;
    DRcLineShape* footer = nullptr;
    WGLPOINT headerFrom{}, headerTo{}, footerFrom{}, footerTo{};
};

struct PRComposition {
    // The page range, the first number and the kept window; divided again into the pages when
    // the first page composed leaves the kept window.
    PRPrintContext* division = nullptr;
    PRPageList* pages = nullptr;
    PRSize content;  // the content area of a page the division measures in
    const PRcSetObj* settings = nullptr;  // centring; null centres nothing
    PRPageFrame frame;  // the page cell with its margins, header and footer after fitting
    PRHFTables* tables = nullptr;  // the header and footer fields, null without either
    // The parts' text styles in the drawing's style manager; kDRStyleDefault: the drawing's own.
    std::array<uint16_t, kPRTexts> styles{kDRStyleDefault, kDRStyleDefault, kDRStyleDefault,
                                          kDRStyleDefault, kDRStyleDefault, kDRStyleDefault};
    double textScale = 1;  // of the header and footer lines
    uint16_t mode = kPRComposePlain;
    int32_t across = 1, rows = 1;
    int32_t gap = 144;  // between pages
    // The print model the pages are composed for: told of a change (TKNoticeChanged) when undo
    // takes a composition back, so that it lays its pages out again. Null records nothing.
    TKcObject* context = nullptr;
    // What hides the guides besides several pages on view: the print manager's hide-guides
    // flag, and a zoom of one of the fixed pairs.
    bool hideGuides = false, fixedZoom = false;
    // Left by the composition: with one page across the margins' rectangle on the page, and the
    // extent of the pages composed.
    WGLRECT margins{};
    PRSize extent;
    PRComposedGuides guides;  // with guides, of the last page composed
    bool header = false, footer = false;  // a header or footer is on the pages
};

// Composes the pages first..last of the division (last 0: as many as the grid shows) into the
// drawing: 1, or 0 when the margins, header and footer leave no body on the page. Pages kept
// composed are all of them while every page is composed, else kPRKeptWindow either side of a
// first page outside the window before, the source divided again for them.
int32_t PRComposePages(PRComposition* composition, DRcDrawMViewDSet* drawing, int32_t first, int32_t last);
// Shows the composed guides while one page is on view at a free zoom and the manager does not
// hide them: the margins' frame, the header's line when there is a header and the line is not
// the top margin's, the footer's likewise; else hides all three.
void PRGuidesShow(PRComposition* composition);
// One part of a page as a document frame over its page view at the point, the size of the
// part; its member views inactive, not selectable on its own, without edge or fill.
DRcDocumentFrame* PRPlaceBand(DRcDrawMViewDSet* drawing, WGLPOINT at, const PRPageRecord& record);
// The lines of the header's parts (footer false: tables 0 to 2) or the footer's (tables 3 to 5)
// as page texts in the band, the header's from its top down and the footer's from its bottom
// up, each part in its text style and its lines as high as its font (at least 8 points) asks;
// lines outside the band are left out. Centre parts are centred, right parts aligned right.
void PRHFPlaceLines(PRHFTables* tables, const std::array<uint16_t, kPRTexts>& styles, const WGLRECT& band,
                    DRcDrawMViewDSet* drawing, bool footer, double scale);
