// The whole application in a test or benchmark program, as the main library prepares it and
// bootstrap brings it up to its main loop: the launch's settings (the module with every tool
// entry, the core layer, the sheet views', ranges' and workbook's start-ups), folders of its
// own, the display backend asked for (headless unless told), a main loop that the program
// turns until nothing is left to do, and input given only as the display's keys and mouse.
#pragma once

#include "app/mainlaunch.h"
#include "book/bkpageview.h"
#include "book/book.h"
#include "cellengine/cecellvalue.h"
#include "cellengine/cecorelayer.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtabbar.h"
#include "platform/display/display.h"
#include "platform/os2/os2print.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32menu.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32process.h"
#include "platform/win32/w32registry.h"
#include "platform/win32/w32text.h"
#include "sheet/views/sheditconsole.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shpane.h"
#include "sheet/views/shsheetview.h"
#include "shell/base/vrdlanguage.h"
#include "shell/vrdappl.h"
#include "shell/vrdbootstrap.h"
#include "shell/vrddocstate.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdlangchoice.h"
#include "shell/vrdservices.h"
#include "shell/vrdtasks.h"
#include "testsupport/png/views_png.h"
#include "testsupport/scratchfolder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The number a cell of the workbook holds or its formula gives, -1 for anything else.
inline double CellNumber(BKcMViewDSet* book, uint16_t column, uint16_t row, uint16_t sheet = 0)
{
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, row, column, sheet, nullptr, &v, 0);
    return (v.kind & ~kCEValueFromFormula) == kCEValueNumber ? v.payload.number : -1;
}

// The worksheet view of the page the workbook's first pane shows, or null.
inline SHWorksheetViewBase* SheetView(BKcMViewDSet* book)
{
    BKcPage* page = book->currentView ? BookGetCurrentSheet(book->currentView) : nullptr;
    BKcPageViewData* shown = page ? BKPaneFindPageView(book->currentView, page, 0) : nullptr;
    return shown ? dynamic_cast<SHWorksheetViewBase*>(shown->paneWindow) : nullptr;
}

class RoadApp {
public:
    // Folders, settings and the launch, once per program. The folders go with the object.
    void Prepare()
    {
        root = folder.Path();
        const std::string runtime = root + "/run";
        mkdir(runtime.c_str(), 0700);
        mkdir((runtime + "/vyn").c_str(), 0700);
        mkdir((root + "/config").c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        W32RegSetMachineDir(root + "/machine");
        // The desktop of a person who turned the welcome screen off.
        const DWORD off = 0;
        W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\User Preferences", "ShowWelcomeScreen",
                   REG_DWORD, &off, sizeof off);
        setenv("VYN_DISPLAY", "headless", 1);
        static const bool launched = [] {
            VynPrepareLaunch();
            DisplayStop();
            return true;
        }();
        (void)launched;
        // The desktop's programs (a browser for a link, a file's program) are recorded, not run.
        W32SetRunPrograms(false);
        W32SetTextBackend(W32TextBackend::FixedMetric);
        W32TakeMessageBoxCalls();
        // Boxes that an earlier test of the program expected and left are not this test's.
        W32TakeUnexpectedPrompts();
    }
    void Clean()
    {
        if (app) Stop();
        DisplayStop();
        W32SetTextBackend(W32TextBackend::Pango);
        unsetenv("VYN_DISPLAY");
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("XDG_CONFIG_HOME");
        W32RegSetMachineDir("");
    }
    // The application up to its main loop as bootstrap brings it there, on the display kind.
    // False when the language could not be set up.
    bool Start(const std::string& commandLine = "", DisplayKind kind = DisplayKind::Headless)
    {
        DisplayStartKind(kind);
        TKMMInit();
        TKUndoCreate();
        line = VynDosCommandLine(commandLine.c_str());
        if (TKInitLanguage(line.c_str()) != 0) return false;
        tool = new (kTKAllocTracked, kTKGeneralPool) VRDcApplTool(0, 0);
        app = static_cast<VRDcAppl*>(tool->CreateObject(kVRDApplId, nullptr, nullptr, kTKAllocUnmanaged));
        VRDRegisterServices();
        Os2RegisterPrintingModules();
        TKCoreStartup();
        app->Init(reinterpret_cast<uintptr_t>(line.c_str()));
        Turn();
        return true;
    }
    // What the main loop does until nothing is left: the messages, then the ready tasks.
    void Turn()
    {
        for (int round = 0; round < 64; ++round) {
            MSG m;
            bool any = false;
            while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
                any = true;
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            if (TKSchedulerDispatch(app->scheduler, 1, 0)) any = true;
            if (!any) return;
        }
    }
    // Alt+F4 when documents are still open (they close with the application's Quit, their
    // changes dropped at the save question), then the way back that bootstrap takes after its
    // main loop.
    void Stop()
    {
        for (VRDcCNVardle* doc : Documents())
            if (VRDDocIsChanged(doc)) W32QueueMessageBoxAnswer(IDNO);
        if (!Documents().empty()) Stroke(VK_F4, true);
        app->Terminate();
        delete app;
        app = nullptr;
        delete tool;
        tool = nullptr;
        TKCoreShutdown();
        VRDWithdrawServices();
        TKUndoTerminate();
        TKFinalTermination();
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {}
    }
    // The documents of the file index.
    std::vector<VRDcCNVardle*> Documents()
    {
        std::vector<VRDcCNVardle*> docs;
        for (TKListLink* l = app->objects.First(); l && l->object; l = l->next)
            if (auto* d =
                    static_cast<VRDcCNVardle*>(static_cast<TKcObject*>(l->object->CastTo(kVRDcCNVardleId))))
                docs.push_back(d);
        return docs;
    }
    HWND MainWindow() { return app->mainFrame ? app->mainFrame->nativeWindow : 0; }
    // The native window of the only document's first window, or 0.
    HWND DocumentFrame()
    {
        const std::vector<VRDcCNVardle*> docs = Documents();
        TKListLink* first = docs.size() == 1 ? docs[0]->views.First() : nullptr;
        auto* view =
            first && first->object
                ? static_cast<VRDcCNVDS*>(static_cast<TKcObject*>(first->object->CastTo(kVRDcCNVDSId)))
                : nullptr;
        return view && view->frame ? view->frame->nativeWindow : 0;
    }

    // --- Input, as the display gives it ---
    // A key pressed and released with modifiers held around it.
    void Stroke(int key, bool alt = false, bool control = false)
    {
        if (control) W32InputKey(VK_CONTROL, true);
        if (alt) W32InputKey(VK_MENU, true);
        W32InputKey(key, true);
        W32InputKey(key, false);
        if (alt) W32InputKey(VK_MENU, false);
        if (control) W32InputKey(VK_CONTROL, false);
        Turn();
    }
    // Ctrl+S on an untitled workbook, its name asked for with a save dialog answered from the
    // queue with the file of D: (the fixture's root): true when the file is there.
    bool SaveAs(const std::string& file)
    {
        W32SetDrive('D', root);
        W32DialogAnswer answer;
        answer.kind = W32DialogKind::Save;
        answer.files = {"D:\\" + file};
        W32QueueDialogAnswer(answer);
        Stroke('S', false, true);
        return std::filesystem::exists(root + "/" + file);
    }
    // The text typed, one character after the other.
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            const char one[2] = {*c, 0};
            W32InputText(one);
            Turn();
        }
    }
    // The text typed and entered with Enter.
    void Enter(const char* text)
    {
        Type(text);
        Stroke(VK_RETURN);
    }
    // An item of a menu of the main frame's bar picked as a person does: Alt with the menu's
    // key, then the item's key in the menu that opens.
    void PickFromMenu(char menu, char item)
    {
        // Typed as its character, which a display that commits text gives besides the key.
        W32QueueModalAction([item](HWND) {
            const char typed[2] = {char(item >= 'A' && item <= 'Z' ? item - 'A' + 'a' : item), 0};
            W32InputText(typed);
        });
        Stroke(menu, true);
    }
    // An item of a menu's submenu picked the same way: Alt with the menu's key, the submenu's
    // key, then the item's key (Tools > Macro > Edit is 'T', 'M', 'E').
    void PickFromSubmenu(char menu, char submenu, char item)
    {
        for (char key : {submenu, item})
            W32QueueModalAction([key](HWND) {
                const char typed[2] = {char(key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key), 0};
                W32InputText(typed);
            });
        Stroke(menu, true);
    }
    // A click on the main frame's window below and right of a window that covers part of it,
    // where that window does not cover it.
    void ClickBeside(HWND covering)
    {
        RECT main{}, other{};
        GetWindowRect(MainWindow(), &main);
        GetWindowRect(covering, &other);
        POINT at{other.right + (main.right - other.right) / 2,
                 other.bottom + (main.bottom - other.bottom) / 2};
        ScreenToClient(MainWindow(), &at);
        Click(MainWindow(), at.x, at.y);
    }
    // The texts of the items of the bar's popup at the position, as the native menu shows them
    // (what it showed when it last opened), without their shortcuts.
    std::vector<std::string> MenuTexts(int position)
    {
        std::vector<std::string> texts;
        HMENU popup = GetSubMenu(GetMenu(MainWindow()), position);
        for (INT i = 0; popup && i < GetMenuItemCount(popup); ++i) {
            char text[300] = {};
            GetMenuStringA(popup, UINT(i), text, sizeof text, MF_BYPOSITION);
            if (*text) texts.push_back(std::string(text).substr(0, std::string(text).find('\t')));
        }
        return texts;
    }
    bool MenuShows(int position, const std::string& text)
    {
        const std::vector<std::string> texts = MenuTexts(position);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // A left click at a point of a window's client area.
    void Click(HWND window, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(window, &p);
        W32InputMouseButton(W32_BUTTON_LEFT, true, p.x, p.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, false, p.x, p.y);
        Turn();
    }

    // The right button pressed and released at a point of the screen.
    void RightClick(POINT at)
    {
        W32InputMouseButton(W32_BUTTON_RIGHT, true, at.x, at.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_RIGHT, false, at.x, at.y);
        Turn();
    }
    // The screen point in the middle of a cell the workbook's cell pane shows.
    POINT CellPoint(BKcMViewDSet* book, uint32_t column, uint32_t row)
    {
        SHWorksheetViewBase* view = SheetView(book);
        SHcPane* cells = view ? view->FindPane(kSHPaneMain) : nullptr;
        WGLBBOX box{};
        if (!cells || !SHPaneCellRect(cells, column, row, &box)) return {-1, -1};
        int32_t x = 0, y = 0;
        TKWindowHostOffset(cells, &x, &y);
        POINT at{x + box.x + box.width / 2, y + box.y + box.height / 2};
        ClientToScreen(cells->host->nativeWindow, &at);
        return at;
    }

    // The middle of the tab of the page at the index in the workbook's first tab bar, on the
    // screen; -1, -1 without it.
    POINT TabOnScreen(BKcMViewDSet* book, int32_t index)
    {
        BKViewWindow* window = BKViewWindowOf(book->currentView);
        TKcTabMgr* bar = window ? BKViewTabBar(window, 0) : nullptr;
        if (!bar || !bar->host) return {-1, -1};
        const int32_t width = bar->bounds.x2 - bar->bounds.x1;
        int32_t left = -1, right = -1;
        for (int32_t x = 0; x < width; ++x) {
            if (TKTabMgrHitTest(bar, x) != index) continue;
            if (left < 0) left = x;
            right = x;
        }
        if (left < 0) return {-1, -1};
        POINT at{bar->bounds.x1 + (left + right) / 2, (bar->bounds.y1 + bar->bounds.y2) / 2};
        ClientToScreen(bar->host->nativeWindow, &at);
        return at;
    }
    // A left click on the tab of the page at the index: false when the tab is not shown.
    bool ClickTab(BKcMViewDSet* book, int32_t index)
    {
        const POINT at = TabOnScreen(book, index);
        if (at.x < 0) return false;
        W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
        Turn();
        return true;
    }

    // --- What shows ---
    // The main frame's edit console, or null.
    SHcEditConsole* EditConsole()
    {
        SHcEditConsole* found = nullptr;
        EnumChildWindows(
            MainWindow(),
            [](HWND child, LPARAM place) -> BOOL {
                auto* console = dynamic_cast<SHcEditConsole*>(TKWindowFromHandle(child));
                if (console) *reinterpret_cast<SHcEditConsole**>(place) = console;
                return console ? FALSE : TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    // The text of a window, of a window object ("(none)" without it).
    static std::string WindowText(HWND window)
    {
        char text[600] = {};
        if (window) GetWindowTextA(window, text, sizeof text);
        return text;
    }
    static std::string WindowText(TKcWindow* window)
    {
        return window ? WindowText(window->nativeWindow) : std::string("(none)");
    }
    // The workbook of the only document, or null.
    BKcMViewDSet* Workbook()
    {
        const std::vector<VRDcCNVardle*> docs = Documents();
        return docs.size() == 1 ? BKDocumentWorkbook(docs[0]) : nullptr;
    }
    // The pixels of the workbook's window, cut from the main frame's surface, less the band at
    // its top that the main frame's edit line covers.
    std::vector<uint32_t> BookPixels()
    {
        BKcMViewDSet* book = Workbook();
        BKViewWindow* window = book && book->currentView ? BKViewWindowOf(book->currentView) : nullptr;
        std::vector<uint32_t> all, cut;
        int width = 0, height = 0;
        if (!window || !DisplayCapture(MainWindow(), &all, &width, &height)) return cut;
        RECT frame{}, own{};
        GetWindowRect(MainWindow(), &frame);
        GetWindowRect(window->nativeWindow, &own);
        // The window's place in the native window that hosts it.
        const int left = own.left - frame.left + window->bounds.x1;
        const int top = own.top - frame.top + window->bounds.y1 + kBKTabBand;
        const int right = own.left - frame.left + window->bounds.x2;
        const int bottom = own.top - frame.top + window->bounds.y2;
        for (int y = std::max(top, 0); y < bottom && y < height; ++y)
            for (int x = std::max(left, 0); x < right && x < width; ++x)
                cut.push_back(all[size_t(y) * size_t(width) + size_t(x)]);
        return cut;
    }

    // A cell of a pane where the main frame's surface shows it; empty when it is not shown.
    RECT OnScreen(uint16_t id, uint32_t column, uint32_t row)
    {
        SHWorksheetViewBase* view = SheetView(Workbook());
        SHcPane* pane = view ? view->FindPane(id) : nullptr;
        WGLBBOX box{};
        if (!pane || !SHPaneCellRect(pane, column, row, &box)) return {};
        int32_t x = 0, y = 0;
        TKWindowHostOffset(pane, &x, &y);
        POINT origin{x, y};
        ClientToScreen(pane->host->nativeWindow, &origin);
        RECT frame{};
        GetWindowRect(MainWindow(), &frame);
        const LONG left = origin.x - frame.left + box.x, top = origin.y - frame.top + box.y;
        return {left, top, left + box.width, top + box.height};
    }
    // What the main frame's surface shows in a rectangle.
    ViewsPicture Picture(const RECT& r)
    {
        ViewsPicture picture;
        std::vector<uint32_t> all;
        int width = 0, height = 0;
        if (r.right <= r.left || !DisplayCapture(MainWindow(), &all, &width, &height)) return picture;
        picture.width = int(r.right - r.left);
        picture.height = int(r.bottom - r.top);
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                picture.pixels.push_back(x >= 0 && y >= 0 && x < width && y < height
                                             ? all[size_t(y) * size_t(width) + size_t(x)]
                                             : 0);
        return picture;
    }

    ScratchFolder folder{"road"};
    std::string root, line;
    VRDcApplTool* tool = nullptr;
    VRDcAppl* app = nullptr;
};
