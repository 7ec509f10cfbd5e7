// The application-wide notice hub. Until the application object registers its own link
// part, the kernel's own hub serves, so that lower layers can post and listen from the start.
#include "framework/kernel/tknotice.h"

#include "framework/kernel/tklink.h"

#include <new>

namespace {

class TKcNoticeHub final : public TKcBasicObject, public TKcLinkIface {
public:
    TKcNoticeHub() : TKcBasicObject(kTKModeNotNew) {}
    void* CastTo(TKClassId id) override
    {
        if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
        return TKcBasicObject::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return this; }
};

TKcLinkIface* gRegistered = nullptr;
bool (*gPropertyGate)() = nullptr;

// Never destroyed: records may outlive every static object of the process.
TKcLinkIface* OwnHub()
{
    alignas(TKcNoticeHub) static unsigned char storage[sizeof(TKcNoticeHub)];
    static TKcNoticeHub* hub = ::new (storage) TKcNoticeHub();
    return hub;
}

}  // namespace

TKcLinkIface* TKNoticeHub() { return gRegistered ? gRegistered : OwnHub(); }

void TKSetNoticeHub(TKcLinkIface* hub) { gRegistered = hub; }

TKLinkRecord* TKAppListen(TKcListenIface* listener, uint32_t code)
{
    return TKNoticeHub()->AddLink(listener, code, 0);
}

void TKAppUnlisten(TKcListenIface* listener, uint32_t code)
{
    TKNoticeHub()->RemoveLinksTo(listener, code, 0);
}

void VRDNotifyPropertyChanged(uint32_t propertyId)
{
    if (gPropertyGate && gPropertyGate()) TKNoticeHub()->PostNotice(TKNoticePropertyChanged, propertyId);
}

void TKSetPropertyNoticeGate(bool (*open)()) { gPropertyGate = open; }
