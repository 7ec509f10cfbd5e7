// Renaming a page in place: a small edit window laid over the page's tab in its tab bar. The
// rename host (a clipping window on the tab bar) holds the editor and the book window that
// asked for it; the workbook keeps the host while it lives. While a rename is open the
// application's frames are in mode 6 and the modal count is raised, so other commands wait.
#pragma once

#include "framework/ids/ids.h"
#include "framework/windows/tkwedit.h"
#include "framework/windows/tkwsys.h"

#include <cstdint>

class BKcMViewDSet;
class BKcPage;
class BKcViewDSet;
class BKRenameEditor;
class BKRenameTask;
class TKcTabMgr;
struct TKTabEventData;

inline constexpr uint32_t kBKRenameFrameMode = 6;
inline constexpr int32_t kBKRenameLimit = 15;  // characters the editor takes

class BKRenameHost final : public TKcClipWindow {
public:
    // On the parent, hidden, with its editor, which has the focus.
    BKRenameHost(TKcWindow* parent, TKcWindow* bookWindow);
    ~BKRenameHost() override;  // an open rename is closed first, then the editor goes

    BKRenameEditor* editor = nullptr;
    TKcWindow* bookWindow;  // the workbook view window that asked for it
};

class BKRenameEditor final : public TKcEdit {
public:
    explicit BKRenameEditor(BKRenameHost* host);
    ~BKRenameEditor() override;  // its task part goes

    uint32_t OnKeyDown(TKEventRecord* event) override;  // Enter commits, Escape cancels, Alt is swallowed
    uint32_t OnFocus(TKEventRecord* event) override;  // a loss commits, or beeps and stays

    BKRenameHost* host;
    BKcPage* page = nullptr;  // whose name is edited
    BKcPage* tabPage = nullptr;  // the tab's identity
    TKcTabMgr* bar = nullptr;
    BKRenameTask* task = nullptr;  // the application's current task while the rename is open
    bool open = false;
};

// The rename host of the book window that the workbook keeps: the kept one when it belongs
// to the window, else a new one on the parent (the kept one of another window goes).
BKRenameHost* BKRenameHostGet(BKcMViewDSet* book, TKcWindow* bookWindow, TKcWindow* parent);
// The book window goes: the workbook's host of that window goes with it (its rename closed).
void BKRenameHostDrop(BKcMViewDSet* book, TKcWindow* bookWindow);

// Opens the editor over the tab of the record (the tab bar's rename notice), showing the
// page's name selected, or nothing for a column-letter name.
void BKRenameStart(TKcWindow* bookWindow, TKTabEventData* record);
// The Rename command of the Sheet menu and the tab popup: the editor over the tab of the page
// the view's current pane shows, as a double click on that tab opens it. A beep, and nothing
// else, when the pane shows no tab of it or the main frame is blocked.
void BKRenameCurrentPage(BKcViewDSet* view);
// The editor's text becomes the page's name (a change of letter case only takes effect too);
// an error is reported and the page keeps its name. The rename closes.
void BKRenameCommit(BKRenameEditor* editor);
// The editor empties and hides; the frames leave mode 6 and the modal count goes down.
void BKRenameClose(BKRenameEditor* editor);
