// The PRINT tool (group 16): the tool object that its exported entry makes and its class
// factory. Its member tables are the dispatcher's while it lives.
#pragma once

#include "framework/kernel/tktool.h"

#include <cstdint>

class PRcPrintTool final : public TKcTool {
public:
    explicit PRcPrintTool(uint32_t module);  // registers the print tool's member tables
    ~PRcPrintTool() override;  // and takes them back

    uint32_t GetOleClassTag() override { return 0; }
    void Initialise() override;  // its menus into the application's bar
    // The print manager (kPRcMgmtDSetId, knowing this tool), the print settings (kPRcSetObjId),
    // a document's settings manager (kPRcSetMgmtId) and print model (kPRcMViewDSetId) and a
    // model's view data (kPRcViewDSetId) for the owner; null for any other id.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;
};

// The tool's entry, exported by name as PRINTToolCt: the new tool over its module, or null.
TKcTool* PRINTToolCt(uint32_t module);
