// The DRAW tool object, its class factory, its hit-test context and the cursor set.
#include "draw/drtool.h"

#include "draw/drcreate.h"
#include "draw/drmodel.h"
#include "draw/drnameindex.h"
#include "draw/drproxy.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tktask.h"
#include "framework/windows/tkwtip.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/win32/w32cursor.h"

namespace {

// The tool made last and still alive.
DRcDrawTool* g_tool;
// Static and so zeroed until Initialise fills it; system[0] doubles as the loaded mark. The tool's
// destructor leaves these handles alone, since other tool objects share them.
DRCursorSet g_cursors;

constexpr WORD kSystemCursors[4] = {IDC_ARROW, IDC_CROSS, IDC_IBEAM, IDC_NO};
// A cursor's position here is its index in g_cursors.tool. Initialise loads by that index and
// DRToolCursor searches by it, so a new entry needs both arrays and both loops extended.
constexpr uint32_t kToolCursors[12] = {
    kDRCursorCreate,   kDRCursorCreateText, kDRCursorNoEdit, kDRCursorAdd,  kDRCursorRemove,  kDRCursorResize,
    kDRCursorSelected, kDRCursorPoint,      kDRCursorMove,   kDRCursorCopy, kDRCursorPolygon, kDRCursorFrame};
constexpr uint32_t kPixmaps[4] = {10000, 10002, 10004, 10001};
constexpr uint32_t kHitDeviceType = 0x802;  // a memory pixmap

}  // namespace

DRcDrawTool::DRcDrawTool(uint32_t module, uint16_t zone) : TKcTool(module, kTKModeBase)
{
    classTag = "DRTl";
    tip = new (kTKAllocUnmanaged, kTKGeneralPool) TKcTipTask(kTKAllocUnmanaged);
    g_tool = this;
    TKConstructed(this, zone);
}

DRcDrawTool::~DRcDrawTool()
{
    if (tracking.scrollTask) TKTaskDestroy(tracking.scrollTask);
    DRDropCreateArgs(&tracking);
    delete machine;
    if (hitContext) WGLDestroyContext(hitContext);
    delete tip;
    // Only the newest tool clears the pointer. An older tool still alive is not put back, so
    // DRGetTool then turns to the registry.
    if (g_tool == this) g_tool = nullptr;
}

TKcObject* DRcDrawTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    // The three model classes only choose a variant and share the creation at the end; the other
    // branches return from inside the chain.
    DRModelVariant variant;
    if (classId == kDRDrawModelClass)
        variant = DRModelVariant::Layer;
    else if (classId == kDRDrawLayoutClass)
        variant = DRModelVariant::Layout;
    else if (classId == kDRListingClass)
        variant = DRModelVariant::Listing;
    else if (const DRNameIndexClass* index = DRFindNameIndexClass(classId))
        return new (kTKAllocTracked, kTKGeneralPool) DRcNameIndex(*index, mode);
    else if (classId == kDRDrawProxyClass)
        return new (kTKAllocTracked, kTKGeneralPool)
            DRcDrawProxy(TKCastTo<DRcDrawMViewDSet>(owner, kDRDrawModelClass), nullptr, mode);
    else
        return nullptr;
    return new (kTKAllocTracked, kTKGeneralPool) DRcDrawMViewDSet(this, owner, variant, mode);
}

void DRcDrawTool::Initialise()
{
    // A repeated call keeps the running machine and its state.
    if (!machine) {
        machine = new (kTKAllocTracked, kTKGeneralPool)
            TKcStateMachine(kDRDrawStateGroupCount, DRDrawStateGroups(), 0);
        // Set before the start, so that whatever the machine reports while starting already
        // carries the tool.
        machine->notifyContext = reinterpret_cast<uintptr_t>(this);
        TKStateMachineStart(machine, 0, 0, 0);
    }
    TKToolShareMenus(this);
    // The first system cursor marks the set as loaded, by any tool object of the process.
    if (g_cursors.system[0]) return;
    for (int i = 0; i < 4; ++i) g_cursors.system[i] = LoadCursorA(0, MAKEINTRESOURCEA(kSystemCursors[i]));
    for (int i = 0; i < 12; ++i) g_cursors.tool[i] = TKLoadToolCursor(kToolCursors[i]);
    // The pixmaps come from the separate resource module when there is one, else from the tool's
    // own module.
    uint32_t resources = resourceModule ? resourceModule : module;
    for (int i = 0; i < 4; ++i)
        g_cursors.pixmaps[i] = WGLLoadResPixmap(kPixmaps[i], HINSTANCE(uintptr_t(resources)), 0);
}

const DRCursorSet& DRCursors() { return g_cursors; }

// Also gives 0 for a known id until Initialise has loaded the set, as the array is still zeroed.
HCURSOR DRToolCursor(uint32_t id)
{
    for (int i = 0; i < 12; ++i)
        if (kToolCursors[i] == id) return g_cursors.tool[i];
    return 0;
}

DRcDrawTool* DRAWToolCt(uint32_t module)
{
    return new (kTKAllocTracked, kTKGeneralPool) DRcDrawTool(module, 0);
}

DRcDrawTool* DRGetTool()
{
    if (g_tool) return g_tool;
    TKToolRegistry* registry = TKAppToolRegistry();
    if (!registry) return nullptr;
    // The first registry entry with the DRAW id is loaded, and its result is returned as it comes.
    for (uint16_t i = 0; i < registry->toolCount; ++i)
        if (registry->tools[i].toolId == kDRToolId)
            return static_cast<DRcDrawTool*>(TKLoadTool(registry, &registry->tools[i]));
    return nullptr;
}

WGLHCTX DRGetHitTestContext(DRcDrawTool* tool, HDC parent)
{
    // The device context marks the work as done, not the drawing context. If the device context
    // cannot be made, nothing is stored and the next call tries again; once it exists, later calls
    // return the stored context, even 0, and ignore parent.
    if (tool->hitDC) return tool->hitContext;
    const WGLDEVSIZE size{7, 7, 1};
    WGLHDC dc = WGLCreateDC(&size, 0, kHitDeviceType, parent, nullptr, 2);
    if (!dc) return 0;
    tool->hitDC = dc;
    tool->hitContext = WGLCreateContext(dc, 0, 2);
    if (tool->hitContext) WGLSetDrawMode(tool->hitContext, 1);
    return tool->hitContext;
}
