// The request part's lookups for the dialog component: an object of the target by member or
// child name, a document by name (held while the dialog lives), a file of the application's
// file index, and the active worksheet object; each answered in the request's result word.
#include "framework/windows/tkwdlgiface.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwdlgtasks.h"
#include "framework/windows/tkwfindup.h"

namespace {

// Turns the names and integers in a dialog's request block into objects and writes the object's
// address, or 0, into the block's result word. Each request function reads its arguments by
// position counted from 1, runs its lookup and ends in Answer, so a failed lookup overwrites any
// earlier result with null. A request without a block reads as null texts and zero integers, and
// nothing is written back.
const char* TextArg(const TKDlgRequest* r, uint32_t i)
{
    return r->block && i >= 1 && i <= r->block->count ? r->block->args[i - 1].text : nullptr;
}

intptr_t IntegerArg(const TKDlgRequest* r, uint32_t i)
{
    return r->block && i >= 1 && i <= r->block->count ? r->block->args[i - 1].integer : 0;
}

void Answer(TKDlgRequest* r, const void* object)
{
    if (r->block) r->block->result = reinterpret_cast<intptr_t>(object);
}

// The member's object: read quietly; answered only for object values (types 7 and 15).
TKcObject* MemberObject(TKcObject* target, const char* name)
{
    TKcObject* found = nullptr;
    // The previous hook goes back after TKCatch, outside the guarded block, so it is restored
    // whether or not the lookup raises an error; on an error found stays null.
    TKErrorReportHook previous = TKSetErrorReportHook(TKQuietReportHook);
    TKCatch([&] {
        bool command = false;
        const uint32_t id = TKIdByName(name, target, &command);
        const uint8_t type = TKTypeWordValueType(TKGetMemberDesc(id)->typeWord);
        // The declared type is checked before the call, so a member of any other type is not
        // invoked at all and cannot cause side effects.
        if (type != kTKValIdentity && type != kTKValReference) return;
        TKValue value;
        TKValueInitRecord(&value);
        TKInvokeById(target, 0, id, &value, 0);
        if (value.type == kTKValObject || value.type == kTKValIdentity || value.type == kTKValReference)
            found = reinterpret_cast<TKcObject*>(value.payload);
        TKValueClear(&value);
    });
    TKSetErrorReportHook(previous);
    return found;
}

TKcObject* ChildNamed(TKcObject* target, const char* name)
{
    auto* children = static_cast<TKcEnumIface*>(target->CastTo(kTKTraitEnumIface));
    if (!children || !name) return nullptr;
    // The key only borrows the name's address, so the text has to stay valid until FindItem
    // returns.
    const TKEnumKey key{reinterpret_cast<uintptr_t>(name), 1};
    return children->FindItem(&key);
}

TKcObject* DocumentNamed(TKcObject* context, const char* name)
{
    const TKConvertServices* services = TKGetConvertServices();
    if (!name || !services || !services->findDocument) return nullptr;
    return services->findDocument(context, name);
}

}  // namespace

void TKDlgFetchObject(TKcDialogIface* part, TKDlgRequest* request)
{
    TKcObject* target = part->target.object;
    TKcObject* found = nullptr;
    // Argument 1 picks the way: 1 reads a member, 3 looks for a child, 4 hands argument 2 back as
    // the object. Any other value, and the 0 read from a missing block, answers null.
    switch (IntegerArg(request, 1)) {
    case 1:
        if (target) found = MemberObject(target, TextArg(request, 2));
        break;
    case 3:
        if (target) found = ChildNamed(target, TextArg(request, 2));
        break;
    case 4:
        found = reinterpret_cast<TKcObject*>(IntegerArg(request, 2));
        break;
    default:
        break;
    }
    Answer(request, found);
}

void TKDlgFindCalcDocument(TKcDialogIface* part, TKDlgRequest* request)
{
    TKcObject* found = DocumentNamed(part->target.object, TextArg(request, 1));
    // The answer is what the cast gives, not the document that was found; a document that does not
    // serve this trait is neither held nor answered.
    auto* calc = found ? static_cast<TKcObject*>(found->CastTo(kCETraitRangeNamesOf)) : nullptr;
    if (calc) TKDlgHoldObject(part, calc);
    Answer(request, calc);
}

void TKDlgFindFile(TKcDialogIface*, TKDlgRequest* request)
{
    TKcAppl* app = TKGetApp();
    auto* index = app ? dynamic_cast<TKcNameIndexObj*>(app->GetNameIndex()) : nullptr;
    const char* name = TextArg(request, 1);
    Answer(request, index && name ? index->Find(name) : nullptr);
}

void TKDlgFindDocument(TKcDialogIface* part, TKDlgRequest* request)
{
    // The same lookup as for the calculation document, but without a hold: nothing here keeps the
    // answered document alive.
    Answer(request, DocumentNamed(part->target.object, TextArg(request, 1)));
}

void TKDlgFindActiveSheet(TKcDialogIface*, TKDlgRequest* request)
{
    TKcObject* active = TKAppActiveObject();
    Answer(request, active ? TKFindSheetObjectUp(active) : nullptr);
}
