// The format layer and its cells: the effective-format rule, changes of format codes and
// named-style indexes with the uses handed over, copies between cells and layers, sheet-wise
// changes with each sheet's default code, and the uniformity questions of blocks.
#include "sheet/model/shformatlayer.h"

#include "cellengine/cefmtword.h"
#include "framework/kernel/tknew.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shiterator.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shunits.h"

namespace {

constexpr uint32_t kKindAndCatalogue = 0x7FFF0070;
constexpr uint32_t kInheritedCleared = 0xEC00;
constexpr uint32_t kOwnBits = 0xFF80;
constexpr uint32_t kSpecialFirst = 112;

uint16_t Mode(bool undo) { return undo ? kTKUndoMode : 0; }

// The cell methods receive their layer as a plain component; the cast holds because format entries
// live in format layers.
SHNamedStyleTable* StylesOf(SHcCadbComponent* c) { return static_cast<SHcCadbFormatLayer*>(c)->styles; }

SHFormatValueTable& ValuesOf(SHcCadbComponent* c) { return static_cast<SHcCadbFormatLayer*>(c)->values; }

// A run's change of content record, which holds the old record's use: undoing the change
// gives back the new record's use, the record leaving the log the old one's.
struct ValueUseBody {
    // number is the record the cell changed to, old the one it had; one of the two uses is given
    // back, depending on how the log entry ends.
    uint32_t number;
    uint32_t old;
};

void UndoValueUse(SHcCadbComponent* c, void* body)
{
    ValuesOf(c).Release(static_cast<ValueUseBody*>(body)->number);
}

void ReleaseValueUse(SHcCadbComponent* c, void* body)
{
    ValuesOf(c).Release(static_cast<ValueUseBody*>(body)->old);
}

void LogValueUse(SHcCadbComponent* c, uint32_t number, uint32_t old)
{
    // The body is filled between reserve and commit, so that the entry is complete when it enters
    // the log.
    auto* b =
        static_cast<ValueUseBody*>(SHUndoReserve(c, UndoValueUse, ReleaseValueUse, sizeof(ValueUseBody)));
    b->number = number;
    b->old = old;
    TKUndoCommit();
}

// The cell's named style changes: the new one gains a use, the old one loses one.
void HandOver(SHcCadbComponent* c, uint32_t from, uint32_t to, bool undo)
{
    // Without a change of style the counts stay as they are and nothing goes into the log.
    if (from == to) return;
    StylesOf(c)->Use(to, undo);
    StylesOf(c)->Release(from, undo);
}

}  // namespace

uint32_t SHEffectiveFormat(uint32_t own, uint32_t styleCode, uint32_t sheetCode)
{
    // A code of its own wins outright. The low seven bits 0x7F mean that the cell has none and
    // takes over that of its style or sheet.
    if ((own & kCEFmtCatalogue) || (own & 0x7F) != 0x7F) return own;
    // The style comes before the sheet, and a style that itself holds 0x7F passes the question on
    // to the sheet.
    uint32_t inherited = (styleCode & 0x7F) != 0x7F ? styleCode : sheetCode & ~0x80u;
    // The cell's bits in kOwnBits are laid over the inherited code: own 0x17F, style 0x7F and
    // sheet 0x71 give 0x171.
    return (inherited & ~kInheritedCleared) | (own & kOwnBits);
}

bool SHcCadbFormatEntry::Equals(const SHcCadbNode* other) const
{
    auto* o = static_cast<const SHcCadbFormatEntry*>(other);
    // A default cell equals only another default cell, whatever codes the two hold.
    if (IsDefault() || o->IsDefault()) return IsDefault() && o->IsDefault();
    return SHEffectiveFormat(o->FormatCode(), 0x7F, 0x7F) == FormatCode() && o->StyleIndex() == StyleIndex();
}

void SHcCadbFormatEntry::SetValue(SHcCadbComponent* c, uint32_t number, bool undo)
{
    // The caller must already hold a use of number, normally from ValuesOf(c).Use; this method
    // takes that use over for the cell.
    SHFormatValueTable& values = ValuesOf(c);
    if (number == value_) {
        // The cell already holds a use of this record, so the second one is given back.
        values.Release(number);
        return;
    }
    uint32_t old = value_;
    *TKUndoSaveWord(&value_, Mode(undo)) = number;
    // With undo the old record's use passes to the log, which needs the record to restore the
    // cell; without undo it is released at once.
    if (SHRecording(undo))
        LogValueUse(c, number, old);
    else
        values.Release(old);
}

void SHcCadbFormatEntry::TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo)
{
    auto* o = static_cast<const SHcCadbFormatEntry*>(other);
    SHRun::TakeContent(c, other, undo);
    // The style index is read through value_, so the old one must be fetched before SetValue
    // replaces the record. Content records and named styles are counted separately, hence the two
    // steps.
    uint32_t old = StyleIndex(), index = o->StyleIndex();
    SetValue(c, ValuesOf(c).Use(o->FormatCode(), index), undo);
    HandOver(c, old, index, undo);
}

SHcCadbNode* SHcCadbFormatEntry::Clone(SHcCadbComponent* c) const
{
    auto* e = new (c) SHcCadbFormatEntry();
    e->SetLength(Length());
    e->SetDefaultFlag(DefaultFlag());
    // The copy takes uses of its own for record and style, so that disposing of either cell leaves
    // the other's intact.
    e->value_ = ValuesOf(c).Use(FormatCode(), StyleIndex());
    StylesOf(c)->Use(StyleIndex(), false);
    return e;
}

void SHcCadbFormatEntry::Reset(SHcCadbComponent* c, bool undo)
{
    SHRun::Reset(c, undo);
    // As in TakeContent, the old index is read before the record changes, or the wrong style would
    // lose its use.
    uint32_t old = StyleIndex();
    SetValue(c, 0, undo);
    HandOver(c, old, 0, undo);
}

void SHcCadbFormatEntry::Dispose(SHcCadbComponent* c)
{
    // The style goes first, as its index can be read only while value_ still names the record.
    StylesOf(c)->Release(StyleIndex(), false);
    ValuesOf(c).Release(value_);
    value_ = 0;
}

void SHcCadbFormatEntry::ApplyChange(SHcCadbComponent* c, const void* change, bool undo)
{
    // No change record means back to the default cell.
    if (!change) {
        Reset(c, undo);
        return;
    }
    uint32_t oldIndex = StyleIndex(), code = FormatCode(), index = oldIndex;
    SHFormatChangeContent(static_cast<SHcCadbFormatLayer*>(c), *static_cast<const SHFormatChange*>(change),
                          &code, &index);
    // The flag is cleared first and set again below when the result is code kSHFormatFresh with no
    // style, so that cells changed back can equal untouched ones.
    SHRunSetDefault(c, this, false, undo);
    SetValue(c, ValuesOf(c).Use(code, index), undo);
    HandOver(c, oldIndex, index, undo);
    // A cell that came back to the default code without a style is the default cell.
    if (code == kSHFormatFresh && index == 0) SHRunSetDefault(c, this, true, undo);
}

void SHcCadbFormatEntry::Change(SHcCadbComponent* c, const void* change)
{
    // The plain form of ApplyChange: nothing is logged, and neither the default flag nor the use
    // of a named style is touched.
    uint32_t code = FormatCode(), index = StyleIndex();
    SHFormatChangeContent(static_cast<SHcCadbFormatLayer*>(c), *static_cast<const SHFormatChange*>(change),
                          &code, &index);
    SetContent(c, code, index);
}

void SHcCadbFormatEntry::SetContent(SHcCadbComponent* c, uint32_t code, uint32_t index)
{
    // The new use is taken before the old one is released; if both are the same record, its count
    // cannot drop to zero in between.
    uint32_t number = ValuesOf(c).Use(code, index);
    ValuesOf(c).Release(value_);
    value_ = number;
}

void SHFormatChangeContent(SHcCadbFormatLayer* layer, const SHFormatChange& change, uint32_t* code,
                           uint32_t* styleIndex)
{
    SHNamedStyle* entry = *styleIndex ? layer->styles->Entry(*styleIndex) : nullptr;
    // A style with an empty name is anonymous; index 0 has no entry and does not count as one.
    bool anonymous = entry && !entry->name[0];
    uint32_t styleCode = layer->StyleCode(*styleIndex);
    uint32_t mask = change.mask, value = change.value, index = change.styleIndex;
    // An empty mask is the request to reset: the number format goes back to 0x7F, which inherits.
    // An anonymous style is taken off as well, while a named one is kept.
    bool reset = mask == 0;
    if (reset) {
        mask = kSHNumberFormatMask;
        value = 0x7F;
        if (anonymous) {
            mask |= kSHFormatNamedStyle;
            index = 0;
        }
    }
    // A change of kind or catalogue replaces all of these bits together, so that no remains of the
    // old format mix with the new one.
    if (mask & kKindAndCatalogue) mask |= 0xFFFF0070;
    uint32_t shown = SHEffectiveFormat(*code, styleCode, change.sheetCode);
    // The decimals of a special format stay as they are.
    if ((mask & 0x000F) && !(mask & kKindAndCatalogue) && (shown & 0x7F) >= kSpecialFirst) return;
    // An inheriting cell first takes the code it shows, so that the bits outside the mask keep
    // their look. With own 0x7F and shown 0x02, setting the low four bits to 3 gives 0x03; without
    // this step it would give 0x73.
    if (mask & ~0xFC00u) *code = shown;
    *code = (*code & ~mask) | (value & mask);
    if (mask & kSHFormatNamedStyle) {
        // Index 0 does not remove an anonymous style unless this is a reset; any other index
        // replaces it.
        if (reset || index != 0 || !anonymous) *styleIndex = index;
    }
}

void SHcCadbFormatEntry::SaveBody(SHStream& s) const
{
    // A local copy, so that converting the number for an old file does not alter the cell.
    uint32_t code = FormatCode();
    if (s.OldNumbering() && (code & kCEFmtCatalogue))
        CEFormatNumberForOldFile(&code, s.version == kSHVersionOld);
    s.PutU32(code);
    // The index is written only with this bit set, and LoadBody reads one by the same bit. Both
    // must agree, or the rest of the stream is read out of step.
    if (code & kSHFormatNamedStyle) s.PutU32(StyleIndex());
}

void SHcCadbFormatEntry::LoadBody(SHcCadbComponent* c, SHStream& s)
{
    uint32_t code = s.GetU32();
    // The number is converted right after reading, so the bit that announces an index is tested on
    // the converted code.
    if ((s.date < kSHDateNewNumbering || s.OldNumbering()) && (code & kCEFmtCatalogue))
        CEFormatNumberFromOldFile(&code, s.version == kSHVersionOld);
    uint32_t index = (code & kSHFormatNamedStyle) ? s.GetU32() : 0;
    // The index is still the file's own and no style use is taken yet; RemapLoaded does both
    // later.
    SetContent(c, code, index);
}

SHcCadbFormatLayer::SHcCadbFormatLayer(TKPoolId pool, uint32_t sheets, uint32_t columns, uint32_t rows,
                                       SHcCadbDisplayContext* context, SHNamedStyleTable* styles,
                                       uint16_t mode)
    : SHcCadbLayer(pool), context(context), styles(styles)
{
    classTag = "FmtL";
    BuildDimensions(sheets, columns, rows);
    TKConstructed(this, mode);
}

SHcCadbFormatLayer::~SHcCadbFormatLayer()
{
    // The cells let go of their named styles while the table is there.
    if (root) DeleteList(root);
    // Cleared so that nothing later in the destruction reaches the deleted cells.
    root = nullptr;
    // The scratch value can hold a style too, so it must also go before the table.
    if (scratch_) DeleteNode(scratch_);
    scratch_ = nullptr;
}

SHcCadbNode* SHcCadbFormatLayer::NewValue() { return new (this) SHcCadbFormatEntry(); }

void SHcCadbFormatLayer::Apply(const SHCadbBlock& block, const void* change, SHcCadbNode* value, bool undo)
{
    if (SHRecording(undo)) SHLayerNoteUndoRefresh(this, block);
    SHcCadbComponent::Apply(block, change, value, undo);
}

void SHcCadbFormatLayer::RemapLoaded(SHcCadbNode* run)
{
    auto* e = static_cast<SHcCadbFormatEntry*>(run);
    // The file's style index is translated to the one the table gave that style on loading.
    uint32_t code = e->FormatCode(), index = styles->Remapped(e->StyleIndex());
    if (!styles->Entry(index)) {
        index = 0;  // a style the table does not hold
        // Without a style the bit must go too, or SaveBody would write an index for it.
        code &= ~kSHFormatNamedStyle;
    }
    e->SetContent(this, code, index);
    // Takes the use that SetContent leaves out, so that the later Dispose has one to give back.
    styles->Use(index, false);
}

uint32_t SHcCadbFormatLayer::StyleCode(uint32_t index) const
{
    SHNamedStyle* e = index ? styles->Entry(index) : nullptr;
    // 0x7F tells SHEffectiveFormat that the style gives no code, so the sheet's default applies.
    return e ? e->formatCode : 0x7F;
}

uint32_t SHcCadbFormatLayer::SheetDefaultCode(uint32_t sheet)
{
    // Only the last sheet asked for is remembered. Whoever changes a sheet's formatCode must also
    // reset cachedSheet, or the old code is returned here.
    if (int32_t(sheet) == cachedSheet) return cachedCode;
    SHSheetInfoRecord* r = context ? SHGetSheetInfo(context, sheet) : nullptr;
    // Without a context or a sheet record the code is 0x71.
    cachedCode = r ? r->formatCode : 0x71;
    cachedSheet = int32_t(sheet);
    return cachedCode;
}

uint32_t SHCellFormatCode(SHcCadbFormatLayer* layer, const SHcCadbFormatEntry* cell, uint32_t sheet)
{
    return SHEffectiveFormat(cell->FormatCode(), layer->StyleCode(cell->StyleIndex()),
                             layer->SheetDefaultCode(sheet));
}

void SHcCadbFormatLayer::CopyCell(SHcCadbLayer* source, uint32_t sheet, uint32_t column, uint32_t row,
                                  uint32_t sourceSheet, uint32_t sourceColumn, uint32_t sourceRow, bool undo)
{
    auto* from = static_cast<SHcCadbFormatLayer*>(source);
    auto* cell = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(from, sourceSheet, sourceColumn, sourceRow));
    auto s = int32_t(sheet), c = int32_t(column), r = int32_t(row);
    if (cell->IsDefault()) {
        // A default source clears the target through the null change, so the target becomes a
        // default cell as well.
        SetBlock(s, c, r, s, c, r, nullptr, false, undo, false);
        return;
    }
    // The mask takes in every bit, so the target's code is replaced as a whole and not mixed with
    // the source's.
    SHFormatChange change{0xFFFFFFFF, 0, 0, 0};
    if (from == this) {
        // Within one layer the style index stays valid. Passing 0x7F for style and sheet keeps an
        // inheriting cell inheriting instead of fixing the code it shows now.
        change.value = SHEffectiveFormat(cell->FormatCode(), 0x7F, 0x7F);
        change.styleIndex = cell->StyleIndex();
    } else {
        // Another layer has its own style table, so an index would be meaningless here. The
        // style's code is worked into the cell and the style bit removed; the sheet default is
        // still left open by the last 0x7F.
        change.value = SHEffectiveFormat(cell->FormatCode(), from->StyleCode(cell->StyleIndex()), 0x7F) &
                       ~kSHFormatNamedStyle;
    }
    SetBlock(s, c, r, s, c, r, &change, false, undo, false);
}

void SHcCadbFormatLayer::SetSheets(int32_t fs, int32_t fc, int32_t fr, int32_t ls, int32_t lc, int32_t lr,
                                   const SHFormatChange* change, bool notice, bool undo, bool settingsNotice,
                                   bool ignoreGroup)
{
    // With a group of sheets the range is widened first, so that the refresh, the changes and the
    // notices cover the same sheets.
    if (!ignoreGroup) group.Widen(&fs, &ls);
    SHCadbBlock all = SHBlock(fs, fc, fr, ls, lc, lr);
    if (SHRecording(undo)) SHLayerNoteUndoRefresh(this, all);
    SHcCadbNode* value = nullptr;
    if (!change) {
        value = Scratch();
        // The shared scratch value may hold content from earlier use, so it is reset, without undo
        // as it is no cell of the layer.
        value->Reset(this, false);
    }
    // Goes sheet by sheet, because a partial change of an inheriting cell starts from the default
    // code of that cell's sheet.
    for (int32_t s = fs; s <= ls; ++s) {
        SHCadbBlock one = SHBlock(s, fc, fr, s, lc, lr);
        if (change) {
            SHFormatChange sheetChange = *change;
            sheetChange.sheetCode = SheetDefaultCode(uint32_t(s));
            // Calls the base method directly, as the layer's own Apply would note the refresh
            // again for each sheet.
            SHcCadbComponent::Apply(one, &sheetChange, nullptr, undo);
        } else {
            SHcCadbComponent::Apply(one, nullptr, value, undo);
        }
    }
    // Sent once for the whole block and only after the last sheet is changed, so a listener finds
    // the finished state.
    if (notice) PostNotice(kSHNoticeBlock, reinterpret_cast<uintptr_t>(&all));
    if (settingsNotice) PostNotice(kSHNoticeSettings, reinterpret_cast<uintptr_t>(&all));
}

bool SHBlockStyleIndexUniform(SHcCadbFormatLayer* layer, const SHCadbBlock& block, uint32_t* out)
{
    SHCellIterator it(layer, block);
    SHcCadbNode* first = it.Next();
    // A block without cells has no common index, so the answer is false and *out stays unset.
    if (!first) return false;
    uint32_t index = static_cast<SHcCadbFormatEntry*>(first)->StyleIndex();
    // Set before the comparison, so it holds the first cell's index even when false is returned.
    if (out) *out = index;
    while (SHcCadbNode* r = it.Next())
        if (static_cast<SHcCadbFormatEntry*>(r)->StyleIndex() != index) return false;
    return true;
}

void SHMarkBlockStyles(SHcCadbFormatLayer* layer, const SHCadbBlock& block, bool withManager)
{
    SHCellIterator it(layer, block);
    while (SHcCadbNode* r = it.Next()) {
        uint32_t index = static_cast<SHcCadbFormatEntry*>(r)->StyleIndex();
        // Index 0 stands for no named style, so there is nothing to mark.
        if (index) layer->styles->MarkEntry(index, withManager);
    }
}

bool SHRangeFormatUniform(SHcCadbFormatLayer* layer, const SHCadbBlock& block, uint32_t mask, uint32_t* value)
{
    uint32_t s0 = uint32_t(block.pair[0][0]);
    auto* first = static_cast<SHcCadbFormatEntry*>(
        SHCadbCellAt(layer, s0, uint32_t(block.pair[1][0]), uint32_t(block.pair[2][0])));
    uint32_t code = SHCellFormatCode(layer, first, s0);
    // The first cell's bits are reported even when the block turns out to be mixed.
    if (value) *value = code & mask;
    bool single = block.pair[0][0] == block.pair[0][1] && block.pair[1][0] == block.pair[1][1] &&
                  block.pair[2][0] == block.pair[2][1];
    if (single) return true;
    // When the whole number format is asked for and it is not a special kind, equal kind and
    // catalogue are enough: 0x02 and 0x03 then count as uniform.
    bool loose = mask == kSHNumberFormatMask && (code & kCEFmtKind) != kCEKindSpecial;
    // Each sheet is walked separately because inheriting cells take the default of their own
    // sheet, so equal cells on two sheets can show different codes.
    for (int32_t s = block.pair[0][0]; s <= block.pair[0][1]; ++s) {
        SHCadbBlock one = block;
        one.pair[0][0] = one.pair[0][1] = s;
        SHCellIterator it(layer, one);
        while (SHcCadbNode* r = it.Next()) {
            uint32_t other = SHCellFormatCode(layer, static_cast<SHcCadbFormatEntry*>(r), uint32_t(s));
            if ((other & mask) == (code & mask)) continue;
            if (loose && (other & kKindAndCatalogue) == (code & kKindAndCatalogue)) continue;
            return false;
        }
    }
    return true;
}
