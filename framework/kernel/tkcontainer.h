// The container (TKcCONTAINER, class 0x01FE2E00): the abstract model of a document that views
// show. It is its own context, carries a link interface, a listener and nesting counters,
// owns one attached object (the storage that carries its file), and is entered in the
// application's list of containers while it lives.
#pragma once

#include "framework/kernel/tklink.h"
#include "framework/kernel/tklistener.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tknest.h"

#include <cstdint>

class TKcCONTAINER : public TKcMViewDSet, public TKcLinkIface {
public:
    // Its context is itself; it joins the application's container list.
    TKcCONTAINER(TKcNRoot* owner, uint16_t mode);
    ~TKcCONTAINER() override;  // the attached object goes; it leaves the list

    // Leaves the application's list undoably, then the model's undoable delete.
    void UndoableDelete() override;
    void* CastTo(TKClassId id) override;  // itself, the listener, the link part, the model's, the counters
    TKcObject* GetNamedObject() override { return TKcMViewDSet::GetNamedObject(); }
    TKcNRoot* GetContainer() override { return this; }
    void NoteModified(uint32_t, uint32_t) override {}
    uint32_t GetNestMask() override { return nest.Mask(); }

    // Tells the old attached object of the new one and destroys it, then keeps the new one.
    virtual void SetAttached(TKcObject* object);
    virtual TKcObject* GetAttached() { return attached; }

    TKNestCounters nest;
    TKcListenerPart listener{this, 0xFFFFFFFF, 0xFFFFFFFF};
    TKcObject* attached = nullptr;
    uint16_t words[6] = {0x6000, 0x6001, 0x5000, 0x5000, 0x1001, 0x1000};
    TKListLink registration;  // in the application's container list; object: the container
};
