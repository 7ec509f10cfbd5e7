// The File menu's operations of the file operations part: new, a recent file, and the test
// over the items of a collection.
#include "shell/vrdfileaccess.h"

#include "shell/vrdappl.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdmenus.h"
#include "shell/vrdnewdoc.h"
#include "shell/vrdrecentfiles.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkiter.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"

#include <cstring>

namespace {

constexpr uint32_t kOpenArgs = 10;
constexpr uint32_t kCommandFlags = 8;

// The hook in force before a recent file's open put RecentHook in.
TKErrorReportHook gPreviousHook = nullptr;

// Drops the one message about a recent file and passes everything else on to the hook that was in
// force, or to the standard message when there was none.
void RecentHook(uint8_t severity, uint32_t code, const char* text, uint16_t length, uint8_t flags)
{
    if (code == kVRDErrRecentDropped) return;
    if (gPreviousHook)
        gPreviousHook(severity, code, text, length, flags);
    else
        TKShowErrorMessage(text, code);
}

// An empty or missing answer counts as false. A failing read is not caught here; both callers run
// this inside a TKCatch.
bool Truth(TKcObject* object, uint32_t id)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKGetById(object, 0, id, &v);
    const bool on = !(v.flags & (kTKValEmpty | kTKValMissing)) && v.payload != 0;
    TKValueClear(&v);
    return on;
}

}  // namespace

void VRDAppNewDocument(VRDcAppl* app, TKcWindow* window)
{
    bool zintMaster = false;
    {
        TKQuietSection quiet;
        // If the setting cannot be read, the flag stays false and the new document is made without
        // the dialog.
        TKCatch([&] { zintMaster = Truth(app, kVRDCmdFillListNames); });
    }
    if (zintMaster) {
        app->OpenDialog(kVRDDialogZintMaster, window ? TKWindowActiveChild(window) : nullptr, 0);
        return;
    }
    TKValue args[kVRDNewDocumentArgs];
    for (TKValue& a : args) TKValueInitRecord(&a);
    // The error is held until the arguments are cleared, then thrown again with its code.
    const TKCaught caught =
        TKCatch([&] { TKExecuteCommand(app, nullptr, kVRDCmdNewDocument, args, kVRDNewDocumentArgs, 0, 0); });
    for (TKValue& a : args) TKValueClear(&a);
    if (caught) TKThrow(caught.code);
}

void VRDAppOpenRecent(VRDcAppl* app, uint32_t position)
{
    VRDRecentFiles* recent = PREFGetRecentFiles(app->prefs);
    // With four entries, positions 0 to 3 are valid and 4 does nothing.
    if (position >= recent->names->Count()) return;
    TKValue args[kOpenArgs];
    for (TKValue& a : args) TKValueInitRecord(&a);
    // Arguments go by position: 0 is the file name, 1 to 4 are empty, 5 and 6 are true, and 7 and
    // 8 are empty and missing. Argument 9 stays as it was initialised.
    TKValueSetString(&args[0], TKCollectionGetName(recent->names, int32_t(position)), 0);
    for (uint32_t i = 1; i <= 4; ++i) args[i].flags = kTKValEmpty;
    TKValueSet(&args[5], 1, kTKValBool);
    TKValueSet(&args[6], 1, kTKValBool);
    args[7].flags = args[8].flags = kTKValEmpty | kTKValMissing;
    // The hook's signature has no room for a context, so the previous hook is kept in a global
    // where RecentHook can find it.
    gPreviousHook = TKSetErrorReportHook(RecentHook);
    const TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        TKExecuteCommand(app, nullptr, kVRDCmdOpenFile, args, kOpenArgs, kCommandFlags, 0);
    });
    // This stands after the catch, so it runs whether the open succeeded or failed, and before the
    // error is thrown again.
    TKSetErrorReportHook(gPreviousHook);
    for (TKValue& a : args) TKValueClear(&a);
    if (caught) TKThrow(caught.code);
}

uint32_t VRDAnyItemTrue(TKcObject* object, uint32_t property)
{
    // A null object, one without the enumeration trait and one that gives no iterator all answer
    // 0.
    auto* items = object ? static_cast<TKcEnumIface*>(object->CastTo(kTKTraitEnumIface)) : nullptr;
    TKcIterIface* iter = items ? items->NewIterator() : nullptr;
    if (!iter) return 0;
    uint32_t any = 0;
    const TKCaught caught = TKCatch([&] {
        // The walk ends at the first item that answers true; later items are not queried.
        for (TKcObject* item = iter->First(); item && !any; item = iter->Next())
            if (Truth(item, property)) any = 1;
    });
    // The iterator is deleted through its object, and before the rethrow, so a failing property
    // read does not leak it.
    delete iter->GetNamedObject();
    if (caught) TKThrow(caught.code);
    return any;
}
