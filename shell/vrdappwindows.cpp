// The application's Windows collection: the windows of every open document in the order of the
// Documents collection and, within a document, of its DocWindows; counted, looked up by name or
// position, and walked by its iterator.
#include "shell/vrdscriptobjects.h"

#include "framework/ids/ids.h"
#include "shell/vrdappl.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

constexpr TKCodePage kUiCodePage = 1;
constexpr size_t kNameBytes = 256;

void DeleteIter(TKcIterIface* it)
{
    if (it) delete it->GetNamedObject();
}

TKcObject* Walked(TKcObject* item) { return item == TKEnumEnd ? nullptr : item; }

// Every window in iteration order until visit answers true: that window, or null.
template <typename Visit>
TKcObject* Walk(VRDcAppWindows* windows, Visit&& visit)
{
    VRDcAppWindowsIter it(windows);
    for (TKcObject* window = it.First(); window; window = it.Next())
        if (visit(window)) return window;
    return nullptr;
}

}  // namespace

TKcEnumIface* VRDCollectionOf(TKcObject* object, uint32_t id)
{
    if (!object) return nullptr;
    if (id == kVRDDocWindows) {
        // The document's index of its windows.
        auto* doc = TKCastTo<VRDcCNVardle>(object, kVRDcCNVardleId);
        return doc ? static_cast<TKcEnumIface*>(doc->ViewIndex()->CastTo(kTKTraitEnumIface)) : nullptr;
    }
    TKValue value;
    TKValueInitRecord(&value);
    TKCaught failed = TKCatch([&] { TKInvokeById(object, 0, id, &value, 0); });
    const bool held =
        !failed && !(value.flags & kTKValEmpty) &&
        (value.type == kTKValObject || value.type == kTKValIdentity || value.type == kTKValReference);
    auto* collection = held ? reinterpret_cast<TKcObject*>(value.payload) : nullptr;
    void* part = collection ? collection->CastTo(kTKTraitEnumIface) : nullptr;
    TKValueClear(&value);
    if (failed) TKThrow(failed.code);
    return static_cast<TKcEnumIface*>(part);
}

VRDcAppWindows::VRDcAppWindows(VRDcAppl* application, uint16_t mode) : TKcNRoot(application), app(application)
{
    classTag = "AWns";
    TKConstructed(this, mode);
}

void* VRDcAppWindows::CastTo(TKClassId id)
{
    if (id == kTKTraitEnumIface) return static_cast<TKcEnumIface*>(&collection);
    return TKcNRoot::CastTo(id);
}

TKcIterIface* VRDcAppWindows::Collection::NewIterator()
{
    return new (kTKAllocUnmanaged, kTKGeneralPool) VRDcAppWindowsIter(windows);
}

void VRDcAppWindows::Collection::DeleteObject(TKcObject* object)
{
    if (object) delete object;
}

TKcObject* VRDcAppWindows::Collection::FindItem(const TKEnumKey* key)
{
    if (key->kind == 1) {
        const char* name = reinterpret_cast<const char*>(key->key);
        if (!name) return nullptr;
        return Walk(windows, [name](TKcObject* window) {
            auto* root = TKCastTo<TKcNRoot>(window, kTKcNRootId);
            if (!root) return false;
            char own[kNameBytes] = {};
            root->GetName(own, sizeof own);
            int sign = 1;
            return TKStrCompareByChar(own, -1, name, -1, &sign, 0, kUiCodePage) == kTKTextDone && sign == 0;
        });
    }
    const uint32_t position = uint32_t(key->key) & 0xFFFF;
    uint32_t passed = 0;
    return Walk(windows, [&](TKcObject*) { return passed++ == position; });
}

uint32_t VRDcAppWindows::Collection::Count()
{
    uint32_t count = 0;
    TKcEnumIface* documents = VRDCollectionOf(windows->app, kVRDPropDocuments);
    TKcIterIface* it = documents ? documents->NewIterator() : nullptr;
    if (!it) return 0;
    for (TKcObject* doc = Walked(it->First()); doc; doc = Walked(it->Next()))
        if (TKcEnumIface* docWindows = VRDCollectionOf(doc, kVRDDocWindows)) count += docWindows->Count();
    documents->DeleteObject(it->GetNamedObject());
    return count;
}

VRDcAppWindowsIter::VRDcAppWindowsIter(VRDcAppWindows* collection)
    : TKcBasicObject(kTKModeBase), windows(collection)
{
    classTag = "AWIt";
    TKcEnumIface* docs = VRDCollectionOf(windows->app, kVRDPropDocuments);
    documents = docs ? docs->NewIterator() : nullptr;
    document = documents ? Walked(documents->First()) : nullptr;
    if (TKcEnumIface* docWindows = VRDCollectionOf(document, kVRDDocWindows))
        this->docWindows = docWindows->NewIterator();
    TKConstructed(this, kTKAllocUnmanaged);
}

VRDcAppWindowsIter::~VRDcAppWindowsIter()
{
    DeleteIter(docWindows);
    DeleteIter(documents);
}

void* VRDcAppWindowsIter::CastTo(TKClassId id)
{
    if (id == kTKIterIfaceId) return static_cast<TKcIterIface*>(this);
    return TKcBasicObject::CastTo(id);
}

TKcObject* VRDcAppWindowsIter::FirstWindowFrom(TKcObject* from)
{
    for (document = from; document; document = Walked(documents->Next())) {
        DeleteIter(docWindows);
        docWindows = nullptr;
        if (TKcEnumIface* own = VRDCollectionOf(document, kVRDDocWindows)) docWindows = own->NewIterator();
        window = docWindows ? Walked(docWindows->First()) : nullptr;
        if (window) return window;
    }
    return nullptr;
}

TKcObject* VRDcAppWindowsIter::First()
{
    window = nullptr;
    if (!documents) return nullptr;
    return FirstWindowFrom(Walked(documents->First()));
}

TKcObject* VRDcAppWindowsIter::Next()
{
    if (!documents || !document) return nullptr;
    window = docWindows ? Walked(docWindows->Next()) : nullptr;
    if (window) return window;
    return FirstWindowFrom(Walked(documents->Next()));
}
