// The BOOK tool object (BOOKToolCt, exported by name) and its class factory: the workbook,
// its view data, pages, page view data and the page-name index, by class id.
#pragma once

#include "book/bkids.h"
#include "framework/kernel/tktool.h"

#include <cstdint>

class BookTool final : public TKcTool {
public:
    BookTool(uint32_t module, uint16_t mode);

    void* CastTo(TKClassId id) override;  // the safe and counted classes and 0: the tool
    // The five classes of the tool (a workbook with no initial content class, so that the
    // configuration's INITIALTOOL decides; a page with none yet). Null for any other id.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;

    uint32_t word = 0;
};

// The tool's entry: the new tool over its module, or null.
TKcTool* BOOKToolCt(uint32_t module);
