// The icon bar's commands and states: the command of an icon's message id, the command state
// its target answers, the frame's icon-state routine, the update of every icon, and the bar
// part's operations (readiness, enabling, space per side, menu items, the context sets).
#include "framework/windows/tkwiconbar.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tknroot.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwiconbar_internal.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwtop.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kCommandNeedsSelection = 1670;  // enabled only for a source of 0x1000600 or 0x1000800
constexpr uint32_t kCommandNeedsText = 1671;  // enabled only for a source of 0x1000A00
constexpr uint32_t kStatusNoTarget = 64;
constexpr uint32_t kTextContextSet = 0x3F010C;
constexpr uint32_t kTextRangeSet = 0x3F010D;
constexpr uint32_t kTextRangeExtraSet = 0x3F010E;
constexpr uint32_t kTextUniversalSet = 0x3F010A;

TKcMenuBar* FrameMenus(TKcSMIL* bar)
{
    TKcMenuPart* part = TKMenuPartOf(bar->frame);
    return part ? part->bar : nullptr;
}

// The menu item an icon stands for: its message id less 1216 is the item's place in the
// window-id list of the frame's bar, else of the bars it is made from (its parent and its
// second source, and theirs: a document's bar merges the tools' bars over the framework's).
// The icon runs the item's command (its own id when it names none); 0 for an icon without
// an item.
struct IconCommand {
    uint32_t id = 0;
    TKcItem* item = nullptr;
};

constexpr int kMaxBarDepth = 8;

uint32_t WindowIdCommand(TKcMenuBar* b, size_t index, int depth)
{
    if (!b || depth > kMaxBarDepth) return 0;
    const uint32_t id = index < b->windowIds.size() ? b->windowIds[index] : 0;
    if (id && id != 0xFFFFFFFFu) return id;
    for (TKcMenuBar* from : {b->parent, b->second})
        if (uint32_t found = WindowIdCommand(from, index, depth + 1)) return found;
    return 0;
}

IconCommand CommandOfIcon(TKcMenuBar* menus, uint16_t messageId)
{
    if (messageId < kTKIconFirstMessageId || !menus) return {};
    const uint32_t menuId = WindowIdCommand(menus, messageId - kTKIconFirstMessageId, 0);
    if (!menuId) return {};
    TKcItem* item = TKMenuGetItem(menus, menuId);
    return {item && item->commandId ? item->commandId : menuId, item};
}

// An item with an action runs as the menu runs it, and its flags alone are its state.
bool RunsAsMenu(TKcItem* item) { return item && item->HasAction(); }

bool Answers(TKcObject* source, TKClassId id) { return source && source->QueryIface(id); }

// Whether the icon's state is to be brought up to date for the class asked.
bool Concerns(uint32_t commandClass, uint32_t id)
{
    if (!commandClass || commandClass == id) return true;
    if ((commandClass & ~0x1FFu) == (id & ~0x1FFu)) return true;
    return commandClass == kTKTraitTextStyle && id >= kTKTraitTextStyle && id - kTKTraitTextStyle < 512;
}

}  // namespace

uint32_t TKIconCommandOf(TKcSMIL* bar, uint16_t messageId)
{
    return CommandOfIcon(FrameMenus(bar), messageId).id;
}

void TKIconBarRunCommandIcon(TKcSMIL* bar, uint16_t messageId)
{
    IconCommand command = CommandOfIcon(FrameMenus(bar), messageId);
    if (!command.id || (!RunsAsMenu(command.item) && !bar->target.ServingObject(command.id))) return;
    bar->current = {messageId, command.id, command.item};
    bar->target.Execute(command.id, messageId);
}

// --- The command-target part ---

TKcObject* TKcSMIL::Target::ServingObject(uint32_t id)
{
    TKcObject* top = TKIconTopObject(bar);
    auto* window = dynamic_cast<TKcWindow*>(top);
    auto* root = TKCastTo<TKcNRoot>(top, kTKcNRootId);
    TKcObject* candidates[] = {top, window ? window->owner : nullptr, root ? root->GetContainer() : nullptr,
                               TKGetApp()};
    for (TKcObject* o : candidates)
        if (o && o->QueryIface(id & ~0x1FFu)) return o;
    return nullptr;
}

void TKcSMIL::Target::CommandState(uint32_t id, TKcItem* item, TKIconCommandState* state)
{
    *state = {};
    if (!RunsAsMenu(item) && !ServingObject(id)) {
        state->status = kStatusNoTarget;
        state->word |= 2;
        return;
    }
    if (TKIsIdDisabled(id) || TKIsIdLocked(id)) state->word |= 2;
    if (item) {
        if (item->itemFlags & kTKItemUnavailable) state->byte |= 0x40;
        if (item->itemFlags & kTKItemNotShown) state->byte |= 0x10;
        state->checked = item->itemFlags & kTKItemChecked;
    }
}

void TKcSMIL::Target::Execute(uint32_t id, uint16_t messageId)
{
    if (TKcItem* item = bar->current.commandId == id ? bar->current.item : nullptr; RunsAsMenu(item)) {
        TKMenuItemExecute(item, FrameMenus(bar), 0);
    } else {
        TKcObject* object = ServingObject(id);
        if (!object) TKThrow(kTKErrNoTarget);
        TKExecuteCommand(object, nullptr, id, nullptr, 0, 0, 0);
    }
    if (!bar->control || !TKIconSend(bar, kTKIconSelect, messageId)) return;
    TKIconCommandState state;
    CommandState(id, bar->current.item, &state);
    TKIconBarApplyState(bar, state, bar->current.item);
}

void TKcSMIL::Target::RunText(const char* text)
{
    TKcAppl* app = TKGetApp();
    if (!app || !text || !*text) return;
    TKArgList args(2);
    args.SetText(0, text);
    args.SetObject(1, TKIconTopObject(bar));
    app->ExecuteCommand(app, nullptr, kTKCmdRunCommandText, args.Records(), 2, 0);
}

// --- States ---

void TKIconBarApplyState(TKcSMIL* bar, const TKIconCommandState& state, TKcItem* item)
{
    bool disabled = (state.word & (2 | 8)) || (state.byte & (0x40 | 0x04 | 0x10 | 0x20)) ||
                    (item && (item->itemFlags & kTKItemUnavailable)) || state.status == kStatusNoTarget;
    bool checked = state.checked || (item && (item->itemFlags & kTKItemChecked));
    auto now = uint32_t(TKIconSend(bar, kTKIconState));
    if (disabled != bool(now & kTKIconDisabled)) TKIconSend(bar, disabled ? kTKIconDisable : kTKIconEnable);
    if (checked != bool(now & kTKIconChecked)) TKIconSend(bar, checked ? kTKIconCheck : kTKIconUncheck);
}

void TKIconBarUpdateStates(TKcSMIL* bar, uint32_t commandClass)
{
    if (!bar->loaded && !bar->control) TKIconBarLoad(bar);
    // The items whose states are made when their menu opens are brought up to date first.
    TKUpdateMenuStates();
    TKcFrameState* state = TKIconFrameState(bar);
    if (state) TKPtrAssign(&bar->sourcePart.source, state->source.object);
    auto count = uint32_t(TKIconSend(bar, kTKIconCount));
    if (!count) return;
    std::vector<uint16_t> ids(count);
    count = uint32_t(TKIconSend(bar, kTKIconIds, count, reinterpret_cast<LPARAM>(ids.data())));
    ids.resize(std::min<size_t>(count, ids.size()));
    TKcMenuBar* menus = FrameMenus(bar);
    TKcObject* source = bar->sourcePart.source.object;
    for (uint16_t messageId : ids) {
        IconCommand command = CommandOfIcon(menus, messageId);
        uint32_t id = command.id;
        TKcItem* item = command.item;
        if (!messageId || !TKIconSend(bar, kTKIconSelect, messageId)) continue;
        TKIconCommandState state;
        if (!id) {
            // An icon whose item the frame's bar does not hold has nothing to run: greyed.
            state.status = kStatusNoTarget;
            if (!commandClass) TKIconBarApplyState(bar, state, nullptr);
            continue;
        }
        if (id == kCommandNeedsSelection || id == kCommandNeedsText) {
            bool on = id == kCommandNeedsText
                          ? Answers(source, kTKTraitTextStyle)
                          : Answers(source, kTKIfaceSelection) || Answers(source, kTKIfaceObjects);
            if (item) TKItemSetFlags(item, kTKItemDisabled, !on, 0);
            if (!on) state.byte |= 0x40;
        } else {
            bar->target.CommandState(id, item, &state);
        }
        bar->current = {messageId, id, item};
        if (Concerns(commandClass, id)) TKIconBarApplyState(bar, state, item);
    }
}

// --- The bar part ---

void TKcSMIL::ModeChanged(uint32_t mode, bool)
{
    // The bar follows the frame's readiness: its sets are usable only while the frame is ready.
    TKcFrameState* s = TKIconFrameState(this);
    if (!s || !control || mode == kTKModeBars) return;
    bool ready = TKStateIsReady(s);
    if (ready == !(enableBits & 1)) return;
    TKIconEnableSets(this, ready);
    TKcBar::Enable(ready);
}

// The source is let go with the frame's: a selection kept past its sheet's view would reach
// that view when it goes.
void TKcSMIL::SourceChanged(TKcWindow*, TKcSafeObj* source) { TKPtrAssign(&sourcePart.source, source); }

void TKcSMIL::Enable(uint32_t on)
{
    bool enabled = !(enableBits & 1);
    if (bool(on) == enabled) return;
    TKcFrameState* s = TKIconFrameState(this);
    if (on && s && !TKStateIsReady(s)) return;
    TKcBar::Enable(on);
    TKIconEnableSets(this, on);
}

void TKcSMIL::Refresh() { TKIconBarRefresh(this); }

// The client's width decides which sets share a row, and the other bars' height where they begin.
void TKcSMIL::FrameSized()
{
    if (control) TKIconSend(this, kTKIconRefresh);
}

void TKcSMIL::UpdateStates(TKcObject*) { TKIconBarUpdateStates(this, 0); }

void TKcSMIL::SpaceUsed(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    // Per side the outermost coordinates of its shown sets: across for the left and right
    // sides, down for the top and bottom sides.
    int32_t low[5], high[5];
    bool any[5] = {};
    for (uint32_t i = 0; i < sets.Count(); ++i) {
        auto* s = static_cast<TKcIconSet*>(sets.At(int32_t(i)));
        int32_t side = s->block[4];
        if (side < kTKSideLeft || side > kTKSideBottom) continue;
        if (!(TKIconSend(this, kTKIconSetState, s->handle) & kTKIconSetIsShown)) continue;
        bool across = side == kTKSideLeft || side == kTKSideRight;
        int32_t a = across ? s->block[0] : s->block[1], b = across ? s->block[2] : s->block[3];
        low[side] = any[side] ? std::min(low[side], a) : a;
        high[side] = any[side] ? std::max(high[side], b) : b;
        any[side] = true;
    }
    int32_t extent[5] = {};
    for (int side = kTKSideLeft; side <= kTKSideBottom; ++side) {
        extent[side] = any[side] ? high[side] - low[side] : 0;
        if (extent[side]) extent[side] += 1;
    }
    *left = extent[kTKSideLeft];
    *top = extent[kTKSideTop];
    *right = extent[kTKSideRight];
    *bottom = extent[kTKSideBottom];
}

void TKcSMIL::MenuItemChanged(TKcObject* object, uint32_t)
{
    auto* item = dynamic_cast<TKcItem*>(object);
    // The icon of an item is the one set for it, else its first window id, which the menus
    // give the items that the shipped icons run.
    const uint32_t icon = item ? (item->iconId ? item->iconId : item->windowIds[0]) : 0;
    if (!icon || !control) return;
    if (!TKIconSend(this, kTKIconSelect, icon)) return;
    bool off = item->itemFlags & (kTKItemUnavailable | kTKItemNotShown);
    TKIconSend(this, off ? kTKIconDisable : kTKIconEnable);
}

void TKcSMIL::UpdateMenuItem()
{
    TKcBar::UpdateMenuItem();
    // The bar's status text while hidden is one the bar keeps itself.
    if (TKcItem* own = GetShown() ? nullptr : TKFrameFindMenuItem(TKIconTopObject(this), commandId))
        TKIconSetItemHelp(own, textIds[1]);
    TKcItem* item = TKFrameFindMenuItem(TKIconTopObject(this), kTKIconSetCommand);
    if (!item) return;
    bool shown = false;
    if (control) {
        uintptr_t handle = TKIconBarFindSet(this, TKIconResourceText(kTextUniversalSet).c_str());
        shown = handle && (TKIconSend(this, kTKIconSetState, handle) & kTKIconSetIsShown);
    }
    TKItemSetTextRes(item, shown ? 0x3F0131 : 0x3F012D, 0);
    TKIconSetItemHelp(item, shown ? 0x3F0129 : 0x3F0125);
    TKItemSetFlags(item, kTKItemDisabled, !(GetShown() || shown), 0);
}

void TKcSMIL::ShowContext(uintptr_t on, uintptr_t extra)
{
    if (!loaded && !control) TKIconBarLoad(this);
    auto shownNow = [&](const std::string& name) {
        uintptr_t handle = TKIconBarFindSet(this, name.c_str());
        return handle && (TKIconSend(this, kTKIconSetState, handle) & kTKIconSetIsShown);
    };
    std::string context = TKIconResourceText(kTextContextSet);
    if (on == 1) {
        bits = shownNow(context) ? bits | kTKIconBarContextHidden : bits & ~kTKIconBarContextHidden;
        TKIconBarShowSet(this, context.c_str(), 0);
    } else if (on == 0 && (bits & kTKIconBarContextHidden)) {
        TKIconBarShowSet(this, context.c_str(), 1);
    }
    std::string range = TKIconResourceText(extra ? kTextRangeExtraSet : kTextRangeSet);
    if (on == 1) {
        bits = shownNow(range) ? bits | kTKIconBarContextShown : bits & ~kTKIconBarContextShown;
        TKIconBarShowSet(this, range.c_str(), 1);
    } else if (on == 0 && !(bits & kTKIconBarContextShown)) {
        uintptr_t handle = TKIconBarFindSet(this, range.c_str());
        TKIconBarShowSet(this, range.c_str(), 0);
        if (handle) {
            TKIconChanging changing(this);
            TKIconSend(this, kTKIconSetShownState, handle, 0);
        }
    }
}
