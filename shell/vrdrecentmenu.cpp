// The File menu's recent-file items, rebuilt from the list: numbered, each opening its file.
#include "shell/vrdappl.h"
#include "shell/vrdmenus.h"
#include "shell/vrdrecentfiles.h"

#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwplatform.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kTextBuffer = 600;

// The name as a menu shows it: an ampersand of the path is doubled, so that it makes no
// mnemonic.
std::string MenuName(const char* path)
{
    std::string shown;
    for (const char* c = path; *c; ++c) {
        if (*c == '&') shown += '&';
        shown += *c;
    }
    return shown;
}

}  // namespace

void VRDRefreshRecentMenu(const VRDRecentFiles* list)
{
    VRDcAppl* app = VRDGetApp();
    TKcAppViewData* view = app ? app->mainView : nullptr;
    auto* bar = view ? static_cast<TKcMenuBar*>(view->menuOwner.menuBar.object) : nullptr;
    if (!bar) return;
    const uint32_t shown = std::min(list->names->Count(), list->capacity);
    for (uint32_t i = 0; i < kVRDRecentMaxCapacity; ++i) {
        const uint32_t id = kVRDItemFirstRecent + i;
        if (i >= shown) {
            TKMenuEnableItem(&view->menuOwner, id, 0);
            continue;
        }
        TKcItem* item = TKMenuFindItem(bar, id);
        if (!item) continue;
        const char* path = TKCollectionGetName(list->names, int32_t(i));
        char prefix[16] = {};
        TKLoadStringTrunc(kVRDTextFirstRecentPrefix + i, prefix, sizeof prefix);
        const std::string text = prefix + MenuName(path);
        char old[kTextBuffer] = {};
        TKItemGetText(item, old, sizeof old);
        // A new text is a new stamp, which makes the native menu anew: only when it changed.
        if (text != old) {
            TKItemSetText(item, text.c_str(), 0);
            TKItemSetHelpText(item, path, 0);
            TKMenuRefreshFor(0, id, item);
        }
        TKMenuEnableItem(&view->menuOwner, id, 1);
    }
}
