// Running a compiled template's steps on the items of a menu bar.
#include "framework/windows/tkwtemplate.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/windows/tkwmenu.h"

#include <utility>
#include <vector>

namespace {

// The flag bits a step sets (on) or clears.
struct Change {
    uint32_t bits;
    bool on;
};

Change ChangeOf(TKTemplateStep step)
{
    switch (step) {
    case TKTemplateStep::kEnable:
        return {kTKItemDisabled, false};
    case TKTemplateStep::kDisable:
        return {kTKItemDisabled, true};
    case TKTemplateStep::kCheck:
        return {kTKItemChecked, true};
    case TKTemplateStep::kUncheck:
        return {kTKItemChecked, false};
    case TKTemplateStep::kShow:
        return {kTKItemHidden, false};
    case TKTemplateStep::kHide:
        return {kTKItemHidden, true};
    case TKTemplateStep::kRun:
        break;
    }
    return {0, false};
}

// Templates run from templates nest at most this deep, so that a cycle ends.
constexpr int kMaxDepth = 8;

// The template's steps run on the bar: whether an item changed.
bool Run(const TKTemplateSet* set, uint32_t handle, TKcMenuBar* bar, int depth)
{
    std::vector<std::pair<TKTemplateStep, uint32_t>> steps;
    if (depth > kMaxDepth || !TKTemplateFind(set, handle, &steps)) return false;
    bool changed = false;
    for (const auto& [step, id] : steps) {
        if (step == TKTemplateStep::kRun) {
            changed |= Run(set, id, bar, depth + 1);
            continue;
        }
        if (!TKMenuHasItem(bar, id)) continue;
        const Change change = ChangeOf(step);
        TKcItem* found = TKMenuGetItem(bar, id);
        if (!found || bool(found->itemFlags & change.bits) == change.on) continue;
        TKcItem* item = TKMenuFindItem(bar, id);
        if (!item) continue;
        TKItemSetFlags(item, change.bits, change.on, 0);
        TKMenuRefreshFor(0, id, item);
        changed = true;
    }
    return changed;
}

}  // namespace

void TKRunTemplate(const TKTemplateSet* set, uint32_t handle, TKcMenuBar* bar)
{
    // The bars that show the items' states (the icon bar's buttons) follow before the next
    // message.
    if (bar && Run(set, handle, bar, 0))
        if (TKcAppl* app = TKGetApp()) TKAppSetUpdatePending(app, 1);
}
