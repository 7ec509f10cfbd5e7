// The drawing's tracker: the DRAW tool's one state machine over which every drawing view's
// mouse and key events run (an editing group, states 0 to 9, and a creating group, 0x100 to
// 0x104), the tracking context its actions share, and the operations every gesture uses:
// begin and end, the ghost feedback drawn inverted in the view, the cursor, the mouse capture
// and cancelling. A gesture ends with one undo step, so Undo takes it back whole.
#pragma once

#include "framework/kernel/tkstatemachine.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawMViewDSet;
class DRcDrawObject;
class DRcDrawTool;
class DRcDrawView;
class DRcSelection;
class TKEventRecord;
class TKcTask;
class TKcWindow;
struct TKValue;

// The framework's event codes that the tables take besides the window's own kinds (1 key down
// ... 0x100000 drag leave).
enum : int32_t {
    kDREventGroupEntered = kTKSMStart,
    kDREventError = kTKSMAbort,  // an action raised an error
};

// States of the editing group.
enum : uint16_t {
    kDRStateIdle = 1,
    kDRStatePressed = 2,
    kDRStateResizing = 3,
    kDRStateObjectTracking = 4,
    kDRStateAreaArmed = 5,
    kDRStateAreaSelecting = 6,
    kDRStateDragTarget = 7,
    kDRStateMoving = 8,
    kDRStateMenuPending = 9,
};

// Tracking modes.
enum : uint16_t {
    kDRTrackNone = 0,
    kDRTrackMenu = 1,  // a right-button press
    kDRTrackCreate = 2,
    kDRTrackMove = 3,
    kDRTrackResize = 4,
    kDRTrackObject = 5,  // the object handles the mouse itself
};

// DRTrackingContext: one per process, in the DRAW tool, filled again from every event.
struct DRTrackingContext {
    DRcDrawView* view = nullptr;
    DRcDrawMViewDSet* model = nullptr;
    DRcSelection* selection = nullptr;
    DRcDrawTool* tool = nullptr;
    TKcWindow* previousCapture = nullptr;
    TKcTask* scrollTask = nullptr;  // "Draw Scroll", while a gesture runs in a view that scrolls
    int32_t dragStarted = 0;  // widens the margin that scrolls
    int32_t captured = 0;
    int32_t active = 0;
    DRcDrawObject* subject = nullptr;  // the object created, or the one behind a ghost
    DRcDrawObject* tracked = nullptr;  // what the feedback draws
    uint16_t firstHandle = 0;
    uint16_t handle = 0;
    uint16_t mode = kDRTrackNone;
    uint32_t buttons = 0;  // of the event: kTKButtonLeft, kTKButtonRight...
    uint16_t keys = 0;  // bit 0 Shift, bit 1 Alt, bit 2 Ctrl
    WGLPOINT point{0, 0};  // in drawing units
    WGLPOINT anchor{0, 0};
    WGLPOINT pressPoint{0, 0};
    WGLPOINT grabOffset{0, 0};  // the dragged objects' origin when the drag began
    WGLPOINT lastPoint{0, 0};
    int32_t notMoved = 0;
    int32_t handleMode = 1;  // selection handles can be grabbed
    uint32_t command = 0;  // the creation command chosen last
    TKValue* args = nullptr;  // its arguments given before the gesture (kDRCreateArgRecords), owned
    int32_t creationPending = 0;  // the next press creates an object of the command's kind
};

// The DRAW state table: two groups.
const TKSMGroup* DRDrawStateGroups();
inline constexpr uint16_t kDRDrawStateGroupCount = 2;

// DRTrackContextFor: the context for an event of a view (its view, model, tool, selection).
DRTrackingContext* DRTrackContextFor(TKEventRecord* event);
// DRTrackMouseContext: as above, then buttons, keys and the point in drawing units.
DRTrackingContext* DRTrackMouseContext(TKEventRecord* event);
DRTrackingContext* DRTrackKeyContext(TKEventRecord* event);  // then the keys

// DRTrackBegin: a tracking operation on the object from the handle in the mode: the mouse
// captured, the modal count raised, the cursor set.
void DRTrackBegin(DRTrackingContext* c, DRcDrawObject* object, uint16_t handle, uint16_t mode);
// DRTrackRelease: the mouse capture of the operation given back, its scrolling stopped.
void DRTrackRelease(DRTrackingContext* c);
// DRTrackEnd: a ghost or an object not yet inserted goes; the capture is released and the
// modal count lowered.
void DRTrackEnd(DRTrackingContext* c);
// The tracked object drawn inverted into the view: drawing it twice takes it away.
void DRTrackDrawFeedback(DRTrackingContext* c);
// Whether the view shows the feedback of a running gesture.
bool DRTrackShowsIn(const DRcDrawView* view);
// The feedback of a gesture running in the view drawn again where the view's pane has just
// painted over it, so that the next step's erasing draw takes it away.
void DRTrackRepaintFeedback(DRcDrawView* view, WGLHCTX ctx);
// DRTrackSetCursor: the cursor of the mode, or of what lies under the point; false when none
// was set.
bool DRTrackSetCursor(DRTrackingContext* c);
// DRTrackCancel: the machine back to the editing group's idle state, a pending creation
// dropped and the running operation finished, its feedback erased.
void DRTrackCancel(DRcDrawView* view);
// DRTrackScrollTarget: where the view should scroll to while the point lies outside its visible
// area (360 units beyond the edge it passed, the other coordinate the point's); false inside.
bool DRTrackScrollTarget(DRTrackingContext* c, WGLPOINT* target);
// DRTrackAutoScroll: the view's pane scrolled to bring the target into view; the point keeps
// its place on the screen, so it moves in the drawing.
void DRTrackAutoScroll(DRTrackingContext* c, WGLPOINT target);
// DRTrackMoveStep: the tracked object moved with the point, the point kept inside it, the
// whole kept in the drawing's extent; the view scrolls while the point lies outside it.
uint16_t DRTrackMoveStep(DRTrackingContext* c);
// The first selectable object from the object up its groups; null when there is none.
DRcDrawObject* DRSelectableAncestor(DRcDrawObject* object);
