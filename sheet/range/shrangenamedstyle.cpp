// Named styles defined from a range's first cell, renamed and deleted, and a range's own
// formatting thrown away.
#include "sheet/range/shrangenamedstyle.h"

#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shnamedstyle.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shundo.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shclearparts.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint8_t kArgumentRefused = 0x10;
constexpr uint32_t kNoEdge = kSHBorderDefaultColor;  // line code 0, the default colour
enum { kEdgeTop, kEdgeLeft, kEdgeBottom, kEdgeRight };  // the entry's order

void Report(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

struct Target {
    explicit Target(TDcRange* r) : ws(SHRangeOwnerSheet(r))
    {
        if (!ws || SHGetRangeExtent(r, e) != 0) Report(kSHErrUnresolvable);
        cadb = ws->cadb;
        if (SHDocumentReadOnly(ws)) Report(kSHErrReadOnly);
    }
    SHCadbBlock Block() const { return SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]); }
    SHcMVDS* ws;
    SHcCADB* cadb = nullptr;
    uint16_t e[6] = {};
};

const char* TextArg(TKValue* args, uint32_t count, uint32_t i)
{
    return i < count && args[i].type == kTKValText ? TKValueText(&args[i]) : "";
}

// A name of 1 to 64 characters, else the argument is marked and the error reported.
void CheckName(TKValue* args, uint32_t count, uint32_t i)
{
    if (SHNamedStyleNameCheck(TextArg(args, count, i)) == 0) return;
    if (i < count) args[i].flags |= kArgumentRefused;
    Report(kSHErrStyleName);
}

void Refuse(TKValue* args, uint32_t count, uint32_t i, uint32_t code)
{
    if (i < count) args[i].flags |= kArgumentRefused;
    Report(code);
}

// An edge as the entry keeps it: line code << 8 | colour, a missing line as 0 with colour 239.
uint32_t EdgeOf(SHcCADB* cadb, uint32_t sheet, uint32_t column, uint32_t row, bool left)
{
    const SHcCadbBorderEntry* b = SHBorderCellAt(cadb->borderLayer, sheet, column, row);
    uint32_t line = SHGetCellAttr(cadb->namedStyles, b, left ? 1 : 3) & 0xF;
    if (!line) return kNoEdge;
    return line << 8 | (SHGetCellAttr(cadb->namedStyles, b, left ? 0 : 2) & 0xFF);
}

// What a redefinition replaced: undoing it puts the entry's old parts back; the old style
// keeps its subscription while the record lives.
struct Redefined {
    uint32_t index;
    WSMID oldId, newId;
    uint32_t formatCode;
    uint32_t border[4];
    bool restored;
};
void RestoreRedefined(void* owner, void* body)
{
    auto* table = static_cast<SHNamedStyleTable*>(owner);
    auto* r = static_cast<Redefined*>(body);
    SHNamedStyle* entry = table->Entry(r->index);
    if (!entry || entry->styleId != r->newId) return;
    WSMUnsubscribe(table->manager, r->newId, 1);
    entry->styleId = r->oldId;
    entry->formatCode = r->formatCode;
    std::copy(std::begin(r->border), std::end(r->border), entry->border);
    r->restored = true;
}
void ReleaseRedefined(void* owner, void* body)
{
    auto* r = static_cast<Redefined*>(body);
    if (!r->restored) WSMUnsubscribe(static_cast<SHNamedStyleTable*>(owner)->manager, r->oldId, 1);
}

// The entry at index takes the look of one cell. A new entry whose style cannot be made is
// removed again.
void DefineFromCell(SHcCADB* cadb, uint32_t index, bool fresh, uint32_t s, uint32_t c, uint32_t r)
{
    SHNamedStyleTable* table = cadb->namedStyles;
    SHNamedStyle* entry = table->Entry(index);
    auto* cell = static_cast<SHcCadbStyleEntry*>(SHCadbCellAt(cadb->styleLayer, s, c, r));
    WSMID id = 0;
    if (WSMCreateNamedStyle(table->manager, &id, cell ? cell->Style() : WSM_DEFAULT, 1) != 0) {
        if (fresh) table->Remove(index, true);
        Report(kSHErrStyleCreate);
    }
    if (!fresh && SHRecording(true)) {
        auto* body = static_cast<Redefined*>(
            SHUndoReserveFor(table->token, table, RestoreRedefined, ReleaseRedefined, sizeof(Redefined)));
        *body = {index, entry->styleId, id, entry->formatCode, {}, false};
        std::copy(std::begin(entry->border), std::end(entry->border), body->border);
        TKUndoCommit();
    } else if (!fresh) {
        WSMUnsubscribe(table->manager, entry->styleId, 1);
    }
    entry->styleId = id;
    entry->subscribed = table->manager;
    auto* format = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb->formatLayer, s, c, r));
    SHNamedStyleSetFormat(entry, SHCellFormatCode(cadb->formatLayer, format, s));
    entry->border[kEdgeTop] = EdgeOf(cadb, s, c, r, false);
    entry->border[kEdgeLeft] = EdgeOf(cadb, s, c, r, true);
    entry->border[kEdgeRight] = EdgeOf(cadb, s, c + 1, r, true);
    entry->border[kEdgeBottom] = EdgeOf(cadb, s, c, r + 1, false);
}

// A new named entry appended to the table: its index.
uint32_t Append(SHNamedStyleTable* table, const char* name)
{
    SHNamedStyle* entry = table->New();
    SHListEntrySetName(entry, name, false);
    return table->AddEntry(entry, true);
}

}  // namespace

void SHRangeDefineNamedStyle(TDcRange* range, TKValue* args, uint32_t count)
{
    Target t(range);
    CheckName(args, count, 0);
    const char* name = TextArg(args, count, 0);
    if (t.cadb->namedStyles->FindByName(name) >= 0) Refuse(args, count, 0, kSHErrStyleExists);
    uint32_t index = Append(t.cadb->namedStyles, name);
    DefineFromCell(t.cadb, index, true, t.e[2], t.e[0], t.e[1]);
}

void SHRangeModifyNamedStyle(TDcRange* range, TKValue* args, uint32_t count)
{
    Target t(range);
    int32_t index = t.cadb->namedStyles->FindByName(TextArg(args, count, 0));
    if (index <= 0) Report(kSHErrNoSuchStyle);
    // Undo puts the old definition back first, then this refresh, so that the style's cells
    // are drawn again as they were.
    const uint32_t last = t.cadb->formatLayer->Sheets() - 1;
    t.cadb->UndoRefresh(kSHMaskFormat | kSHMaskStyle | kSHMaskBorder, 0, last, true);
    DefineFromCell(t.cadb, uint32_t(index), false, t.e[2], t.e[0], t.e[1]);
    t.cadb->RefreshSheets(0, last);
}

void SHRangeRenameNamedStyle(TDcRange* range, TKValue* args, uint32_t count)
{
    Target t(range);
    CheckName(args, count, 1);
    SHNamedStyleTable* table = t.cadb->namedStyles;
    int32_t old = table->FindByName(TextArg(args, count, 0));
    int32_t taken = table->FindByName(TextArg(args, count, 1));
    if (old >= 1 && taken < 0) {
        SHListEntrySetName(table->Entry(uint32_t(old)), TextArg(args, count, 1), true);
        return;
    }
    Refuse(args, count, 1, taken >= 0 ? kSHErrStyleExists : kSHErrNoSuchStyle);
}

void SHRangeDeleteNamedStyle(TDcRange* range, TKValue* args, uint32_t count)
{
    Target t(range);
    const int32_t index = t.cadb->namedStyles->FindByName(TextArg(args, count, 0));
    if (index <= 0) Refuse(args, count, 0, kSHErrNoSuchStyle);
    t.cadb->namedStyles->Unname(uint32_t(index), true);
}

uint32_t SHDefineNamedStyle(TDcRange* range, const char* name, WSMID base, uint32_t formatCode,
                            const uint32_t edges[4])
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws) Report(kSHErrUnresolvable);
    SHNamedStyleTable* table = ws->cadb->namedStyles;
    uint32_t index = Append(table, name);
    SHNamedStyle* entry = table->Entry(index);
    WSMID id = 0;
    if (WSMCreateNamedStyle(table->manager, &id, base, 1) == 0) {
        entry->styleId = id;
        entry->subscribed = table->manager;
    }
    SHNamedStyleSetFormat(entry, formatCode);
    // The record's order is top, left, right, bottom.
    const int order[4] = {kEdgeTop, kEdgeLeft, kEdgeRight, kEdgeBottom};
    for (int i = 0; i < 4; ++i)
        if (edges && edges[i]) entry->border[order[i]] = edges[i];
    return index;
}

void SHRangeRevertToNamedStyle(TDcRange* range)
{
    Target t(range);
    t.cadb->ResetBlockFormats(t.Block());
    SHFitRowHeights(range, nullptr, 0);
    VRDNotifyPropertyChanged(0);
}

void SHRangeStyleFontReset(TDcRange* range)
{
    // The clear of the styles and borders by parts, which refuses a locked layout too.
    TKValue parts;
    TKValueInitRecord(&parts);
    TKValueSet(&parts, kSHClearStyles | kSHClearBorders, kTKValLong);
    SHRangeClearByParts(range, &parts, 1);
}
