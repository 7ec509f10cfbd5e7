// The dialog interface part's defaults and its links to the panel manager, the held objects,
// the request part's dispatch of the component's request codes, and the panel manager with the
// start of the dialog and panel component and the calls into it.
#include "framework/windows/tkwdlgiface.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwdlgtasks.h"
#include "framework/windows/tkwinfo.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32module.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

TKcPanelManager* gManager = nullptr;
TKQandelCallback gCallback = nullptr;

inline constexpr const char* kComponentName = "VEDNAB8.DLL";
inline constexpr uint32_t kLanguageFirst = 1281;
inline constexpr uint32_t kLanguageLast = 1296;
inline constexpr uint32_t kUndoTrialText = 0x3F0123;

// The languages to try, one per try: the alternatives after the language's own code in the
// language list of the loaded language module (its own language comes first).
std::vector<std::string> Languages()
{
    std::vector<std::string> out;
    for (uint32_t id = kLanguageFirst; id <= kLanguageLast && out.empty(); ++id) {
        const char* text = TKLoadString(id, nullptr);
        if (!text) continue;
        std::string all = text;
        size_t at = all.find(' ');
        while (at != std::string::npos && at < all.size()) {
            size_t begin = at + 1;
            at = all.find(' ', begin);
            std::string word = all.substr(begin, at == std::string::npos ? std::string::npos : at - begin);
            if (!word.empty()) out.push_back(word);
        }
    }
    return out;
}

// The window the property panel serves, else the active child of the active frame.
HWND StartParent(const TKcPanelManager* manager)
{
    if (manager->info && manager->info->served) return manager->info->served;
    TKcWindow* frame = TKGetActiveFrame();
    TKFrameLink* link = frame ? TKFrameLinkOf(frame) : nullptr;
    auto* child = link ? dynamic_cast<TKcWindow*>(link->ContentObject()) : nullptr;
    return child ? child->nativeWindow : 0;
}

// Bit 2 always; bits 0 and 1 the two panel preferences of the active frame.
uint32_t StartFlags()
{
    uint32_t flags = 4;
    TKcWindow* frame = TKGetActiveFrame();
    if (!frame) return flags;
    const uint32_t preferences[2] = {kTKPrefPanel0, kTKPropIconBarShown};
    for (uint32_t bit = 0; bit < 2; ++bit) {
        TKValue value;
        TKValueInitRecord(&value);
        TKErrorReportHook previous = TKSetErrorReportHook(TKQuietReportHook);
        TKCatch([&] { TKInvokeById(frame, 0, preferences[bit], &value, 0); });
        TKSetErrorReportHook(previous);
        if (TKValueLong(&value)) flags |= 1u << bit;
        TKValueClear(&value);
    }
    return flags;
}

}  // namespace

// --- The interface part ---

TKcDialogIface::TKcDialogIface()
{
    TKcPanelManager* manager = TKAppGetPanelManager();
    manager->parts.push_back(this);
    manager->current = nullptr;
}

TKcDialogIface::~TKcDialogIface()
{
    if (gManager) {
        auto& parts = gManager->parts;
        parts.erase(std::remove(parts.begin(), parts.end(), this), parts.end());
        if (gManager->current == this) gManager->current = nullptr;
        if (gManager->client == this) gManager->client = nullptr;
        if (gManager->cachedView == this) gManager->cachedView = nullptr;
    }
    TKDialogReleaseHeld(this);
    TKPtrClear(&target);
    TKPtrClear(&rangeView);
}

void* TKcDialogIface::Cast(TKClassId id)
{
    if (id == kTKTraitDialogIface || id == kTKTraitDialogIface2 || id == kTKTraitListenIface) return this;
    return nullptr;
}

void TKcDialogIface::OnNotice(uint32_t, void*) {}

void TKcDialogIface::PointingStarted(void*, uint32_t) {}
void TKcDialogIface::PointingEnded(void*, uint32_t) {}
uint32_t TKcDialogIface::TextChanged(TKcWindow*) { return 0; }
void TKcDialogIface::EndOfEdit(uint32_t) {}
uint32_t TKcDialogIface::ItemIdConst() { return 16; }
TKcObject* TKcDialogIface::DocumentView() { return rangeView.object; }
uint8_t TKcDialogIface::FrameModeToShow() { return 3; }
uint32_t TKcDialogIface::ItemNotify(TKDlgItemRequest* item) { return TKDlgItemNotify(this, item); }
uint32_t TKcDialogIface::ItemCommand(TKDlgItemRequest* item) { return TKDlgItemCommand(this, item); }
uint32_t TKcDialogIface::MoveEntry(TKDlgMoveRecord*) { return 1; }
void TKcDialogIface::ShowHost(uint32_t) {}
void TKcDialogIface::EndModal() {}
void TKcDialogIface::SetEndCode(uint16_t) {}
void TKcDialogIface::SetSelfEnding(uint32_t) {}
uint32_t TKcDialogIface::IsCurrentItem(uint32_t id) { return currentValue && id == currentItem ? 1 : 0; }
TKcWindow* TKcDialogIface::HostWindow() { return nullptr; }
uint32_t TKcDialogIface::HostShown() { return 0; }
uint32_t TKcDialogIface::FollowCommand(uint32_t, uint32_t) { return 0; }
void TKcDialogIface::Reopen() {}
void TKcDialogIface::PanelRequest5(void*) {}
void TKcDialogIface::PanelRequest6(void*) {}
void TKcDialogIface::PanelRequest9(void*) {}
void TKcDialogIface::PanelRequest10(void*) {}
void TKcDialogIface::PanelRequest1(void*) {}
void TKcDialogIface::PanelRequest1Done(uint32_t) {}
void TKcDialogIface::PanelRequest2(uint32_t) {}
void TKcDialogIface::PanelRequest4(void*) {}
void TKcDialogIface::PanelRequest16(void*) {}
void TKcDialogIface::PanelRequest17(void*) {}
uint16_t TKcDialogIface::PanelRequest13(void*) { return 0; }
uint16_t TKcDialogIface::PanelRequest14(void*) { return 0; }
void TKcDialogIface::PanelRequest19(void*) {}
void TKcDialogIface::PanelRequest20(void*) {}
void TKcDialogIface::PanelRequest7(void*) {}

void TKDialogReleaseHeld(TKcDialogIface* part)
{
    std::vector<TKcRefCountObj*> held;
    held.swap(part->held);
    for (TKcRefCountObj* object : held) object->Release(0);
}

void TKViewSetPanelState(TKcDialogIface* view, uint32_t value)
{
    if (view) view->infoWord = value;
}

uint32_t TKcDialogIface::ComponentInfo()
{
    if (!infoWord) infoWord = uint32_t(TKDlgInfo(this, kTKQInfoWord));
    return infoWord;
}

void TKDlgHoldObject(TKcDialogIface* part, TKcObject* object)
{
    auto* counted = dynamic_cast<TKcRefCountObj*>(object);
    if (!counted) return;
    counted->AddRef(0);
    part->held.push_back(counted);
}

void TKDlgSetTarget(TKcDialogIface* part, TKcObject* object)
{
    TKPtrSet(&part->target, TKCastTo<TKcSafeObj>(object, kTKcSafeObjId));
}

// --- The request part ---

void TKcDlgRequestPart::EnumValues(TKPropExchange* record) { TKDlgFillEnumList(this, record); }
void TKcDlgRequestPart::MarkHandled(TKDlgRequest* request) { request->handled = 1; }

uint32_t TKcDlgRequestPart::Dispatch(TKDlgRequest* request)
{
    if (request->code < 1 || request->code > 23) return 0;
    TKDlgArgBlock* block = request->block;
    auto arg = [block](uint32_t i) -> TKDlgArgument* {
        return (block && i >= 1 && i <= block->count) ? &block->args[i - 1] : nullptr;
    };
    auto* dialog = static_cast<UIMScDialog*>(part->Cast(kUIMScDialogId));
    switch (request->code) {
    case 1:
        TKDlgFetchObject(part, request);
        break;
    case 8:
        TKDlgFindCalcDocument(part, request);
        break;
    case 9:
        TKDlgFindFile(part, request);
        break;
    case 20:
        TKDlgFindActiveSheet(part, request);
        break;
    case 21:
        TKDlgFindDocument(part, request);
        break;
    case 14:  // "DlgDeferCommand": argument 1 the command id, the others its arguments
        if (arg(1)) TKDlgDeferFromRequest(part, request);
        break;
    case 18:  // the dialog's undo step and a trial step
        if (!dialog) break;
        if (dialog->trialStep) TKUndoPerform(dialog->trialStep);
        dialog->trialStep = nullptr;
        if (!dialog->undoStep) {
            const char* description = arg(1) ? arg(1)->text : nullptr;
            dialog->undoStep = TKUndoBeginStep(uintptr_t(description), 1, false);
            if (!dialog->undoStep) break;
        }
        dialog->trialStep = TKUndoBeginStep(uintptr_t(TKLoadString(kUndoTrialText, nullptr)), 2, false);
        break;
    case 19:
        if (dialog && dialog->trialStep) {
            TKUndoEndStep();
            dialog->trialStep = nullptr;
        }
        break;
    case 22:  // an error with up to four inserts, shown
        if (arg(1)) {
            // The reporter takes three inserts; a fourth has no place in a message.
            const char* inserts[3] = {};
            for (uint32_t i = 0; i < 3; ++i)
                if (TKDlgArgument* a = arg(i + 2)) inserts[i] = a->text;
            TKReportError(uint32_t(arg(1)->integer), inserts[0], inserts[1], inserts[2], 0, 1);
        }
        break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 10:
    case 23:
        break;  // no action in the base class
    default:
        return 0;  // a request whose service this library does not have yet stays unhandled
    }
    MarkHandled(request);
    return 1;
}

// --- The panel manager and the component ---

TKcPanelManager::TKcPanelManager() = default;

TKcPanelManager::~TKcPanelManager()
{
    delete info;
    info = nullptr;
    current = nullptr;
    if (started) TKQandelSend(this, kTKQEnd, nullptr, 0);
    if (library) VKMFreeComponentLibrary(nullptr, library);
    started = 0;
    panelHandle = 0;
    library = 0;
    entry = nullptr;
}

void TKSetPanelCallback(TKQandelCallback callback) { gCallback = callback; }
TKQandelCallback TKGetPanelCallback() { return gCallback; }

TKcPanelManager* TKAppGetPanelManager()
{
    if (!gManager) {
        gManager = new TKcPanelManager;
        gManager->info = new (kTKAllocUnmanaged, kTKGeneralPool) TKcInfo(0);
    }
    return gManager;
}

TKcPanelManager* TKPanelManagerIfAny() { return gManager; }

void TKPanelManagerEnd()
{
    delete gManager;
    gManager = nullptr;
}

void TKQandelStart(TKcPanelManager* manager)
{
    if (manager->panelHandle) {
        uint32_t again[2] = {manager->panelHandle, 2};
        TKQandelSend(manager, kTKQPanel, again, 0);
        return;
    }
    if (!manager->library) {
        manager->library = TKLoadComponentLibrary(TKGetApp(), kTKDialogComponent, 0);
        manager->entry = reinterpret_cast<TKQandelEntry>(
            TKGetProcByOrdinal(nullptr, manager->library, kTKDialogComponentEntry));
        if (!manager->entry) TKReportError(kTKErrNoPanelEntry, kComponentName, nullptr, nullptr, 0, 0);
    }
    TKQStartRecord record{manager->info ? &manager->info->iface : nullptr,
                          StartParent(manager),
                          reinterpret_cast<uintptr_t>(gCallback),
                          StartFlags(),
                          {},
                          0};
    for (const std::string& language : Languages()) {
        std::strncpy(record.language, language.c_str(), sizeof record.language - 1);
        uintptr_t answer = manager->entry(kTKQStart, &record);
        if (answer == 0 || answer == 11) {
            manager->panelHandle = record.panelHandle;
            manager->started = 1;
            manager->client = record.owner;
            return;
        }
        if (answer != 8) TKReportError(kTKErrPanelRefused, kComponentName, nullptr, nullptr, 0, 0);
    }
    TKReportError(kTKErrNoPanelLanguage, kComponentName, nullptr, nullptr, 0, 0);
}

uintptr_t TKQandelSend(TKcPanelManager* manager, uint32_t code, void* record, uint32_t create)
{
    if (!manager->started) {
        if (create) {
            TKQandelStart(manager);
        } else {
            uint32_t loaded = GetModuleHandleA(kComponentName);
            auto entry = loaded ? reinterpret_cast<TKQandelEntry>(
                                      TKGetProcByOrdinal(nullptr, loaded, kTKDialogComponentEntry))
                                : nullptr;
            return entry ? entry(code, record) : 0;
        }
    }
    return manager->entry ? manager->entry(code, record) : 0;
}

uintptr_t TKDlgSend(TKcDialogIface* part, uint32_t code, void* record)
{
    if (!part->client || !gManager) return 0;
    return TKQandelSend(gManager, code, record, 1);
}

intptr_t TKDlgInfo(TKcDialogIface* part, uint32_t kind)
{
    TKQInfoRecord record{part, kind, 0};
    TKDlgSend(part, kTKQInfo, &record);
    return record.answer;
}

uint32_t TKDlgComponentVisible(TKcDialogIface* part)
{
    if (!part->HostShown()) return uint32_t(-1);
    return uint32_t(TKDlgInfo(part, kTKQInfoVisible));
}

void TKDlgCloseComponentWindow(TKcDialogIface* part) { TKDlgSend(part, kTKQCloseWindow, part); }

void TKDlgSelectItem(TKcDialogIface* part, uint32_t id, uint32_t makeCurrent)
{
    uint32_t saved = part->currentItem;
    if (makeCurrent) part->currentItem = id;
    TKQItemRecord record{part, id, 0};
    TKDlgSend(part, kTKQItem, &record);
    if (TKFontGroupItem(id)) {
        TKQItemRecord group{part, TKFontGroupItem(id), 0};
        TKDlgSend(part, kTKQSelectGroup, &group);
    }
    part->currentItem = saved;
}

void TKDlgRefreshItem(TKcDialogIface* part, uint32_t id, uint32_t makeCurrent)
{
    uint32_t saved = part->currentItem;
    if (makeCurrent) part->currentItem = id;
    TKQItemRecord state{part, id, 0};
    TKDlgSend(part, kTKQItemState, &state);
    TKQItemRecord record{part, id, 0x10000000};
    TKDlgSend(part, kTKQItem, &record);
    part->currentItem = saved;
}
