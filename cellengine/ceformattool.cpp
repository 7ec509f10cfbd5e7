// The registered number-format tool, the UDF tool's data set found through the application's
// registry, and the formatting calls made through the tool.
#include "cellengine/ceformattool.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"

namespace {

CENumberFormatTool* gTool = nullptr;
TKcObject* gDataSet = nullptr;  // made by the engine, which deletes it again
bool gAsked = false;  // the engine wants the catalogue and has not tried the registry yet

// The data set of the registry's UDF tool, or null.
TKcObject* MakeDataSet(TKToolRegistry* registry)
{
    TKToolEntry* entry = nullptr;
    for (uint16_t i = 0; i < registry->toolCount && !entry; ++i)
        if (registry->tools[i].toolId == kUFToolId) entry = &registry->tools[i];
    if (!entry) return nullptr;
    TKcObject* set = nullptr;
    // A build without the tool's library or texts shows no catalogue formats; that is no
    // reason to stop what asked.
    TKQuietSection quiet;
    TKCaught caught = TKCatch([&] {
        TKcTool* tool = TKLoadTool(registry, entry);
        set = tool->CreateObject(kUFcUdfFmtDBId, nullptr, nullptr, 0);
    });
    return caught ? nullptr : set;
}

void LoadFromRegistry()
{
    TKToolRegistry* registry = TKAppToolRegistry();
    if (!registry) return;
    gAsked = false;
    TKcObject* set = MakeDataSet(registry);
    void* part = set ? set->CastTo(kUFNumberFormatIface) : nullptr;
    if (!part) {
        delete set;
        return;
    }
    gDataSet = set;
    gTool = static_cast<CENumberFormatTool*>(part);
}

}  // namespace

CENumberFormatTool* CENumberFormatToolGet()
{
    if (gAsked) LoadFromRegistry();
    return gTool;
}

void CESetNumberFormatTool(CENumberFormatTool* tool)
{
    gAsked = false;
    gTool = tool;
}

bool CELoadNumberFormatTool()
{
    gAsked = !gTool;
    return CENumberFormatToolGet() != nullptr;
}

void CEReleaseNumberFormatTool()
{
    gAsked = false;
    if (!gDataSet) return;
    if (gTool == gDataSet->CastTo(kUFNumberFormatIface)) gTool = nullptr;
    delete gDataSet;
    gDataSet = nullptr;
}

void CENotifyNamesChanged()
{
    CENumberFormatTool* tool = CENumberFormatToolGet();
    if (TKcLinkIface* link = tool ? tool->FormatNotices() : nullptr)
        link->PostNotice(kCENoticeNamesChanged, 0);
}

int UFFormatValue(UFFormatRequest* request)
{
    CENumberFormatTool* tool = CENumberFormatToolGet();
    return tool ? tool->FormatValue(request) : kUFStatusUnknownCode;
}
