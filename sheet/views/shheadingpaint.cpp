// Painting of the heading panes: the divider lines of the headings, the cell-pointer mark, and
// the labels (column letters, row numbers, the sheet letter) centred in their cells or fitted
// into cells too small for them, with the forms of the Asian country settings.
#include "core/formula/fmaddress.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwapp.h"
#include "platform/codepage/cplibrary.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"
#include "resources/sheetstringids.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shheadingpane.h"
#include "shell/vrdframeworktool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kLineMode = WGL_HAIRLINE;
// Inverting means that a second pass over the same pixels takes the mark away again, so the mark
// must be painted exactly once on freshly drawn cells.
constexpr uint32_t kMarkMode = WGL_INVERT | WGL_HAIRLINE;
constexpr uint32_t kZoneMode = 4;
constexpr uint32_t kCentreOnBaseline = 0x13;  // centred across, the point on the baseline
constexpr uint32_t kDocumentHiddenMark = 0x08;  // of the owning document's flags
constexpr uint32_t kChina = 86, kKorea = 82, kTaiwan = 886;

bool PaintingDeferred()
{
    TKcAppl* app = TKGetApp();
    return app && (app->flags & kTKApplPaintQueued);
}

uint32_t Country()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? app->country : 0;
}

// A line without an entry in the list counts as shown, and so does every line when there is no
// list.
bool LineHidden(SHDimensionList* list, uint32_t sheet, uint32_t index)
{
    SHDimEntry* entry = list ? list->EntryAt(sheet, index) : nullptr;
    return entry && (entry->flags & kSHDimAnyHidden);
}

bool DocumentMarked(SHcMVDS* ws)
{
    TKcNRoot* container = ws->GetContainer();
    auto* doc = TKCastTo<VRDcCNVardle>(container, kVRDcCNVardleId);
    return doc && (doc->flags & kDocumentHiddenMark);
}

// The default style's face begins with a double-byte character or "@" (a vertical face).
bool TallFace(WSMHANDLE manager)
{
    if (!manager) return false;
    auto* face = reinterpret_cast<const char*>(WSMElemQuery(manager, WSM_TEXT_DEFAULT, kWsmFace));
    // The cast keeps bytes from 0x80 up positive where char is signed; the "@" is tested on the
    // plain character.
    return face && (face[0] == '@' || CPLIsLeadByte(uint8_t(face[0])));
}

}  // namespace

// Collects the edge positions of the painted lines and hands them over in one call, then lets the
// base class draw the grid lines. The caller's last argument is ignored, since the base is given 1
// for the leading edges. A pane with ownOptions draws neither.
void SHcHeadingPane::PaintGridLines(WGLHCTX ctx, const WGLRECT* rect, uint32_t c1, uint32_t r1, uint32_t c2,
                                    uint32_t r2, uint32_t)
{
    if (ownOptions) return;
    WGLSetStyle(ctx, headingLineStyle);
    SHPaneCalcLayout(this);
    std::vector<int32_t> at;
    // The direction without dividers still needs a position list; its one entry of -1 lies before
    // the pane's first coordinate and so shows no line.
    const int32_t dummy = -1;
    if ((kind == kSHHeadingColumns || kind == kSHHeadingFollowColumns) && columnEdges) {
        uint32_t last = std::min(c2, lastColumn);
        // columnEdges[i] is the trailing edge of column firstColumn + i, so the leading edge of c1
        // is the entry before its own. With firstColumn 5 and c1 7 that is columnEdges[1], the end
        // of column 6; for the first column it is 0.
        at.push_back(c1 > firstColumn ? columnEdges[c1 - firstColumn - 1] : 0);
        for (uint32_t c = std::max(c1, firstColumn); c <= last; ++c)
            at.push_back(columnEdges[c - firstColumn]);
        WGLGridLinesX(ctx, rect, at.data(), int32_t(at.size()), &dummy, 1, kLineMode, WGL_STYLE_CURRENT);
    } else if ((kind == kSHHeadingRows || kind == kSHHeadingFollowRows) && rowEdges) {
        uint32_t last = std::min(r2, lastRow);
        at.push_back(r1 > firstRow ? rowEdges[r1 - firstRow - 1] : 0);
        for (uint32_t r = std::max(r1, firstRow); r <= last; ++r) at.push_back(rowEdges[r - firstRow]);
        WGLGridLinesX(ctx, rect, &dummy, 1, at.data(), int32_t(at.size()), kLineMode, WGL_STYLE_CURRENT);
    } else if (kind == kSHHeadingCorner || kind == kSHHeadingCell) {
        // The corner and the single cell have lines only along their own top and left, drawn when
        // the painted rectangle reaches coordinate 0.
        if (rect->y1 <= 0) WGLLine(ctx, rect->x1, 0, rect->x2, 0, kLineMode, WGL_STYLE_CURRENT);
        if (rect->x1 <= 0) WGLLine(ctx, 0, rect->y1, 0, rect->y2, kLineMode, WGL_STYLE_CURRENT);
    }
    SHcPane::PaintGridLines(ctx, rect, c1, r1, c2, r2, 1);
}

void SHcHeadingPane::PaintPointerFrame(WGLHCTX ctx, uint32_t, uint32_t, const WGLRECT* rect)
{
    // While painting is queued, the cell is only invalidated: an inverted line drawn now would go
    // onto pixels that are about to be replaced.
    if (PaintingDeferred()) {
        InvalidateRect(rect, 0);
        return;
    }
    if (!active) return;
    WGLRECT r = *rect;
    // The mark is inset to stay off the dividers. A column cell 0,0 to 64,20 gives a line from
    // (63,0) to (1,0) and down to (1,19); a row cell of that size gives (62,1) to (0,1) and down
    // to (0,20).
    if (kind == kSHHeadingColumns) {
        r.x1 += 1;
        r.x2 -= 1;
        r.y2 -= 1;
    } else {
        r.y1 += 1;
        r.x2 -= 2;
    }
    WGLSetStyle(ctx, frameStyle);
    WGLPOINT start{r.x2, r.y1}, corner{r.x1, r.y1}, end{r.x1, r.y2};
    WGLMoveTo(ctx, &start);
    WGLLineTo(ctx, &corner, kMarkMode, WGL_STYLE_CURRENT);
    WGLLineTo(ctx, &end, kMarkMode, WGL_STYLE_CURRENT);
}

void SHcHeadingPane::BeginBlock(uint32_t, uint32_t, uint32_t, uint32_t, WGLHCTX ctx)
{
    WGLSetTextStyle(ctx, textStyle);
}

bool SHcHeadingPane::PaintCell(uint32_t, uint32_t, const WGLRECT*, WGLHCTX) { return true; }

// Builds the label by kind, then appends the hidden mark. The buffer is emptied first, so kinds
// without a label and a corner without its own range return an empty string, which PaintCell takes
// as nothing to draw.
void SHHeadingLabel(SHcHeadingPane* pane, uint32_t column, uint32_t row, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    SHcMVDS* ws = pane->Worksheet();
    char letters[8] = {};
    char* cursor = letters;
    bool hidden = false;
    switch (pane->kind) {
    case kSHHeadingColumns:
        FMPutColumnLetters(&cursor, column);
        std::snprintf(out, size, "%s", letters);
        hidden = ws && LineHidden(ws->columnList, ws->CurrentSheet(), column);
        break;
    case kSHHeadingRows:
        // Rows are counted from 0 but labelled from 1, so row 0 reads "1".
        std::snprintf(out, size, "%u", row + 1);
        hidden = ws && LineHidden(ws->rowList, ws->CurrentSheet(), row);
        break;
    case kSHHeadingCorner:
        if (!ws || !ws->hasOwnRange) return;
        // The sheet index goes through the same conversion as a column index, so sheet 0 is
        // lettered like column 0.
        FMPutColumnLetters(&cursor, ws->ownRange.firstSheet);
        std::snprintf(out, size, "%s", letters);
        hidden = DocumentMarked(ws);
        break;
    default:
        return;
    }
    // The corner shows the mark whenever the document carries its flag; columns and rows also need
    // markHidden set on the pane.
    bool marked = pane->kind == kSHHeadingCorner ? hidden : pane->markHidden && hidden;
    if (!marked) return;
    uint16_t length = 0;
    const char* mark = TKLoadString(kStrHeadingHiddenMark, &length);
    if (!mark) return;
    size_t used = std::strlen(out);
    // The snprintf calls above cut the label to fit, so used is below size and the remaining
    // length cannot wrap around.
    std::snprintf(out + used, size - used, "%s", mark);
    TKResourceRelease(mark);
}

SHLabelPlacement SHHeadingLabelPlacement(SHcHeadingPane* pane, const WGLRECT* cell, uint32_t country)
{
    SHLabelPlacement p{};
    p.box = *cell;
    int32_t width = cell->x2 - cell->x1, height = cell->y2 - cell->y1;
    int32_t narrow = 4 * pane->standardUnit, digit = pane->digitHeight;
    bool asian = country == kChina || country == kKorea || country == kTaiwan;
    // Only the box loses two units. The height was taken before, so the fit test and the centre
    // point still go by the full cell.
    if (asian && TallFace(pane->context ? WGLGetStyleMgr(pane->context) : 0)) p.box.y2 -= 2;
    if (asian && country == kChina) {
        p.temporaryStyle = true;
        // China and the countries outside the three fit a label only when the cell is smaller than
        // the limits. Korea and Taiwan also fit it at equality: with a digit height of 9, a cell 9
        // high is fitted there and centred elsewhere.
        p.zone = height < digit || width < narrow;
    } else if (asian) {
        p.zone = height <= digit || width <= narrow;
    } else {
        p.zone = height < digit || width < narrow;
    }
    p.x = cell->x1 + (width >> 1);
    // Centres the digits vertically and raises the baseline by an eighth of their height. For a
    // cell 20 high and digits 9 high, that is 14 - 1 = 13 below the cell's top.
    p.y = cell->y1 + ((height + digit) >> 1) - (digit >> 3);
    return p;
}

bool SHcLabelHeadingPane::PaintCell(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX ctx)
{
    if (kind == kSHHeadingFollowColumns || kind == kSHHeadingFollowRows || kind == kSHHeadingCell)
        return true;
    char label[32];
    SHHeadingLabel(this, column, row, label, sizeof label);
    if (!label[0]) return true;
    uint32_t country = Country();
    // The country code counts only when the framework's own test confirms one of the three
    // countries; otherwise the label takes the ordinary form.
    if (!VRDIsAsianCountry(kTKCountryChina | kTKCountryKorea | kTKCountryTaiwan)) country = 0;
    SHLabelPlacement p = SHHeadingLabelPlacement(this, rect, country);
    WSMHANDLE manager = context ? WGLGetStyleMgr(ctx) : 0;
    WSMID style = WGL_STYLE_TEXT;
    // The label's own style starts from the pane's text style and is written through the local id,
    // so textStyle keeps its value. Without a manager, the label falls back to the ordinary text
    // style but keeps its placement.
    if (p.temporaryStyle && manager) {
        style = textStyle;
        const WSMELEMVALUE values[] = {{kWsmFace, reinterpret_cast<intptr_t>("Arial")},
                                       {kWsmPoints, 9},
                                       {kWsmAlign, 3},
                                       {kWsmVAlign, 2},
                                       {kWsmTextColor, WGL_COLOR_AUTO},
                                       {WSM_END, 0}};
        WSMElemSetMulti(manager, &style, values, 0);
        // Holds the style while the label is drawn; the release after drawing tests the same
        // condition, so the two stay paired.
        WSMSubscribe(manager, style, 1);
    }
    if (p.zone)
        WGLTextZone(ctx, label, -1, &p.box, 0, 0, kZoneMode, style);
    else
        WGLTextAt(ctx, p.x, p.y, label, -1, kCentreOnBaseline, style);
    if (p.temporaryStyle && manager) WSMUnsubscribe(manager, style, 1);
    return true;
}
