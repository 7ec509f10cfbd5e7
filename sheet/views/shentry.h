// The entry controller (SHcEntryController): the small object that an edit field or a
// worksheet view owns to let the user point at cells while an entry is typed. It begins and
// ends pointing with the application, feeds the field's events to its pointing machine and
// carries out the machine's decisions: the pointed range becomes the selection, pointing
// finishes, the entry is committed with Enter. Its character-class tests say whether the
// character at a cursor lets the user point.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkclass.h"
#include "framework/windows/tkwpointing.h"
#include "sheet/model/shviewmessage.h"

#include <cstdint>

class SHcPointMachine;
class TDcRange;
class TKcWindow;
class TKEventRecord;

inline constexpr TKClassId kSHEntryControllerId = 206;
// The SHEET strings with the two character sets.

// Flags of begin pointing.
enum : uint32_t {
    kSHPointTargetIsRange = 0x40,  // the target answers the worksheet range interface
    kSHPointHasEditTarget = 0x80,  // the SHEET tool has an edit target (0x10 cleared)
    kSHPointNoShiftFinish = 0x100,  // releasing Shift does not finish pointing
};
// Marks of an event's flag byte that the focus rule reads.
enum : uint16_t { kSHEventPointing = 0x2, kSHEventFocusHold = 0x4, kSHEventFocusKeep = 0x8 };
// Modes of begin pointing.
enum : uint32_t { kSHPointModeActiveView = 0, kSHPointModeNoTarget = 1, kSHPointModeTarget = 2 };

class SHcEntryController : public TKcEventHandler {
public:
    // The embedded part (trait 0x01FC6800).
    class Part {
    public:
        explicit Part(SHcEntryController* controller) : controller(controller) {}
        virtual ~Part() = default;
        virtual void* CastTo(TKClassId id) { return controller->CastTo(id); }
        virtual uint32_t OnNotice(uint32_t code) { return controller->SelectionChanged(code); }
        SHcEntryController* controller;
    };

    // Ordinal 1440: the controller of the owner, its machine made and stopped; the two
    // character sets loaded while they are empty.
    explicit SHcEntryController(TKcWindow* owner);
    // Ordinal 1448: pointing that is active and running is ended first (confirm 0, flag 0).
    virtual ~SHcEntryController();
    SHcEntryController(const SHcEntryController&) = delete;
    SHcEntryController& operator=(const SHcEntryController&) = delete;

    // Id 206 and 0x01FC4000 the controller, 0x01FC6800 the embedded part, others null.
    virtual void* CastTo(TKClassId id);
    // Ordinal 1319: 1 when the pointing machine took the event; else the default handling.
    // Also the handler record of the window that pointing from a key gave the focus.
    uint32_t Event(TKEventRecord* event) override;
    // The next handler of the ring, else the event's target window.
    virtual uint32_t DefaultEvent(TKEventRecord* event);
    // For kTKEventActivated the embedded part, else the controller.
    virtual void* NoticeQuery(uint32_t id);
    // Ordinal 1368: whether the focus may leave the owner for the event's target.
    virtual bool FocusMayLeave(TKEventRecord* event);
    // Ordinal 1316: start state 0 (the controller chooses 1 or 3), 1, 2 or 3.
    virtual void BeginPointing(uint32_t startState, uint32_t flags, uint32_t mode, TKcObject* target,
                               uintptr_t activation);
    // Ordinal 1321: the controller itself ignores confirm.
    virtual void EndPointing(uint32_t confirm, uint32_t flag);
    virtual void FinishPointing() {}  // ordinal 1367
    virtual uint32_t PointingKeyTest(TKEventRecord*) { return 0; }
    // Ordinal 1314: a key event begins pointing in state 2 on the active view; the window
    // given takes the focus, and while pointing runs its events come to the controller first.
    virtual void PointFromKey(TKEventRecord* event, TKcWindow* window);
    virtual uint32_t MayBegin() { return 1; }
    // The worksheet view's selection changed while pointing (kTKEventActivated and the next
    // code): 1 when the owner took the new reference; the controller alone takes nothing.
    virtual uint32_t SelectionChanged(uint32_t) { return 0; }
    // Ordinal 2674: the machine stopped and started again in the start state.
    void Restart(uint32_t startState);

    TKcRingHolder ring;
    Part part{this};
    TKcWindow* owner;
    uint32_t active = 0;
    SHcPointMachine* machine;
    uint32_t running = 0;
    uint32_t ending = 0;
    TDcRange* selection = nullptr;  // the pointed range made the selection
    bool selectionCounted = false;  // the controller holds a use of it

private:
    // Starts the machine (start state 0: 3 on an item that carries the pointing mark, else 1);
    // with marks, the item's mark and the frame's pointing bit follow the state.
    uint32_t StartMachine(uint32_t startState, bool marks);
    // The range becomes the application's active view; the one before is let go.
    void MakeSelection(TDcRange* range, bool counted);
    // The window that pointing from a key gave the focus no longer sends its events here.
    void ReleaseWindow();
};

// The character-class tests at a cursor: set A, set B, and either set or a closing
// parenthesis at or after the cursor.
bool SHPointCharInSetA(const char* cursor);
bool SHPointCharInSetB(const char* cursor);
bool SHPointCharFinishes(const char* cursor);
const char* SHPointSetA();  // the loaded sets (empty before a controller was made)
const char* SHPointSetB();

// The controller's active item: the application's active view, or the current member of a
// multiple selection; null without an active view.
TKcObject* SHActiveItem();
// The pointing mark of an item: bit 0x40 of its reference's flags; an item that is not a
// resolvable range counts as carrying it.
bool SHItemPointingMark(TKcObject* item);
void SHItemSetPointingMark(TKcObject* item, bool on);
// Ordinal 3228: view-state counter 12 of the first frame with a view-state record is positive.
bool SHViewStateCount12();
