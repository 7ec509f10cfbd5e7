// The property panel object: its interface part (component information, enabling and commands
// through the host first, preference notices), its listener, and its lookup through the
// application's panel manager.
#include "framework/windows/tkwinfo.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkviewdata.h"
#include "platform/win32/w32window.h"

// Builds and tears down the panel object and carries questions and notices between the
// application, the host of the pages and the component. Enabling questions and commands go first
// to the object that Host finds, and fall back to the framework's dialog handling when it answers
// zero. The listener turns selection moves and property changes into a retarget or a refresh, and
// hands preference changes to the interface part, which forwards two of them to the component.
// Without a panel manager whose component is started, none of these notices is forwarded.
TKcInfo::TKcInfo(uint16_t mode)
{
    classTag = "Info";
    TKConstructed(this, mode);
}

TKcInfo::~TKcInfo()
{
    // The client is told to close while the pages and cells are still alive; they are released
    // further down.
    if (iface.client) TKDlgSend(&iface, kTKQClose, &iface);
    TKcPanelManager* manager = TKPanelManagerIfAny();
    // The cached word is read directly because ComponentInfo could send a new request to fill it.
    // IsWindow turns down 0 and a handle whose window is gone.
    if (manager && IsWindow(HWND(uintptr_t(iface.infoWord)))) {
        TKQandelSend(manager, kTKQHidePanel, &iface, 0);
        TKViewSetPanelState(&iface, 0);
    }
    // TKAppGetQandel and TKQandelFollowSelection go through this pointer, so it must not outlive
    // the object. The comparison spares another panel object that the manager may hold by now.
    if (manager && manager->info == this) manager->info = nullptr;
    TKQandelClearPages(this);
    // FillObjectList allocates these cells one by one, so they need a delete after the release.
    // The cells below are members and are only released.
    for (TKPtrCell* cell : listed) {
        TKPtrHolderDtor(cell, 0);
        delete cell;
    }
    for (TKPtrCell* cell : {&shownObject, &viewBlock, &selection, &remembered, &selectionWindow})
        TKPtrHolderDtor(cell, 0);
}

void* TKcInfo::CastTo(TKClassId id)
{
    if (id == kTKcInfoId) return this;
    if (id == kTKTraitDialogIface || id == kTKTraitDialogIface2 || id == kTKTraitListenIface) return &iface;
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(&listener);
    return TKcSafeObj::CastTo(id);
}

TKcPanelHost* TKcInfo::Host()
{
    // The shown object hosts its own pages when it can; else the frame link's object does.
    if (TKcObject* shown = shownObject.object)
        if (void* own = shown->QueryIface(kTKIfacePanelHost)) return static_cast<TKcPanelHost*>(own);
    auto* block = static_cast<TKcViewData*>(static_cast<TKcObject*>(viewBlock.object));
    TKcObject* object = block ? static_cast<TKcObject*>(block->Viewed()) : nullptr;
    // Null when there is no view block or it views nothing, so callers must test the answer.
    return object ? static_cast<TKcPanelHost*>(object->QueryIface(kTKIfacePanelHost)) : nullptr;
}

void* TKcInfo::Iface::Cast(TKClassId id) { return id == kTKcInfoId ? info : TKcDialogIface::Cast(id); }

uint32_t TKcInfo::Iface::ComponentInfo()
{
    // 0 means not known yet: with a client attached, a call that got 0 is followed by a new
    // request next time, while a non-zero word is reused.
    if (infoWord || !client) return infoWord;
    TKQPanelInfoRecord record{kTKQPanelInfoWord, 0};
    if (TKcPanelManager* manager = TKPanelManagerIfAny()) TKQandelSend(manager, kTKQPanelInfo, &record, 0);
    infoWord = record.answer;
    return infoWord;
}

void TKcInfo::Iface::OnNotice(uint32_t notice, void* data)
{
    TKcPanelManager* manager = TKPanelManagerIfAny();
    if (notice == kTKNoticePrefChanged && data && manager && manager->started) {
        const auto* change = static_cast<const TKPrefChange*>(data);
        if (change->propertyId == kTKPrefPanel0 || change->propertyId == kTKPropIconBarShown) {
            TKQPanelRecord record{manager->panelHandle,
                                  change->propertyId == kTKPrefPanel0 ? kTKQPanelPref0 : kTKQPanelPref1,
                                  change->value ? uint32_t(TKValueLong(change->value)) : 0};
            TKQandelSend(manager, kTKQPanel, &record, 0);
        }
    }
    TKcDialogIface::OnNotice(notice, data);
}

namespace {

// Runs one answer of the panel with the application's update-pending mark kept as it was.
template <typename Fn>
uint32_t KeepingUpdatePending(Fn fn)
{
    TKcAppl* app = TKGetApp();
    // The mark is read before fn and written back after it, so a change in either direction is
    // undone: clear before and set by fn ends up clear.
    const bool pending = app && (app->flags & kTKApplUpdatePending);
    uint32_t answer = fn();
    if (app) TKAppSetUpdatePending(app, pending ? 1 : 0);
    return answer;
}

}  // namespace

uint32_t TKcInfo::Iface::ItemNotify(TKDlgItemRequest* item)
{
    return KeepingUpdatePending([&] {
        if (TKcPanelHost* host = info->Host())
            if (host->PanelRequest(kTKPanelHostEnable, item)) return uint32_t(1);
        return TKDlgItemNotify(this, item);
    });
}

uint32_t TKcInfo::Iface::ItemCommand(TKDlgItemRequest* item)
{
    return KeepingUpdatePending([&] {
        if (TKcPanelHost* host = info->Host())
            if (host->PanelRequest(kTKPanelHostCommand, item)) return uint32_t(1);
        return TKDlgItemCommand(this, item);
    });
}

uint32_t TKcInfo::Listener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    TKcPanelManager* manager = TKPanelManagerIfAny();
    if (!manager || !manager->started) return 0;
    switch (code) {
    case kTKEventActivated:
    case kTKEventNoneLeft:
        // A moved selection may call for another object, so this retargets as well as refreshes. A
        // property change keeps the object and only refreshes.
        TKQandelFollowSelection();
        break;
    case TKNoticePropertyChanged:
    case TKNoticeChanged:
        // A property changed that the panel did not change itself, or an undo put properties
        // back: what it shows is read again.
        if (info->guard && info->shown) TKQandelRefresh(info);
        break;
    case kTKNoticePrefChanged:
        info->iface.OnNotice(code, reinterpret_cast<void*>(data));
        break;
    default:
        break;
    }
    return 0;
}

void TKQandelFollowSelection()
{
    TKcPanelManager* manager = TKPanelManagerIfAny();
    TKcInfo* info = manager && manager->started ? manager->info : nullptr;
    if (!info || !info->shown) return;
    // Two nulls select the frame's selection. The answer is ignored so that the refresh goes out
    // for an unchanged object too, and it must come second to show the new pages.
    TKQandelRetarget(info, nullptr, nullptr);
    TKQandelRefresh(info);
}

TKcInfo* TKAppGetQandel(TKcAppl*)
{
    TKcPanelManager* manager = TKPanelManagerIfAny();
    return manager ? manager->info : nullptr;
}

TKcInfo* TKFrameActiveView(TKcAppl* app) { return TKAppGetQandel(app); }
