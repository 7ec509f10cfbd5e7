// The DRAW tool (DRcDrawTool): the tool object that its exported entry makes, its class factory
// (the drawing model as layer, layout and listing by class id), the state machine of the
// interactive drawing tools, the hit-test context that every drawing view shares, and the
// process-wide set of drawing cursors and tool pixmaps.
#pragma once

#include "draw/drtracker.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/kernel/tktool.h"
#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32types.h"
#include "resources/shellstringids.h"

#include <cstdint>

class TKcTipTask;

class DRcDrawTool final : public TKcTool {
public:
    DRcDrawTool(uint32_t module, uint16_t zone);
    // DRDrawToolDtor: the state machine, the hit-test context and the hint go; the cursor set
    // stays.
    ~DRcDrawTool() override;

    // kDRDrawModelClass, kDRDrawLayoutClass and kDRListingClass, and the seven name indexes
    // for the model that owns them; null for any other id, drawn objects included (the model
    // makes those by kind).
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;
    // DRDrawToolInit: makes the state machine over the DRAW state table (its owner the tool) and
    // starts it in the editing group, puts its menus (Insert) into the application's bar, then
    // loads the cursor and pixmap set unless it is loaded.
    void Initialise() override;

    TKcStateMachine* machine = nullptr;

    WGLHDC hitDC = 0;  // made on the first DRGetHitTestContext; never destroyed by the tool
    WGLHCTX hitContext = 0;
    uint16_t unitsPerPoint = 20;  // of the drawing being tracked
    DRTrackingContext tracking;
    TKcTipTask* tip;  // the hint of what lies under the pointer in run mode (a link's destination)
};

// The framework tool's cursors that the drawing's trackers show, by their ids in its module.
inline constexpr uint32_t kDRToolCursors = kTKFrameworkResources;
enum : uint32_t {
    kDRCursorCreate = kDRToolCursors | kVRDCursorDrawCreate,
    kDRCursorCreateText = kDRToolCursors | kVRDCursorDrawCreateText,
    kDRCursorNoEdit =
        kDRToolCursors | kVRDCursorDrawNoEdit,  // over an object that cannot be moved or a fixed handle
    kDRCursorAdd = kDRToolCursors | kVRDCursorDrawAdd,  // Shift or Ctrl over an object not selected
    kDRCursorRemove = kDRToolCursors | kVRDCursorDrawRemove,  // Shift or Ctrl over a selected object
    kDRCursorResize = kDRToolCursors | kVRDCursorDrawResize,
    kDRCursorSelected = kDRToolCursors | kVRDCursorDrawSelected,  // over a selected object that can move
    kDRCursorPoint = kDRToolCursors | kVRDCursorDrawPoint,
    kDRCursorMove = kDRToolCursors | kVRDCursorDrawMove,
    kDRCursorCopy = kDRToolCursors | kVRDCursorDrawCopy,
    kDRCursorPolygon = kDRToolCursors | kVRDCursorDrawPointing,
    kDRCursorPointing = kDRCursorPolygon,  // over buttons and pictures that act in run mode
    kDRCursorFrame = kDRToolCursors | kVRDCursorDrawFrame,
};

// The cursors and pixmaps of drawing, loaded by the first tool and kept for the process: the
// arrow, cross, text beam and no-entry cursors, twelve cursors of the framework tool by id,
// and four pixmaps of the DRAW tool's resource module.
struct DRCursorSet {
    HCURSOR system[4];
    HCURSOR tool[12];
    WGLHPIXMAP pixmaps[4];
};
const DRCursorSet& DRCursors();
// The loaded cursor of a framework tool's cursor id (kDRToolCursors and its id); 0 for another id.
HCURSOR DRToolCursor(uint32_t id);

// The tool's entry, exported by name: the new tool over its module, or null.
DRcDrawTool* DRAWToolCt(uint32_t module);
// The DRAW tool: the one made last and still alive, else the registry's (loaded on first use);
// null when there is none.
DRcDrawTool* DRGetTool();
// The tool's hit-test context: a 7 x 7 memory context in draw mode 1 over the parent device,
// made on the first call.
WGLHCTX DRGetHitTestContext(DRcDrawTool* tool, HDC parent);
