// The frame update pass's companions: the menu owner the frames show, the layers above that
// show it, the deferred start of OLE support ("PelgarLoad") and the application's modal test.
#pragma once

#include "framework/kernel/tkdataexchange.h"
#include "framework/kernel/tktask.h"

#include <cstdint>

class TKcAppl;
class TKcFrameMgr;
class TKcListenerPart;
class TKcObject;

// What the update pass asks of the window layer; registered by its start-up (the table stays
// the caller's, null clears it).
struct TKFrameUpdateServices {
    void (*refreshWindowList)(TKcListenerPart* owner) = nullptr;  // TKMenuOwnerRefreshWindowList
    void (*showMenuOwner)(TKcListenerPart* owner, TKcObject* window) = nullptr;  // TKFrameShowMenuOwner
};
void TKSetFrameUpdateServices(const TKFrameUpdateServices* services);

// Starts the application's data-transfer manager with 0; its answer, or null without one.
void* TKOleTransferStart();
// Whether the OLE tool's object is in the application's tool registry (loaded).
bool TKOleToolLoaded();

// The one-shot task that starts OLE support half a second after the first active view.
class TKcOleLoadTask : public TKcTask {
public:
    TKcOleLoadTask(TKcFrameMgr* manager, uint16_t mode);
    void Run() override;  // TKOleLoadRun
    TKcObject* GetNamedObject() override { return nullptr; }
    TKcFrameMgr* manager;
};

// 1 while the frame manager runs a modal state, else 0.
uint32_t TKAppModalRunning(TKcAppl* app);
