// The display context's sheets: settings changed over spans of sheets, sheets inserted,
// deleted and grouped with the sheet group moved, the styles a partial save needs, and the
// context's record 658 with its runs.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shlayer.h"
#include "sheet/model/shstream.h"
#include "sheet/model/shunits.h"

#include <algorithm>

namespace {

enum : uint16_t { kTagContext = 658 };

}  // namespace

void SHcCadbDisplayContext::SetSheets(uint32_t first, uint32_t last, const SHSheetInfoChange& change,
                                      bool undo)
{
    if (!root) return;
    auto f = int32_t(first), l = int32_t(last);
    // Grouped sheets share one record, so a change to one must cover them all: with sheets 2 to 4
    // grouped, a change to sheet 3 is applied to 2 to 4. Widen works on signed numbers, hence the
    // copies.
    group.Widen(&f, &l);
    SHCadbBlock block{};
    block.pair[0][0] = f;
    block.pair[0][1] = l;
    Apply(block, &change, nullptr, undo);
}

void SHcCadbDisplayContext::InsertSheets(uint32_t first, uint32_t last, bool undo)
{
    // Insertion at or past the end does nothing here, as a sheet beyond the context's uses the
    // context's defaults: with 3 sheets, first = 3 returns at once.
    if (!root || first > last || first >= Sheets()) return;
    uint32_t count = last - first + 1;
    // The group moves first, because it needs the sheet count from before the insertion and its
    // answer decides how InsertIndexes fills the new sheets.
    bool repeat = group.Insert(first, count, Sheets(), undo);
    InsertIndexes(0, SHCadbBlock{}, first, count, repeat, undo);
}

void SHcCadbDisplayContext::DeleteSheets(uint32_t first, uint32_t last, bool undo)
{
    if (!root || first > last || first >= Sheets()) return;
    // The span is cut to the existing sheets: with 10 sheets, deleting 8 to 20 becomes 8 to 9, a
    // count of 2.
    last = std::min(last, Sheets() - 1);
    DeleteIndexes(0, SHCadbBlock{}, first, last - first + 1, undo);
    group.Delete(first, last, undo);
}

void SHcCadbDisplayContext::GroupSheets(uint32_t first, uint32_t last, uint32_t current, bool undo)
{
    if (!root) return;
    // Undo is settled once, so that the runs and the group are either both recorded or both not.
    undo = undo && !TKUndoIsSuspended();
    SHComponentGroupSheets(this, first, last, current, undo);
    group.Set(1, first, last, undo);
}

void SHcCadbDisplayContext::MarkStyles(const SHCadbBlock& block)
{
    SHSheetInfoRecord* first = SHGetSheetInfo(this, uint32_t(block.pair[0][0]));
    if (!first) return;
    WSMMark(manager, first->defaultStyle, 1);
    WSMMark(manager, first->gridStyle, 1);
    if (block.pair[0][1] <= block.pair[0][0]) return;
    const SHSheetInfoRecord* before = nullptr;
    for (uint32_t s = 1; s <= uint32_t(block.pair[0][1]) && s < Sheets(); ++s) {
        SHSheetInfoRecord* r = SHGetSheetInfo(this, s);
        // Neighbouring sheets often share a style, so an id is marked again only where it differs
        // from the sheet before.
        if (!before || r->defaultStyle != before->defaultStyle) WSMMark(manager, r->defaultStyle, 1);
        if (!before || r->gridStyle != before->gridStyle) WSMMark(manager, r->gridStyle, 1);
        before = r;
    }
}

// LoadFrom reads these fields back in exactly this order and width, so any change must be made in
// both.
void SHcCadbDisplayContext::SaveTo(SHStream& s)
{
    s.Begin(kTagContext);
    s.PutU32(uint32_t(SHSizeToStream(columnWidth, s)));
    s.PutU32(uint32_t(SHSizeToStream(rowHeight, s)));
    s.PutU16(defaultStyle);
    s.PutU32(displayOptions);
    s.PutU16(gridStyle);
    s.PutU32(sheetFlags);
    s.PutU32(uint32_t(deviceUnits[0]));
    s.PutU32(uint32_t(deviceUnits[1]));
    s.PutDouble(scaleX);
    s.PutDouble(scaleY);
    bool drop = s.flags & (kSHArchiveClipboard | kSHArchiveRangeCopy);
    // A clipboard or range copy carries no sheet group. Zeros are still written, which keeps the
    // record's layout the same.
    s.PutU16(drop ? 0 : uint16_t(group.on));
    s.PutU32(drop ? 0 : group.first);
    s.PutU32(drop ? 0 : group.last);
    if (!s.OldForm()) s.PutU16(uint16_t(colorBits));
    s.End();
    SaveRuns(s, nullptr);
}

void SHcCadbDisplayContext::LoadFrom(SHStream& s)
{
    s.Begin(kTagContext);
    int32_t width = SHSizeFromStream(int32_t(s.GetU32()), s);
    int32_t height = SHSizeFromStream(int32_t(s.GetU32()), s);
    WSMID style = s.GetU16();
    uint32_t options = s.GetU32();
    WSMID grid = s.GetU16();
    uint32_t flags = s.GetU32();
    // Braced initialisers are evaluated left to right, so the two reads keep the stream's order.
    int32_t units[2] = {int32_t(s.GetU32()), int32_t(s.GetU32())};
    double x = s.GetDouble(), y = s.GetDouble();
    uint32_t on = s.GetU16(), first = s.GetU32(), last = s.GetU32();
    // The old form has no colour word, so the context keeps its present bits.
    uint32_t colors = s.OldForm() ? colorBits : s.GetU16();
    s.End();
    // A bad group is refused while everything read is still in locals, so the context is untouched
    // when this throws. The range is checked only if the group is on.
    if (on && (first > last || last > 0xFFFF)) TKThrow(kTKErrReadFailed);
    // The runs that stand for the defaults are made from them (NewValue), so the loaded
    // defaults come first; a damaged run list puts the old ones back.
    struct Kept {
        int32_t columnWidth, rowHeight;
        WSMID defaultStyle, gridStyle;
        uint32_t displayOptions, sheetFlags, colorBits;
    };
    const Kept old{columnWidth, rowHeight, defaultStyle, gridStyle, displayOptions, sheetFlags, colorBits};
    columnWidth = width;
    rowHeight = height;
    defaultStyle = WSMMapID(manager, style, 1);
    gridStyle = WSMMapID(manager, grid, 1);
    displayOptions = options;
    sheetFlags = flags;
    colorBits = colors;
    if (TKCaught caught = TKCatch([&] { LoadRuns(s); })) {
        // The new ids are released before the old ones overwrite them. The old ids kept their
        // subscriptions throughout, so putting them back needs no new one.
        WSMUnsubscribe(manager, defaultStyle, 1);
        WSMUnsubscribe(manager, gridStyle, 1);
        columnWidth = old.columnWidth;
        rowHeight = old.rowHeight;
        defaultStyle = old.defaultStyle;
        gridStyle = old.gridStyle;
        displayOptions = old.displayOptions;
        sheetFlags = old.sheetFlags;
        colorBits = old.colorBits;
        TKThrow(caught.code);
    }
    // Only once the runs have loaded are the former styles let go.
    WSMUnsubscribe(manager, old.defaultStyle, 1);
    WSMUnsubscribe(manager, old.gridStyle, 1);
    scaleX = x;
    scaleY = y;
    group = {on ? 1u : 0u, first, last};
    // Sizes measured with other device units are fitted again once the document is loaded.
    if (units[0] != deviceUnits[0] || units[1] != deviceUnits[1]) {
        uint32_t larger = uint32_t(std::max(units[0], units[1]));
        // The low 16 option bits are kept, the larger unit goes into the high half and bit 4 is
        // added: options 0x0001 with units 600 and 300 give 0x02580005.
        WGLSetContextOptions(context, (WGLGetContextOptions(context) & 0xFFFF) | (larger << 16) | 4);
        rescale = 1;
    }
}
