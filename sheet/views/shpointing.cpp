// The pointing machine: its state table, classifiers and actions.
#include "sheet/views/shpointing.h"

#include "cellengine/cefolder.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwpointing.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32message.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shtool.h"

#include <iterator>

namespace {

constexpr uint16_t kMods = kTKModShift | kTKModAlt | kTKModCtrl;

SHcPointMachine* Machine(TKSMContext* ctx) { return static_cast<SHcPointMachine*>(ctx->machine); }
TKEventRecord* EventOf(TKSMContext* ctx) { return static_cast<TKEventRecord*>(ctx->record); }

bool ToolTracks()
{
    SheetToolBase* tool = SHGetSheetTool();
    return tool && (tool->editTarget || tool->trackingWord);
}

void SetToolMark()
{
    if (SheetToolBase* tool = SHGetSheetTool()) tool->pointingMark = 1;
}

void ClearFramePointing()
{
    if (TKPointingFrame* frame = TKAppPointingFrame()) frame->state &= ~kTKFramePointing;
}

// The worksheet's cell pointer as six extent words.
void CellPointerExtent(SHcMVDS* ws, uint16_t out[6])
{
    const SHCellRange& p = ws->cellPointer;
    const uint32_t words[6] = {p.firstColumn, p.firstRow, p.firstSheet, p.lastColumn, p.lastRow, p.lastSheet};
    for (int i = 0; i < 6; ++i) out[i] = uint16_t(words[i]);
}

// A new worksheet range over the extent in the worksheet's document (the caller's use).
TDcRange* RangeOver(SHcMVDS* ws, const uint16_t extent[6])
{
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    range->AddRef(0);
    return range;
}

SHcMVDS* OwnerOfItem(TKcObject* item)
{
    TDcRange* range = SHRangeOf(item);
    return range ? SHRangeOwnerSheet(range) : nullptr;
}

// --- Classifiers (guards of the event map: they write the class and answer 1) ---

uint32_t ClassifyKey(TKSMContext* ctx, uintptr_t)
{
    SHcPointMachine* m = Machine(ctx);
    TKEventRecord* e = EventOf(ctx);
    m->doubleClick = 0;
    const uint16_t mods = e->modifiers;
    int32_t cls = kTKSMNotHandled;
    if (e->key.flags & kTKKeyHasCode) {
        const uint16_t vk = e->key.keyCode;
        const bool plain = !(mods & kMods);
        if (vk == VK_BACK)
            cls = m->previousBackspace ? kSHPointSecondBackspace : kSHPointBackspace;
        else if (vk == VK_TAB)
            cls = kSHPointTab;
        else if (vk == VK_RETURN || vk == VK_F2)
            cls = kSHPointFinishKey;
        else if (vk == VK_ESCAPE)
            cls = kSHPointEscape;
        else if (vk >= VK_PRIOR && vk <= VK_DOWN) {
            cls = (mods & kTKModCtrl)    ? kSHPointCtrlMove
                  : (mods & kTKModShift) ? kSHPointShiftMove
                                         : kSHPointMove;
            if ((mods & kTKModShift) && m->option) m->extendCommit = 1;
        } else if (vk == VK_F3 && plain && ToolTracks())
            cls = kSHPointF3;
        else if (vk == VK_F4 && plain && ToolTracks())
            cls = kSHPointF4;
        else if (vk == VK_F6 && plain)
            cls = kSHPointF6;
    } else if (e->key.flags & kTKKeyHasChar) {
        const char text[3] = {char(e->key.character & 0xFF), char(e->key.character >> 8), 0};
        if (mods & kTKModCtrl)
            cls = kTKSMNotHandled;
        else if (SHPointCharFinishes(text))
            cls = kSHPointFinishKey;
        else if (text[0] == '.')
            cls = kSHPointDot;
        else if (text[0] == ':')
            cls = kSHPointColon;
        else
            cls = kSHPointOtherChar;
    }
    m->previousBackspace = cls == kSHPointBackspace;
    ctx->value = cls;
    return 1;
}

uint32_t ClassifyKeyUp(TKSMContext* ctx, uintptr_t)
{
    TKEventRecord* e = EventOf(ctx);
    if (!(e->key.flags & kTKKeyHasCode) || e->key.keyCode != VK_SHIFT || !Machine(ctx)->extendCommit)
        return 0;
    ctx->value = kSHPointFinishKey;
    return 1;
}

uint32_t ClassifyMouse(TKSMContext* ctx, uintptr_t)
{
    TKEventRecord* e = EventOf(ctx);
    int32_t cls = kTKSMNotHandled;
    switch (e->kind) {
    case kTKEventMouseDown:
        cls = (e->modifiers & kTKModCtrl)    ? kSHPointCtrlPress
              : (e->modifiers & kTKModShift) ? kSHPointShiftPress
                                             : kSHPointPressed;
        break;
    case kTKEventMouseUp:
        cls = kSHPointReleased;
        break;
    case kTKEventMouseMove:
        cls = (e->mouse.buttons & kTKButtonLeft) ? int32_t(kSHPointDrag) : int32_t(kTKSMNotHandled);
        break;
    case kTKEventDoubleClick:
        cls = kSHPointDoubleClicked;
        break;
    default:
        break;
    }
    ctx->value = cls;
    return 1;
}

// --- Actions ---

uint16_t Start(TKSMContext* ctx, TKSMEvent* event)
{
    SetToolMark();
    ctx->target = uint16_t(event->value & 0xFF);
    return 1;
}

uint16_t Reset(SHcPointMachine* m)
{
    m->previousBackspace = 0;
    m->SetPointedRange(nullptr, false);
    return 1;
}

uint16_t Pass() { return 0; }

uint16_t Press(SHcPointMachine* m)
{
    m->doubleClick = 0;
    return 0;
}

uint16_t DoubleClick(SHcPointMachine* m)
{
    m->doubleClick = 1;
    return 0;
}

uint16_t Release(SHcPointMachine* m, uintptr_t* result)
{
    if (!m->doubleClick) return 0;
    *result |= kSHPointConfirm;
    return 1;
}

uint16_t Anchor(uintptr_t argument)
{
    if (argument == 1) SetToolMark();
    return 0;
}

uint16_t Finish(SHcPointMachine* m, uintptr_t* result)
{
    *result |= kSHPointConfirm;
    if (m->extendCommit) {
        m->extendCommit = 0;
        *result |= kSHPointEnter;
    }
    return 1;
}

uint16_t ConfirmKey(uintptr_t* result)
{
    *result |= kSHPointConfirm;
    return 1;
}

uint16_t Collapse(SHcPointMachine* m, uintptr_t* result)
{
    TDcRange* range = SHRangeOf(TKAppEntryTarget());
    if (range) {
        m->SetPointedRange(range, false);
    } else {
        // Without a worksheet range to collapse, the cell pointer of the item's worksheet.
        SHcMVDS* ws = OwnerOfItem(SHActiveItem());
        if (!ws) return 1;
        uint16_t extent[6];
        CellPointerExtent(ws, extent);
        range = RangeOver(ws, extent);
        m->SetPointedRange(range, true);
    }
    uint16_t extent[6];
    SHGetRangeExtent(range, extent);
    extent[3] = extent[0];
    extent[4] = extent[1];
    extent[5] = extent[2];
    range->SetExtent(extent);
    CERefHolderSetFlag40(&range->holder, 0);
    ClearFramePointing();
    *result = kSHPointSelect;
    return 1;
}

uint16_t Cancel(SHcPointMachine* m, uintptr_t* result)
{
    TKcObject* item = SHActiveItem();
    if (!item) {
        *result = kSHPointConfirm | kSHPointNoConfirm;
        return 1;
    }
    SHcMVDS* ws = OwnerOfItem(item);
    TDcRange* itemRange = SHRangeOf(item);
    const uint16_t shape = itemRange ? SHGetRangeState(itemRange) : uint16_t(kSHStateInvalid);
    if ((shape & kSHStateOneCell) && !(shape & kSHStateSheets) && !SHItemPointingMark(item)) {
        *result = kSHPointNoConfirm;
        return 1;
    }
    if (!ws) return 1;
    uint16_t extent[6];
    CellPointerExtent(ws, extent);
    m->SetPointedRange(RangeOver(ws, extent), true);
    ClearFramePointing();
    *result = kSHPointSelect;
    return 1;
}

uint16_t CycleAbsolute(SHcPointMachine* m, uintptr_t* result)
{
    TKcObject* view = TKGetActiveView();
    TDcRange* range = TKCastTo<TDcRange>(view, kSHcRangeId);
    if (!range || view->CastTo(kTKIfaceViewSetScript)) return 1;
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws) return 1;
    const uint8_t flags = range->holder.own.flags;
    const uint8_t first = uint8_t(((flags & 0x7) + 1) & 0x7);
    const uint8_t second = uint8_t((((flags >> 3) & 0x7) + 1) & 0x7);
    uint16_t extent[6];
    SHGetRangeExtentEx(range, extent);
    TDcRange* cycled = RangeOver(ws, extent);
    cycled->holder.own.flags = uint8_t((cycled->holder.own.flags & 0xC0) | first | second << 3);
    m->SetPointedRange(cycled, true);
    *result = kSHPointSelect;
    return 1;
}

uint16_t DocCommand()
{
    TDcRange* range = SHRangeOf(SHActiveItem());
    CEDocument* doc = range ? range->Record() : nullptr;
    if (doc && doc->folder) TKExecuteCommand(doc->folder, nullptr, kBKCmdNextPane, nullptr, 0, 1, 0);
    return 1;
}

// --- The table ---

constexpr TKSMRule kRules[] = {
    {0, kTKEventChar, kTKSMNotHandled, ClassifyKey, 0},
    {0, kTKEventKeyUp, kTKSMNotHandled, ClassifyKeyUp, 0},
    {0, kTKEventMouseDown, kTKSMNotHandled, ClassifyMouse, 0},
    {0, kTKEventMouseMove, kTKSMNotHandled, ClassifyMouse, 0},
    {0, kTKEventMouseUp, kTKSMNotHandled, ClassifyMouse, 0},
    {0, kTKEventDoubleClick, kTKSMNotHandled, ClassifyMouse, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};

template <auto F>
constexpr TKSMTransition T(int32_t cls, uint16_t next, uintptr_t argument = 0)
{
    return {0, cls, next, TKSMActionOf<F>, argument};
}

constexpr TKSMTransition kState0[] = {
    {kTKSMActionTarget, kTKSMStart, 0, TKSMActionOf<Start>, 0},
    {kTKSMWholeTarget, kTKSMAbort, kSHPointAtCell, TKSMActionOf<Reset>, 0},
    {0, kTKSMAny, 0, nullptr, 0},
};

// clang-format off
constexpr TKSMTransition kState1[] = {
    T<Pass>(kSHPointMove, 1), T<Press>(kSHPointPressed, 1), T<Release>(kSHPointReleased, 1),
    T<Pass>(kSHPointShiftMove, 2), T<Press>(kSHPointShiftPress, 2), T<Pass>(kSHPointDrag, 2),
    T<Anchor>(kSHPointDot, 3, 1), T<Anchor>(kSHPointColon, 3, 0),
    T<Collapse>(kSHPointBackspace, 1), T<Cancel>(kSHPointEscape, 1),
    T<Finish>(kSHPointFinishKey, 1), T<Finish>(kSHPointOtherChar, 1),
    T<DoubleClick>(kSHPointDoubleClicked, 1), T<ConfirmKey>(kSHPointF3, 1),
    T<CycleAbsolute>(kSHPointF4, 1), T<DocCommand>(kSHPointF6, 1), T<Pass>(kSHPointTab, 1),
    {0, kTKSMAny, 1, nullptr, 0},
};
constexpr TKSMTransition kState2[] = {
    T<Pass>(kSHPointMove, 1), T<Press>(kSHPointPressed, 1), T<Release>(kSHPointReleased, 1),
    T<Cancel>(kSHPointEscape, 1), T<Collapse>(kSHPointBackspace, 1),
    T<Pass>(kSHPointShiftMove, 2), T<Press>(kSHPointShiftPress, 2), T<Pass>(kSHPointDrag, 2),
    T<Anchor>(kSHPointDot, 3), T<Anchor>(kSHPointColon, 3),
    T<Finish>(kSHPointFinishKey, 1), T<Finish>(kSHPointOtherChar, 1),
    T<ConfirmKey>(kSHPointF3, 2), T<CycleAbsolute>(kSHPointF4, 2), T<DocCommand>(kSHPointF6, 2),
    T<Pass>(kSHPointTab, 2),
    {0, kTKSMAny, 2, nullptr, 0},
};
constexpr TKSMTransition kState3[] = {
    T<Press>(kSHPointPressed, 3), T<Release>(kSHPointReleased, 3),
    T<Cancel>(kSHPointEscape, 1), T<Collapse>(kSHPointBackspace, 1),
    T<Pass>(kSHPointMove, 3), T<Pass>(kSHPointShiftMove, 3), T<Press>(kSHPointShiftPress, 3),
    T<Pass>(kSHPointDrag, 3), T<Anchor>(kSHPointDot, 3), T<Anchor>(kSHPointColon, 3),
    T<Finish>(kSHPointFinishKey, 1), T<Finish>(kSHPointOtherChar, 1),
    T<ConfirmKey>(kSHPointF3, 3), T<CycleAbsolute>(kSHPointF4, 3), T<DocCommand>(kSHPointF6, 3),
    T<Pass>(kSHPointTab, 3),
    {0, kTKSMAny, 3, nullptr, 0},
};
// clang-format on

template <size_t N>
constexpr TKSMList ListOf(const TKSMTransition (&transitions)[N])
{
    return {uint16_t(N), transitions};
}

constexpr TKSMList kStates[] = {ListOf(kState0), ListOf(kState1), ListOf(kState2), ListOf(kState3)};
constexpr TKSMGroup kGroups[] = {{0, uint16_t(std::size(kRules)), kRules, 0, kStates, &kStates[0]}};

}  // namespace

SHcPointMachine::SHcPointMachine(SHcEntryController* owner)
    : TKcStateMachine(1, kGroups, kTKModeBase), controller(owner)
{
    TKConstructed(this, kTKAllocUnmanaged);
}

SHcPointMachine::~SHcPointMachine() { SetPointedRange(nullptr, false); }

void SHcPointMachine::SetPointedRange(TDcRange* range, bool counted)
{
    if (pointedRange && pointedCounted) pointedRange->Release(0);
    pointedRange = range;
    pointedCounted = range && counted;
}

TDcRange* SHcPointMachine::TakePointedRange(bool* counted)
{
    TDcRange* range = pointedRange;
    *counted = pointedCounted;
    pointedRange = nullptr;
    pointedCounted = false;
    return range;
}

int32_t SHPointMachineStop(SHcPointMachine* machine, uint32_t flag)
{
    if (!(flag & 0x1)) {
        machine->previousBackspace = 0;
        machine->extendCommit = 0;
        machine->option = 0;
        // A double click that ended pointing without an owner to finish would otherwise let
        // the first plain release of the next pointing finish it.
        machine->doubleClick = 0;
    }
    return TKStateMachineStop(machine, 0, 0);
}
