// The text-style layer and its cells: style ids with their subscriptions, the three kinds
// of change, copies within and between layers, the sheet's default style registered with the
// style manager, and the style ids a block uses.
#include "sheet/model/shstylelayer.h"

#include "framework/kernel/tknew.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shiterator.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shstylemap.h"

namespace {

// A cell here holds a style id together with a subscription of it in the layer's manager, and
// cloning, replacing and disposal keep the two in balance. An edit reaches ApplyChange, which
// records the old id for undo and then lets Change edit the id in place. Copies between layers
// first bring the style into the target's manager. A default cell reads as style 0x5001, whose
// content follows the registered default, so the element queries call SheetDefaultStyle before
// they read.
WSMHANDLE ManagerOf(SHcCadbComponent* c) { return static_cast<SHcCadbStyleLayer*>(c)->manager; }

void SetId(SHcCadbComponent* c, WSMID* field, WSMID id, bool undo)
{
    // An unchanged id leaves both the subscriptions and the undo log untouched.
    if (*field == id) return;
    WSMHANDLE m = ManagerOf(c);
    // The record is made from the field's address, so it has to come while the field still holds
    // the old id.
    if (undo && !TKUndoIsSuspended()) TKStyleSubscribe(field, SHStyleMapFor(m));
    WSMSubscribe(m, id, 1);
    WSMUnsubscribe(m, *field, 1);
    *field = id;
}

}  // namespace

// Two default cells are equal whatever ids they hold, and a default cell never equals one that is
// not; ids are compared only when neither is default.
bool SHcCadbStyleEntry::Equals(const SHcCadbNode* other) const
{
    auto* o = static_cast<const SHcCadbStyleEntry*>(other);
    if (IsDefault() || o->IsDefault()) return IsDefault() && o->IsDefault();
    return styleId == o->styleId;
}

void SHcCadbStyleEntry::TakeContent(SHcCadbComponent* c, const SHcCadbNode* other, bool undo)
{
    SHRun::TakeContent(c, other, undo);
    SetId(c, &styleId, static_cast<const SHcCadbStyleEntry*>(other)->styleId, undo);
}

SHcCadbNode* SHcCadbStyleEntry::Clone(SHcCadbComponent* c) const
{
    auto* e = new (c) SHcCadbStyleEntry();
    e->SetLength(Length());
    e->SetDefaultFlag(DefaultFlag());
    e->styleId = styleId;
    // The clone is disposed on its own, so it needs its own subscription; otherwise two Dispose
    // calls would release a single one.
    WSMSubscribe(ManagerOf(c), styleId, 1);
    return e;
}

void SHcCadbStyleEntry::Reset(SHcCadbComponent* c, bool undo)
{
    SHRun::Reset(c, undo);
    SetId(c, &styleId, WSM_DEFAULT, undo);
}

void SHcCadbStyleEntry::Dispose(SHcCadbComponent* c) { WSMUnsubscribe(ManagerOf(c), styleId, 1); }

void SHcCadbStyleEntry::ApplyChange(SHcCadbComponent* c, const void* change, bool undo)
{
    if (!change) {
        Reset(c, undo);
        return;
    }
    WSMHANDLE m = ManagerOf(c);
    // Change records no undo for the id, so the old one is recorded here, before anything touches
    // it.
    if (undo && !TKUndoIsSuspended()) TKStyleSubscribe(&styleId, SHStyleMapFor(m));
    // While the flag is set Style() answers 0x5001 whatever styleId holds, so it is cleared for
    // the new id to show.
    SHRunSetDefault(c, this, false, undo);
    Change(c, change);
    // A cell back on the default style is the default cell.
    if (styleId == WSM_DEFAULT) SHRunSetDefault(c, this, true, undo);
}

// Works on styleId in place and leaves undo and the default flag to ApplyChange; a direct caller
// has to see to both.
void SHcCadbStyleEntry::Change(SHcCadbComponent* c, const void* change)
{
    auto* ch = static_cast<const SHTextChange*>(change);
    auto* layer = static_cast<SHcCadbStyleLayer*>(c);
    WSMHANDLE m = layer->manager;
    switch (ch->kind) {
    case kSHTextSetElement: {
        // A null value pointer counts as 0, which for the link element means taking the link away.
        intptr_t value = ch->value ? *ch->value : 0;
        if (ch->element == kSHElementNamedLink && value == 0) {
            // A style that follows an anonymous named style keeps following it.
            int32_t linked = layer->styles->FindById(WSMID(WSMElemQuery(m, styleId, kSHElementNamedLink)));
            SHNamedStyle* e = linked > 0 ? layer->styles->Entry(uint32_t(linked)) : nullptr;
            if (e && !e->name[0]) return;
        }
        // An edit that starts from 0x5001 builds on the registered default, so the sheet's own
        // default is registered before the element is set. A sheetDefault of 0 leaves the
        // registration as it is.
        if (styleId == WSM_DEFAULT && ch->sheetDefault) WSMRegisterDefaultStyle(m, ch->sheetDefault);
        WSMElemSet(m, &styleId, ch->element, value, 1);
        break;
    }
    case kSHTextReplace:
        // Subscribing first matters when ch->style is already the cell's id: releasing first could
        // drop the last subscription of the very style being set.
        WSMSubscribe(m, ch->style, 1);
        WSMUnsubscribe(m, styleId, 1);
        styleId = ch->style;
        break;
    case kSHTextToDefault: {
        // The link is read while the old style is still subscribed; after the release the id may
        // no longer stand for it.
        auto link = WSMID(WSMElemQuery(m, styleId, kSHElementNamedLink));
        WSMUnsubscribe(m, styleId, 1);
        styleId = WSM_DEFAULT;
        int32_t linked = link ? layer->styles->FindById(link) : -1;
        SHNamedStyle* e = linked > 0 ? layer->styles->Entry(uint32_t(linked)) : nullptr;
        // Only a link to an entry with a name is put back, so the cell then ends on a linked style
        // instead of plain WSM_DEFAULT.
        if (e && e->name[0]) WSMElemSet(m, &styleId, kSHElementNamedLink, link, 1);
        break;
    }
    default:
        break;
    }
}

void SHcCadbStyleEntry::SaveBody(SHStream& s) const { s.PutU16(styleId); }

// The id read is still the archive's; RemapLoaded turns it into one of this layer's manager.
void SHcCadbStyleEntry::LoadBody(SHcCadbComponent*, SHStream& s) { styleId = s.GetU16(); }

SHcCadbStyleLayer::SHcCadbStyleLayer(TKPoolId pool, uint32_t sheets, uint32_t columns, uint32_t rows,
                                     WSMHANDLE manager, SHcCadbDisplayContext* context,
                                     SHNamedStyleTable* styles, uint16_t mode)
    : SHcCadbLayer(pool), manager(manager), context(context), styles(styles)
{
    classTag = "StyL";
    BuildDimensions(sheets, columns, rows);
    collector = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCadbRunCollector(0);
    TKConstructed(this, mode);
}

SHcCadbStyleLayer::~SHcCadbStyleLayer()
{
    delete collector;
    if (root) DeleteList(root);
    root = nullptr;
    if (scratch_) DeleteNode(scratch_);
    scratch_ = nullptr;
}

SHcCadbNode* SHcCadbStyleLayer::NewValue() { return new (this) SHcCadbStyleEntry(); }

void SHcCadbStyleLayer::RemapLoaded(SHcCadbNode* run)
{
    auto* e = static_cast<SHcCadbStyleEntry*>(run);
    e->styleId = WSMMapID(manager, e->styleId, 1);
}

void SHcCadbStyleLayer::CopyCell(SHcCadbLayer* source, uint32_t sheet, uint32_t column, uint32_t row,
                                 uint32_t sourceSheet, uint32_t sourceColumn, uint32_t sourceRow, bool undo)
{
    auto* from = static_cast<SHcCadbStyleLayer*>(source);
    auto* cell = static_cast<SHcCadbStyleEntry*>(SHCadbCellAt(from, sourceSheet, sourceColumn, sourceRow));
    auto s = int32_t(sheet), c = int32_t(column), r = int32_t(row);
    if (cell->IsDefault()) {
        SetBlock(s, c, r, s, c, r, nullptr, false, undo, false);
        return;
    }
    // An id has meaning only within its own manager, so for another layer WSMCopy rewrites
    // change.style before the block is set.
    SHTextChange change{kSHTextReplace, manager, 0, nullptr, 0, cell->styleId};
    if (from != this) WSMCopy(from->manager, manager, &change.style);  // subscribed once for the copy
    SetBlock(s, c, r, s, c, r, &change, false, undo, false);
    // The changed cell subscribes for itself, so the subscription that came with the copy is
    // released here. Within one layer none was taken.
    if (from != this) WSMUnsubscribe(manager, change.style, 1);
}

WSMID SHcCadbStyleLayer::SheetDefaultStyle(uint32_t sheet)
{
    // A hit skips the registration as well as the lookup. After a sheet's default style changes,
    // ForgetCachedSheet has to be called, or the old id keeps being returned for that sheet.
    if (int32_t(sheet) == cachedSheet) return cachedStyle;
    SHSheetInfoRecord* r = context ? SHGetSheetInfo(context, sheet) : nullptr;
    // The sheet's own record comes first, then the context's default, and 0 when there is no
    // context.
    cachedStyle = r ? r->defaultStyle : (context ? context->defaultStyle : WSMID(0));
    cachedSheet = int32_t(sheet);
    WSMRegisterDefaultStyle(manager, cachedStyle);
    return cachedStyle;
}

void SHMarkBlockTextStyles(SHcCadbStyleLayer* layer, const SHCadbBlock& block)
{
    for (int32_t s = block.pair[0][0]; s <= block.pair[0][1]; ++s) {
        for (int32_t row = block.pair[2][0]; row <= block.pair[2][1];) {
            // Each pass handles one band of rows and lastRow tells where it ended: a band ending
            // at row 7 makes the next pass start at row 8.
            SHCadbCollectRuns(layer, uint32_t(s), uint32_t(row), uint32_t(block.pair[1][0]),
                              uint32_t(block.pair[1][1]), layer->collector, true);
            for (uint32_t i = 0; i < layer->collector->count; ++i)
                WSMMark(layer->manager,
                        static_cast<SHcCadbStyleEntry*>(layer->collector->records[i].run)->Style(), 1);
            row = int32_t(layer->collector->lastRow) + 1;
        }
    }
    layer->collector->Clear();
}

intptr_t SHCellStyleElement(SHcCadbStyleLayer* layer, uint32_t sheet, uint32_t column, uint32_t row,
                            uint16_t element)
{
    layer->SheetDefaultStyle(sheet);
    auto* cell = static_cast<SHcCadbStyleEntry*>(SHCadbCellAt(layer, sheet, column, row));
    return WSMElemQuery(layer->manager, cell->Style(), element);
}

bool SHBlockStyleElementUniform(SHcCadbStyleLayer* layer, const SHCadbBlock& block, uint16_t element,
                                intptr_t* out)
{
    intptr_t first = SHCellStyleElement(layer, uint32_t(block.pair[0][0]), uint32_t(block.pair[1][0]),
                                        uint32_t(block.pair[2][0]), element);
    // Set before any comparison, so out holds the first cell's element even when the answer is
    // false.
    if (out) *out = first;
    for (int32_t s = block.pair[0][0]; s <= block.pair[0][1]; ++s) {
        layer->SheetDefaultStyle(uint32_t(s));
        // The manager has one registered default at a time, so each sheet is walked separately,
        // after its own default is registered; otherwise default cells would be read against
        // another sheet's.
        SHCadbBlock one = block;
        one.pair[0][0] = one.pair[0][1] = s;
        SHCellIterator it(layer, one);
        while (SHcCadbNode* r = it.Next())
            if (WSMElemQuery(layer->manager, static_cast<SHcCadbStyleEntry*>(r)->Style(), element) != first)
                return false;
    }
    return true;
}
