// File > Print Preview: the preview of the active document's worksheet over the content of the
// document's frame, one preview at a time; Escape or the document's closing ends it and the worksheet
// shows again. The PRINT tool's menus from its language module put the item into the
// application's bar.
#pragma once

#include <cstdint>

class PRcMViewDSet;
class PRcMgmtDSet;
class TKcWindow;

// The command Preview: the print model of the active document made by the tool's factory, its
// view over the document's window, its pages divided and the first shown. kPRErrPreviewWindow
// when the active window shows no document, kPRErrPreviewDocument while another document's
// preview is open; the open preview of the same document keeps the focus.
void PRPreviewCommand(PRcMgmtDSet* manager);
// The open preview's model, or null.
PRcMViewDSet* PRPreviewOpenModel();
// Ends the preview (the model and its views go) once the event in hand is done with: its
// windows are still in use.
void PRPreviewEndLater(PRcMViewDSet* model);
// The commands of the frame of the preview's view while the preview is active (its preview
// mode is on): File > Close Print Preview shows, given its text and the command ClosePreview,
// and the zoom steps and the guides item show, its texts as the guides are; they hide again as
// the mode goes.
void PRPreviewSetupCommands(TKcWindow* view, bool active);
// The guides item's texts: those that show the guides while they are hidden, else those that
// hide them.
void PRPreviewGuidesTexts(TKcWindow* view, bool hidden);
// The open preview's zoom step in or out or its guides toggled (kPRCmdPreviewZoomIn,
// kPRCmdPreviewZoomOut, kPRCmdPreviewGuides); nothing without one.
void PRPreviewAct(uint32_t command);
// The command ClosePreview: the open preview ends, as Escape ends it; nothing without one.
void PRPreviewCloseCommand();
