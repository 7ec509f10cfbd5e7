// Running a compiled template's steps on the items of a menu bar.
#include "framework/windows/tkwtemplate.h"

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

void Run(const TKTemplateSet* set, uint32_t handle, TKcMenuBar* bar, int depth)
{
    std::vector<std::pair<TKTemplateStep, uint32_t>> steps;
    if (depth > kMaxDepth || !TKTemplateFind(set, handle, &steps)) return;
    for (const auto& [step, id] : steps) {
        if (step == TKTemplateStep::kRun) {
            Run(set, id, bar, depth + 1);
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
    }
}

}  // namespace

void TKRunTemplate(const TKTemplateSet* set, uint32_t handle, TKcMenuBar* bar)
{
    if (bar) Run(set, handle, bar, 0);
}
