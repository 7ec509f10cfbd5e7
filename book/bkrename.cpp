// Renaming a page in place: the host and editor over the tab, the editor's set-up, its keys
// and focus, committing the new name and closing the rename.
#include "book/bkrename.h"

#include "book/bkbook.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkwindow.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwinputtask.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtabbar.h"
#include "framework/windows/tkwview.h"
#include "shell/base/vrdappmode.h"

#include <cstring>

namespace {

constexpr TKCodePage kUiCodePage = 1;
constexpr size_t kNameBuffer = kBKMaxNameBytes + 1;
constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyAlt = 18;
constexpr uint16_t kKeyEscape = 27;
constexpr uint32_t kEditEnded = 16;  // the class bit of the edit's end notice

TKcInputStateMachine* Machine()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? static_cast<TKcInputStateMachine*>(app->input) : nullptr;
}

BKcPage* PageOf(TKcObject* object) { return TKCastTo<BKcPage>(object, kBKcPageId); }

bool SameIgnoringCase(const char* a, const char* b)
{
    int sign = 1;
    return TKStrCompareByChar(a, -1, b, -1, &sign, 0, kUiCodePage) == kTKTextDone && sign == 0;
}

// The editor's text, cut at a character boundary to what a page name holds.
void EditorName(BKRenameEditor* editor, char name[kNameBuffer])
{
    char* text = TKEditGetTextBlock(editor, kTKEditDataText);
    char* out = name;
    TKCopyTruncatedRecord r{text ? text : "", -1, &out, uint32_t(kNameBuffer), 0, kUiCodePage};
    TKStrCopyTruncated(&r);
    TKMemFree(text);
}

// The tab leaves its widened editing width for its name's.
void EndTabEditing(BKRenameEditor* editor)
{
    if (editor->bar && editor->tabPage) TKTabMgrRemeasureTab(editor->bar, editor->tabPage);
}

// An error of the rename is shown (unless its report showed it already, with its inserts);
// the tab is left as it was and the rename closes.
void Abandon(BKRenameEditor* editor, uint32_t code, bool shown = false)
{
    if (!shown) TKReportError(code, nullptr, nullptr, nullptr, 0, kTKReportReturn);
    EndTabEditing(editor);
    BKRenameClose(editor);
}

// A view window whose model is one of the classes that take the rename along.
bool TakesRenameAlong(TKcWindow* window)
{
    auto* view = TKCastTo<TKcView>(window, kTKcViewId);
    TKcViewData* data = view && view->viewPart ? view->viewPart->owner : nullptr;
    TKcObject* model = data ? data->owner : nullptr;
    if (!model) return false;
    TKClassId id = model->GetClassId();
    return id == kTKcInfoProxyId || id == kDRDrawModelClass;
}

void FocusCurrentPane(TKcWindow* bookWindow)
{
    auto* window = dynamic_cast<BKViewWindow*>(bookWindow);
    BKcViewDSet* view = window ? window->View() : nullptr;
    BKcPageViewData* shown = view ? view->shown[view->currentPane] : nullptr;
    TKcWindow* pane = shown ? shown->paneWindow : nullptr;
    if (pane && pane->Visible()) TKSetFocus(pane, 0);
}

}  // namespace

// The editor's task part: it holds the application's task slot while the rename is open.
class BKRenameTask final : public TKcTask {
public:
    explicit BKRenameTask(BKRenameEditor* editor)
        : TKcTask("Rename", nullptr, 0, 0, kTKTaskIdle, kTKModeBase), editor_(editor)
    {
        TKConstructed(this, 0);
    }
    ~BKRenameTask() override { editor_->task = nullptr; }
    void Run() override {}

private:
    BKRenameEditor* editor_;
};

BKRenameHost::BKRenameHost(TKcWindow* parent, TKcWindow* window)
    : TKcClipWindow(0, parent, parent, nullptr, 0, 0, 0, 0, 0, kTKModeBase), bookWindow(window)
{
    editor = new (kTKAllocUnmanaged, kTKGeneralPool) BKRenameEditor(this);
    TKConstructed(this, 0);
    TKSetFocus(editor, 0);
}

BKRenameHost::~BKRenameHost()
{
    // A rename still open would leave the frames in mode 6 and every command waiting.
    if (editor && editor->open) BKRenameClose(editor);
    delete editor;
}

BKRenameEditor::BKRenameEditor(BKRenameHost* owner)
    : TKcEdit(kTKStyleVisible, 0, owner, owner, nullptr, 0, 0, 0, 0, 0, kTKModeBase), host(owner)
{
    TKConstructed(this, 0);
}

BKRenameEditor::~BKRenameEditor() { delete task; }

uint32_t BKRenameEditor::OnKeyDown(TKEventRecord* event)
{
    switch (event->key.keyCode) {
    case kKeyEnter:
        BKRenameCommit(this);
        return 1;
    case kKeyAlt:
        return 1;
    case kKeyEscape: {
        TKEventRecord ended(kTKEventNotice);
        TKNoticeFill(this, &ended, this, 2, kEditEnded, 0);
        TKWindowDispatchEvent(this, &ended);
        EndTabEditing(this);
        BKRenameClose(this);
        return 1;
    }
    default:
        return TKcEdit::OnKeyDown(event);
    }
}

uint32_t BKRenameEditor::OnFocus(TKEventRecord* event)
{
    uint32_t answer = TKcEdit::OnFocus(event);
    if (!open || (event->focus.code & 1) || event->focus.other == this) return answer;
    if (TakesRenameAlong(event->focus.other))
        BKRenameCommit(this);
    else
        TKBeep();
    return answer;
}

BKRenameHost* BKRenameHostGet(BKcMViewDSet* book, TKcWindow* bookWindow, TKcWindow* parent)
{
    if (book->renameHost && book->renameHost->bookWindow == bookWindow) return book->renameHost;
    delete book->renameHost;
    book->renameHost = nullptr;
    book->renameHost = new (kTKAllocUnmanaged, kTKGeneralPool) BKRenameHost(parent, bookWindow);
    return book->renameHost;
}

void BKRenameHostDrop(BKcMViewDSet* book, TKcWindow* bookWindow)
{
    if (!book->renameHost || book->renameHost->bookWindow != bookWindow) return;
    BKRenameHost* host = book->renameHost;
    book->renameHost = nullptr;
    delete host;
}

void BKRenameStart(TKcWindow* bookWindow, TKTabEventData* record)
{
    BKcPage* page = PageOf(record->page);
    if (!page || !record->bar) return;
    BKRenameHost* host = BKRenameHostGet(page->Book(), bookWindow, record->bar);
    const WGLRECT& tab = record->edit;
    const int32_t width = tab.x2 - tab.x1, height = tab.y2 - tab.y1;
    if (host->parent != record->bar) host->SetParent(record->bar, nullptr, 0);
    host->Move(tab.x1, tab.y1, 0);
    host->Resize(width, height, 0);

    BKRenameEditor* editor = host->editor;
    editor->page = editor->tabPage = page;
    editor->bar = record->bar;
    editor->Move(0, 0, 0);
    editor->Resize(width, height, 0);
    if (!editor->open) {
        TKAppSetMode(kBKRenameFrameMode, true);
        TKModalCount(0);
        editor->open = true;
    }
    WGLHCTX context = record->bar->GetRenderContext();
    editor->SetStyles(context, record->editLabel, record->editBackground);
    if (TKcInputStateMachine* machine = Machine()) {
        if (!editor->task) editor->task = new (kTKAllocUnmanaged, kTKGeneralPool) BKRenameTask(editor);
        TKWindowSetTask(machine, editor->task);
    }
    TKCaught caught = TKCatch([&] {
        char name[kNameBuffer] = {};
        page->GetName(name, sizeof name);
        const bool columnLetters = BKIsColumnLetters(name);
        TKEditSetText(editor, columnLetters ? "" : name, 0);
        if (!columnLetters) TKEditSelect(editor, 0, -1, 0);
    });
    TKEditLimitText(editor, kBKRenameLimit);
    record->bar->ReleaseRenderContext(context);
    if (caught) {
        Abandon(editor, caught.code);
        return;
    }
    TKSetFocus(editor, 0);
    TKWindowShow(host, 1);
}

void BKRenameCurrentPage(BKcViewDSet* view)
{
    BKViewWindow* window = view ? BKViewWindowOf(view) : nullptr;
    TKcTabMgr* bar = window ? BKViewTabBar(window, view->currentPane) : nullptr;
    BKcPage* page = view ? BookGetCurrentSheet(view) : nullptr;
    const int32_t index = bar && page && bar->Visible() ? TKTabMgrFindTab(bar, page) : -1;
    TKWindowApp* app = TKGetWindowApp();
    if (index < 0 || (app && (app->flags & kTKAppModal))) {
        TKBeep();
        return;
    }
    TKTabEventData data{};
    TKTabMgrRenameData(bar, index, &data);
    BKRenameStart(window, &data);
}

void BKRenameCommit(BKRenameEditor* editor)
{
    if (!editor->open) return;
    TKCaught caught = TKCatch([&] {
        char text[kNameBuffer] = {}, name[kNameBuffer] = {};
        EditorName(editor, text);
        editor->page->GetName(name, sizeof name);
        if (std::strcmp(text, name) == 0) return;
        TKValue value;
        TKValueInitRecord(&value);
        // A change of letter case only: the page-name index would find the name taken.
        if (SameIgnoringCase(text, name)) {
            TKValueSetString(&value, "", 0);
            TKSetById(editor->page, 0, kBKPropPageName, &value, 0);
            TKValueClear(&value);
        }
        TKValueSetString(&value, text, 0);
        TKCaught failed = TKCatch([&] { TKSetById(editor->page, 0, kBKPropPageName, &value, 0); });
        TKValueClear(&value);
        if (failed) TKThrow(failed.code);
    });
    // The page's name property reports its refusals as it raises them.
    if (caught) {
        Abandon(editor, caught.code, true);
        return;
    }
    EndTabEditing(editor);
    BKRenameClose(editor);
}

void BKRenameClose(BKRenameEditor* editor)
{
    if (!editor->open) return;
    editor->open = false;
    const bool focused = TKGetFocus() == editor;
    TKEditSetText(editor, "", 0);
    TKWindowShow(editor->host, 0);
    // The hidden editor leaves the focus with the tab bar, which takes no typing: the keys go
    // back to the view of the book window's current pane.
    if (focused) FocusCurrentPane(editor->host->bookWindow);
    if (TKcInputStateMachine* machine = Machine(); machine && editor->task) {
        TKWindowClearTask(machine, editor->task);
        delete editor->task;
    }
    TKAppSetMode(kBKRenameFrameMode, false);
    TKModalCount(1);
}
