// The desktop's name resolution, the view data of an object, the file navigation of the
// current window and preferences by id.
#include "shell/vrddesktop.h"

#include "framework/ids/ids.h"
#include "shell/vrdappl.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkindexhost.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwappview.h"

#include <cstring>

namespace {

// Turns names, file positions and member ids into objects. A name search climbs from a starting
// data set through its owners and ends at the application, whose lookup tries name indexes before
// the inherited search; the object found is then checked against the view data at hand. File
// navigation walks a new file-index iterator on each call, so no position is kept between calls.
// Property reads and writes choose their target object in the same way and carry values in
// temporary records.
constexpr uint32_t kClassBits = 0x1FF;

TKcDSet* AsDSet(TKcObject* object) { return TKCastTo<TKcDSet>(object, kTKcDSetId); }

TKcNRoot* AsRoot(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

// The first view data of a document's list of views.
TKcViewData* FirstView(TKcObject* document)
{
    // Only the first link counts: when its object is not a view data the answer is null, even if a
    // later link holds one.
    TKcList* views = document ? TKViewListOf(AsRoot(document)) : nullptr;
    TKListLink* first = views ? views->First() : nullptr;
    return first ? TKCastTo<TKcViewData>(first->object, kTKcViewDataId) : nullptr;
}

TKcNRoot* FindIn(TKcDSet* set, const char* text)
{
    // A set without a name is passed over. The application is called through its own class, so
    // that its name indexes take part in the search.
    if (!set || !set->HasName()) return nullptr;
    return set == VRDGetApp() ? VRDGetApp()->FindChildByName(text) : set->FindChildByName(text);
}

// The data set a search starts from: the view's model, the context itself, its nearest data
// set owner, or its nearest named owner.
TKcDSet* StartOf(TKcNRoot* context, TKcViewData* view)
{
    if (view && AsDSet(view->owner)) return AsDSet(view->owner);
    for (TKcNRoot* at = context; at; at = at->owner)
        if (TKcDSet* set = AsDSet(at)) return set;
    return AsDSet(context ? context->GetNamedOwner() : nullptr);
}

TKcObject* Step(VRDcAppl* app, TKcObject* document, bool forward)
{
    VRDcFileIndexIter* iter = VRDFileIndexIter(VRDAppGetFileIndex(app), kVRDFileIterCurrentWindow);
    if (!iter) return nullptr;
    TKcObject* answer = nullptr;
    for (TKcObject* at = iter->First(); at; at = iter->Next()) {
        if (at != document) continue;
        // The iterator stands on the document here, so one move gives the neighbour: with files A,
        // B and C and document B, Next gives C and Prev gives A.
        answer = forward ? iter->Next() : iter->Prev();
        break;
    }
    delete iter;
    return answer;
}

TKcObject* End(VRDcAppl* app, bool first)
{
    VRDcFileIndexIter* iter = VRDFileIndexIter(VRDAppGetFileIndex(app), kVRDFileIterCurrentWindow);
    if (!iter) return nullptr;
    TKcObject* answer = first ? iter->First() : iter->Last();
    delete iter;
    return answer;
}

TKcObject* Served(TKcObject* object, uintptr_t source, uint32_t id)
{
    // The id picks the target only when object and source are both null. Clearing its low nine
    // bits gives the class id, so 0x015C0612 asks for the class object of 0x015C0600. A source
    // without an object gives null back, and the callers stop there.
    if (object || source) return object;
    TKcMemberIface* iface = nullptr;
    return TKFindClassObject(id & ~kClassBits, &iface);
}

}  // namespace

TKcNRoot* VRDcAppl::FindChildByName(const char* text)
{
    if (!text) return nullptr;
    if (std::strncmp(text, "<<", 2) == 0) {
        TKcObject* document = TKAppGetActiveDocument(this);
        TKcNRoot* root = AsRoot(document);
        TKcIndexHost* host = root ? root->GetIndexHost() : nullptr;
        // The application's own index host is left out because it is searched just below for every
        // text.
        if (TKcNameIndexObj* names =
                host && host != &indexHost ? host->FindIndex(kCLcRangeNameIDXId) : nullptr)
            if (TKcNRoot* found = names->Find(text)) return found;
    }
    if (TKcNRoot* found = indexHost.FindInIndexes(text)) return found;
    return TKcAppl::FindChildByName(text);
}

TKcObject* VRDFindDocumentByName(TKcObject* context, const char* text, TKcViewData** outView)
{
    if (outView) *outView = nullptr;
    VRDcAppl* app = VRDGetApp();
    if (!app || !text) return nullptr;
    TKcViewData* view = nullptr;
    if (context) {
        view = TKCastTo<TKcViewData>(context, kTKcViewDataId);
        if (view) context = view->owner;
    } else {
        context = TKAppGetActiveDocument(app);
        view = FirstView(context);
    }
    TKcNRoot* start = AsRoot(context ? context : app);
    TKcObject* found = nullptr;
    if (std::strncmp(text, "<<", 2) == 0) {
        found = app->FindChildByName(text);
    } else {
        const char* rest = nullptr;
        // When the text matches the start's own name, what follows that name is looked up inside
        // it first. If that finds nothing, the whole text still goes through the climb below.
        if (start->HasName() && start->MatchName(text, &rest) && rest && AsDSet(start))
            found = FindIn(AsDSet(start), rest);
        for (TKcDSet* set = found ? nullptr : StartOf(start, view); set && !found;) {
            found = FindIn(set, text);
            // The application must end the climb: a set without a data set as owner is followed by
            // the application, so without this stop a name found nowhere would keep the loop
            // going.
            if (set == app) break;
            TKcDSet* up = AsDSet(set->owner);
            set = up ? up : app;
        }
    }
    // The view is null when the context was an object other than a view data; the active
    // document's first view is then the one tested.
    if (found && outView) *outView = VRDFindViewDataOfObject(found, view);
    return found;
}

TKcViewData* VRDFindViewDataOfObject(TKcObject* object, TKcViewData* view)
{
    // The answer is this view or null. Other views of the same model are not offered, so a null
    // does not mean that the object is shown nowhere.
    if (!view) view = FirstView(TKAppGetActiveDocument(VRDGetApp()));
    if (!view || !object) return nullptr;
    TKcNRoot* at = AsRoot(object);
    while (at && at->CastTo(kTKcSubObjectId) && at->owner) at = at->owner;
    while (at && !at->CastTo(kTKcMViewDSetId)) at = at->owner;
    if (!at) return nullptr;
    TKcList* views = TKViewListOf(at);
    for (TKListLink* l = views ? views->First() : nullptr; l && l->object; l = l->next)
        if (l->object == view) return view;
    return nullptr;
}

TKcAppViewData* VRDGetFirstShownViewData(TKcObject* model)
{
    TKcList* views = model ? TKViewListOf(AsRoot(model)) : nullptr;
    for (TKListLink* l = views ? views->First() : nullptr; l && l->object; l = l->next) {
        auto* shown = TKCastTo<TKcAppViewData>(l->object, kTKcAppViewDataId);
        if (shown && !shown->IsHidden()) return shown;
    }
    return nullptr;
}

TKcObject* VRDAppNextFile(VRDcAppl* app, TKcObject* document) { return Step(app, document, true); }
TKcObject* VRDAppPrevFile(VRDcAppl* app, TKcObject* document) { return Step(app, document, false); }
TKcObject* VRDAppFirstFile(VRDcAppl* app) { return End(app, true); }
TKcObject* VRDAppLastFile(VRDcAppl* app) { return End(app, false); }

uintptr_t VRDGetPropertyText(TKcObject* object, uintptr_t source, uint32_t id)
{
    // Zero is ambiguous for the caller: no target was found, or the property's payload is itself
    // 0. An error in the read is not caught here, unlike in VRDSetPropertyTyped.
    TKcObject* target = Served(object, source, id);
    if (!target) return 0;
    TKValue v;
    TKValueInitRecord(&v);
    TKInvokeById(target, source, id, &v, 0);
    // The payload is the caller's: the record lets go of what it owned.
    const uintptr_t payload = v.payload;
    v.flags &= uint8_t(~kTKValOwned);
    TKValueClear(&v);
    return payload;
}

void VRDSetPropertyTyped(TKcObject* object, uintptr_t source, uint32_t id, uintptr_t raw, bool asBoolean)
{
    // The caught result is dropped on purpose of the contract: the caller gets no sign of whether
    // the value was stored, as a missing target or an unsupported type also just returns.
    TKCatch([&] {
        TKUndoSavepoint();
        TKcObject* target = Served(object, source, id);
        if (!target) return;
        const TKMemberDesc* desc = TKGetMemberDesc(id);
        const uint8_t type = TKTypeWordValueType(desc->typeWord);
        TKValue v;
        TKValueInitRecord(&v);
        if (asBoolean) {
            if (type != kTKValLong && type != kTKValShort && type != kTKValBool) return;
            TKValue current;
            TKValueInitRecord(&current);
            TKInvokeById(target, source, id, &current, 0);
            // The flip ignores raw and gives 0 or 1: a current 0 becomes 1, a current 7 becomes 0.
            // It is passed on as a long even when the member is a short or a truth value.
            TKValueSet(&v, current.payload == 0 ? 1 : 0, kTKValLong);
            TKValueClear(&current);
        } else if (type == kTKValText) {
            TKValueSetString(&v, reinterpret_cast<const char*>(raw), 0);
        } else if (type == kTKValLong || type == kTKValBool) {
            TKValueSet(&v, raw, type);
        } else if (type == kTKValShort) {
            // Only the low 16 bits are kept for a short, so a raw 0x12345 is stored as 0x2345.
            TKValueSet(&v, raw & 0xFFFF, type);
        } else {
            return;
        }
        // The set is caught separately so that the record is cleared on failure too; the error
        // then goes on to the outer catch.
        const TKCaught failed = TKCatch([&] { TKSetById(target, source, id, &v, 0); });
        TKValueClear(&v);
        if (failed) TKThrow(failed.code);
    });
}
