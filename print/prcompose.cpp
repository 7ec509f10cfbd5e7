// Page composition: pages in their grid, parts as document frames, header and footer lines as
// page texts, the guides of a preview.
#include "print/prcompose.h"

#include "draw/drdocframe.h"
#include "draw/drinterface.h"
#include "draw/drline.h"
#include "draw/drmodel.h"
#include "draw/drrectangle.h"
#include "draw/drtextobject.h"
#include "draw/drtypes.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/wsm.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Page objects are the print's own: never journaled, since the page drawing is made again
// for every composition.
constexpr uint16_t kNoUndo = 0;
// Style values of the page objects: no edge, no fill; a page border's fill shows the page.
constexpr intptr_t kNoEdge = 32;
// A guide's dash: dotted when shown, sparse dots when not; the style library draws the latter,
// so a guide not shown has no outline either.
constexpr intptr_t kShownGuideDash = 1, kHiddenGuideDash = 32, kOutline = 0, kNoOutline = 1;
constexpr uint16_t kElemEdge = 20, kElemShade = 22, kElemPattern = 23;
constexpr intptr_t kAlignCentre = 3, kAlignRight = 2, kAlignBottom = 4;

template <typename T>
T* Add(DRcDrawMViewDSet* drawing, T* object)
{
    object->SetJournaling(false);
    object->flags &= ~kDRFlagSelectable;
    drawing->AddObject(object, kNoUndo);
    return object;
}

DRRect AsDRRect(const WGLRECT& r) { return {r.x1, r.y1, r.x2, r.y2}; }

// A rectangle filled (a page) or not, with its edge or without (the margins' frame, shown
// only as a guide).
DRcRectangle* AddRectangle(DRcDrawMViewDSet* drawing, const WGLRECT& rect, bool filled, bool edge)
{
    auto* shape =
        Add(drawing, new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(AsDRRect(rect), false, 0));
    shape->SetStyleProperty(kElemShade, 0);
    shape->SetStyleProperty(kElemPattern, 0);
    shape->SetStyleProperty(kDRElemFill, filled ? 1 : 0);
    if (!edge) shape->SetStyleProperty(kElemEdge, kNoEdge);
    return shape;
}

// A guide line without arrowheads, hidden until the guides are shown.
DRcLineShape* AddGuideLine(DRcDrawMViewDSet* drawing, WGLPOINT from, WGLPOINT to)
{
    auto* line = new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(kDRLineKind, 0, kDRStyleDefault, 0);
    line->SetJournaling(false);
    line->Append(from, false);
    line->Append(to, false);
    Add(drawing, line);
    line->SetStyleProperty(kDRElemArrowheads, 0);
    return line;
}

void ShowGuide(DRcDrawObject* guide, bool shown)
{
    if (!guide) return;
    guide->SetStyleProperty(kWsmLineDash, shown ? kShownGuideDash : kHiddenGuideDash);
    guide->SetStyleProperty(kWsmLineKind, shown ? kOutline : kNoOutline);
}

// A database source gives its parts only with its query's result.
bool SourceReady(const PRComposition& c)
{
    TKcSafeObj* source = c.settings ? c.settings->source.object : nullptr;
    return !source || !source->CastTo(kDQTraitDBMgr) || source->CastTo(kDQTraitQuery);
}

// Undo taking a composition back tells its print model of the change.
void ChangedOnUndo(void* payload)
{
    TKNoticeHub()->PostNotice(TKNoticeChanged, *static_cast<uintptr_t*>(payload));
}

void RecordComposition(TKcObject* context)
{
    if (!context || TKUndoIsSuspended()) return;
    auto* word = static_cast<uintptr_t*>(TKUndoAlloc(ChangedOnUndo, nullptr, sizeof(uintptr_t), false));
    if (!word) return;
    *word = reinterpret_cast<uintptr_t>(context);
    TKUndoCommit();
}

// Half of what the body leaves of its room, cut toward zero.
int32_t Centre(bool on, int32_t room, int32_t used) { return on ? (room - used) / 2 : 0; }

// The parts of one page from its first record: titles at the origin, the bodies past them,
// centred in the body area when the settings ask for it.
void PlacePage(const PRComposition& c, DRcDrawMViewDSet* drawing, int32_t* index, WGLPOINT origin,
               PRSize body)
{
    const PRPageList& pages = *c.pages;
    const bool across = c.settings && c.settings->Option(kPRPropCenterLeftToRight);
    const bool down = c.settings && c.settings->Option(kPRPropCenterTopToBottom);
    const int32_t first = *index;
    int32_t at = first;
    PRSize titles;
    const PRPageRecord *top = nullptr, *left = nullptr, *corner = nullptr;
    const PRPageRecord* main = PRPageTitles(pages, &at, &titles, &top, &left, &corner);
    if (top || left || corner) {
        if (main) {
            origin.x += Centre(across, body.width, titles.width + main->band.used.width);
            origin.y += Centre(down, body.height, titles.height + main->band.used.height);
        }
        for (const PRPageRecord* title : {corner, top, left})
            if (title) PRPlaceBand(drawing, {origin.x + title->x, origin.y + title->y}, *title);
        *index = at;
    } else if (main && !(main->band.partFlags & kPRPartUncounted)) {
        origin.x += Centre(across, body.width, main->band.used.width);
        origin.y += Centre(down, body.height, main->band.used.height);
    }
    for (int32_t i = *index; i < int32_t(pages.size()); ++i) {
        const PRPageRecord& record = pages[i];
        if (i > first && (record.band.flags & kPRRequestPageStart)) break;
        *index = i + 1;
        if (record.band.partFlags & kPRPartTitles) continue;
        PRPlaceBand(drawing, {origin.x + record.x, origin.y + record.y}, record);
    }
}

// The kept window follows the first page composed; the division kept no page views outside
// the window it had, so it is done again.
void FollowKeptWindow(PRComposition* c, DRcDrawMViewDSet* drawing, int32_t first)
{
    PRPrintContext& division = *c->division;
    if (c->mode == kPRComposeAll) {
        division.keptFirst = 1;
        division.keptMargin = kPRKeptAll;
        return;
    }
    const int64_t kept = division.keptFirst, margin = division.keptMargin;
    if (first >= std::max<int64_t>(0, kept - margin) && first < kept + margin) return;
    division.keptFirst = first;
    division.keptMargin = kPRKeptWindow;
    if (c->pages->empty() || !division.source) return;
    drawing->Clear();
    c->pages->clear();
    PRPaginate(&division, c->pages, c->content, nullptr);
}

}  // namespace

DRcDocumentFrame* PRPlaceBand(DRcDrawMViewDSet* drawing, WGLPOINT at, const PRPageRecord& record)
{
    const DRRect rect{at.x, at.y, at.x + record.band.used.width, at.y + record.band.used.height};
    auto* document = TKCastTo<TKcSafeObj>(record.printed, kTKcSafeObjId);
    auto* frame = Add(drawing, new (kTKAllocUnmanaged, kTKObjectsPool)
                                   DRcDocumentFrame(document, kDREmbedKind, record.view.get(), 1, &rect, 0));
    frame->SetMembersActive(false);
    frame->SetStyleProperty(kElemEdge, kNoEdge);
    frame->SetStyleProperty(kDRElemFill, 0);
    return frame;
}

void PRHFPlaceLines(PRHFTables* tables, const std::array<uint16_t, kPRTexts>& styles, const WGLRECT& band,
                    DRcDrawMViewDSet* drawing, bool footer, double scale)
{
    if (band.y2 <= band.y1) return;
    for (int part = 0; part < 3; ++part) {
        const int index = part + (footer ? 3 : 0);
        std::optional<PRHFTable>& table = (*tables)[index];
        if (!table) continue;
        const uint16_t style = styles[index];
        const intptr_t points = WSMElemQuery(
            drawing->StyleManager(), style == kDRStyleDefault ? drawing->textStyle : style, kWsmPoints);
        const int32_t line = PRHFLineHeight(int32_t(points), scale);
        const std::vector<std::string> lines = PRHFLines(PRHFSubstitute(&*table));
        const int32_t count = int32_t(lines.size());
        for (int32_t i = 0; i < count; ++i) {
            if (lines[i].empty()) continue;
            WGLRECT rect = band;
            if (footer) {
                rect.y2 = band.y2 - (count - 1 - i) * line;
                rect.y1 = rect.y2 - line;
                if (rect.y2 <= band.y1) continue;
            } else {
                rect.y1 = band.y1 + i * line;
                rect.y2 = rect.y1 + line;
                if (rect.y1 >= band.y2) continue;
            }
            auto* text = Add(
                drawing, new (kTKAllocUnmanaged, kTKObjectsPool) DRcTextObject(
                             lines[i].c_str(), AsDRRect(rect), kDRStyleDefault, style, kDRPageTextKind, 0));
            text->SetStyleProperty(kElemEdge, kNoEdge);
            text->SetStyleProperty(kDRElemFill, 0);
            if (scale != 0 && scale != 1)
                text->SetStyleValue(kWsmPoints, intptr_t(std::lround(points * scale)));
            if (part == 1) text->SetStyleValue(kWsmAlign, kAlignCentre);
            if (part == 2) text->SetStyleValue(kWsmAlign, kAlignRight);
            if (footer) text->SetStyleValue(kWsmVAlign, kAlignBottom);
        }
    }
}

void PRGuidesShow(PRComposition* c)
{
    const PRComposedGuides& g = c->guides;
    const bool on = !c->fixedZoom && !c->hideGuides && c->across < 2 && c->rows < 2;
    ShowGuide(g.body, on);
    ShowGuide(g.header, on && c->header && g.headerFrom.y != c->margins.y1);
    ShowGuide(g.footer, on && c->footer && g.footerFrom.y != c->margins.y2);
}

int32_t PRComposePages(PRComposition* c, DRcDrawMViewDSet* drawing, int32_t first, int32_t last)
{
    RecordComposition(c->context);
    PRPrintContext& division = *c->division;
    const PRPageFrame& f = c->frame;
    c->header = f.header > 0;
    c->footer = f.footer > 0;
    c->guides = PRComposedGuides{};
    if (!SourceReady(*c)) return 1;
    FollowKeptWindow(c, drawing, first);
    const int32_t left = f.margins[0], top = f.margins[1], right = f.margins[2], bottom = f.margins[3];
    const PRSize cell = f.page;
    const PRSize body{cell.width - left - right, cell.height - top - bottom - f.header - f.footer};
    if (body.width < 1 || body.height < 1) return 0;
    const int32_t across = std::max(c->across, 1), rows = std::max(c->rows, 1);
    first = std::clamp(first, division.firstPage, std::max(division.lastPage, division.firstPage));
    last = last ? std::min(last, division.lastPage) : division.lastPage;
    if (across >= 2) {
        last = first + across * rows - 1;
        if (last > division.lastPage) {
            first = std::max(division.firstPage, first - (last - division.lastPage));
            last = division.lastPage;
        }
    }
    last = std::max(last, first);

    int32_t index = PRPageFirstRecord(*c->pages, first);
    WGLRECT page{};
    for (int32_t i = first; i <= last && i <= division.pageCount; ++i) {
        const int32_t column = (i - first) % across, row = (i - first) / across;
        const int32_t x0 = column * (cell.width + c->gap), y0 = row * (cell.height + c->gap);
        page = {x0, y0, x0 + cell.width, y0 + cell.height};
        c->extent.width = std::max(c->extent.width, page.x2);
        c->extent.height = std::max(c->extent.height, page.y2);
        if (c->mode == kPRComposeGuides) AddRectangle(drawing, page, true, true);
        const WGLRECT header{x0 + left, y0 + top, page.x2 - right, y0 + top + f.header};
        const WGLRECT footer{x0 + left, page.y2 - bottom - f.footer, page.x2 - right, page.y2 - bottom};
        if (c->tables) {
            PRHFSetPage(c->tables, i + division.firstNumber - division.firstPage);
            PRHFPlaceLines(c->tables, c->styles, header, drawing, false, c->textScale);
            PRHFPlaceLines(c->tables, c->styles, footer, drawing, true, c->textScale);
        }
        if (c->mode == kPRComposeGuides) {
            c->guides.headerFrom = {header.x1, header.y2};
            c->guides.headerTo = {header.x2, header.y2};
            c->guides.footerFrom = {footer.x1, footer.y1};
            c->guides.footerTo = {footer.x2, footer.y1};
        }
        if (index >= 0) PlacePage(*c, drawing, &index, {x0 + left, y0 + top + f.header}, body);
        if (across == 1) c->margins = {page.x1 + left, page.y1 + top, page.x2 - right, page.y2 - bottom};
        if (c->mode == kPRComposeGuides) c->guides.body = AddRectangle(drawing, c->margins, false, false);
    }
    // The frames' page views show in every window of the page drawing, its print view too.
    DRReattachAllViews(drawing);
    if (c->mode == kPRComposeGuides) {
        c->guides.header = AddGuideLine(drawing, c->guides.headerFrom, c->guides.headerTo);
        c->guides.footer = AddGuideLine(drawing, c->guides.footerFrom, c->guides.footerTo);
        PRGuidesShow(c);
    }
    // A page printed to its edges still shows where it ends.
    if (!left || !top || !right || !bottom) AddRectangle(drawing, page, false, true);
    if (c->mode == kPRComposeAll) {
        division.keptFirst = first;
        division.keptMargin = kPRKeptWindow;
    }
    return 1;
}
