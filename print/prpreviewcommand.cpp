// File > Print Preview and the PRINT tool's menus.
#include "print/prpreviewcommand.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwview.h"
#include "print/prdevice.h"
#include "print/prerror.h"
#include "print/prmgmt.h"
#include "print/prpreview.h"
#include "print/prpreviewrequest.h"
#include "print/prpreviewview.h"
#include "resources/printstringids.h"
#include "shell/vrdappl.h"
#include "shell/vrdmenus.h"

namespace {

// Callers count on this not coming back: what follows a report in PRPreviewCommand uses the very
// pointer that was just found null.
void Report(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

// The window of the main frame's current view data, which the preview stands over.
TKcWindow* ActiveDocumentWindow()
{
    auto* data = TKCastTo<TKcViewData>(TKMainFrameViewData(), kTKcViewDataId);
    if (!data) return nullptr;
    // Takes the first part that is a window with a parent. A parentless one is passed over because
    // the preview is later created in the covered window's parent.
    for (TKcViewPart* part : data->parts)
        if (auto* window = TKCastTo<TKcWindow>(part, kTKcWindowId); window && window->parent) return window;
    return nullptr;
}

// The window the preview stands over: the content of the document's frame that holds the
// document's window, with the book's tab bar and scroll bars; the window itself outside a frame.
TKcWindow* CoveredWindow(TKcWindow* window)
{
    // Climbs until the next parent is a frame, so for a window inside a content pane inside a
    // frame the pane is returned. Outside a frame the loop runs out at the top and the starting
    // window is returned, which ActiveDocumentWindow has already checked for a parent.
    for (TKcWindow* w = window; w->parent; w = w->parent)
        if (TKAsFrame(w->parent)) return w;
    return window;
}

}  // namespace

void PRPreviewCommand(PRcMgmtDSet* manager)
{
    VRDcAppl* app = VRDGetApp();
    TKcObject* doc = app ? TKAppGetActiveDocument(app) : nullptr;
    TKcWindow* window = doc ? ActiveDocumentWindow() : nullptr;
    // Handled before the window check below, since with the preview active there may be no
    // document window to find. Without an active document the open preview just takes the focus.
    if (PRcMViewDSet* open = PRPreviewOpenModel()) {
        // The preview itself may be the active window.
        if (doc && open->document != doc) Report(kPRErrPreviewDocument);
        if (PRcViewDSet* view = PRPreviewViewData(open); view && view->pageView)
            TKSetFocus(view->pageView, 0);
        return;
    }
    // A null document also ends here, because window is looked up only when there is one.
    if (!window || !manager->tool) Report(kPRErrPreviewWindow);
    auto* model = TKCastTo<PRcMViewDSet>(
        manager->tool->CreateObject(kPRcMViewDSetId, TKCastTo<TKcNRoot>(doc, kTKcNRootId), nullptr, 0),
        kPRcMViewDSetId);
    if (!model) Report(kPRErrPreviewWindow);
    auto* view = TKCastTo<PRcViewDSet>(TKDSetNewView(model, nullptr, 0, false), kPRcViewDSetId);
    if (!view) {
        // Deleted before the report, as nothing after it would release the model.
        delete model;
        Report(kPRErrPreviewWindow);
    }
    TKcWindow* covered = CoveredWindow(window);
    // Both are recorded before the preview opens, so that closing it can show the covered content
    // and give the focus back.
    view->borrowed = covered;
    view->focused = window;
    PRPreviewOpen(view, covered->parent, covered->x, covered->y, covered->width, covered->height);
    covered->Show(0);
    // Has to follow PRPreviewOpen: a run does nothing until the view has its page view and page
    // window.
    PRPreviewerTaskRun(model, kPRRequestResolve | kPRRequestPaginate | kPRRequestRepaint);
    if (view->pageView) TKSetFocus(view->pageView, 0);
}

// The model whose link the print manager holds: a model is the manager's preview while it lives.
PRcMViewDSet* PRPreviewOpenModel()
{
    PRcMgmtDSet* manager = PRGetManager();
    // A null link, or one of another class, gives null here and so counts as no open preview.
    auto* link = manager ? dynamic_cast<PRcMViewDSet::CommandLink*>(manager->preview) : nullptr;
    return link ? link->Model() : nullptr;
}

void PRPreviewEndLater(PRcMViewDSet* model)
{
    // A task already waiting with refresh requests is reused, and its end flag then takes
    // precedence over them. The next line reads model->task, so it must be set by the time this
    // statement is done.
    if (!model->task) TKTaskActivate(new (kTKAllocTracked, kTKGeneralPool) PRcPreviewerTask(model));
    model->task->end = true;
}

void PRPreviewSetupCommands(TKcWindow* view, bool active)
{
    if (active) {
        TKCmdItemSetText(view, kPRItemClosePreview, PRLoadText(kStrPrintClosePreview).c_str());
        TKCmdItemUpdate(view, kPRItemClosePreview, kTKCmdKind, nullptr, nullptr, 0, 0, 1, kPRCmdClosePreview,
                        0, nullptr, 0);
        const PRcMgmtDSet* manager = PRGetManager();
        PRPreviewGuidesTexts(view, manager && manager->hideGuides);
    }
    // An item the frame's menu lacks is skipped, and the menu is refreshed only for items where
    // TKItemEnable answers nonzero.
    for (const uint32_t id :
         {kPRItemClosePreview, kPRItemPreviewZoomIn, kPRItemPreviewZoomOut, kPRItemPreviewGuides})
        if (TKcItem* item = TKFrameFindMenuItem(view, id); item && TKItemEnable(item, active, 0))
            TKMenuRefreshFor(0, id, item);
}

void PRPreviewGuidesTexts(TKcWindow* view, bool hidden)
{
    const std::string text = PRLoadText(hidden ? kStrPrintShowGuides : kStrPrintHideGuides);
    const std::string help = PRLoadText(hidden ? kStrPrintShowGuidesHelp : kStrPrintHideGuidesHelp);
    TKCmdItemSetText(view, kPRItemPreviewGuides, text.c_str());
    TKCmdItemUpdate(view, kPRItemPreviewGuides, kTKCmdHelp, nullptr, help.c_str(), 0, 0, 0, 0, 0, nullptr, 0);
}

void PRPreviewAct(uint32_t command)
{
    PRcMViewDSet* open = PRPreviewOpenModel();
    if (!open) return;
    if (command == kPRCmdPreviewZoomIn) open->preview.ZoomIn();
    if (command == kPRCmdPreviewZoomOut) open->preview.ZoomOut();
    if (command == kPRCmdPreviewGuides) open->preview.ToggleGuides();
}

void PRPreviewCloseCommand()
{
    // DropSource defers the end, so the windows outlive the menu command being handled.
    if (PRcMViewDSet* open = PRPreviewOpenModel()) open->preview.DropSource();
}
