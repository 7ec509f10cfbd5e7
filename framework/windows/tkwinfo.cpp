// The property panel object: its interface part's component information and its lookup
// through the application's panel manager.
#include "framework/windows/tkwinfo.h"

#include "framework/kernel/tknew.h"

TKcInfo::TKcInfo(uint16_t mode)
{
    classTag = "Info";
    TKConstructed(this, mode);
}

void* TKcInfo::CastTo(TKClassId id)
{
    if (id == kTKcInfoId) return this;
    if (id == kTKTraitDialogIface || id == kTKTraitDialogIface2 || id == kTKTraitDialogIface3) return &iface;
    return TKcSafeObj::CastTo(id);
}

void* TKcInfo::Iface::Cast(TKClassId id) { return id == kTKcInfoId ? info : TKcDialogIface::Cast(id); }

uint32_t TKcInfo::Iface::ComponentInfo()
{
    if (infoWord || !client) return infoWord;
    TKQPanelInfoRecord record{kTKQPanelInfoWord, 0};
    if (TKcPanelManager* manager = TKPanelManagerIfAny()) TKQandelSend(manager, kTKQPanelInfo, &record, 0);
    infoWord = record.answer;
    return infoWord;
}

TKcInfo* TKAppGetQandel(TKcAppl*)
{
    TKcPanelManager* manager = TKPanelManagerIfAny();
    return manager ? manager->info : nullptr;
}

TKcInfo* TKFrameActiveView(TKcAppl* app) { return TKAppGetQandel(app); }
