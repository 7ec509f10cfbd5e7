// The listener part (trait 0x01FC1200) of the application, of application view data and of
// containers: the menu bar shown while its carrier is active, two command words, and the
// stamp of the custom items last put into that bar. Its carrier answers for it in CastTo.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

class TKcMenuBar;
class TKcObject;

class TKcListenerPart {
public:
    // TKListenerCtor: TKListenerSetMenuBar with no parent bar (words -1: 0x8002 and 0x8010).
    TKcListenerPart(TKcObject* carrier, uint32_t wordA, uint32_t wordB);
    virtual ~TKcListenerPart();  // empties the menu-bar cell
    TKcListenerPart(const TKcListenerPart&) = delete;
    TKcListenerPart& operator=(const TKcListenerPart&) = delete;

    virtual void* CastTo(TKClassId id);  // the carrier's
    virtual TKcObject* GetNamedObject();  // the carrier's
    virtual uint32_t CommandLimit();  // 0x7FFFFFFF
    virtual TKcObject* ActiveObject();  // the frame manager's active object (TKAppActiveObject)
    // The first object from the carrier's data set upwards that answers kTKTraitSelectionEvents.
    virtual TKcObject* GetMenuProvider();
    virtual const uint32_t* GetCustomCommands(uint32_t* count);  // none at this level
    // Brings the custom items of the bar up to the provider's stamp; answers the stamp.
    virtual uint32_t SyncCustomItems();
    virtual void Idle();  // nothing

    TKcObject* carrier;
    uint32_t stamp = 0;
    uint32_t wordA;
    uint32_t wordB;
    TKPtrCell menuBar;  // plain, counted
};

// Gives the part its menu bar and words: a bar merged from both parents, a bar inheriting
// from the one parent, or without one from the application tool's bar when there is one
// (else none); words -1 give the defaults 0x8002 and 0x8010.
void TKListenerSetMenuBar(TKcListenerPart* part, TKcMenuBar* parent, TKcMenuBar* second, uint32_t wordA,
                          uint32_t wordB);
// The first object from start upwards (its owners) that answers iface, or null.
TKcObject* TKFindIfaceUpwards(TKcObject* start, TKClassId iface);
