// The application's item states set by its compiled templates on the active frame's bar.
#include "shell/vrdmenustates.h"

#include "shell/vrdappl.h"
#include "shell/vrddoccontent.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdprotection.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwtemplate.h"
#include "platform/win32/w32clipboard.h"

#include <iterator>

namespace {

// The application tool's templates (tool index 0, resources/en/shell.templates).
constexpr uint32_t kClipboardAll = 0x0100;  // a selection and text to paste
constexpr uint32_t kClipboardCopy = 0x0120;  // a selection, nothing to paste
constexpr uint32_t kClipboardNone = 0x0140;  // no selection
constexpr uint32_t kReserveFree = 0x0200;  // a file not reserved
constexpr uint32_t kReserveHeld = 0x0220;  // a file reserved
constexpr uint32_t kReserveNone = 0x0240;  // no file

// One hook at a time: a later setting replaces the earlier one, and null leaves text as the only
// thing that can be pasted.
bool (*gPasteable)() = nullptr;

TKcMenuBar* ActiveBar()
{
    TKcMenuPart* part = TKMenuPartOf(TKGetActiveFrame());
    return part ? part->bar : nullptr;
}

const TKTemplateSet* Templates(VRDcAppl* app)
{
    if (!app->menuTemplatesRead) {
        // Set before the read, so a module that fails to load is neither read nor reported again
        // at each later update.
        app->menuTemplatesRead = true;
        const uint32_t module = app->tool ? app->tool->resourceModule : 0;
        const TKCaught caught = TKCatch([&] { TKTemplateSetFromModule(&app->menuTemplates, module); });
        // The report has its own catch, so an error raised while reporting does not escape into
        // the menu update.
        if (caught) TKCatch([&] { TKReportError(caught.code, nullptr, nullptr, nullptr, 0, 0); });
    }
    return &app->menuTemplates;
}

// The active document while it is one of the application's: one that is being closed has left
// the list, and its items are the desk's again.
VRDcCNVardle* ActiveDocument(VRDcAppl* app)
{
    auto* doc = TKCastTo<VRDcCNVardle>(TKAppGetActiveDocument(app), kVRDcCNVardleId);
    // Both sides are compared after the same cast, as a list entry's object pointer need not equal
    // the document's. The walk ends at the first link without an object.
    for (TKListLink* l = app->objects.First(); doc && l && l->object; l = l->next)
        if (TKCastTo<VRDcCNVardle>(l->object, kVRDcCNVardleId) == doc) return doc;
    return nullptr;
}

uint32_t ReservationTemplate(VRDcCNVardle* doc)
{
    // No document and a document without a file share one template, so the reservation field is
    // read only when there is a file to reserve.
    if (!doc || !VRDContainerHasFile(doc)) return kReserveNone;
    return doc->reservation ? kReserveHeld : kReserveFree;
}

}  // namespace

uint16_t VRDMenuItemState(uint32_t id)
{
    TKcMenuBar* bar = ActiveBar();
    if (!bar || !TKMenuHasItem(bar, id)) return 0;
    const TKcItem* item = TKMenuGetItem(bar, id);
    // Only the high half is returned: item flags 0x00050000 give 5, grayed and checked.
    return item ? uint16_t(item->itemFlags >> 16) : 0;
}

void VRDSetPasteableHook(bool (*pasteable)()) { gPasteable = pasteable; }

void VRDUpdateMenuStates(VRDcAppl* app)
{
    TKcMenuBar* bar = app ? ActiveBar() : nullptr;
    if (!bar) return;
    const TKTemplateSet* templates = Templates(app);
    const bool selection = app->CommandTarget(kVRDCmdCopyToClipboard) != nullptr;
    // The selection is decided first: without one the result is kClipboardNone even when the
    // clipboard holds text. With one, the hook is asked only if there is no text.
    const uint32_t clipboard = !selection ? kClipboardNone
                               : IsClipboardFormatAvailable(CF_TEXT) || (gPasteable && gPasteable())
                                   ? kClipboardAll
                                   : kClipboardCopy;
    VRDcCNVardle* doc = ActiveDocument(app);
    TKRunTemplate(templates, clipboard, bar);
    TKRunTemplate(templates, ReservationTemplate(doc), bar);
    const VRDDocumentContent* content = VRDGetDocumentContent();
    // The content comes after both templates, so where it sets an item they also set, its state is
    // the one that stays.
    if (doc && content && content->menuStates) content->menuStates(doc, bar);
}

void VRDSetCommandState(VRDcAppl* app, uint32_t id, uint32_t value)
{
    if (!app) return;
    // The position in this array is the index into commandStates: Paste 0, Paste Special 1, Paste
    // Link 2. Reordering it would change which stored state each command gets. These ids return
    // before the bar is looked up, so they are kept even with no active frame.
    constexpr uint32_t kKept[] = {kVRDCmdStatePaste, kVRDCmdStatePasteSpecial, kVRDCmdStatePasteLink};
    for (size_t i = 0; i < std::size(kKept); ++i)
        if (id == kKept[i]) {
            app->commandStates[i] = value != 0;
            return;
        }
    TKcMenuBar* bar = ActiveBar();
    TKcItem* item = bar ? TKMenuFindItem(bar, id) : nullptr;
    // An item already as wanted is left alone, sparing the refresh: value 0 on a disabled item
    // returns here, value 1 on the same item goes on and clears the flag.
    if (!item || bool(item->itemFlags & kTKItemDisabled) == (value == 0)) return;
    // The last argument is 0 where TKMenuGrayItem passes kTKUndoMode, which keeps this change out
    // of the undo record.
    TKItemSetFlags(item, kTKItemDisabled, value == 0, 0);
    TKMenuRefreshFor(0, id, item);
}
