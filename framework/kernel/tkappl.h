// The framework's application object (TKcAppl, class 0x01FE2C00): the base of the one
// application, a model-view data set that carries the application-wide parts (the notice
// hub, the listener, the registry values, the nesting counters, the spell and find target)
// and owns the scheduler, the current event task, the frame manager and the other
// application services. TKGetApp answers it from its construction to its destruction.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkhash.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tklistener.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tknest.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkspelltarget.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkvalue.h"

#include "platform/win32/w32cursor.h"
#include "platform/win32/w32hook.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32module.h"

#include <cstddef>
#include <cstdint>

class TKcAppl;
class TKcDDMgrPart;
class TKcEventTask;
class TKcFrameMgr;
class TKcPeriodicPaintTask;
class TKcScheduler;
class TKcTask;

// Bits of the application's state flags.
enum : uint32_t {
    kTKApplSuiteServer = 0x2,  // started as the suite's server (no frame, no hand-over)
    kTKApplListenerIdPending = 0x4,  // the listener id is drawn on first use
    kTKApplPendingMode = 0x8,  // a pending mode of the active worksheet view runs
    kTKApplBusy = 0x10,  // requests from other processes are refused
    kTKApplUpdatePending = 0x40,
    kTKApplNotModal = 0x80,  // cleared while a modal state runs
    kTKApplShuttingDown = 0x100,
    kTKApplPeriodicPaint = 0x800,  // periodic painting is on
    kTKApplPaintQueued = 0x1000,  // invalidations go to the periodic paint queue
    kTKApplSuiteServerCopy = 0x40000,
};

// The registry-values part (trait 0x01FC5600): the registry key table by record number.
class TKcRegistryPart {
public:
    explicit TKcRegistryPart(TKcAppl* app) : app_(app) {}
    virtual ~TKcRegistryPart() = default;
    TKcRegistryPart(const TKcRegistryPart&) = delete;
    TKcRegistryPart& operator=(const TKcRegistryPart&) = delete;

    virtual void* CastTo(TKClassId id);  // the application's
    virtual TKcObject* GetNamedObject();
    virtual uint8_t Read(uint16_t record, TKRegData* data, uint32_t* size);
    virtual int ReadIfPresent(uint16_t record, TKRegData* data, uint32_t* size);
    virtual void ReadLangString(uint16_t keyIndex, TKRegData* data, uint32_t* size);
    virtual int Write(uint16_t record, const TKRegData* data, uint32_t size, bool quiet);
    virtual int WriteLangString(uint16_t keyIndex, const TKRegData* data, uint32_t size, bool quiet);
    virtual int Query(uint16_t record, uint32_t* size, uint8_t* type);
    virtual int HasLangString(uint16_t keyIndex, uint32_t* size);
    virtual int CopyDefault(uint16_t record);
    virtual int CopyDefaultLangString(uint16_t keyIndex);
    virtual int Delete(uint16_t record);
    virtual const char* KeyPath(uint16_t keyIndex);

private:
    TKcAppl* app_;
};

// The application's nesting counters: every add and release is announced on its notice hub.
class TKcApplNest : public TKNestCounters {
public:
    explicit TKcApplNest(TKcAppl* app) : app(app) {}
    void* CastTo(uint32_t id) override;  // the application's
    void Add(uint32_t bits) override;  // TKApplNestAdd
    void Release(uint32_t bits) override;  // TKApplNestRelease

    TKcAppl* app;
};

// The part that listener parts find along the owner chain; its own operation does nothing.
class TKcMenuProvider {
public:
    explicit TKcMenuProvider(TKcAppl* app) : app_(app) {}
    virtual ~TKcMenuProvider() = default;
    TKcMenuProvider(const TKcMenuProvider&) = delete;
    TKcMenuProvider& operator=(const TKcMenuProvider&) = delete;
    virtual void* CastTo(TKClassId id);
    virtual TKcObject* GetNamedObject();
    virtual void Provide();  // nothing

private:
    TKcAppl* app_;
};

// The application's listener part answers with the application's listener id.
class TKcApplListener : public TKcListenerPart {
public:
    explicit TKcApplListener(TKcAppl* owner);
    uint32_t SyncCustomItems() override;  // TKApplListenerId
    TKcAppl* app;
};

// The modal list: the owners of the modal states that run, oldest first.
class TKcRingHolder {
public:
    TKcRingHolder() = default;
    ~TKcRingHolder();  // the nodes still in the ring go with it
    static void* operator new(std::size_t size);  // objects pool
    static void operator delete(void* block);
    TKcRingHolder(const TKcRingHolder&) = delete;
    TKcRingHolder& operator=(const TKcRingHolder&) = delete;

    TKcList ring;
    uint32_t word = 0;
};

// What the event task gives a filter object before a message is translated (non-zero: taken).
class TKcMessageFilter {
public:
    virtual uint32_t Filter(MSG* message) = 0;

protected:
    ~TKcMessageFilter() = default;
};
// The pre-translation hook: (argument, message) -> non-zero when it consumed the message.
using TKPreTranslateHook = uint32_t (*)(uintptr_t argument, MSG* message);

class TKcAppl : public TKcMViewDSet, public TKcLinkIface, public TKcSpellFindTarget {
public:
    // flags: the first state flags; context: the application tool; value: kept as given.
    TKcAppl(uint16_t initialFlags, TKcTool* context, uint32_t value, uint16_t mode);
    // Deletes what the application owns (every field that is set), then leaves TKGetApp.
    ~TKcAppl() override;

    void* CastTo(TKClassId id) override;  // the parts, then the model's ids; never kTKcApplId
    TKcObject* GetNamedObject() override;  // TKGetNamedObject
    void* QueryIface(TKClassId id) override;  // CastTo
    TKClassId GetClassId() override = 0;
    uint32_t GetOleClassTag() override { return 0; }
    uint32_t GetNestMask() override;  // the nesting counters' mask
    uint32_t NameFlags() override { return 0; }
    TKcObject* GetEventSource() override { return nullptr; }
    TKClassId GetViewDataClass(TKcObject* object) override;  // the field; MDI when it is 0

    // The scheduler with its idle wait and the main event task, the frame manager, the modal
    // list, the drag and drop registry and the handler table; value is stored.
    virtual void Init(uintptr_t initValue);
    virtual void Terminate();  // flushes the undo log
    virtual void Run();  // scheduler passes while an event task exists
    // Executes a command: without a target, the object that serves its class.
    virtual void ExecuteCommand(TKcObject* target, TKcObject* owner, uint32_t id, TKValue* args,
                                uint32_t count, uint32_t flags) = 0;
    // Command 0x01006D03 on the application with three integers and a result record; the
    // result's low 16 bits (the menu templates' 'O').
    virtual uint32_t CallAppCommand(uint32_t a, uint32_t b, uint32_t c) = 0;
    // Sets the property of a command id to value, or with toggle flips its truth value; with
    // neither target nor object the object that serves its class. Errors are swallowed.
    virtual void SetCommandValue(TKcObject* target, TKcObject* object, uint32_t id, uint32_t value,
                                 bool toggle) = 0;
    // The class that serves iface inside an owner of the kind, from the tool registry, or 0.
    virtual TKClassId AggregateClassFor(TKClassId iface, TKClassId ownerKind) = 0;
    // A modal state of the frame manager with the application's bookkeeping; 1 when it began.
    virtual uint32_t BeginModal(TKcObject* modalOwner, uint32_t word, uint32_t modalFlags);
    virtual uint32_t EndModal(TKcObject* modalOwner, uint32_t keep);  // 1 when one ended
    // The items whose states follow what the application holds (not the document's own
    // menus) brought up to date before a menu opens or its shortcut keys are looked up; the
    // base holds none.
    virtual void UpdateMenuStates();

    TKToolRegistry* toolRegistry = nullptr;  // the shell's registry records
    uint32_t flags = 0;
    uint32_t value = 0;
    uint32_t initValue = 0;
    TKcScheduler* scheduler = nullptr;
    TKcEventTask* eventTask = nullptr;
    TKcFrameMgr* frameMgr = nullptr;
    TKcRingHolder* modalList = nullptr;
    TKcDDMgrPart* ddManager = nullptr;  // the drag and drop registry's manager part
    TKHashTable* handlers = nullptr;  // key -> slot + 1 in handlerLists
    TKcPtrArray* handlerLists = nullptr;  // TKcObjList of TKcAppHandler links per key
    TKcPeriodicPaintTask* paintTask = nullptr;
    TKcList objects;  // plain object list
    TKPtrCell watched;  // watched, empty until the shell fills it
    HCURSOR currentCursor = 0;
    HCURSOR defaultCursor = 0;
    TKClassId viewDataClass = kTKcNullAppViewDataId;
    uint32_t customItem[3] = {0x0800000D, 0, 0x8000};
    HMODULE library = 0;  // freed with the application
    uint32_t listenerId = 0;
    uint32_t pendingModeWord = 0;
    // The message pump's companions.
    TKcMessageFilter* messageFilter = nullptr;
    TKPreTranslateHook preTranslate = nullptr;
    uintptr_t preTranslateArgument = 0;
    TKcTask* followUpTask = nullptr;  // activated after each message
    uint32_t pumpSwitch[3] = {};  // A (the "Quit" task clears it), B, and C (the window layer's)
    // Services of the application.
    HMODULE helpModule = 0;
    FARPROC helpEntries[3] = {};  // "WinHelpX", "RegisterOwningFile", "MoveDlgForHelp"
    HHOOK popupHook = 0;

    TKcApplNest nest{this};
    TKcRegistryPart registry{this};
    TKcApplListener listener{this};
    TKcMenuProvider menuProvider{this};
};

TKcAppl* TKGetApp();  // null before the first construction and after the destruction
// TKSetMessageHook: installs the pre-translation hook with its argument; nothing when one is
// installed. TKClearMessageHook: none afterwards.
void TKSetMessageHook(TKcAppl* app, TKPreTranslateHook hook, uintptr_t argument);
void TKClearMessageHook(TKcAppl* app);

// The application's listener id: drawn from the sequence once while flag 0x04 is set.
uint32_t TKApplListenerId(TKcAppl* app);
// The nesting counters with their notices (0x600000D after an add, 0x600000E after a release).
void TKApplNestAdd(TKcAppl* app, uint32_t bits);
void TKApplNestRelease(TKcAppl* app, uint32_t bits);
// The scheduler's idle callback: waits for a message, then makes the event task ready.
void TKSchedulerIdleWait(uint32_t reserved);
