// The properties of the application interface (0x01006000): its documents, windows and
// selection, the program's name and folder, its language, whether its document window is
// shown, and the objects it hands to scripts, made on first use and kept by the application.
#include "shell/base/vrdlanguage.h"
#include "shell/vrdappl.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdscriptobjects.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"

#include "platform/win32/w32mdi.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32window.h"

#include <cstring>
#include <string>

namespace {

void SetObject(TKValue* value, TKcObject* object, uint8_t type)
{
    TKValueClear(value);
    TKValueSet(value, reinterpret_cast<uintptr_t>(object), type);
    value->flags = 0;
}

void SetMissing(TKValue* value)
{
    TKValueClear(value);
    value->flags |= kTKValMissing;
}

// The program's full file name.
std::string ProgramName()
{
    char name[MAX_PATH] = {};
    GetModuleFileNameA(0, name, sizeof name);
    return name;
}

std::string ProgramFolder()
{
    const std::string full = ProgramName();
    const size_t cut = full.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : full.substr(0, cut);
}

// The first window of the document that answers the document-window interface.
TKcObject* FirstDocWindow(TKcObject* document)
{
    TKcEnumIface* windows = VRDCollectionOf(document, kVRDDocWindows);
    TKcIterIface* it = windows ? windows->NewIterator() : nullptr;
    if (!it) return nullptr;
    TKcObject* found = nullptr;
    for (TKcObject* w = it->First(); w && w != TKEnumEnd && !found; w = it->Next())
        if (w->QueryIface(kVRDIfaceDocWindow)) found = w;
    windows->DeleteObject(it->GetNamedObject());
    return found;
}

TKcWindow* MdiFrame(VRDcAppl* app) { return app->mainFrame; }

// The first document window of the frame that is hidden, or null.
TKcWindow* HiddenChild(TKcWindow* frame)
{
    auto* mdi = dynamic_cast<TKcAppMDIView*>(frame);
    HWND client = mdi ? mdi->MdiClient() : 0;
    for (HWND w = client ? GetWindow(client, GW_CHILD) : 0; w; w = GetWindow(w, GW_HWNDNEXT))
        if (TKcWindow* child = TKWindowFromHandle(w); child && !child->Visible()) return child;
    return nullptr;
}

}  // namespace

VRDcScriptDialogs::VRDcScriptDialogs(TKcNRoot* owner, uint16_t mode) : TKcNRoot(owner)
{
    classTag = "SDlg";
    TKConstructed(this, mode);
}

void* VRDcScriptDialogs::CastTo(TKClassId id)
{
    if (id == kTKTraitEnumIface) return static_cast<TKcEnumIface*>(&collection);
    return TKcNRoot::CastTo(id);
}

void VRDcScriptDialogs::Save(TKArchiveRecord* record) { TKPersistSaveHeader(this, record); }
void VRDcScriptDialogs::Load(TKArchiveRecord* record) { TKPersistLoadHeader(this, record); }

void VRDcProgramNamePart::GetCaption(TKCaptionRecord* record)
{
    if (record->kind < 258 || record->kind > 260) {
        TKcObjectIface::GetCaption(record);
        return;
    }
    TKValueClear(&record->value);
    TKValueSetString(&record->value, ProgramName().c_str(), 0);
}

void VRDAppSetVisible(VRDcAppl* app, bool visible)
{
    TKcWindow* frame = MdiFrame(app);
    if (!frame) return;
    TKcWindow* child = TKFrameGetActiveChild(frame);
    if (!visible) {
        if (child) child->Show(0);
        return;
    }
    // A frame without an active document window shows the one hidden before.
    if (!child) child = HiddenChild(frame);
    if (child && !child->Visible()) {
        child->Show(1);
        if (auto* mdi = dynamic_cast<TKcAppMDIView*>(frame))
            SendMessageA(mdi->MdiClient(), WM_MDIACTIVATE, WPARAM(child->nativeWindow), 0);
    }
    app->viewDataClass = kTKcAppMDIViewDataId;
}

TKcWindow* VRDAppMDIActiveChild(VRDcAppl* app)
{
    TKcWindow* frame = app ? MdiFrame(app) : nullptr;
    return frame ? TKFrameGetActiveChild(frame) : nullptr;
}

TKcObject* VRDAppColors(VRDcAppl* app)
{
    if (!app->colors.object) {
        TKcObject* made = nullptr;
        TKQuietSection quiet;
        TKCatch(
            [&] { made = TKCreateObject(app, kVRDColorsClass, nullptr, nullptr, kTKAllocUnmanaged, false); });
        if (made) TKPtrSet(&app->colors, TKCastTo<TKcSafeObj>(made, kTKcSafeObjId));
    }
    return app->colors.object;
}

void VRDAppIfaceProperties(VRDcAppl* app, TKMemberCall& call)
{
    TKValue* value = call.value;
    if (call.callKind == kVRDAppMenuBarSlot) {
        VRDAppCurrentMenuBar(app, call);
        return;
    }
    if (call.callKind == kVRDAppListSlot) {
        VRDAppListProperty(app, call);
        return;
    }
    if (call.reason == kTKCallSet) {
        if (call.id == kVRDVisible) VRDAppSetVisible(app, value->payload != 0);
        return;
    }
    if (call.reason != kTKCallGet) return;
    // Documents has its own slot: the one that serves the others answers it missing.
    if (call.id == kVRDPropDocuments) {
        if (call.callKind == kVRDAppDocumentsSlot)
            SetObject(value, VRDAppGetFileIndex(app), kTKValObject);
        else
            SetMissing(value);
        return;
    }
    switch (call.id) {
    case kVRDActiveDocument:
        SetObject(value, TKAppGetActiveDocument(app), kTKValObject);
        break;
    case kVRDActiveDocWindow:
        SetObject(value, FirstDocWindow(TKAppGetActiveDocument(app)), kTKValIdentity);
        break;
    case kVRDApplicationWindow:
        SetObject(value, app->mainFrame, kTKValObject);
        break;
    case kVRDWindows:
        if (!app->windows) app->windows = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcAppWindows(app, 0);
        SetObject(value, app->windows, kTKValReference);
        break;
    case kVRDFullName:
        TKValueSetString(value, ProgramName().c_str(), 0);
        break;
    case kVRDLocation:
    case kVRDPath:
        TKValueSetString(value, ProgramFolder().c_str(), 0);
        break;
    case kVRDInteractive:
        TKValueClear(value);
        TKValueSet(value, 1, kTKValBool);
        break;
    case kVRDSelection:
        SetObject(value, TKGetActiveView(), kTKValObject);
        break;
    case kVRDLanguage:
        TKValueSetString(value, TKGetLanguageCode(), 0);
        break;
    case kVRDVisible: {
        TKcWindow* child = VRDAppMDIActiveChild(app);
        TKValueClear(value);
        TKValueSet(value, child && child->Visible() ? 1 : 0, kTKValBool);
        break;
    }
    case kVRDColors:
        if (TKcObject* colors = VRDAppColors(app))
            SetObject(value, colors, kTKValReference);
        else
            SetMissing(value);
        break;
    case kVRDDialogs:
        if (!app->dialogs) app->dialogs = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcScriptDialogs(app, 0);
        SetObject(value, app->dialogs, kTKValReference);
        break;
    default:
        SetMissing(value);
        break;
    }
}
