// Drawn-object proxies: made on demand, cut from their objects, saved and loaded.
#include "draw/drproxy.h"

#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drtypes.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

// Keeps a drawn object and its proxy tied by a pointer each way. DRGetProxy makes the proxy on
// demand, DRAttachProxy puts a loaded one in place, and DRReleaseProxy or UndoableDelete parts
// them. Cut clears the object's pointer and sets released, but leaves core.object, so undoing its
// two logged words restores the tie. Callers reach traits through QueryIface, which asks the
// proxy's own CastTo before the object.
constexpr uint32_t kProtectedState = 0x200000;

void Cut(DRcDrawProxy* proxy, uint16_t zone)
{
    if (proxy->core.released) return;
    // Each old value is logged before it is overwritten; released also makes a second Cut do
    // nothing, so a release followed by UndoableDelete logs once.
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(&proxy->core.released), zone);
    proxy->core.released = 1;
    if (DRcDrawObject* object = proxy->core.object) {
        TKUndoSavePointer(reinterpret_cast<void**>(&object->proxy), zone);
        object->proxy = nullptr;
    }
}

// The kinds whose proxies answer for the object's attached scripts.
bool HoldsScripts(TKClassId kind)
{
    for (TKClassId scripted : {kDRDesignerKind, kDRDataFrameKind, kDRVersionFrameKind, kDRPictureKind,
                               kDRRectangleKind, kDRArcKind, kDREllipseKind, kDRButtonKind, kDRTextKind,
                               kDRFreehandKind, kDRLineKind, kDRPolylineKind, kDRPolygonKind, kDRGroupKind})
        if (kind == scripted) return true;
    return false;
}

}  // namespace

// Does not set object->proxy; DRGetProxy and DRAttachProxy do that.
DRcDrawProxy::DRcDrawProxy(DRcDrawMViewDSet* model, DRcDrawObject* object, uint16_t mode)
    : TKcNRoot(nullptr), core{model, object, 0}
{
    classTag = "DRpx";
    TKConstructed(this, mode);
}

DRcDrawProxy::~DRcDrawProxy()
{
    // After a cut the object may have no proxy or another one, which has to stay.
    if (core.object && core.object->proxy == this) core.object->proxy = nullptr;
}

void DRcDrawProxy::UndoableDelete()
{
    Cut(this, kTKUndoMode);
    TKcNRoot::UndoableDelete();
}

void DRcDrawProxy::Save(TKArchiveRecord* record)
{
    TKcNRoot::Save(record);
    scripts.Save(record);
    record->saving->BeginRecord(kDRTagDrawProxy);
    record->saving->EndRecord();
}

void DRcDrawProxy::Load(TKArchiveRecord* record)
{
    TKcNRoot::Load(record);
    // A drawing written without the attached scripts' records gives a proxy without scripts.
    uint16_t tag = 0;
    // The tag is only looked at: the record itself is left for scripts.Load or, with another tag,
    // for BeginRecord below.
    if (record->loading->Peek(&tag, nullptr) && tag == kSCTagHolderSizes) scripts.Load(record);
    record->loading->BeginRecord(kDRTagDrawProxy);
    record->loading->EndRecord();
}

TKcNRoot* DRcDrawProxy::GetContainer()
{
    auto* named = core.model ? TKCastTo<TKcNRoot>(core.model->owner, kTKcNRootId) : nullptr;
    return named ? named->GetContainer() : TKcNRoot::GetContainer();
}

void* DRcDrawProxy::CastTo(TKClassId id)
{
    // The answer is a void pointer, so each branch first casts to the base its caller will cast
    // back to; with several bases the addresses differ.
    if (id == kDRDrawProxyClass) return static_cast<TKcObject*>(this);
    if (id == kDRProxyCoreIface) return &core;
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (DRcProxyPart* part = parts.For(id)) return static_cast<TKcMemberIface*>(part);
    if (id == kPRTraitPrintable) return static_cast<PRcPrintable*>(&printPart);
    if (id == kCETraitScriptHolder && core.object && HoldsScripts(core.object->kind)) return &scripts;
    return TKcNRoot::CastTo(id);
}

void* DRcDrawProxy::QueryIface(TKClassId id)
{
    if (void* answer = CastTo(id)) return answer;
    return core.object ? core.object->QueryIface(id) : nullptr;
}

uint32_t DRcDrawProxy::GetOleClassTag() { return core.object ? core.object->kind : 0; }

uint32_t DRcDrawProxy::GetNestMask()
{
    return core.object && core.object->IsProtected() ? kProtectedState : 0;
}

void DRcDrawProxy::SetName(const char* name)
{
    if (core.object) core.object->SetName(name, false);
}

void DRcDrawProxy::GetName(char* buffer, size_t size)
{
    // No room even for the closing zero, so the buffer is left alone.
    if (size == 0) return;
    if (core.object)
        core.object->CopyName(buffer, uint32_t(size));
    else
        buffer[0] = 0;
}

DRcDrawProxy* DRGetProxy(DRcDrawObject* object)
{
    if (!object->proxy)
        object->proxy = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawProxy(object->model, object, 0);
    return object->proxy;
}

void DRAttachProxy(DRcDrawObject* object, DRcDrawProxy* proxy)
{
    // Deletes the old proxy outright, so the one passed in must not already be this object's.
    DRReleaseProxy(object, 0);
    proxy->core.model = object->model;
    proxy->core.object = object;
    proxy->core.released = 0;
    object->proxy = proxy;
}

void DRReleaseProxy(DRcDrawObject* object, uint16_t zone)
{
    DRcDrawProxy* proxy = object->proxy;
    if (!proxy) return;
    if (zone == 0) {
        // Both pointers go before the deletion, so the destructor finds no object to touch.
        proxy->core.object = nullptr;
        object->proxy = nullptr;
        TKObjectDelete(nullptr, proxy, 0);
        return;
    }
    Cut(proxy, zone);
    TKObjectDelete(nullptr, proxy, zone);
}
