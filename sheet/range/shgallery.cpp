// SetGalleryStyle: the nine part ranges of a range and the steps of each gallery style.
#include "sheet/range/shgallery.h"

#include "cellengine/cefmtword.h"
#include "cellengine/ceformatintl.h"
#include "cellengine/ceformattool.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrangestyle.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shclearparts.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeborder.h"
#include "sheet/range/shrangedrawing.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

namespace {

// Style elements the steps set.
constexpr uint16_t kFaceElement = 2;
constexpr uint16_t kAlignElement = 12;
constexpr uint16_t kTextElement = 14;
constexpr uint16_t kBackElement = 23;
constexpr uint16_t kTypefaceElement = 35;
constexpr uint16_t kElement40 = 40;
constexpr intptr_t kAlignLeft = 1, kAlignRight = 2;
constexpr int32_t kCountryJapan = 81, kCountryKorea = 82;

// Serif, sans, and the Korean serif and sans faces.
constexpr std::array<const char*, 4> kFaces = {"Tms Rmn", "Helvetica", "\xEA\xB6\x81\xEC\x84\x9C",
                                               "\xEA\xB5\xB4\xEB\xA6\xBC"};

// Run handles the steps that work on one target. The border steps from kLeft to kHorizontal all
// end in its default case, and the last three go to Band instead, which finds its own rows.
enum Op : uint8_t {
    kSerif,
    kSans,
    kFace,
    kText,
    kBack,
    kE40,
    kSize,
    kLeft,
    kRight,
    kTop,
    kBottom,
    kOutline,
    kHorizontal,
    kFormat,
    kFormatFirstRow,  // skipped for the comma format of country 81
    kFrame,  // the designer frame's style, then its colour
    kAlternating,  // the body's rows: bottom lines coloured 0 and 159 in turn
    kStriped,  // the body's rows two at a time: background 36, then nothing
    kRuled,  // the body's rows: a thin bottom line each
};
constexpr uint16_t kKeep = 0xFFFF;  // a border step that leaves the colour

// Targets: the parts 0 to 8 by bit, the whole range as bit 9 (band steps have none).
constexpr uint16_t P(std::initializer_list<int> parts)
{
    // Part p sets bit p, so P({1, 2}) is 2 | 4 = 6. Parts are numbered row by row: 0 to 2 along
    // the top, 3 to 5 in the middle, 6 to 8 along the bottom.
    uint16_t m = 0;
    for (int p : parts) m = uint16_t(m | 1u << p);
    return m;
}
constexpr uint16_t W = 1u << 9;

// One instruction of a style. The meaning of a depends on op: a face, colour, size, border style
// or frame style. Only border steps and kFrame read b, as the colour; {W, kRight, 259, 159} is
// style 259 in colour 159. The steps of a table run in order, so a later one overrides what an
// earlier one set on the same cells.
struct Step {
    uint16_t targets;
    Op op;
    uint16_t a = 0, b = kKeep;
};

// clang-format off
constexpr Step k256[] = {
    {W, kSerif}, {W, kBack, 95}, {W, kRight, 259, 159}, {W, kBottom, 259, 159}, {W, kLeft, 259, 0},
    {W, kTop, 259, 0}, {P({0}), kSize, 18}, {P({1, 2, 3}), kFace, 1}, {P({4}), kRight, 259, 0},
    {P({4}), kBottom, 259, 0}, {P({4}), kLeft, 259, 159}, {P({4}), kTop, 259, 159},
    {P({5, 6, 7, 8}), kFace, 1}};
// The band step has no targets because Band works out the body rows from the extent. It follows
// the whole-range borders so that its bottom lines replace theirs in the body.
constexpr Step k257[] = {
    {W, kSerif}, {W, kBack, 95}, {W, kRight, 259, 159}, {W, kBottom, 259, 159}, {W, kLeft, 259, 0},
    {W, kTop, 259, 0}, {P({0}), kFace, 1}, {P({0}), kBottom, 259, 159}, {P({0}), kSize, 18},
    {P({1, 2}), kBottom, 259, 159}, {0, kAlternating}, {P({6}), kFace, 1}};
constexpr Step k258[] = {
    {W, kSans}, {P({0}), kBack, 116}, {P({0}), kFace, 1}, {P({0}), kText, 0}, {P({0}), kSize, 18},
    {P({1, 2}), kBack, 116}, {P({1, 2}), kFace, 1}, {P({1, 2}), kText, 0}, {P({3}), kFace, 2},
    {0, kStriped}, {P({6}), kFace, 1}, {P({6}), kBack, 116}, {P({6}), kText, 0}, {P({7, 8}), kBack, 116},
    {P({7, 8}), kText, 0}};
// The frame step comes with W, since it dresses the range as a whole and not a part.
constexpr Step k259[] = {
    {W, kSerif}, {W, kText, 186}, {P({0}), kFace, 1}, {P({0}), kSize, 18}, {P({1, 2}), kFace, 5},
    {P({1, 2}), kSize, 14}, {P({3}), kFace, 2}, {P({5}), kFace, 1}, {P({6, 7, 8}), kFace, 1},
    {P({6, 7, 8}), kSize, 14}, {W, kFrame, 13, 95}};
constexpr Step k260[] = {
    {W, kSerif}, {W, kSize, 12}, {P({0}), kFace, 1}, {P({0}), kSize, 18}, {P({1, 2}), kFace, 1},
    {P({3}), kFace, 2}, {P({6}), kFace, 1}, {P({6}), kSize, 14}, {W, kFrame, 14, 174}};
constexpr Step k261[] = {
    {W, kSerif}, {W, kSize, 12}, {P({0}), kFace, 1}, {P({0}), kBack, 188}, {P({0}), kText, 0},
    {P({0}), kSize, 18}, {P({1, 2}), kFace, 1}, {P({1, 2}), kBack, 188}, {P({1, 2}), kText, 0},
    {P({3, 6}), kFace, 1}, {P({3, 6}), kBack, 95}, {P({7, 8}), kFormat}, {W, kFrame, 12, 118}};
constexpr Step k262[] = {{W, kSerif}, {W, kBack, 18}, {W, kSize, 12}, {P({0}), kSize, 18}, {W, kFrame, 4, 18}};
constexpr Step k263[] = {
    {W, kSans}, {W, kSize, 12}, {W, kText, 186}, {W, kTop, 257, 172}, {W, kBottom, 257, 172},
    {P({0}), kFace, 1}, {P({0}), kBottom, 259, 172}, {P({0}), kSize, 18}, {P({1, 2}), kFace, 1},
    {P({1, 2}), kBottom, 259, 172}, {P({3}), kFace, 2}, {P({6}), kTop, 259, 172}, {P({6}), kFace, 1},
    {P({7, 8}), kTop, 259, 172}};
constexpr Step k264[] = {
    {W, kSerif}, {W, kSize, 12}, {P({0}), kFace, 1}, {P({0}), kBack, 118}, {P({0}), kSize, 18},
    {P({1, 2}), kFace, 1}, {P({1, 2}), kBack, 118}, {P({3}), kFace, 1}, {P({6}), kFace, 1},
    {P({6}), kBack, 118}, {P({6}), kSize, 18}, {P({7, 8}), kBack, 118}};
constexpr Step k265[] = {
    {W, kSerif}, {W, kSize, 12}, {P({0}), kFace, 1}, {P({0}), kBack, 186}, {P({0}), kText, 0},
    {P({0}), kE40, 47}, {P({0}), kSize, 14}, {P({0}), kBottom, 257, 239}, {P({1, 2}), kFace, 1},
    {P({1, 2}), kBack, 186}, {P({1, 2}), kText, 0}, {P({1, 2}), kSize, 14}, {P({1, 2}), kBottom, 257, 239},
    {W, kFrame, 1, 239}, {W, kOutline, 257, 239}};
// The bottom steps here give no b, so they set the line style and leave the colour alone. Parts 4
// and 5 get the number format in their first row only, parts 7 and 8 throughout.
constexpr Step k266[] = {
    {W, kSans}, {W, kHorizontal, 257, 239}, {P({0}), kFace, 1}, {P({0}), kBottom, 257}, {P({0}), kSize, 18},
    {P({1, 2}), kFace, 1}, {P({1, 2}), kBottom, 257}, {P({3}), kFace, 2}, {P({5}), kFace, 1}, {0, kRuled},
    {P({4, 5}), kFormatFirstRow}, {P({6}), kFace, 1}, {P({7, 8}), kFace, 1}, {P({7, 8}), kFormat}};
constexpr Step k267[] = {
    {W, kSans}, {W, kHorizontal, 257, 239}, {W, kBottom, 259}, {W, kSize, 12}, {P({0}), kFace, 1},
    {P({0}), kBack, 95}, {P({0}), kBottom, 257}, {P({1, 2}), kBack, 95}, {P({1, 2}), kFace, 1},
    {P({1, 2}), kBottom, 257}, {0, kRuled}};
constexpr Step k268[] = {
    {W, kSerif}, {W, kTop, 259}, {W, kBottom, 259}, {W, kSize, 12}, {P({0}), kFace, 1},
    {P({0}), kBottom, 257}, {P({0}), kSize, 18}, {P({1, 2}), kFace, 1}, {P({1, 2}), kBottom, 257},
    {P({3}), kBottom, 258}, {P({3}), kFace, 1}, {P({4, 5}), kBottom, 258}, {P({4, 5}), kFormatFirstRow},
    {P({6}), kFace, 1}, {P({7, 8}), kFormat}};
constexpr Step k269[] = {
    {W, kSerif}, {W, kSize, 12}, {P({0}), kFace, 1}, {P({0}), kSize, 18}, {P({1, 2}), kFace, 5},
    {P({3}), kFace, 1}, {P({4, 5}), kFormatFirstRow}, {P({6}), kFace, 1}, {P({7, 8}), kFace, 257},
    {P({7, 8}), kFormat}};
// clang-format on

constexpr std::array<std::span<const Step>, kSHGalleryLast - kSHGalleryFirst + 1> kStyles = {
    k256, k257, k258, k259, k260, k261, k262, k263, k264, k265, k266, k267, k268, k269};

// The style and colour properties of a border step's edge group.
struct BorderIds {
    uint32_t style, color;
};
// The default stands for kHorizontal, the one remaining border op that Run sends here.
BorderIds BorderOf(Op op)
{
    switch (op) {
    case kLeft:
        return {kSHPropLeftBorderStyle, kSHPropLeftBorderColor};
    case kRight:
        return {kSHPropRightBorderStyle, kSHPropRightBorderColor};
    case kTop:
        return {kSHPropTopBorderStyle, kSHPropTopBorderColor};
    case kBottom:
        return {kSHPropBottomBorderStyle, kSHPropBottomBorderColor};
    case kOutline:
        return {kSHPropOutlineBorderStyle, kSHPropOutlineBorderColor};
    default:
        return {kSHPropHorizBorderStyle, kSHPropHorizBorderColor};
    }
}

struct RangeDelete {
    void operator()(SHcRange* r) const { delete r; }
};
using PartRange = std::unique_ptr<SHcRange, RangeDelete>;

// Applies one style to one range. The constructor cuts the range into parts, Prepare sets the
// neutral base and Apply runs the style's steps over it, so they must be called in that order.
// Each part is kept in two forms over the same cells: a range object for the border and frame
// properties, and a block for the renderer and the text requests.
class Gallery {
public:
    Gallery(TDcRange* range, SHcMVDS* ws, const uint16_t e[6]) : range_(range), ws_(ws)
    {
        // The extent holds first column, row and sheet, then last column, row and sheet, so e[i]
        // and e[i + 3] belong together.
        std::copy(e, e + 6, e_);
        cols_ = e[3] - e[0] + 1;
        rows_ = e[4] - e[1] + 1;
        country_ = CEIntlSettings()->country;
        MakeParts();
    }

    // Steps 4 and 5: no background, the first column left-aligned and the rest right.
    void Prepare()
    {
        Element(Whole(), kBackElement, 0);
        for (int p = 0; p < 9; ++p)
            if (parts_[size_t(p)])
                Element(partBlocks_[size_t(p)], kAlignElement, p % 3 == 0 ? kAlignLeft : kAlignRight);
    }

    void Apply(uint32_t style)
    {
        // This also keeps the table index in range: style 260 picks entry 4, which is k260.
        if (style < kSHGalleryFirst || style > kSHGalleryLast) return;
        MakeFormatRecord();
        for (const Step& step : kStyles[style - kSHGalleryFirst]) {
            // Band steps are taken out here because their empty target mask would match neither
            // the whole range nor a part.
            if (step.op == kAlternating || step.op == kStriped || step.op == kRuled) {
                Band(step.op);
                continue;
            }
            if (step.targets & W) Run(step, range_, Whole());
            for (int p = 0; p < 9; ++p)
                if ((step.targets & 1u << p) && parts_[size_t(p)])
                    Run(step, parts_[size_t(p)].get(), partBlocks_[size_t(p)]);
        }
    }

private:
    // The part's columns and rows (Data model of the gallery), every sheet of the range.
    bool PartExtent(int p, uint16_t out[6]) const
    {
        // Part 5 is row position 1, column position 2: the middle rows of the last column. A
        // middle needs at least three columns or rows and a far edge at least two, so a single
        // column counts as the left edge and a single row as the top. Columns 2 to 6 split into 2,
        // 3 to 5 and 6.
        const int rowPos = p / 3, colPos = p % 3;
        if (colPos == 1 && cols_ < 3) return false;
        if (colPos == 2 && cols_ < 2) return false;
        if (rowPos == 1 && rows_ < 3) return false;
        if (rowPos == 2 && rows_ < 2) return false;
        auto span = [](int pos, uint16_t first, uint16_t last, uint16_t* a, uint16_t* b) {
            *a = pos == 0 ? first : pos == 1 ? uint16_t(first + 1) : last;
            *b = pos == 0 ? first : pos == 1 ? uint16_t(last - 1) : last;
        };
        span(colPos, e_[0], e_[3], &out[0], &out[3]);
        span(rowPos, e_[1], e_[4], &out[1], &out[4]);
        out[2] = e_[2];
        out[5] = e_[5];
        return true;
    }
    void MakeParts()
    {
        for (int p : {0, 6, 3, 8, 2, 5, 1, 7, 4}) {
            uint16_t x[6];
            if (!PartExtent(p, x)) continue;
            parts_[size_t(p)] = PartRange(SHRangeOver(range_->Record(), x, 0));
            // SHBlock takes sheet, column, row, while the extent is ordered column, row, sheet;
            // hence the reordered indices.
            partBlocks_[size_t(p)] = SHBlock(x[2], x[0], x[1], x[5], x[3], x[4]);
        }
    }
    SHCadbBlock Whole() const { return SHBlock(e_[2], e_[0], e_[1], e_[5], e_[3], e_[4]); }
    // Index 0 or 1 picks serif or sans and country 82 adds 2, so sans there is entry 3.
    const char* Face(bool sans) const { return kFaces[size_t(sans) + (country_ == kCountryKorea ? 2 : 0)]; }

    // The comma format without decimals for country 81, else the currency format.
    void MakeFormatRecord()
    {
        if (country_ == kCountryJapan) {
            format_ = {0x7F, 0x40, 0, 0};
            haveFormat_ = true;
            return;
        }
        CENumberFormatTool* tool = CENumberFormatToolGet();
        // Without the tool there is no format record, and the format steps then do nothing.
        haveFormat_ = tool != nullptr;
        if (tool)
            format_ = {kSHNumberFormatMask, 0x80000000u | tool->FormatCode(kUFCategoryCurrencies) << 16, 0,
                       0};
    }

    void Element(const SHCadbBlock& b, uint16_t element, intptr_t value)
    {
        // The value is a plain number for most elements but a pointer to the name for the
        // typeface, which is why it is pointer-sized.
        ws_->renderer->RectOp(b, element, value);
    }
    void Border(TDcRange* r, Op op, uint16_t style, uint16_t color)
    {
        BorderIds ids = BorderOf(op);
        SHSetRangeBorder(r, ids.style, style);
        // Colour 0 is a real colour that several styles use, so leaving the colour alone needs the
        // separate value kKeep.
        if (color != kKeep) SHSetRangeBorder(r, ids.color, color);
    }

    // r and b must cover the same cells: border and frame steps use r, all the others b.
    void Run(const Step& step, TDcRange* r, const SHCadbBlock& b)
    {
        switch (step.op) {
        case kSerif:
        case kSans:
            // The names in kFaces have static storage, so the pointer stays valid after this call.
            Element(b, kTypefaceElement, reinterpret_cast<intptr_t>(Face(step.op == kSans)));
            break;
        case kFace:
            Element(b, kFaceElement, step.a);
            break;
        case kText:
            Element(b, kTextElement, step.a);
            break;
        case kBack:
            Element(b, kBackElement, step.a);
            break;
        case kE40:
            Element(b, kElement40, step.a);
            break;
        // The size is not set through Element like the other text attributes but sent as a text
        // style request, which takes its number in a TKValue.
        case kSize: {
            TKValue v;
            TKValueInitRecord(&v);
            TKValueSet(&v, step.a, kTKValLong);
            SHRangeTextStyleRequest(ws_, b, &v, kCEFontSize, kSHRequestObject);
            break;
        }
        case kFormat:
            if (haveFormat_) ws_->renderer->ApplyBlockFormat(b, format_);
            break;
        case kFormatFirstRow:
            if (haveFormat_ && country_ != kCountryJapan) {
                SHCadbBlock first = b;
                // Works on a copy whose row pair is shrunk to its first row: rows 3 to 9 become 3
                // to 3. The stored block of the part stays whole for later steps.
                first.pair[2][1] = first.pair[2][0];
                ws_->renderer->ApplyBlockFormat(first, format_);
            }
            break;
        case kFrame:
            SHSetRangeDesignerFrame(r, kSHPropDesignerFrameStyle, step.a, kTKValLong);
            SHSetRangeDesignerFrame(r, kSHPropDesignerFrameColor, step.b, kTKValLong);
            break;
        default:
            Border(r, step.op, step.a, step.b);
            break;
        }
    }

    // The body band: rows r0+1 .. r1-1 over every column, when the range has a left edge.
    void Band(Op op)
    {
        // Fewer than three rows leave no body between the first and last row. The test must come
        // before the subtraction below, which for a single row 0 would wrap to 65535.
        if (rows_ < 3) return;
        const uint16_t firstBody = uint16_t(e_[1] + 1), lastBody = uint16_t(e_[4] - 1);
        if (op == kStriped) {
            // Two rows get the background and the next two are left as they are: a body of rows 1
            // to 8 colours 1 to 2 and 5 to 6. The min stops a last odd row from colouring the
            // bottom row too: for rows 1 to 5 the second stripe is row 5 alone.
            for (uint32_t r = firstBody; r <= lastBody; r += 4)
                Element(SHBlock(e_[2], e_[0], int32_t(r), e_[5], e_[3],
                                int32_t(std::min<uint32_t>(r + 1, lastBody))),
                        kBackElement, 36);
            return;
        }
        for (uint32_t r = firstBody; r <= lastBody; ++r) {
            const uint16_t x[6] = {e_[0], uint16_t(r), e_[2], e_[3], uint16_t(r), e_[5]};
            // Borders are set through a range object, so each row gets a temporary one, released
            // at the end of its pass.
            PartRange row(SHRangeOver(range_->Record(), x, 0));
            if (op == kRuled)
                Border(row.get(), kBottom, 257, kKeep);
            else
                Border(row.get(), kBottom, 259, (r - firstBody) % 2 ? 159 : 0);
        }
    }

    // The range and the worksheet are borrowed and must outlive the Gallery; only the part ranges
    // are owned.
    TDcRange* range_;
    SHcMVDS* ws_;
    uint16_t e_[6];
    int cols_ = 0, rows_ = 0;
    int32_t country_ = 0;
    // Null where the range is too small to have the part. This is the test for existence, and
    // partBlocks_ may be used only where it passes.
    std::array<PartRange, 9> parts_;
    std::array<SHCadbBlock, 9> partBlocks_{};  // the block of each part that exists
    SHFormatChange format_{};
    // format_ has a meaning only while this is true.
    bool haveFormat_ = false;
};

}  // namespace

void SHRangeSetGalleryStyle(TDcRange* range, uint32_t style)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    uint16_t e[6];
    if (!ws || SHGetRangeExtent(range, e) != 0)
        TKReportError(kSHErrUnresolvable, nullptr, nullptr, nullptr, 0, 0);
    SHcCADB* cadb = ws->cadb;
    // Leaves before anything is cleared, so a sheet that cannot take a style keeps the look it
    // has. Gallery relies on this test and uses the renderer unchecked.
    if (!ws->renderer || !cadb->styleLayer) return;
    {
        Gallery gallery(range, ws, e);
        TKValue clear;
        TKValueInitRecord(&clear);
        TKValueSet(&clear, kSHClearStyles | kSHClearFormats | kSHClearBorders, kTKValLong);
        // Clearing has to come before the steps, or it would remove the formats and borders they
        // set. Prepare follows for the same reason: its background 0 and its alignment are a base
        // that the style's own steps may override.
        SHRangeClearByParts(range, &clear, 1);
        gallery.Prepare();
        gallery.Apply(style);
    }
    // The layers are brought up to date once over the full extent, after all steps and after the
    // scope above has released the part ranges. The border layer may be absent.
    cadb->styleLayer->UpdateRect(e[0], e[1], e[2], e[3], e[4], e[5]);
    cadb->formatLayer->UpdateRect(e[0], e[1], e[2], e[3], e[4], e[5]);
    if (cadb->borderLayer) cadb->borderLayer->UpdateRect(e[0], e[1], e[2], e[3], e[4], e[5]);
    // The fit comes last because the faces, sizes and number formats just applied change how wide
    // the texts are.
    SHFitColumnWidths(range, 1, true);
}
