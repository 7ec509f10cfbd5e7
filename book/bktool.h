// The BOOK tool object (BOOKToolCt, exported by name) and its class factory: the workbook,
// its view data, pages, page view data and the page-name index, by class id.
#pragma once

#include "book/bkids.h"
#include "framework/kernel/tktemplateset.h"
#include "framework/kernel/tktool.h"

#include <cstdint>

class BKcMViewDSet;
class TKcListenerPart;

class BookTool final : public TKcTool {
public:
    BookTool(uint32_t module, uint16_t mode);

    void* CastTo(TKClassId id) override;  // the safe and counted classes and 0: the tool
    // The five classes of the tool (a workbook with no initial content class, so that the
    // configuration's INITIALTOOL decides; a page with none yet). Null for any other id.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;

    uint32_t word = 0;
    TKTemplateSet templates;  // the user-interface templates of its module, read on first use
    bool templatesRead = false;
};

// The tool's entry: the new tool over its module, or null.
TKcTool* BOOKToolCt(uint32_t module);

// A workbook's document shows the workbook's menus: the menu owner's bar is merged with the
// BOOK tool's menus and those of the tool of the workbook's content (the worksheet's tab
// popup), and the split commands take the state of the workbook's current view. Nothing
// when the BOOK tool has no bar or the owner's bar holds its menus already.
void BKAttachMenus(BKcMViewDSet* book, TKcListenerPart* owner);
// The owner's bar as it was before the workbook's menus were merged over it; nothing when they
// are not there.
void BKDetachMenus(TKcListenerPart* owner);
