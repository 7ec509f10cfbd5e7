// The worksheet range object: construction, casts, deletion, the owner worksheet that follows
// the extent and the worksheet its view interface shows.
#include "sheet/range/shrange.h"

#include "cellengine/cefolder.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shinsertdelete.h"
#include "sheet/range/shnumberformat.h"
#include "sheet/range/shrangeborder.h"
#include "sheet/range/shrangedrawing.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangefind.h"
#include "sheet/range/shrangeoutline.h"
#include "sheet/range/shrangeprops.h"
#include "sheet/range/shrangetext.h"
#include "sheet/range/shrangetrait.h"
#include "sheet/range/shzintlabel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The cast by id does the checking: an object that is not a worksheet gives null.
SHcMVDS* WorksheetOf(TKcSafeObj* object)
{
    auto* o = static_cast<TKcObject*>(object);
    return TKCastTo<SHcMVDS>(o, kSHcMVDSId);
}

// The sheet a worksheet's own range starts at, 0xFFFF without one.
uint32_t SheetOf(SHcMVDS* ws) { return ws ? ws->CurrentSheet() : kSHNoSheet; }

}  // namespace

TDcRange::TDcRange(TKcNRoot* owner, uint16_t zoneArg) : RGcRange(owner, zoneArg, 0)
{
    // The owner cell starts empty; ExtentChanged fills it once the range has an extent. The zone
    // kept here decides whether later changes of owner and view can be undone.
    TKPtrCellInit(&ownerCell);
    zone = zoneArg;
}

TDcRange::~TDcRange()
{
    // The view is switched off first, while the sub-objects and the owner it may reach still
    // exist.
    if (view.active) view.SetActive(0);
    SHFreeSubObjects(subObjects);
    TKPtrHolderDtor(&ownerCell, 0);
}

void TDcRange::UndoableDelete()
{
    // The references to the owner and the shown worksheet are given up undoably before the base
    // class deletes the range, so that an undo can bring them back with it.
    TKPtrClearUndoable(&ownerCell);
    view.ReleaseUndoable();
    RGcRange::UndoableDelete();
}

void* TDcRange::CastTo(TKClassId id)
{
    // A range whose reference no longer resolves offers only what the base class does and its
    // script holder. The parts below work on cells and would have none to work on.
    if (!CERefHolderIsResolvable(&holder)) {
        if (void* part = RGcRange::CastTo(id)) return part;
        return id == kCETraitScriptHolder ? &scripts : nullptr;
    }
    // The range's own parts are matched before the base class is asked, so they take precedence
    // over any part the base has for the same id.
    if (id == kVRDcRangeId) return this;
    if (id == kCETraitScriptHolder) return &scripts;
    if (id == kSHTraitRange) return static_cast<TKcMemberIface*>(&rangePart);
    if (id == kSHTraitBorder) return static_cast<TKcMemberIface*>(&borderPart);
    if (id == kSHTraitDesignerFrame) return static_cast<TKcMemberIface*>(&designerFramePart);
    if (id == kSHTraitNumberFormat) return static_cast<TKcMemberIface*>(&numberFormatPart);
    if (id == kTKTraitClipboardPart) return static_cast<TKcMemberIface*>(&clipboardPart);
    if (id == kSHTraitRangeOutline) return static_cast<TKcMemberIface*>(&outlinePart);
    if (id == kCETraitRangeCommands) return static_cast<TKcMemberIface*>(&linesPart);
    if (id == kTKTraitSpellTarget) return static_cast<TKcSpellFindTarget*>(&findPart);
    if (id == kTKTraitDataTransferPart || id == kTKIfaceDataTransferPart)
        return static_cast<TKcDataTransferPart*>(&transfer);
    if (id == kTKTraitViewIface || id == kTKIfaceView) return static_cast<TKcViewIface*>(&view);
    if (id == kTKIfacePanelHost) return static_cast<TKcPanelHost*>(&panelHost);
    if (id == kPRTraitPrintable) return static_cast<PRcPrintable*>(&printable);
    if (id == kTKTraitTextStyle) return static_cast<TKcMemberIface*>(&textStylePart);
    if (id == kTKIfaceObjects) return static_cast<TKcMemberIface*>(&fillStylePart);
    if (SHIsSubObjectTrait(id)) return static_cast<TKcMemberIface*>(&subObjectPart);
    if (id == kCETraitRangeData || id == kCETraitRangeGeometry) {
        // The base class decides whether these traits are available at all; if so, the caller gets
        // this class's part instead of the base's.
        if (!RGcRange::CastTo(id)) return nullptr;
        return static_cast<TKcMemberIface*>(id == kCETraitRangeData ? &movePart : &copyPart);
    }
    return RGcRange::CastTo(id);
}

void TDcRange::GetName(char* buffer, size_t size)
{
    if (size == 0) return;
    buffer[0] = 0;
    const char* text =
        GetRangeText(this, buffer, uint32_t(std::min<size_t>(size, UINT32_MAX)), kSHRangeTextName);
    if (text && text != buffer && std::strlen(text) >= size) buffer[0] = 0;  // a name too long for it
}

void TDcRange::SetExtent(const uint16_t words[6])
{
    // The base class goes first in this and the next two methods, since ExtentChanged reads the
    // extent it has just stored.
    RGcRange::SetExtent(words);
    ExtentChanged();
}

void TDcRange::MakeOneSheet(uint16_t sheet)
{
    RGcRange::MakeOneSheet(sheet);
    ExtentChanged();
}

void TDcRange::RefreshExtent()
{
    RGcRange::RefreshExtent();
    ExtentChanged();
}

void TDcRange::ExtentChanged()
{
    uint16_t e[6];
    // An extent that cannot be resolved leaves the owner and the view as they are.
    if (SHGetRangeExtent(this, e) != 0) return;
    SHcMVDS* owner = SHRangeOwnerSheet(this);
    SHcMVDS* first = SHWorksheetOfSheet(Record(), e[2]);
    auto assignOwner = [&](SHcMVDS* ws) {
        // In the undo zone the old owner is let go undoably before the new one is assigned, so the
        // order matters. While undo is suspended the plain assignment is enough.
        if (zone == kTKUndoMode && !TKUndoIsSuspended()) TKPtrClearUndoable(&ownerCell);
        TKPtrAssign(&ownerCell, ws);
    };
    // A range without an owner yet takes the worksheet of its first sheet as both owner and viewed
    // sheet, or stays without one if that sheet has none.
    if (!owner) {
        if (!first) return;
        assignOwner(first);
        SetViewedSheet(first);
        return;
    }
    uint32_t d = SheetOf(owner);
    // Changes within the same first sheet, such as more rows or further sheets at the end, need no
    // new owner.
    if (d == e[2]) return;
    // The view may show another sheet than the owner, and that distance is kept. Owner 3 with view
    // 1 gives 2, so an extent now starting at sheet 5 makes the view show 3. It has to be worked
    // out before assignOwner, because ViewedSheet falls back on the owner.
    int32_t delta = int32_t(d) - int32_t(SheetOf(ViewedSheet()));
    assignOwner(first);
    SetViewedSheet(delta == 0 ? first : SHWorksheetOfSheet(Record(), uint32_t(int32_t(e[2]) - delta)));
}

void TDcRange::SetViewedSheet(SHcMVDS* ws)
{
    // The same test as for the owner, so that owner and view are undone together.
    bool undoable = zone == kTKUndoMode && !TKUndoIsSuspended();
    view.SetShownObject(ws, undoable ? kTKUndoMode : 0);
}

SHcMVDS* TDcRange::ViewedSheet()
{
    SHcMVDS* ws = WorksheetOf(view.GetShownObject());
    // Without a worksheet in the view the owner is used, which can itself be null.
    return ws ? ws : SHRangeOwnerSheet(this);
}

void TDcRange::RangePart::Invoke(TKMemberCall& call) { SHRangeTraitInvoke(range_, call); }

void TDcRange::ClipboardPart::Invoke(TKMemberCall& call) { SHRangeClipboardInvoke(range_, call); }

void TDcRange::OutlinePart::Invoke(TKMemberCall& call) { SHRangeOutlineInvoke(range_, call); }

void TDcRange::LinesPart::Invoke(TKMemberCall& call)
{
    // This part has methods only; reading or setting a property is refused.
    if (call.reason != kTKCallCommand) TKThrow(kTKErrNotSupported);
    // A call without arguments passes null, which the insert and delete functions take as flag 0,
    // whole lines.
    const TKValue* argument = call.count ? &call.args[0] : nullptr;
    switch (call.id) {
    case kSHCmdInsertColumns:
        SHRangeInsertColumns(range_, argument);
        return;
    case kSHCmdInsertRows:
        SHRangeInsertRows(range_, argument);
        return;
    case kSHCmdDeleteColumns:
        SHRangeDeleteColumns(range_, argument);
        return;
    case kSHCmdDeleteRows:
        SHRangeDeleteRows(range_, argument);
        return;
    default:
        TKThrow(kTKErrNotSupported);
    }
}

void TDcRange::BorderPart::Invoke(TKMemberCall& call)
{
    // Commands are ignored here and in the designer frame part below; any other reason but a set
    // is handled as a read.
    if (call.reason == kTKCallCommand) return;
    SHRangeBorderProperty(range_, call.value, call.id, call.reason == kTKCallSet ? kSHModeSet : kSHModeGet);
}

void TDcRange::DesignerFramePart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand) return;
    SHRangeDesignerFrameProperty(range_, call.value, call.id,
                                 call.reason == kTKCallSet ? kSHModeSet : kSHModeGet);
}

void TDcRange::NumberFormatPart::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) {
        // A set wins over the choices flag; only a read that carries the flag becomes a request
        // for the list.
        const uint16_t mode = call.reason == kTKCallSet       ? kSHModeSet
                              : (call.flags & kTKCallChoices) ? kSHModeList
                                                              : kSHModeGet;
        SHRangeNumberFormatProperty(range_, call.value, call.id, mode);
        return;
    }
    switch (call.id) {
    case kSHMethodFormat:
        SHRangeFormat(range_, call.args, call.count);
        break;
    case kSHMethodFormatReset:
        SHRangeFormatReset(range_);
        break;
    case kSHMethodModifySymbol:
        SHRangeModifySymbol(range_, call.args, call.count);
        break;
    // An unknown method is passed over silently, unlike in LinesPart, which throws.
    default:
        break;
    }
}

void* TDcRange::ViewPart::CastTo(TKClassId id)
{
    // Selection events go to the worksheet being viewed instead of the range, and there is no
    // answer without one.
    if (id != kTKTraitSelectionEvents) return TKcViewIface::CastTo(id);
    SHcMVDS* ws = range_->ViewedSheet();
    return ws ? ws->CastTo(id) : nullptr;
}

TKcObject* TDcRange::ViewPart::GetNamedObject() { return range_->GetNamedObject(); }

void TDcRange::ViewPart::FillPanel(TKcDialogIface* panel) { SHRangeFillPanel(range_, panel); }

void* SHcRange::CastTo(TKClassId id)
{
    if (id == kSHcRangeId) return this;
    // The object still answers to its own class id without a reference, but to nothing else.
    if (!holder.Reference()) return nullptr;
    // If the reference does not resolve, the id goes on to TDcRange::CastTo, which then offers the
    // base class's parts.
    if (id == kSHTraitSheetRange && CERefHolderIsResolvable(&holder))
        return static_cast<TKcMemberIface*>(&sheetPart);
    return TDcRange::CastTo(id);
}

void SHcRange::SheetPart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand && call.id == kSHCmdExecuteZintLabel) SHRangeApplyZintLabel(range_);
}

SHcRange* SHRangeNew(TKcNRoot* owner, uint16_t zone)
{
    // The caller gets a range without an extent and has to initialise it, as SHRangeOver does.
    return new (kTKAllocTracked, kTKGeneralPool) SHcRange(owner, zone);
}

SHcRange* SHRangeOver(CEDocument* doc, const uint16_t extent[6], uint16_t zone)
{
    // The new range belongs to the caller; QuickMove and QuickCopy, for example, hold theirs in a
    // smart pointer.
    SHcRange* range = SHRangeNew(doc->folder, zone);
    CEcRefHolder from;
    from.SetFromExtent(extent, doc);
    TKValue args[2];
    TKValueInitRecord(&args[0]);
    TKValueInitRecord(&args[1]);
    // The arguments are the reference as a record and the folder as an object, in that order. The
    // folder is cast to TKcObject before it becomes a number, because a base class's address may
    // differ from the object's own.
    args[0].payload = reinterpret_cast<uintptr_t>(&from);
    args[0].type = kTKValRecord;
    args[1].payload = reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(doc->folder));
    args[1].type = kTKValObject;
    range->InitFromArgs(args, 2);
    return range;
}

// The check goes through CastTo, so a range whose reference does not resolve gets the base class's
// answer for this id.
TDcRange* SHRangeOf(TKcObject* object) { return TKCastTo<TDcRange>(object, kVRDcRangeId); }
