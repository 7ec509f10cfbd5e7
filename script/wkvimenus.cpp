// The scripting-interface tool's menus: its bar from its language module, whose items sit in
// the framework's popups (Tools > Macro), handed to the application's bar so that every
// frame's bar, made from it, shows them.
#include "script/wkvitool.h"

#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkobject.h"

void WKVIAttachMenus(WKVIcTool* tool)
{
    TKcMenuBar* app = TKAppMenuBar();
    if (!app || tool->menuBar.object) return;
    TKcMenuBar* bar = TKMenuBarFromResources(app, tool->toolId, tool->resourceModule);
    if (!bar) return;
    // The tool's bar keeps the item templates loaded while the application's bar runs them.
    TKPtrSet(&tool->menuBar, bar);
    // The tool's items are those where its popups differ from the application's.
    for (uint32_t index = 0; index < app->popups.size() && index < bar->popups.size(); ++index) {
        TKcMenuPopup* mine = bar->popups[index];
        TKcMenuPopup* theirs = app->popups[index];
        if (!mine || mine == theirs) continue;
        for (uint32_t position = 0; position < mine->Positions(); ++position)
            if (TKcItem* item = mine->At(position); item && item != (theirs ? theirs->At(position) : nullptr))
                TKMenuSetItem(app, item, TKMenuComposeId(bar, index, position));
    }
}
