// The borders of a range: the edges each %Border group covers, their reading (one value and
// whether every edge agrees) and writing through the display database's border layer, the
// %Border part's property handler and the outline toggle.
#include "sheet/range/shrangeborder.h"

#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shiterator.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangedrawing.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeprops.h"

#include <algorithm>

namespace {

// Turns a property id into a set of cell edges and reads or writes those edges in the border layer
// of the owner worksheet's database. Each id gives a group and, by its lowest bit, style or
// colour; the group and the range's extent give up to four edge sets, which are clamped to the
// layer before use. Reads and writes share the geometry but differ in order, since a read reports
// the first edge it meets. The property handler and the two toggles go through the same get and
// set pair.
enum Group : uint32_t { kOutline, kGrid, kInner, kHoriz, kVert, kLeft, kRight, kTop, kBottom };

// Left edges of columns first..last over the rows, or top edges of rows first..last over the
// columns.
struct EdgeSet {
    // An edge is kept by the cell to its right or below it, so there are no right or bottom edges
    // as such. The right side of column 4 is the left edge of column 5.
    bool left;
    int32_t first, last;  // the columns (left edges) or rows (top edges) whose edges count
    int32_t from, to;  // the rows (left edges) or columns (top edges) they run over
};
struct Edges {
    // Add does not check this bound; the largest groups, an outline or the inner lines as read,
    // use four sets.
    EdgeSet sets[6];
    int count = 0;
    void Add(bool left, int32_t first, int32_t last, int32_t from, int32_t to)
    {
        // An empty span is dropped here, so callers need not test for it: the inner vertical lines
        // of a block one column wide would run from c1 + 1 to c1, and add nothing.
        if (first <= last && from <= to) sets[count++] = {left, first, last, from, to};
    }
};

// Inclusive bounds in the order sheet, column, row, which is the order the layer's blocks take.
// They are wider than the 16-bit extent, so adding 1 to a last column or row cannot wrap.
struct Block {
    int32_t s1, c1, r1, s2, c2, r2;
};

// Reorders the extent, which comes as column, row, sheet for each corner. On false the block is
// left unset and must not be used.
bool ReadBlock(TDcRange* range, Block* b)
{
    uint16_t e[6];
    if (SHGetRangeExtent(range, e) != 0) return false;
    *b = {e[2], e[0], e[1], e[5], e[3], e[4]};
    return true;
}

// The edges a group sets, left edges before top edges.
Edges WrittenEdges(Group g, const Block& b)
{
    Edges e;
    switch (g) {
    case kOutline:
        e.Add(true, b.c1, b.c1, b.r1, b.r2);
        e.Add(true, b.c2 + 1, b.c2 + 1, b.r1, b.r2);
        e.Add(false, b.r1, b.r1, b.c1, b.c2);
        e.Add(false, b.r2 + 1, b.r2 + 1, b.c1, b.c2);
        break;
    case kGrid:
        // The span takes in both outer sides: columns 2 to 4 give the left edges of columns 2 to
        // 5, which is four vertical lines.
        e.Add(true, b.c1, b.c2 + 1, b.r1, b.r2);
        e.Add(false, b.r1, b.r2 + 1, b.c1, b.c2);
        break;
    case kInner:
        // Starting one further in leaves out the outer sides: columns 2 to 4 give the left edges
        // of columns 3 and 4 only.
        e.Add(true, b.c1 + 1, b.c2, b.r1, b.r2);
        e.Add(false, b.r1 + 1, b.r2, b.c1, b.c2);
        break;
    case kHoriz:
        e.Add(false, b.r1, b.r2 + 1, b.c1, b.c2);
        break;
    case kVert:
        e.Add(true, b.c1, b.c2 + 1, b.r1, b.r2);
        break;
    case kLeft:
        e.Add(true, b.c1, b.c1, b.r1, b.r2);
        break;
    case kRight:
        e.Add(true, b.c2 + 1, b.c2 + 1, b.r1, b.r2);
        break;
    case kTop:
        e.Add(false, b.r1, b.r1, b.c1, b.c2);
        break;
    case kBottom:
        e.Add(false, b.r2 + 1, b.r2 + 1, b.c1, b.c2);
        break;
    }
    return e;
}

// The same edges in the order a read looks at them: the outline and the grid from the left
// side, the lines from the bottom (right) side, the inner lines from the last inner row (column).
Edges ReadEdges(Group g, const Block& b)
{
    Edges e;
    switch (g) {
    case kOutline:
        e.Add(true, b.c1, b.c1, b.r1, b.r2);
        e.Add(false, b.r1, b.r1, b.c1, b.c2);
        e.Add(true, b.c2 + 1, b.c2 + 1, b.r1, b.r2);
        e.Add(false, b.r2 + 1, b.r2 + 1, b.c1, b.c2);
        return e;
    case kGrid:
        e.Add(true, b.c1, b.c1, b.r1, b.r2);
        break;
    case kInner:
        // Without this test a block of one row would add the top edge of that row, which belongs
        // to the outline and not to the inner lines. The columns below need the same test.
        if (b.r1 < b.r2) e.Add(false, b.r2, b.r2, b.c1, b.c2);
        e.Add(false, b.r1 + 1, b.r2, b.c1, b.c2);
        if (b.c1 < b.c2) e.Add(true, b.c2, b.c2, b.r1, b.r2);
        e.Add(true, b.c1 + 1, b.c2, b.r1, b.r2);
        return e;
    case kHoriz:
        e.Add(false, b.r2 + 1, b.r2 + 1, b.c1, b.c2);
        break;
    case kVert:
        e.Add(true, b.c2 + 1, b.c2 + 1, b.r1, b.r2);
        break;
    default:
        break;
    }
    Edges w = WrittenEdges(g, b);
    // The whole group follows the edge put in front, so that edge is looked at twice. This is
    // harmless, as it only gets compared with its own value.
    for (int i = 0; i < w.count; ++i) e.sets[e.count++] = w.sets[i];
    return e;
}

bool IsBorderId(uint32_t id) { return id >= kSHPropOutlineBorderStyle && id <= kSHPropBottomBorderColor; }
bool IsColour(uint32_t id) { return id & 1; }
// Each group has two neighbouring ids, style then colour, so the enum must keep the order of the
// ids. An offset of 5 gives 5 >> 1 = 2, kInner, and the odd id means its colour.
Group GroupOf(uint32_t id) { return Group(((id - kSHTraitBorder) & 0x1F) >> 1); }

// For left edges first and last are columns, for top edges they are rows, so the two pairs swap
// places here.
SHCadbBlock SetBlock(const EdgeSet& set, int32_t s1, int32_t s2)
{
    return set.left ? SHBlock(s1, set.first, set.from, s2, set.last, set.to)
                    : SHBlock(s1, set.from, set.first, s2, set.to, set.last);
}

// The edges of a set that the layer holds (one column and one row beyond the sheet).
bool ClampToLayer(SHcCadbBorderLayer* layer, SHCadbBlock* b)
{
    b->pair[1][1] = std::min(b->pair[1][1], int32_t(layer->Columns()) - 1);
    b->pair[2][1] = std::min(b->pair[2][1], int32_t(layer->Rows()) - 1);
    return b->pair[1][0] <= b->pair[1][1] && b->pair[2][0] <= b->pair[2][1];
}

SHcCADB* CadbOf(TDcRange* range)
{
    // Null when the range has no owner worksheet; both the getter and the setter then leave early.
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    return ws ? ws->cadb : nullptr;
}

}  // namespace

uint32_t SHBorderEdgeCode(uint32_t style)
{
    return style >= kSHBorderThin && style <= kSHBorderNone + 8 ? style - kSHBorderNone : 0;
}

uint32_t SHGetRangeBorder(TDcRange* range, uint32_t id, uint32_t* value, bool translate)
{
    Block b;
    SHcCADB* cadb = CadbOf(range);
    bool colour = IsColour(id);
    const uint32_t none = colour ? kSHBorderDefaultColor : 0;
    *value = !colour && translate ? kSHBorderNone : none;
    // A range that cannot be read answers 0, as mixed edges do, but the value already holds the
    // "none" answer by now.
    if (!IsBorderId(id) || !cadb || !cadb->borderLayer || !ReadBlock(range, &b)) return 0;
    Edges edges = ReadEdges(GroupOf(id), b);
    // A group without edges, such as the inner lines of a single cell, never clears first and so
    // reads as uniform with no line.
    bool first = true, uniform = true;
    uint32_t seen = none;
    for (int i = 0; i < edges.count && uniform; ++i) {
        SHCadbBlock block = SetBlock(edges.sets[i], b.s1, b.s2);
        if (!ClampToLayer(cadb->borderLayer, &block)) continue;
        const uint32_t kind = edges.sets[i].left ? (colour ? kSHBorderLeftColorKind : kSHBorderLeftLineKind)
                                                 : (colour ? kSHBorderTopColorKind : kSHBorderTopLineKind);
        SHCellIterator runs(cadb->borderLayer, block);
        while (SHcCadbNode* run = runs.Next()) {
            uint32_t v = SHGetCellAttr(cadb->namedStyles, static_cast<SHcCadbBorderEntry*>(run), kind);
            // The style mask also drops the 0xC0 that a write adds: thin is written as 1 | 0xC0 =
            // 0xC1, read back as 1 and translated to 257.
            v &= colour ? 0xFF : 0xF;
            if (first) {
                seen = v;
                first = false;
            } else if (v != seen) {
                uniform = false;
                break;
            }
        }
    }
    *value = !colour && translate ? kSHBorderNone + seen : seen;
    return uniform ? 1 : 0;
}

void SHSetRangeBorder(TDcRange* range, uint32_t id, uint32_t value)
{
    Block b;
    SHcCADB* cadb = CadbOf(range);
    if (!IsBorderId(id) || !cadb || !cadb->borderLayer || !ReadBlock(range, &b)) return;
    SHcCadbBorderLayer* layer = cadb->borderLayer;
    const bool colour = IsColour(id);
    if (colour && value != kSHBorderDefaultColor) {
        // A colour needs a line to show on: a group without one gets a thin line first.
        uint32_t line = 0;
        // Only a group that agrees on having no line gets one; mixed lines stay as they are. The
        // nested set has to finish before the work block is set below, because it sets and drops
        // its own.
        if (SHGetRangeBorder(range, id - 1, &line, false) && line == 0)
            SHSetRangeBorder(range, id - 1, kSHBorderThin);  // which announces the style
    }
    // One column and row more than the range, because its right and bottom edges are held by the
    // cells beyond it. DropWorkBlock must follow once the edges are set.
    layer->SetWorkBlock(uint32_t(b.s1), uint32_t(b.c1), uint32_t(b.r1), uint32_t(b.s2), uint32_t(b.c2) + 1,
                        uint32_t(b.r2) + 1);
    const uint32_t v = colour ? value & 0xFF : SHBorderEdgeCode(value) | 0xC0;
    Edges edges = WrittenEdges(GroupOf(id), b);
    for (int i = 0; i < edges.count; ++i) {
        const EdgeSet& set = edges.sets[i];
        SHBorderUpdate update =
            set.left
                ? SHBorderUpdate{0xCF000000, colour ? kSHBorderLeftColorKind : kSHBorderLeftLineKind, v, 0}
                : SHBorderUpdate{0x0000CF00, colour ? kSHBorderTopColorKind : kSHBorderTopLineKind, v, 0};
        SHCadbBlock block = SetBlock(set, b.s1, b.s2);
        if (ClampToLayer(layer, &block)) layer->SetByKind(block, update, true, true);
    }
    layer->DropWorkBlock();
    VRDNotifyPropertyChanged(id);
    // Taking the line away also announces the colour, whose id is the next one.
    if (!colour && value == kSHBorderNone) VRDNotifyPropertyChanged(id + 1);
}

void SHRangeBorderProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    const bool locked = ws && SHDocumentReadOnly(ws);
    if (mode == kSHModeGet) {
        uint32_t v = 0;
        bool uniform = SHGetRangeBorder(range, id, &v, true) != 0;
        TKValueSet(value, uint16_t(v), kTKValShort);
        // This assignment replaces all flags, so the read-only mark has to come after it.
        value->flags = uniform ? 0 : kTKValMixed;
        if (locked) SHValueMarkReadOnly(value);
        return;
    }
    // The report raises, so a locked layout is not written to.
    if (locked) TKReportError(kSHErrReadOnly, nullptr, nullptr, nullptr, 0, 0);
    SHSetRangeBorder(range, id, uint16_t(value->payload));
    Block b;
    if (ws && ws->cadb->borderLayer && ReadBlock(range, &b))
        ws->cadb->borderLayer->UpdateRect(b.c1, b.r1, b.s1, b.c2 + 1, b.r2 + 1, b.s2);
}

void SHRangeToggleOutline(TDcRange* range)
{
    uint32_t style = 0;
    // An outline whose edges differ counts as not set, so the first toggle makes it thin all round
    // and the next one removes it.
    if (SHGetRangeBorder(range, kSHPropOutlineBorderStyle, &style, true) && style != kSHBorderNone) {
        SHSetRangeBorder(range, kSHPropOutlineBorderStyle, kSHBorderNone);
        return;
    }
    SHSetRangeBorder(range, kSHPropOutlineBorderStyle, kSHBorderThin);
    SHSetRangeBorder(range, kSHPropOutlineBorderColor, kSHBorderDefaultColor);
}

void SHRangeToggleShadow(TDcRange* range)
{
    constexpr uint32_t kShadowFrame = 1;
    TKValue value;
    TKValueInitRecord(&value);
    SHRangeDesignerFrameProperty(range, &value, kSHPropDesignerFrameStyle, kSHModeGet);
    // The number has to be taken out before the value is cleared.
    const bool shadow = TKValueLong(&value) == int32_t(kShadowFrame);
    TKValueClear(&value);
    if (shadow) {
        SHSetRangeDesignerFrame(range, kSHPropShowDesignerFrame, 0, kTKValBool);
        SHSetRangeBorder(range, kSHPropOutlineBorderStyle, kSHBorderNone);
        return;
    }
    SHSetRangeDesignerFrame(range, kSHPropDesignerFrameStyle, kShadowFrame, kTKValLong);
    SHSetRangeDesignerFrame(range, kSHPropDesignerFrameColor, kSHBorderDefaultColor, kTKValLong);
    // The style and colour set above are other properties, so the change in whether the frame
    // shows is announced here.
    VRDNotifyPropertyChanged(kSHPropShowDesignerFrame);
    SHSetRangeBorder(range, kSHPropOutlineBorderStyle, kSHBorderThin);
    SHSetRangeBorder(range, kSHPropOutlineBorderColor, kSHBorderDefaultColor);
}
