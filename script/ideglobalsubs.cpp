// A module's global subs: their records, the quick keys bound in the application's accelerators
// (a key another binding holds is left to it), and the runs they start.
#include "script/ideglobalsubs.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktextsearch.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "script/idemodule.h"
#include "script/sctask.h"
#include "script/vhandle.h"
#include "script/wkvitool.h"

#include <cstring>
#include <string>

namespace {

constexpr TKCodePage kNameCodePage = 1;

// Copies a text into a record's field; a text that does not fit is refused.
void Store(char* field, uint32_t size, const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    // The size includes the terminator: the 124-byte procedure field takes at most 123 characters.
    // The throw comes before the field is touched, so a refused text leaves the old one whole.
    if (length >= size) TKThrow(kTKErrTextTooLong);
    std::memcpy(field, text ? text : "", length);
    field[length] = 0;
}

uint32_t RunByKey(uintptr_t argument)
{
    auto* sub = reinterpret_cast<IDEGlobalSub*>(argument);
    // The step is opened and closed empty before the run, so it holds none of the run's changes.
    TKUndoBeginStep(kIDEGlobalSubKeyStep, kTKStepDescriptionId | kTKStepUndoable, true);
    TKUndoEndStep();
    IDERunGlobalSub(sub);
    return 1;
}

bool IsOurs(const TKAccelerator* accelerator, const IDEGlobalSub* sub)
{
    // All records share RunByKey as their function, so only the argument tells one record's
    // binding from another's.
    return accelerator && accelerator->function == RunByKey &&
           accelerator->argument == reinterpret_cast<uintptr_t>(sub);
}

// Binds the record's key unless another binding holds it.
void Bind(IDEGlobalSub* sub)
{
    sub->keyBound = false;
    TKWindowApp* app = TKGetWindowApp();
    if (!sub->key || !app) return;
    // try_emplace leaves an existing accelerator as it is, and made is then false; the key counts
    // as bound only if that entry is this record's own. The accelerator keeps the record's
    // address, which is why the records live in a std::list and must be unbound before they are
    // freed.
    auto [at, made] =
        app->accelerators.try_emplace(sub->key, TKAccelerator{RunByKey, reinterpret_cast<uintptr_t>(sub)});
    sub->keyBound = made || IsOurs(&at->second, sub);
}

void Unbind(IDEGlobalSub* sub)
{
    if (!sub->keyBound) return;
    sub->keyBound = false;
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return;
    // The lookup goes by the record's current key, so this must run before sub->key changes. The
    // owner check keeps an entry that has since passed to another binding.
    auto at = app->accelerators.find(sub->key);
    if (at != app->accelerators.end() && IsOurs(&at->second, sub)) app->accelerators.erase(at);
}

// Step 4 of a change: the entry for a menu text, with the key hint while the key is bound, or
// no entry without one. A failed entry leaves the record for its key.
void SetMenu(IDEGlobalSub* sub, const char* menuText, const char* prompt)
{
    if (!*menuText) {
        if (sub->menuPresent) IDEMenuRemoveItem(sub->commandId);
        sub->menuPresent = false;
        sub->menuText[0] = 0;
        sub->prompt[0] = 0;
        sub->commandId = 0;
        return;
    }
    std::string shown = menuText;
    if (sub->keyBound) {
        std::string hint = WKVIText(sub->module->tool, kIDEKeyHintText);
        // The hint's last character gives way to the key's low byte: key 0x1000041 shows as 0x41,
        // the letter A.
        if (!hint.empty()) hint.back() = char(sub->key & 0xFF);
        shown += hint;
    }
    const TKCaught caught = TKCatch([&] {
        if (sub->menuPresent)
            IDEMenuUpdateItem(sub, shown.c_str(), prompt);
        else
            sub->commandId = IDEMenuAddItem(sub, shown.c_str(), prompt);
    });
    // After a failure the stored texts and menuPresent keep their old values. For a new record
    // that means no entry, and the caller drops it unless it has a key.
    if (caught) return;
    sub->menuPresent = true;
    // The text is stored without the hint, which depends on the binding of the moment. Both texts
    // already passed the same size check in IDESetGlobalSub.
    Store(sub->menuText, sizeof sub->menuText, menuText);
    Store(sub->prompt, sizeof sub->prompt, prompt);
}

void NoteChanged(IDEcMViewDSet* module)
{
    if (TKcObject* document = VHGetTarget(module->documentHandle)) document->NoteModified(0, 0);
}

}  // namespace

IDEGlobalSub* IDEGlobalSubFind(IDEcMViewDSet* module, const char* procedure)
{
    if (!procedure) return nullptr;
    for (IDEGlobalSub& sub : module->globalSubs) {
        // Starts nonzero, so only a comparison that reports equality counts as a match.
        int sign = 1;
        TKStrCompareByChar(sub.procedure, -1, procedure, -1, &sign, kTKFoldKeepCase, kNameCodePage);
        if (sign == 0) return &sub;
    }
    return nullptr;
}

IDEGlobalSub* IDESetGlobalSub(IDEcMViewDSet* module, const char* procedure, const char* menuText,
                              const char* prompt, uint32_t key)
{
    // Every text is checked before anything changes.
    IDEGlobalSub given;
    // These copies go to a local record, so a text that is too long throws while the module's
    // list, menus and keys are still untouched.
    Store(given.procedure, sizeof given.procedure, procedure);
    Store(given.menuText, sizeof given.menuText, menuText);
    Store(given.prompt, sizeof given.prompt, prompt);
    IDEGlobalSub* sub = IDEGlobalSubFind(module, given.procedure);
    if (!sub) {
        // Clearing a procedure that has no record makes none.
        if (!key && !given.menuText[0]) return nullptr;
        given.module = module;
        given.key = key;
        // The list gets the record with empty texts; SetMenu fills them in only once the entry
        // exists. That is why the call below passes the caller's texts and not the emptied copies.
        given.menuText[0] = given.prompt[0] = 0;
        sub = &module->globalSubs.emplace_back(given);
        Bind(sub);
        SetMenu(sub, menuText ? menuText : "", prompt ? prompt : "");
        // The test is on the key, not on keyBound: a record whose key is held by another binding
        // is still kept.
        if (sub->key || sub->menuPresent) return sub;
        module->globalSubs.pop_back();
        return nullptr;
    }
    if (key == sub->key && sub->keyBound) {
        // the same key stays bound as it is
    } else if (sub->keyBound && !key) {
        Unbind(sub);
        sub->key = 0;
    } else {
        // The old binding goes while sub->key still names it, then the new key is tried. The same
        // key also comes here when it was not bound before, which gives it another try.
        Unbind(sub);
        if (key) sub->key = key;
        Bind(sub);
    }
    // The menu follows the key because the shown text carries the hint only while keyBound is set.
    SetMenu(sub, given.menuText, given.prompt);
    if (sub->key || sub->menuPresent) return sub;
    // Compared by address, since the record itself is meant. Its key is 0 and its entry is gone
    // here, so no accelerator or menu item still refers to it.
    module->globalSubs.remove_if([sub](const IDEGlobalSub& s) { return &s == sub; });
    NoteChanged(module);
    return nullptr;
}

void IDEGlobalSubsInstall(IDEcMViewDSet* module)
{
    for (IDEGlobalSub& sub : module->globalSubs) {
        Bind(&sub);
        if (!sub.menuText[0]) continue;
        // The stored text, without the key hint.
        const TKCaught caught =
            TKCatch([&] { sub.commandId = IDEMenuAddItem(&sub, sub.menuText, sub.prompt); });
        // A failed entry does not stop the rest: the record keeps its text and key, and the loop
        // goes on.
        sub.menuPresent = !caught;
    }
}

void IDEGlobalSubsRemove(IDEcMViewDSet* module, const char* procedure, uint16_t zone)
{
    IDEGlobalSub* only = procedure ? IDEGlobalSubFind(module, procedure) : nullptr;
    // A name without a record must stop here, because a null only means every record in the code
    // below.
    if (procedure && !only) return;
    for (IDEGlobalSub& sub : module->globalSubs) {
        if (only && &sub != only) continue;
        if (sub.menuPresent) IDEMenuRemoveItem(sub.commandId);
        sub.menuPresent = false;
        // Clears the binding but leaves sub->key, so a record kept in the list can be bound again
        // by IDEGlobalSubsInstall.
        Unbind(&sub);
    }
    if (zone == kTKUndoMode) return;
    // The module's current record is cleared before the list frees it, or it would point at freed
    // memory.
    if (module->currentGlobalSub == only || !only) module->currentGlobalSub = nullptr;
    module->globalSubs.remove_if([only](const IDEGlobalSub& s) { return !only || &s == only; });
}

void IDERunGlobalSub(IDEGlobalSub* sub)
{
    IDEcMViewDSet* module = sub->module;
    WKVIRunProcedure(module->tool, module, module->moduleHandle, sub->procedure, 0, kSCRunByName);
}
