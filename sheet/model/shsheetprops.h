// The worksheet's properties: the trait parts through which dialogs, the property panel and
// scripts read and set a sheet's settings by id (view options, display settings, outline
// settings, the default text style and fill), the display option flags they keep in the
// sheet's settings record with the saved flags that preference changes respect, and how a
// change fans out to the grouped sheets and is told to the views.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"
#include "sheet/model/shcomponent.h"

#include <cstdint>

class SHcMVDS;
struct SHCellRange;

// Kinds of a property request.
enum : uint32_t {
    kSHRequestSet = 0,  // any kind but the three below sets from the value record
    kSHRequestRead = 16,
    kSHRequestObject = 32,  // sets an object-valued property
    kSHRequestChoices = 64,
};
// States a reply carries in its flags byte.
enum : uint8_t {
    kSHReplyAvailable = 0x01,
    kSHReplyUnavailable = 0x02,
    kSHReplyReadOnly = 0x08,
};

// A trait part of the worksheet: the request operation of the trait, reached through the
// worksheet's CastTo (and so by the kernel's dispatch, whose reads become kind 16 and sets of
// objects kind 32; commands go to the trait's command handler, when it has one).
class SHcSheetPart final : public TKcMemberIface {
public:
    using Handler = void (*)(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind);
    using CommandHandler = void (*)(SHcMVDS* ws, TKMemberCall& call);
    SHcSheetPart(SHcMVDS* ws, Handler handler, CommandHandler commands = nullptr)
        : ws_(ws), handler_(handler), commands_(commands)
    {
    }
    void Invoke(TKMemberCall& call) override;
    void Request(TKValue* value, uint32_t id, uint32_t kind) { handler_(ws_, value, id, kind); }

private:
    SHcMVDS* ws_;
    Handler handler_;
    CommandHandler commands_;
};

// What the ranges lend the worksheet's ActiveCell (their start-up registers it): the value
// given a range object over a block of the worksheet's document.
using SHRangeValueHook = void (*)(SHcMVDS* ws, const SHCellRange& block, TKValue* value);
void SHSetRangeValueHook(SHRangeValueHook hook);  // null takes it back

// The request operations of the traits.
void SHViewOptionRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind);
// The view commands (shviewcommands.h): a move the worksheet refuses (at the sheet's edge)
// answers 0 and leaves the cell pointer; without the views' hook the panes stay as they are.
void SHViewCommand(SHcMVDS* ws, TKMemberCall& call);
void SHDisplaySettingsRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind);
void SHDefaultTextStyleRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind);
void SHDefaultFillRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind);
// The default number format of the current sheet (shformatprops.cpp): a set of the category or
// of a format index becomes a FormatName set, which takes the decimals that go with the format;
// IsProtected sets the protection nesting flag of every grouped sheet too. Every set repaints
// through the views (0x60204), refits the own range's rows and ends with the end-of-entry
// refresh. Kind 64 lists the format names of 0x01180805 (all) and 0x01180806 (the category).
void SHDefaultFormatRequest(SHcMVDS* ws, TKValue* value, uint32_t id, uint32_t kind);
// The choices of FormatNameSBar (every format's name) and FormatNameQBox (those of the services'
// current category) as a collection; nothing for another id or without the services.
void SHFormatNameChoices(TKValue* value, uint32_t id);

// Whether the worksheet's document context is read-only for sheet changes (its state bit
// 0x100); the parts then mark replies read-only and refuse sets with 0x8006C102.
bool SHDocumentReadOnly(SHcMVDS* ws);
// The rows of the block (of the worksheet's document) fitted to their texts again through the
// ranges' row fitting; force measures every band.
void SHRefitRows(SHcMVDS* ws, const SHCadbBlock& block, bool force);
// Raises 0x8006C102 while the document is read-only.
void SHCheckWritable(SHcMVDS* ws);
// Marks a reply read-only (bit 3 set, bit 2 clear).
void SHReplyReadOnly(TKValue* value);
// The style-manager element that a text-style or fill property id stands for.
uint16_t SHStyleElementOfProperty(uint32_t id);

// Sets the current sheet's display option flags: nothing when they are the same; otherwise
// the changed bits join the saved flags unless keepSaved, the word is stored undoably, and the
// views of the grouped sheets hear 0x60207 with the changed bits (again on undo and redo).
void SHSetDisplayOptions(SHcMVDS* ws, uint32_t flags, bool keepSaved);
// Sets or clears the bits of mask; respectSaved (a preference's change) leaves the bits the
// user set on the sheet and marks none of them as the user's.
void SHSetDisplayOptionBits(SHcMVDS* ws, uint32_t mask, bool on, bool respectSaved);
// The display option flags from the document's preferences (frame, grid lines, drawing
// layer, outline frames), the grid style back to the default, colour bits and saved flags 0.
void SHResetViewOptions(SHcMVDS* ws);

// SHCadbGroupBroadcast: the message to the views of every worksheet of the group that holds
// the worksheet's sheet, in sheet order, else to its own views.
void SHCadbGroupBroadcast(SHcMVDS* ws, uint32_t message, uintptr_t data);
// Runs f on every worksheet of the group that holds ws's sheet (from the first grouped
// sheet on), else on ws alone.
template <typename F>
void SHForEachGroupedSheet(SHcMVDS* ws, F&& f);
void SHGroupedSheets(SHcMVDS* ws, SHcMVDS** out, uint32_t* count);  // at most 256

template <typename F>
void SHForEachGroupedSheet(SHcMVDS* ws, F&& f)
{
    SHcMVDS* sheets[256];
    uint32_t count = 0;
    SHGroupedSheets(ws, sheets, &count);
    for (uint32_t i = 0; i < count; ++i) f(sheets[i]);
}
