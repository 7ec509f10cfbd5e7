// The CELLENGINE tool object, its class factory and the lookups of its documents.
#include "cellengine/cetool.h"

#include "cellengine/cecalc.h"
#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "cellengine/cenameidx.h"
#include "cellengine/cerange.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknroot.h"

namespace {

// The tool made last and still alive: the module keeps it, as the lookups ask for it often.
CEcTool* g_tool;

}  // namespace

// Registers itself in g_tool at once, so CEGetTool finds this tool without going through the
// registry.
CEcTool::CEcTool(uint32_t module, uint16_t zone) : TKcTool(module, kTKModeBase)
{
    classTag = "CETl";
    g_tool = this;
    TKConstructed(this, zone);
}

// g_tool is cleared only if it still names this tool. Deleting an older tool leaves the newer one
// in place; deleting the newest does not bring back an older one, and the next lookup goes to the
// registry.
CEcTool::~CEcTool()
{
    if (ownsCalc_ && calc_) delete calc_;
    if (g_tool == this) g_tool = nullptr;
}

TKcObject* CEcTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    TKcNRoot* root = TKCastTo<TKcNRoot>(owner, kTKcNRootId);
    if (classId == kFPcCalcId) {
        // Calc() answers null while the new object is being constructed, not a pointer to an
        // earlier one.
        calc_ = nullptr;
        calc_ = new (kTKAllocTracked, kTKGeneralPool) FPcCalc(this, root, 0);
        // Without an owner root nothing else would delete the object, so the tool's destructor
        // does.
        ownsCalc_ = root == nullptr;
        return calc_;
    }
    // Other ids are turned away before EnsureCalc, so a refused request does not create a
    // calculation object.
    if (classId != kCLcFolderId && classId != kRGcRangeId && classId != kCLcRangeNameIDXId) return nullptr;
    EnsureCalc();
    if (classId == kCLcFolderId)
        return new (kTKAllocTracked, kTKGeneralPool) CLcFolder(this, root, calc_, mode);
    if (classId == kRGcRangeId) return new (kTKAllocTracked, kTKGeneralPool) RGcRange(root, mode, 0);
    return new (kTKAllocTracked, kTKGeneralPool) CLcRangeNameIDX(root, mode);
}

FPcCalc* CEcTool::EnsureCalc()
{
    if (!calc_) CreateObject(kFPcCalcId, nullptr, nullptr, 0);
    return calc_;
}

// The comparison keeps the late notice of a replaced calculation object from clearing the current
// one. Resetting ownsCalc_ as well keeps the destructor from deleting an object that is already
// going.
void CEcTool::CalcGone(FPcCalc* calc)
{
    if (calc_ != calc) return;
    calc_ = nullptr;
    ownsCalc_ = false;
}

CEcTool* CEToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) CEcTool(module, 0); }

CEcTool* CEGetTool()
{
    if (g_tool) return g_tool;
    TKToolRegistry* registry = TKAppToolRegistry();
    if (!registry) return nullptr;
    for (uint16_t i = 0; i < registry->toolCount; ++i)
        if (registry->tools[i].toolId == kCEToolId)
            return static_cast<CEcTool*>(TKLoadTool(registry, &registry->tools[i]));
    return nullptr;
}

// Reads the registry's ids only and loads no tool; without a registry the loop does not run and
// the answer is false.
bool CEToolServes(TKClassId classId)
{
    TKToolRegistry* registry = TKAppToolRegistry();
    for (uint16_t i = 0; registry && i < registry->toolCount; ++i)
        if (registry->tools[i].toolId == TKToolIdOf(classId)) return true;
    return false;
}

CLcFolder* CEFindFolderByNumber(int16_t fileId)
{
    CEcTool* tool = CEGetTool();
    for (CLcFolder* doc = tool ? tool->firstDocument : nullptr; doc; doc = doc->nextDocument)
        if (doc->fileId == fileId) return doc;
    return nullptr;
}

CLcFolder* CEGetActiveFolder() { return CEFolderOf(CEGetActiveDoc()); }

TKClassId CEClassIdFromShort(uint16_t v)
{
    // The low byte moves up 9 bits and the high byte 18: 0x0102 gives 0x01000000 + 0x400 + 0x40000
    // = 0x01040400.
    return 0x01000000u | uint32_t(v & 0xFF) << 9 | uint32_t(v >> 8) << 18;
}

// Two id runs share indexes from 0: 0x01300200 to 0x01300223 give 0 to 35, and 0x01300224 starts
// at 0 again. An id below the first run wraps round to a huge index.
uint32_t CEIdToResIndex(uint32_t id) { return id > 0x01300223u ? id - 0x01300224u : id - 0x01300200u; }
