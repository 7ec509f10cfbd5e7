// The property panel following the selection: retargeting to an object or to the frame's
// selection, showing the panel, its page records and descriptors, the object list of the
// selection and the objects above it, choosing from it, and the panel's deactivation.
#include "framework/windows/tkwinfo.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkappsvc.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/kernel/tkviewiface.h"
#include "framework/kernel/tkviewset.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwfindup.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwqclient.h"
#include "framework/windows/tkwrgedit.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32window.h"

#include <cstring>

namespace {

// Chooses the object that the property panel shows and supplies the component with its pages and
// object list. TKQandelRetarget is the centre: it fills the object cells, drops the old page
// records and lets the object's view add new ones, which BuildPages turns into a chain of
// descriptors unless the host supplies its own. TKQandelShow retargets, registers the listener
// once, refreshes or shows the panel and publishes its visibility. FillObjectList and ChooseObject
// are a pair: the first numbers the listed objects, the second finds the object again by that
// number. Descriptors and listed cells last only until the next build or fill.
inline constexpr uint32_t kCmdFlags = 1029;

TKcObject* ObjectOf(const TKPtrCell& cell) { return cell.object; }

TKcFrameMgr* FrameManager()
{
    TKcAppl* app = TKGetApp();
    return app ? app->frameMgr : nullptr;
}

// The next object up: the object of the parent view block (a view block has none here), else
// the object's owner.
TKcObject* Up(TKcObject* object)
{
    // An object that does not cast to TKcNRoot ends the climb in Walk.
    auto* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    return root ? static_cast<TKcObject*>(root->owner) : nullptr;
}

// Whether the object is listed: a view that is a named root and says it shows in the panel.
bool Listed(TKcObject* object)
{
    TKcViewIface* view = TKViewIfaceOf(object);
    return view && object->CastTo(kTKcNRootId) && view->ShowInPanel();
}

// The objects of the list after the selection object: from the view block's object, else from
// the next object up from the selection, climbing until after the application, back at the
// selection object, or at the top.
std::vector<TKcObject*> Walk(TKcInfo* info)
{
    std::vector<TKcObject*> out;
    TKcObject* selection = ObjectOf(info->selection);
    auto* block = static_cast<TKcViewData*>(ObjectOf(info->viewBlock));
    // The selection's parent is tried only without a view block. A block that views nothing gives
    // an empty walk.
    TKcObject* at = block ? static_cast<TKcObject*>(block->Viewed()) : TKObjectParentForFind(selection);
    TKcObject* app = TKGetApp();
    // Stopping at the selection keeps it from being listed twice, as FillObjectList puts it in
    // front itself. The guard ends a chain of owners that loops without meeting the selection.
    for (size_t guard = 0; at && at != selection && guard < 4096; ++guard) {
        // An object that is not listed is skipped but still climbed through. From V, owned by D,
        // owned by the application, an unlisted D leaves V and the application, which is tested
        // for the end only after it was added.
        if (Listed(at)) out.push_back(at);
        if (at == app) break;
        at = Up(at);
    }
    return out;
}

void NameOf(TKcObject* object, char* buffer, size_t size)
{
    // Emptied first, because GetName is not called for an object that is no named root, and the
    // test below needs a terminated string.
    buffer[0] = 0;
    if (auto* root = TKCastTo<TKcNRoot>(object, kTKcNRootId)) root->GetName(buffer, size);
    if (buffer[0]) return;
    if (const char* text = TKLoadString(kTKTextNoName, nullptr)) {
        std::snprintf(buffer, size, "%s", text);
        TKResourceRelease(text);
    }
}

void Show(TKcInfo* info, TKcObject* object)
{
    TKPtrAssign(&info->shownObject, TKCastTo<TKcSafeObj>(object, kTKcSafeObjId));
}

}  // namespace

uint32_t TKQandelRetarget(TKcInfo* info, TKcObject* object, TKcObject* other)
{
    // Kept only for the comparison at the end and not dereferenced, since the cell may let go of
    // the object below.
    TKcSafeObj* before = info->shownObject.object;
    if (object) {
        Show(info, object);
        TKPtrAssign(&info->remembered, TKCastTo<TKcSafeObj>(other, kTKcSafeObjId));
    } else {
        // Taken before the cell is reassigned; the choice below depends on whether the selection
        // moved.
        TKcSafeObj* previous = info->selection.object;
        TKcFrameMgr* manager = FrameManager();
        TKcViewIface* target = manager ? manager->target : nullptr;
        // The manager's target comes first, then its active view. Only when both are missing does
        // TKGetActiveView decide, and then there is no window record to keep.
        if (!target && manager) target = TKFrameGetActiveView(manager);
        if (target) {
            TKPtrAssign(&info->selection, TKCastTo<TKcSafeObj>(target->GetNamedObject(), kTKcSafeObjId));
            TKPtrAssign(&info->selectionWindow, TKCastTo<TKcSafeObj>(manager->targetText, kTKcSafeObjId));
        } else {
            TKPtrAssign(&info->selection, TKCastTo<TKcSafeObj>(TKGetActiveView(), kTKcSafeObjId));
            TKPtrClear(&info->selectionWindow);
        }
        TKcSafeObj* now = info->selection.object;
        TKPtrClear(&info->remembered);
        // If the other object is not the previous selection, it is remembered, so the list can
        // mark it. If it is, the new selection is shown with nothing remembered. Without another
        // object and with an unmoved selection, the shown object stays, even one that was passed
        // in explicitly earlier.
        if (other && TKCastTo<TKcSafeObj>(other, kTKcSafeObjId) != previous) {
            Show(info, now);
            TKPtrAssign(&info->remembered, TKCastTo<TKcSafeObj>(other, kTKcSafeObjId));
        } else if (other || now != previous) {
            Show(info, now);
        }
    }
    // The old records must go before FillPanel runs, because TKQandelAddPage counts them against
    // its limit of four and would turn new pages away.
    TKQandelClearPages(info);
    info->refreshPending = 1;
    // The pages' items are bound to the shown object's properties.
    TKDlgSetTarget(&info->iface, ObjectOf(info->shownObject));
    if (TKcObject* shown = ObjectOf(info->shownObject)) {
        if (TKcViewIface* view = TKViewIfaceOf(shown)) view->FillPanel(&info->iface);
        TKPtrAssign(&info->viewBlock, TKMainFrameViewData());
    } else {
        TKPtrClear(&info->viewBlock);
    }
    return info->shownObject.object != before ? 1 : 0;
}

void TKQandelRefresh(TKcInfo* info)
{
    TKcPanelManager* manager = TKPanelManagerIfAny();
    // guard is 0 while TKQandelPublishVisible sets the property, so a notice caused by that does
    // not make the panel read everything again.
    if (manager && manager->started && info->guard) {
        TKQPanelRecord record{manager->panelHandle, kTKQPanelRefresh, 0};
        TKQandelSend(manager, kTKQPanel, &record, 0);
    }
    info->refreshPending = 0;
}

void TKQandelShow(TKcInfo* info, TKcObject* object)
{
    TKcPanelManager* manager = TKAppGetPanelManager();
    // The active frame offers its commands to the panel through a client of its own.
    TKcFrameState* record = TKActiveFrameStateRecord();
    if (record && !TKQandelClientOf(record)) TKQandelAttachClient(TKGetActiveFrame(), record);
    const uint32_t changed = TKQandelRetarget(info, object, nullptr);
    // Registers once per panel object; repeated shows must not add the listener again.
    if (!info->listening) {
        TKAppListen(&info->listener, TKNoticePropertyChanged);
        TKAppListen(&info->listener, TKNoticeChanged);
        TKAppListen(&info->listener, kTKNoticePrefChanged);
        if (TKcFrameMgr* frames = FrameManager()) {
            frames->AddLink(&info->listener, kTKEventActivated, 0);
            frames->AddLink(&info->listener, kTKEventNoneLeft, 0);
        }
        info->listening = true;
    }
    if (manager->panelHandle && info->shown) {
        // TKQandelRetarget marks refreshPending on every call, so an unchanged object is read
        // again too.
        if (changed || info->refreshPending) TKQandelRefresh(info);
        if (uint32_t window = info->iface.ComponentInfo()) TKSetFocusIfActive(HWND(window));
    } else {
        // Starts the component and makes its panel first, or shows it again.
        TKQPanelRecord record{manager->panelHandle, kTKQPanelAgain, 0};
        // A zero answer leaves shown at 0, so the next call takes this branch again.
        info->shown = TKQandelSend(manager, kTKQShowPanel, &record, 1) ? 1 : 0;
        info->refreshPending = 0;
    }
    TKQandelPublishVisible(info);
}

void TKQandelPublishVisible(TKcInfo* info)
{
    TKValue visible;
    TKValueInitRecord(&visible);
    TKValueSet(&visible, info->shown, kTKValBool);
    // guard must return to 1 below; left at 0, it would keep every later TKQandelRefresh from
    // reaching the component. The set runs inside TKCatch with the quiet report hook, and the
    // earlier hook is put back afterwards.
    info->guard = 0;
    TKErrorReportHook previous = TKSetErrorReportHook(TKQuietReportHook);
    TKCatch([&] { TKSetById(TKGetApp(), 0, kTKPropQandelVisible, &visible, 0); });
    TKSetErrorReportHook(previous);
    info->guard = 1;
    TKValueClear(&visible);
}

void TKQandelClearPages(TKcInfo* info)
{
    // The vector holds plain pointers, so clearing it alone would leak the records and the
    // references they count.
    for (TKcInfo::PageRecord* page : info->pages) {
        TKPtrHolderDtor(&page->owner, 0);
        delete page;
    }
    info->pages.clear();
}

void TKQandelAddPage(TKcDialogIface* panel, TKcObject* object, const TKQandelPage& page)
{
    auto* info = panel ? static_cast<TKcInfo*>(panel->Cast(kTKcInfoId)) : nullptr;
    // With four records present, a fifth page is dropped before anything is allocated.
    if (!info || info->pages.size() >= kTKQandelPages) return;
    auto* record = new TKcInfo::PageRecord{page, {}};
    TKPtrAssign(&record->owner, TKCastTo<TKcSafeObj>(object, kTKcSafeObjId));
    info->pages.push_back(record);
}

void TKQandelSetFirstPage(TKcDialogIface* panel, TKcObject* object, const TKQandelPage& page)
{
    auto* info = panel ? static_cast<TKcInfo*>(panel->Cast(kTKcInfoId)) : nullptr;
    if (!info) return;
    if (info->pages.empty()) return TKQandelAddPage(panel, object, page);
    info->pages.front()->page = page;
    // The owner changes together with the page, since the record's reference must belong to the
    // object that offered it. Later records keep their places.
    TKPtrAssign(&info->pages.front()->owner, TKCastTo<TKcSafeObj>(object, kTKcSafeObjId));
}

TKQPageDescriptor* TKcInfo::BuildPages()
{
    if (TKcPanelHost* host = Host()) {
        TKQPageDescriptor* answer = nullptr;
        // The host must both answer non-zero and supply a chain; otherwise the panel's own records
        // are used.
        if (host->PanelRequest(kTKPanelHostPages, &answer) && answer) return answer;
    }
    const uint32_t main = TKGetMainModule();
    descriptors.clear();
    for (const PageRecord* record : pages) {
        const TKQandelPage& p = record->page;
        const bool framework = p.kind == kTKPanelPageFramework && p.number == kTKPanelPageNumber;
        // Kind 1 with number 0xFFFF gets the main module whatever its module field says. Another
        // page gets its own module, say 5, or the main one if the field is 0.
        const uint32_t module = (framework || !p.module) ? main : p.module;
        descriptors.push_back(
            {nullptr, module, {module, module}, p.kind, p.number, &iface, p.helpContext, p.helpId, p.flags});
    }
    // Without any record the chain holds one framework page, so the answer is not null.
    if (descriptors.empty())
        descriptors.push_back(
            {nullptr, main, {main, main}, kTKPanelPageFramework, kTKPanelPageNumber, &iface, 0, 0, 0});
    // Linked only after the last push_back, because a growing vector moves its elements and would
    // leave earlier pointers dangling. Of three descriptors, the first points to the second, the
    // second to the third, and the third keeps its null.
    for (size_t i = 0; i + 1 < descriptors.size(); ++i) descriptors[i].next = &descriptors[i + 1];
    return descriptors.data();
}

void TKcInfo::FillObjectList(TKDlgItemRequest* item)
{
    TKcObject* first = ObjectOf(selection);
    std::vector<TKcObject*> walk = Walk(this);
    // Counted on the size question and kept for the call that brings the buffer. A selection with
    // three objects above it gives 4, so the size is 4 * 311 = 1244 bytes plus the header.
    if (!objectCount) objectCount = uint16_t((first ? 1 : 0) + walk.size());
    const uint32_t size = kTKObjectListEntryBytes * objectCount + kTKDlgListHeaderBytes;
    if (!item->Buffer() || item->Capacity() < size) {
        item->SetNeededSize(size);
        return;
    }
    for (TKPtrCell* cell : listed) {
        TKPtrHolderDtor(cell, 0);
        delete cell;
    }
    listed.clear();
    std::vector<TKcObject*> entries;
    if (first) entries.push_back(first);
    entries.insert(entries.end(), walk.begin(), walk.end());
    // The selected entry: the remembered one when it is listed, else the selection object.
    uint32_t chosen = 0;
    // Compared as safe objects, the type the cell holds. Without a match chosen stays 0, the
    // selection's place when there is one.
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (remembered.object && TKCastTo<TKcSafeObj>(entries[i], kTKcSafeObjId) == remembered.object)
            chosen = i;
    TKDlgListCursor cursor{nullptr, nullptr, true};
    TKDlgListBegin(&cursor, item, kTKDlgListPlain, uint32_t(entries.size()), uint32_t(entries.size()));
    const uint32_t none[4] = {};
    for (uint32_t i = 0; i < entries.size(); ++i) {
        char name[kTKObjectListEntryBytes - 28];
        NameOf(entries[i], name, sizeof name);
        TKDlgListPutEntry(&cursor, name, i, none, 0, i == chosen ? kTKListEntrySelected : 1);
        auto* cell = new TKPtrCell{};
        TKPtrAssign(cell, TKCastTo<TKcSafeObj>(entries[i], kTKcSafeObjId));
        // The cells must be added in the order of the entries: the value i sent with an entry is
        // the index that ChooseObject uses.
        listed.push_back(cell);
    }
    // Makes the next size question count afresh.
    objectCount = 0;
}

void TKcInfo::ChooseObject(uint32_t entry)
{
    if (entry >= listed.size()) return;
    TKcObject* object = TKDlgResolveObject(&iface, intptr_t(static_cast<TKcObject*>(listed[entry]->object)));
    if (!object) return;
    // Read before the activation, which may move the focus. IsChild does not count the window
    // itself, hence the separate comparison with the panel's own window.
    HWND focus = GetFocus();
    const bool inPanel =
        focus && iface.client && iface.ComponentInfo() &&
        (focus == HWND(iface.ComponentInfo()) || IsChild(HWND(iface.ComponentInfo()), focus));
    TKObjectActivateView(object);
    if (inPanel) TKSetFocusIfActive(focus);
}

void TKcInfo::Deactivate(TKcWindow* field)
{
    // A null field, or a window of another class, gives null here and skips the commit.
    if (auto* edit = dynamic_cast<TKcRgEditProxy*>(field)) {
        char text[kTKRangeTextBytes];
        TKRgEditReadField(edit, text, sizeof text);
        if (std::strcmp(text, edit->startText) != 0) {
            // Text that differs from startText is marked modified and followed by a Return key.
            // SendMessageA returns only after the field has handled each message, so this is
            // finished before the view is activated.
            SendMessageA(edit->nativeWindow, EM_SETMODIFY, 1, 0);
            SendMessageA(edit->nativeWindow, WM_KEYDOWN, VK_RETURN, 0);
        }
    }
    if (TKcObject* view = iface.DocumentView()) {
        TKObjectActivateView(view);
        if (!view->CastTo(kTKTraitViewSetMembers)) {
            TKErrorReportHook previous = TKSetErrorReportHook(TKQuietReportHook);
            TKCatch([&] {
                TKExecuteCommand(
                    view, nullptr, kTKCmdGoto, nullptr, 0, kCmdFlags,
                    uintptr_t(static_cast<TKcObject*>(field ? TKGetTopLevelWindow(field) : nullptr)));
            });
            TKSetErrorReportHook(previous);
        }
    }
    // The focus is set last, as the activation and the command may move it, and also when there
    // was no document view.
    if (TKcWindow* owner = TKGetActiveFrame()) TKSetFocus(owner, 0);
}
