// The SHEET tool object: its two levels, the class factory, the outline pixmaps, the active
// sheet view and the focus callback of the worksheet views.
#include "sheet/views/shtool.h"

#include "cellengine/cefolder.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxpixmap.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/range/sheetrange.h"
#include "sheet/views/sheditconsole.h"
#include "sheet/views/shviewdata.h"

namespace {

// Supplies the tool that creates sheet objects by class id and remembers which sheet view is
// active. CreateObject dispatches on the id, and a new worksheet also needs an engine document
// found by walking up from its owner. Free functions look the tool up in the application's
// registry and keep its active view in step with each worksheet's own. The ids in this table are
// in slot order: entry i is loaded into pixmaps[i], so reordering them changes which picture a
// slot holds.
constexpr uint32_t kPixmapIds[kSHPixmapCount] = {1438, 1437, 1442, 1441, 1440, 1439, 1444, 1443, 1425};
constexpr uint16_t kWorksheetZone = 2;
constexpr uint32_t kFocusKind = 4;

TKcNRoot* NamedRoot(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

// The engine document that owner is or belongs to, or null.
CLcFolder* EngineDocumentOf(TKcNRoot* owner)
{
    // The walk starts with the owner itself and compares exact class ids. That match is what
    // justifies the unchecked casts.
    for (TKcNRoot* at = owner; at; at = at->owner)
        if (at->GetClassId() == kCLcFolderId) return static_cast<CLcFolder*>(static_cast<TKcObject*>(at));
    return nullptr;
}

// A worksheet of the document that owner belongs to, over its display database; null when
// owner belongs to no engine document.
TKcObject* NewWorksheet(SheetTool* tool, TKcNRoot* owner, uint16_t zone)
{
    CLcFolder* folder = EngineDocumentOf(owner);
    if (!folder) return nullptr;
    SHcCADB* cadb = SHCadbOf(folder->CreateDisplayDatabase());
    // A worksheet is built over both the display database and the folder's record, so a lack of
    // either gives null.
    if (!cadb || !folder->record) return nullptr;
    return new (kTKAllocTracked, kTKGeneralPool)
        SHcMVDS(reinterpret_cast<uintptr_t>(tool), owner, cadb, folder->record, zone);
}

}  // namespace

SheetToolBase::SheetToolBase(uint32_t module, uint16_t mode) : TKcTool(module, kTKModeBase)
{
    // SheetTool passes kTKModeBase down to this constructor, so the caller's real mode is reported
    // once, by the outermost level, when the whole object is built.
    classTag = "SHTl";
    SHFillCursorTable();
    menuStates.Listen();
    panelFollow.Listen();
    TKConstructed(this, mode);
}

SheetToolBase::~SheetToolBase()
{
    delete helperView;
    // By now the derived part of the tool is gone, so receivers should use the address just to
    // recognise the tool, not to call it.
    PostNotice(kSHNoticeToolGone, reinterpret_cast<uintptr_t>(this));
}

void* SheetToolBase::CastTo(TKClassId id)
{
    // The result is an untyped pointer, so the cast to the exact base must happen here; a caller
    // cannot adjust it later. Ids not listed give null.
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kSHTraitEditLineHost) return &editLineHost;
    if (id == kTKcSafeObjId || id == kTKcRefCountObjId || id == 0) return static_cast<TKcObject*>(this);
    return nullptr;
}

TKcObject* SheetToolBase::CreateObject(TKClassId, TKcObject*, TKcObject*, uint16_t) { return nullptr; }

void SheetToolBase::SetActiveSheetView(TKcObject* view)
{
    // Setting the same view again posts no notice. The field is stored before posting, so
    // receivers that ask the tool see the new view.
    if (activeSheetView == view) return;
    activeSheetView = view;
    PostNotice(kSHNoticeActiveSheetView, reinterpret_cast<uintptr_t>(view));
}

SheetTool::SheetTool(uint32_t module, uint16_t mode) : SheetToolBase(module, kTKModeBase)
{
    TKConstructed(this, mode);
}

SheetTool::~SheetTool()
{
    for (WGLHPIXMAP& pixmap : pixmaps) {
        if (pixmap) WGLDestroyPixmap(pixmap, 1);
        pixmap = 0;
    }
}

// The zone argument is used for ranges alone; worksheets and view data get the fixed worksheet
// zone. Unknown classes, and worksheets whose owner has no document, give null.
TKcObject* SheetTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                                   uint16_t zone)
{
    TKcObject* made = nullptr;
    TKcNRoot* root = NamedRoot(owner);
    switch (classId) {
    case kSHcMVDSId:
        made = NewWorksheet(this, root, kWorksheetZone);
        break;
    case kSHcViewDataId:
        made = new (kTKAllocTracked, kTKGeneralPool) SHcViewData(root, kWorksheetZone);
        break;
    case kSHcRangeId:
        made = new (kTKAllocTracked, kTKGeneralPool) SHcRange(root, zone);
        break;
    case kSHcCADBId: {
        auto* cadb =
            new (kTKAllocTracked, kTKGeneralPool) SHcCADB(reinterpret_cast<uintptr_t>(this), root, 0);
        // The database is set up from the attach object before it is handed out.
        cadb->InitForOwner(attachObject);
        made = cadb;
        break;
    }
    case kTDcEditConsoleId:
        // The attach object is the frame's creation record of its bars; a stream that names the
        // class has none, and gets nothing.
        if (attachObject)
            made = new (kTKAllocUnmanaged, kTKGeneralPool)
                SHcEditConsole(*reinterpret_cast<const TKBarCreation*>(attachObject), this, 0);
        break;
    default:
        break;
    }
    // The savepoint is placed on every path, even when nothing was made.
    TKUndoSavepoint();
    return made;
}

TKcTool* SHEETToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) SheetTool(module, 0); }

SheetToolBase* SHGetSheetTool()
{
    TKToolRegistry* registry = TKAppToolRegistry();
    if (!registry) return nullptr;
    TKcTool* tool = nullptr;
    // The search does not stop at a match, so the last entry with the id wins.
    for (uint16_t i = 0; i < registry->toolCount; ++i)
        if (registry->tools[i].toolId == kSHToolId) tool = registry->tools[i].tool;
    // The interface check confirms that the tool is a sheet tool before the unchecked cast; any
    // other tool gives null.
    return tool && tool->CastTo(kSHTraitEditLineHost) ? static_cast<SheetToolBase*>(tool) : nullptr;
}

void SHLoadPixmaps(SheetTool* tool)
{
    uint32_t module = TKGetToolResModule(kTKFrameworkToolId);
    TKToolRegistry* registry = TKAppToolRegistry();
    // When the lookup gives no resource module, the framework tool's own module is used if there
    // is one.
    if (!module && registry && registry->frameworkTool) module = registry->frameworkTool->module;
    // The slots are overwritten without freeing what they hold, so load them while they are empty;
    // the destructor destroys what is there at the end.
    for (size_t i = 0; i < kSHPixmapCount; ++i)
        tool->pixmaps[i] = WGLLoadResPixmap(kPixmapIds[i], HINSTANCE(uintptr_t(module)), 2);
}

void SHSetActiveSheetView(SHcMVDS* worksheet, TKcObject* view, bool on)
{
    SheetToolBase* tool = SHGetSheetTool();
    if (on) {
        worksheet->activeView = view;
        if (tool) tool->SetActiveSheetView(view);
        return;
    }
    // A late switch-off must not undo a newer switch-on: if B became active before A reports off,
    // A no longer matches and nothing changes. The tool is checked separately below, since its
    // active view may belong to another worksheet.
    if (worksheet->activeView != view) return;
    worksheet->activeView = nullptr;
    if (tool && tool->activeSheetView == view) tool->SetActiveSheetView(nullptr);
}

uint32_t SHViewFocusCallback(TKcObject*, uint32_t kind, uint32_t state)
{
    if (kind != kFocusKind) return 0;
    // Just one of the two bytes may be set for anything to happen: 0x000001 calls TKModalCount(1),
    // 0x010000 calls TKModalCount(0), and 0x010001 or 0 calls neither.
    bool lowSet = (state & 0xFF) != 0, byte2Set = (state & 0xFF0000) != 0;
    if (!lowSet && byte2Set) TKModalCount(0);
    if (lowSet && !byte2Set) TKModalCount(1);
    return 0;
}
