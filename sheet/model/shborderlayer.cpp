// The border layer and its entries: the update records by kind with the normalisation of
// edges that lost both defined flags, the uses of the named styles edges refer to, the split
// of a formatted block by its work block, cell copies, attribute lookups and frame marks.
#include "sheet/model/shborderlayer.h"

#include "framework/kernel/tknew.h"
#include "sheet/model/shiterator.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shstream.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kDateLineStylesSwapped = 960829;  // earlier files swapped line styles 2 and 3
constexpr uint32_t kKeepAnonymous = 0x7FFF;  // kind 10: drop references to anonymous styles
constexpr uint32_t kIndexBits = 0x7FFF;
constexpr uint32_t kLinesMarksFlags = 0xFF00FF00;  // no bit set: the entry is the default
// In each half of a word, bits 0 to 7 are the colour, 8 to 11 the line, 12 and 13 the marks, 14
// and 15 the defined flags; the low half is the top edge, the high half the left. This mask leaves
// the marks out.
constexpr uint32_t kNoMarks = 0xCFFFCFFF;

uint16_t Mode(bool undo) { return undo ? kTKUndoMode : 0; }

SHNamedStyleTable* StylesOf(SHcCadbComponent* c) { return static_cast<SHcCadbBorderLayer*>(c)->styles; }

void SetWord(uint32_t* field, uint32_t value, bool undo)
{
    if (*field != value) *TKUndoSaveWord(field, Mode(undo)) = value;
}

const SHNamedStyle* StyleOf(const SHNamedStyleTable* styles, uint32_t ref)
{
    uint32_t index = ref & kIndexBits;
    return index ? styles->Entry(index) : nullptr;
}
bool Named(const SHNamedStyleTable* styles, uint32_t ref)
{
    const SHNamedStyle* e = StyleOf(styles, ref);
    return e && e->name[0];
}

// The references of both edges change: each new style gains a use, each old one loses one.
void HandOver(SHNamedStyleTable* styles, uint32_t from, uint32_t to, bool undo)
{
    for (uint32_t shift : {0u, 16u}) {
        // The side flag is masked off, so an edge that merely changes side moves no use. From
        // 0x00030005 to 0x00030007 the left 3 is skipped, style 7 gains a use and style 5 loses
        // one. Index 0, no style, is passed on to Use and Release as well.
        uint32_t a = (from >> shift) & kIndexBits, b = (to >> shift) & kIndexBits;
        if (a == b) continue;
        styles->Use(b, undo);
        styles->Release(a, undo);
    }
}

// Kinds 1 and 3: the line style and the marks and flags of one edge (shift 24 left, 8 top).
void LineKind(uint32_t* word, uint32_t mask, uint32_t value, uint32_t shift)
{
    uint32_t m = mask & (0xFFu << shift);
    const uint32_t flags = 0xC0u << shift, line = 0x0Fu << shift;
    // A value without a line takes away the flags named by the mask and writes the marks alone.
    // The old line bits stay here; Normalise clears them once both flags of the edge are gone.
    if (!(value & 0xF)) {
        *word &= ~(m & flags);
        m &= ~(flags | line);
    }
    *word = (*word & ~m) | ((value << shift) & m);
}

// Kinds 4 and 5: an edge refers to a named style (shift 16 left, 0 top).
void StyleKind(const SHNamedStyleTable* styles, uint32_t* word, uint32_t* refs, uint32_t mask, uint32_t value,
               uint32_t shift)
{
    // Taking a style away works on a named one alone: an edge with no style or an anonymous one
    // keeps what it has.
    if (!(value & kIndexBits) && !Named(styles, (*refs >> shift) & 0xFFFF)) return;
    *refs = (*refs & ~(0xFFFFu << shift)) | ((value & 0xFFFF) << shift);
    // Colour and line are filled with ones, the marks cleared, and the flags come from the mask,
    // not the value. A top edge given style 5 with mask 0x4000 ends with 0x4FFF in its half of the
    // word.
    const uint32_t colour = 0xFFu << shift, line = 0xFu << (shift + 8), marks = 0x3u << (shift + 12),
                   flags = 0x3u << (shift + 14);
    *word = (*word & ~(colour | line | marks | flags)) | colour | line | (mask & flags);
}

// Kind 10: both edges at once; kind 8 is the same without the marks.
void GeneralKind(const SHNamedStyleTable* styles, uint32_t* word, uint32_t* refs, uint32_t m, uint32_t v,
                 uint32_t r)
{
    // A mask without either left flag (bits 30 and 31) leaves the left half of the word alone,
    // whatever else it names; the test on 0xC000 below does so for the top.
    if (m < 0x40000000) m &= 0x0000FFFF;
    if (!(v & 0x3F000000)) {
        *word &= ~(m & 0xC0000000);
        // With m 0xC000C000 and v 0, the left flags go and m becomes 0x0000C000, then the top
        // flags go and m becomes 0. Lines, colours and references are then left for Normalise to
        // reset.
        m &= 0x3000FFFF;
    }
    if (!(m & 0xC000)) m &= 0xFFFF0000;
    if (!(v & 0xFF00)) {
        *word &= ~(m & 0xC000);
        m &= ~0x0000CFFFu;
    }
    *word = (*word & ~m) | (m & v);
    uint32_t top = *refs & 0xFFFF, left = *refs >> 16;
    // 0x7FFF as the whole of r drops the anonymous references of both edges; in one half it keeps
    // that edge's reference. So 0x7FFF0012 leaves left as it is and sets top to 0x12, provided m
    // still holds a top flag.
    if (r == kKeepAnonymous) {
        if ((top & kIndexBits) && !Named(styles, top)) top = 0;
        if ((left & kIndexBits) && !Named(styles, left)) left = 0;
    } else {
        if ((m & 0xC0000000) && (r >> 16) != kKeepAnonymous) left = r >> 16;
        if ((m & 0xC000) && (r & 0xFFFF) != kKeepAnonymous) top = r & 0xFFFF;
    }
    *refs = left << 16 | top;
}

// An edge without either defined flag is back to the default; its marks stay.
void Normalise(uint32_t* word, uint32_t* refs)
{
    if (!(*word & (kSHBorderLeftOwn | kSHBorderLeftRight))) {
        *word = (*word & ~(kSHBorderLeftColor | kSHBorderLeftLine)) | kSHBorderDefaultColor << 16;
        *refs &= 0xFFFF;
    }
    if (!(*word & (kSHBorderTopOwn | kSHBorderTopBelow))) {
        *word = (*word & ~(kSHBorderTopColor | kSHBorderTopLine)) | kSHBorderDefaultColor;
        *refs &= 0xFFFF0000;
    }
}

// Works on the caller's copies and counts no uses of styles; the caller must hand the references
// over. An unknown kind returns before Normalise and changes nothing.
void ApplyKind(const SHNamedStyleTable* styles, const SHBorderUpdate& u, uint32_t* word, uint32_t* refs)
{
    switch (u.kind) {
    case kSHBorderLeftColorKind:
        *word = (*word & ~kSHBorderLeftColor) | (u.value & 0xFF) << 16;
        break;
    case kSHBorderLeftLineKind:
        LineKind(word, u.mask, u.value, 24);
        break;
    case kSHBorderTopColorKind:
        *word = (*word & ~kSHBorderTopColor) | (u.value & 0xFF);
        break;
    case kSHBorderTopLineKind:
        LineKind(word, u.mask, u.value, 8);
        break;
    case kSHBorderLeftStyleKind:
        StyleKind(styles, word, refs, u.mask, u.value, 16);
        break;
    case kSHBorderTopStyleKind:
        StyleKind(styles, word, refs, u.mask, u.value, 0);
        break;
    // The mask governs the word alone: the reference of this half is replaced whatever the mask
    // holds. second must carry it in the same half as refs does.
    case kSHBorderTopHalfKind:
        *word = (*word & ~(u.mask & 0xFFFF)) | (u.value & u.mask & 0xFFFF);
        *refs = (*refs & 0xFFFF0000) | (u.second & 0xFFFF);
        break;
    case kSHBorderLeftHalfKind:
        *word = (*word & ~(u.mask & 0xFFFF0000)) | (u.value & u.mask & 0xFFFF0000);
        *refs = (*refs & 0xFFFF) | (u.second & 0xFFFF0000);
        break;
    case kSHBorderClearKind:
        GeneralKind(styles, word, refs, u.mask & kNoMarks, u.value, u.second);
        break;
    case kSHBorderWordKind:
        *word = (*word & ~u.mask) | (u.value & u.mask);
        break;
    case kSHBorderGeneralKind:
        GeneralKind(styles, word, refs, u.mask, u.value, u.second);
        break;
    default:
        return;
    }
    Normalise(word, refs);
}

// Line styles 2 and 3 of both edges exchanged.
uint32_t SwapLineStyles(uint32_t word)
{
    for (uint32_t shift : {8u, 24u}) {
        uint32_t line = (word >> shift) & 0xF;
        if (line == 2 || line == 3) word = (word & ~(0xFu << shift)) | (line ^ 1) << shift;
    }
    return word;
}

// The mask of the parts of a block split by its work block: rows, then columns, each first,
// inner or end (the cell at the end row and end column is not set).
constexpr uint32_t kPartMasks[3][3] = {
    {0x7FFF7FFF, 0xFFFF7FFF, 0xBFFF3FFF},
    {0x7FFFFFFF, 0xFFFFFFFF, 0xBFFF3FFF},
    {0x3FFFBFFF, 0x3FFFBFFF, 0},
};
struct Segment {
    int32_t first, last;
    int cls;  // 0 the work block's first index, 1 inner, 2 its end index
};
// The span a..b cut at the work block's first and end indexes.
int Segments(int32_t a, int32_t b, int32_t first, int32_t end, Segment out[5])
{
    // The span 0..9 with first 2 and end 5 gives 0..1, 2, 3..4, 5 and 6..9, the five pieces that
    // out has room for. Indexes outside the work block count as inner, and where first and end are
    // the same index it gets class 0.
    int n = 0;
    for (int32_t at = a; at <= b;) {
        if (at == first) {
            out[n++] = {at, at, 0};
            ++at;
        } else if (at == end) {
            out[n++] = {at, at, 2};
            ++at;
        } else {
            int32_t stop = b;
            if (at < first)
                stop = std::min(stop, first - 1);
            else if (at < end)
                stop = std::min(stop, end - 1);
            out[n++] = {at, stop, 1};
            at = stop + 1;
        }
    }
    return n;
}

}  // namespace

bool SHcCadbBorderEntry::Equals(const SHcCadbNode* other) const
{
    auto* o = static_cast<const SHcCadbBorderEntry*>(other);
    // Two default entries are equal whatever their words say. The length is not compared, which
    // lets JoinEqual join runs of different lengths.
    if (IsDefault() || o->IsDefault()) return IsDefault() && o->IsDefault();
    return word == o->word && refs == o->refs;
}

void SHcCadbBorderEntry::TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo)
{
    auto* o = static_cast<const SHcCadbBorderEntry*>(other);
    SHRun::TakeContent(c, other, undo);
    SetWord(&word, o->word, undo);
    uint32_t old = refs;
    SetWord(&refs, o->refs, undo);
    // Without this the styles taken over would go uncounted. Apply's scratch run passes through
    // here too, so it holds uses of the styles last tried on it.
    HandOver(StylesOf(c), old, refs, undo);
}

SHcCadbNode* SHcCadbBorderEntry::Clone(SHcCadbComponent* c) const
{
    auto* e = new (c) SHcCadbBorderEntry();
    e->SetLength(Length());
    e->SetDefaultFlag(DefaultFlag());
    e->word = word;
    e->refs = refs;
    HandOver(StylesOf(c), 0, refs, false);
    return e;
}

void SHcCadbBorderEntry::Reset(SHcCadbComponent* c, bool undo)
{
    SHRun::Reset(c, undo);
    SetWord(&word, kSHBorderDefaultWord, undo);
    uint32_t old = refs;
    SetWord(&refs, 0, undo);
    HandOver(StylesOf(c), old, 0, undo);
}

// refs is not cleared, so a second call would release the same uses twice.
void SHcCadbBorderEntry::Dispose(SHcCadbComponent* c) { HandOver(StylesOf(c), refs, 0, false); }

void SHcCadbBorderEntry::ApplyChange(SHcCadbComponent* c, const void* change, bool undo)
{
    if (!change) {
        Reset(c, undo);
        return;
    }
    uint32_t newWord = word, newRefs = refs;
    ApplyKind(StylesOf(c), *static_cast<const SHBorderUpdate*>(change), &newWord, &newRefs);
    // Tested after ApplyKind has normalised the copies: with no line, mark or flag left, the entry
    // becomes the default and drops its references, even if a colour is set. A single mark such as
    // 0x2000 is enough to prevent that.
    bool empty = !(newWord & kLinesMarksFlags);
    if (empty) {
        newWord = kSHBorderDefaultWord;
        newRefs = 0;
    }
    SHRunSetDefault(c, this, empty, undo);
    SetWord(&word, newWord, undo);
    uint32_t old = refs;
    SetWord(&refs, newRefs, undo);
    HandOver(StylesOf(c), old, newRefs, undo);
}

void SHcCadbBorderEntry::Change(SHcCadbComponent* c, const void* change) { ApplyChange(c, change, false); }

void SHcCadbBorderEntry::SaveBody(SHStream& s) const
{
    s.PutU32(word);
    s.PutU32(refs);
}

void SHcCadbBorderEntry::LoadBody(SHcCadbComponent*, SHStream& s)
{
    word = s.GetU32();
    // These are still the file's style indexes and count no uses; RemapLoaded translates and
    // counts them.
    refs = s.GetU32();
    if (s.date < kDateLineStylesSwapped) word = SwapLineStyles(word);
}

SHcCadbBorderLayer::SHcCadbBorderLayer(TKPoolId pool, uint32_t sheets, uint32_t columns, uint32_t rows,
                                       SHNamedStyleTable* table, uint16_t mode)
    : SHcCadbLayer(pool), styles(table)
{
    classTag = "BrdL";
    // The levels follow this order: pair[0] of a block holds sheets, pair[1] columns and pair[2]
    // rows.
    BuildDimensions(sheets, columns, rows);
    TKConstructed(this, mode);
}

SHcCadbBorderLayer::~SHcCadbBorderLayer()
{
    // Runs and scratch go while styles is still set, because disposing of an entry releases its
    // uses through the layer. The style table must therefore outlive the layer.
    if (root) DeleteList(root);
    root = nullptr;
    if (scratch_) DeleteNode(scratch_);
    scratch_ = nullptr;
    styles = nullptr;
    zero = 0;
}

SHcCadbNode* SHcCadbBorderLayer::NewValue() { return new (this) SHcCadbBorderEntry(); }

void SHcCadbBorderLayer::Apply(const SHCadbBlock& block, const void* change, SHcCadbNode* value, bool undo)
{
    if (!change || !workOn) {
        SHcCadbComponent::Apply(block, change, value, undo);
        return;
    }
    const auto& u = *static_cast<const SHBorderUpdate*>(change);
    Segment rows[5], columns[5];
    int nr = Segments(block.pair[2][0], block.pair[2][1], int32_t(workFirstRow), int32_t(workEndRow), rows);
    int nc = Segments(block.pair[1][0], block.pair[1][1], int32_t(workFirstColumn), int32_t(workEndColumn),
                      columns);
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) {
            // Skipped rather than applied with the zero mask, because kinds such as the colours
            // ignore the mask and would still write.
            if (rows[i].cls == 2 && columns[j].cls == 2) continue;
            SHBorderUpdate part = u;
            // At the end row the mask 0x3FFFBFFF holds no left flag, so GeneralKind leaves the
            // left edges of that row alone and can set just one of the two flags of its top edge.
            part.mask &= kPartMasks[rows[i].cls][columns[j].cls];
            SHCadbBlock b = block;
            b.pair[1][0] = columns[j].first;
            b.pair[1][1] = columns[j].last;
            b.pair[2][0] = rows[i].first;
            b.pair[2][1] = rows[i].last;
            SHcCadbComponent::Apply(b, &part, nullptr, undo);
        }
    }
}

void SHcCadbBorderLayer::RemapLoaded(SHcCadbNode* run)
{
    auto* e = static_cast<SHcCadbBorderEntry*>(run);
    uint32_t refs = 0;
    for (uint32_t shift : {0u, 16u}) {
        uint32_t ref = (e->refs >> shift) & 0xFFFF, index = styles->Remapped(ref & kIndexBits);
        if (!(ref & kIndexBits) || !styles->Entry(index)) continue;  // a style the table does not hold
        refs |= ((ref & kSHBorderSideFlag) | index) << shift;
    }
    e->refs = refs;
    // The loaded references were not counted, so the hand-over starts from 0. A second pass over
    // the same run would translate and count it again.
    HandOver(styles, 0, refs, false);
}

void SHcCadbBorderLayer::CopyCell(SHcCadbLayer* source, uint32_t sheet, uint32_t column, uint32_t row,
                                  uint32_t sourceSheet, uint32_t sourceColumn, uint32_t sourceRow, bool undo)
{
    if (!workOn) return;
    auto* from = static_cast<SHcCadbBorderLayer*>(source);
    bool same = from == this;
    uint32_t farSides = copyFlag ? ~uint32_t(kSHBorderLeftRight | kSHBorderTopBelow) : ~0u;
    auto cell = [&](uint32_t c, uint32_t r) { return SHBorderCellAt(from, sourceSheet, c, r); };
    auto one = [&](uint32_t c, uint32_t r) {
        return SHBlock(int32_t(sheet), int32_t(c), int32_t(r), int32_t(sheet), int32_t(c), int32_t(r));
    };
    const SHcCadbBorderEntry* e = cell(sourceColumn, sourceRow);
    // For a default source, the value 0 under the flags of both edges makes GeneralKind clear
    // them, and Normalise then resets lines, colours and references.
    SHBorderUpdate u = e->IsDefault()
                           ? SHBorderUpdate{0xC000C000, kSHBorderClearKind, 0, 0}
                           : SHBorderUpdate{kNoMarks, kSHBorderClearKind, e->word, same ? e->refs : 0};
    u.mask &= farSides;
    SetByKind(one(column, row), u, false, undo);
    // A cell's right edge is stored as the left edge of the next column. It is copied here at the
    // last column of the work block; further in, the next cell's own copy writes it. The bounds
    // keep the lookup and the write inside their layers. The bottom edge is treated alike below.
    if (column + 1 == workEndColumn && sourceColumn + 1 < from->Columns() && column + 1 < Columns()) {
        const SHcCadbBorderEntry* right = cell(sourceColumn + 1, sourceRow);
        SetByKind(one(column + 1, row),
                  {0xCFFF0000 & farSides, kSHBorderLeftHalfKind, right->word, same ? right->refs : 0}, false,
                  undo);
    }
    if (row + 1 == workEndRow && sourceRow + 1 < from->Rows() && row + 1 < Rows()) {
        const SHcCadbBorderEntry* below = cell(sourceColumn, sourceRow + 1);
        SetByKind(one(column, row + 1),
                  {0x0000CFFF & farSides, kSHBorderTopHalfKind, below->word, same ? below->refs : 0}, false,
                  undo);
    }
}

void SHcCadbBorderLayer::SetByKind(const SHCadbBlock& b, const SHBorderUpdate& update, bool announce,
                                   bool undo)
{
    SetBlock(b.pair[0][0], b.pair[1][0], b.pair[2][0], b.pair[0][1], b.pair[1][1], b.pair[2][1], &update,
             false, undo, false);
    if (!announce) return;
    SHCadbBlock wide = b;
    group.Widen(&wide.pair[0][0], &wide.pair[0][1]);
    // An edge lies between two cells, so the notice also takes in the column and the row before:
    // columns 3..5 are announced as 2..5.
    if (wide.pair[1][0] > 0) --wide.pair[1][0];
    if (wide.pair[2][0] > 0) --wide.pair[2][0];
    // The notice carries the address of a local, so receivers must not keep it.
    PostNotice(kSHNoticeBlock, reinterpret_cast<uintptr_t>(&wide));
}

// The sheet bound is the last sheet itself, but the end column and row are one past the last. The
// block stays in force for each Apply with a change until it is dropped or replaced.
void SHcCadbBorderLayer::SetWorkBlock(uint32_t fs, uint32_t fc, uint32_t fr, uint32_t ls, uint32_t endColumn,
                                      uint32_t endRow)
{
    workFirstSheet = fs;
    workFirstColumn = fc;
    workFirstRow = fr;
    workLastSheet = ls;
    workEndColumn = endColumn;
    workEndRow = endRow;
    workOn = 1;
}

SHcCadbBorderEntry* SHBorderCellAt(SHcCadbBorderLayer* layer, uint32_t sheet, uint32_t column, uint32_t row)
{
    return static_cast<SHcCadbBorderEntry*>(SHCadbCellAt(layer, sheet, column, row));
}

uint32_t SHGetCellAttr(const SHNamedStyleTable* styles, const SHcCadbBorderEntry* entry, uint32_t kind)
{
    // Kind 0 is the left colour, 1 the left line, 2 the top colour; higher values read as the top
    // line.
    bool left = kind < 2;
    uint32_t shift = left ? 16 : 0;
    uint32_t ref = left ? entry->LeftRef() : entry->TopRef();
    // The style's border that the edge takes: left or right, top or bottom.
    const SHNamedStyle* style = StyleOf(styles, ref);
    uint32_t border = 0;
    if (style)
        border = style->border[left ? (ref & kSHBorderSideFlag ? 3 : 1) : (ref & kSHBorderSideFlag ? 2 : 0)];
    if (kind == 0 || kind == 2) {
        uint32_t colour = (entry->word >> shift) & 0xFF;
        if (colour != kSHBorderFromStyle) return colour;
        return style ? border & 0xFF : kSHBorderDefaultColor;
    }
    uint32_t byte = (entry->word >> (shift + 8)) & 0xFF;
    // The answer is the whole byte, with marks and flags above the line. Flags 0xC0 with the style
    // marker, over a style whose line is 2, give 0xC2; without a style the answer is 0, flags
    // included.
    if ((byte & 0xF) != kSHBorderStyleLine) return byte;
    return style ? (byte & 0xF0) | ((border >> 8) & 0xF) : 0;
}

void SHCadbMarkBlock(SHcCadbBorderLayer* layer, uint32_t fs, uint32_t fc, uint32_t fr, uint32_t ls,
                     uint32_t lc, uint32_t lr, bool flag)
{
    // The block's end column and row are edges of the layer's last column and row at most.
    lc = std::min(lc, layer->Columns() - 2);
    lr = std::min(lr, layer->Rows() - 2);
    if (fc > lc || fr > lr) return;
    auto s1 = int32_t(fs), s2 = int32_t(ls), c1 = int32_t(fc), c2 = int32_t(lc) + 1, r1 = int32_t(fr),
         r2 = int32_t(lr) + 1;
    layer->SetWorkBlock(fs, fc, fr, ls, lc + 1, lr + 1);
    if (flag) {
        // The value carries a mark in both halves and the mask picks one. For columns 1..3 and
        // rows 2..4, c2 is 4 and r2 is 5: left marks go to columns 1 and 4 over rows 2..4, top
        // marks to rows 2 and 5 over columns 1..3.
        const SHBorderUpdate left{kSHBorderLeftFrame, kSHBorderWordKind, 0x20002000, 0};
        const SHBorderUpdate top{kSHBorderTopFrame, kSHBorderWordKind, 0x20002000, 0};
        layer->SetByKind(SHBlock(s1, c1, r1, s2, c1, r2 - 1), left, true, true);
        layer->SetByKind(SHBlock(s1, c2, r1, s2, c2, r2 - 1), left, true, true);
        layer->SetByKind(SHBlock(s1, c1, r1, s2, c2 - 1, r1), top, true, true);
        layer->SetByKind(SHBlock(s1, c1, r2, s2, c2 - 1, r2), top, true, true);
    } else {
        const SHBorderUpdate clear{kSHBorderLeftFrame | kSHBorderTopFrame, kSHBorderWordKind, 0, 0};
        layer->SetByKind(SHBlock(s1, c1, r1, s2, c2, r2), clear, true, true);
    }
    layer->DropWorkBlock();
    layer->MergeBlock(s1, c1, r1, s2, c2, r2, true);
}

void SHBorderDropRepeatedEdges(SHcCadbBorderLayer* layer, bool rows, const SHCadbBlock& inserted, bool undo)
{
    // The edges at the insertion point, now just past the new indexes, decide: an inner edge
    // of a formatted block runs on through the new rows (columns), any other edge does not.
    const uint32_t level = rows ? 2 : 1, across = rows ? 1 : 2, shift = rows ? 0 : 16;
    const uint32_t flags = 0xC000u << shift, marks = 0x3000u << shift, half = 0xFFFFu << shift;
    // For rows inserted at 4..5 this is row 6. When the new indexes are the last of the layer
    // there is no such edge and nothing is done.
    const uint32_t next = uint32_t(inserted.pair[level][1]) + 1;
    if (next >= layer->Extent(level)) return;
    SHCadbBlock edge = inserted;
    edge.pair[level][0] = edge.pair[level][1] = int32_t(next);
    struct Span {
        int32_t sheet, from, to;
        SHBorderUpdate update;
    };
    // Collected first, because SetByKind can split and join runs and would disturb the iterator
    // still walking them.
    std::vector<Span> spans;
    SHCellIterator it(layer, edge);
    while (SHcCadbNode* run = it.Next()) {
        auto* e = static_cast<SHcCadbBorderEntry*>(run);
        // Both defined flags together tell an inner edge. For any other, u keeps the default word
        // and no reference, which resets that edge in the new indexes.
        bool inner = !e->IsDefault() && (e->word & flags) == flags;
        SHBorderUpdate u{half, rows ? kSHBorderTopHalfKind : kSHBorderLeftHalfKind, kSHBorderDefaultWord, 0};
        if (inner) {
            u.value = e->word & ~marks;
            u.second = e->refs & half;
        }
        for (uint32_t s = it.First(0); s <= it.Last(0); ++s)
            spans.push_back({int32_t(s), int32_t(it.First(across)), int32_t(it.Last(across)), u});
    }
    for (const Span& sp : spans) {
        SHCadbBlock b = inserted;
        b.pair[0][0] = b.pair[0][1] = sp.sheet;
        b.pair[across][0] = sp.from;
        b.pair[across][1] = sp.to;
        layer->SetByKind(b, sp.update, false, undo);
    }
}

void SHMarkBlockBorderStyles(SHcCadbBorderLayer* layer, const SHCadbBlock& block, bool withManager)
{
    SHCellIterator it(layer, block);
    while (SHcCadbNode* run = it.Next()) {
        auto* e = static_cast<SHcCadbBorderEntry*>(run);
        // A style met in several runs is marked each time; index 0 is no style and is skipped.
        for (uint32_t ref : {e->TopRef(), e->LeftRef()})
            if (ref & kIndexBits) layer->styles->MarkEntry(ref & kIndexBits, withManager);
    }
}
