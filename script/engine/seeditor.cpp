// The editor window and its field.
#include "script/engine/seeditor.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/windows/tkwedit.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwsys.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32window.h"
#include "script/engine/lang/selang.h"
#include "script/engine/seruntime.h"
#include "script/engine/setext.h"

#include <vector>

namespace {

constexpr int32_t kLeft = 80, kTop = 60, kWidth = 560, kHeight = 400;
constexpr uint16_t kFieldId = 1;
constexpr uint32_t kFieldStyle = kTKEditMultiLine | kTKEditKeepCaret;

// Stays set when the field loses the focus, so a command that takes the focus away can still find
// the editor. Hide() and the destructor clear it, but only if it points to their own editor.
SEcEditor* gActive = nullptr;

}  // namespace

// The window: a top-level framework window with a caption.
class SEcEditorWindow final : public TKcSysWindow {
public:
    SEcEditorWindow()
        : TKcSysWindow(kTKStyleVisible, nullptr, nullptr, nullptr, 0, kLeft, kTop, kWidth, kHeight,
                       kTKAllocUnmanaged)
    {
        // Set before CreateContext(), so that the native window is made with its caption and
        // borders.
        nativeStyle |= WS_OVERLAPPEDWINDOW;
        state |= kTKStateOwnContext;
        CreateContext();
    }
};

// The field: leaving it gives its text back to the module.
class SEcEditorField final : public TKcEdit {
public:
    SEcEditorField(SEcEditor* editor, TKcWindow* parent)
        : TKcEdit(kTKStyleVisible, kFieldStyle, parent, parent, nullptr, kFieldId, 0, 0, kWidth, kHeight,
                  kTKAllocUnmanaged),
          editor_(editor)
    {
    }
    uint32_t OnFocus(TKEventRecord* event) override
    {
        const uint32_t answer = TKcEdit::OnFocus(event);
        // Bit 0 of the code separates gaining the focus from losing it. The result of Leave() is
        // not used, so a syntax error does not hold the user in the field.
        if (event->focus.code & 1)
            gActive = editor_;
        else
            editor_->Leave();
        return answer;
    }
    // A line break and a tab are part of the script: the field keeps them where a control
    // would end or leave the field.
    uint32_t OnKey(TKEventRecord* event) override
    {
        // The key code counts only when the flag says that the event carries one; other events go
        // to the base class.
        const bool kept = (event->key.flags & kTKKeyHasCode) &&
                          (event->key.keyCode == VK_RETURN || event->key.keyCode == VK_TAB);
        return kept ? 0 : TKcEdit::OnKey(event);
    }

private:
    SEcEditor* editor_;
};

SEcEditor::SEcEditor(SEcEngineRuntime* runtime, uintptr_t module) : runtime_(runtime), module_(module) {}

SEcEditor::~SEcEditor()
{
    if (gActive == this) gActive = nullptr;
    // The text the user typed is kept before the window goes.
    if (field_) {
        // With leaving_ set, a loss of focus during the destruction makes Leave() return at once,
        // so no compile and no message box starts from here.
        leaving_ = true;
        TKWindowDestroy(field_, 0);
    }
    if (window_) TKWindowDestroy(window_, 0);
}

// The window and field are made once and kept. Later calls do not reload, so what the field holds
// survives a Hide() and a new Show().
void SEcEditor::Show()
{
    if (!window_) {
        window_ = new (kTKAllocUnmanaged, kTKGeneralPool) SEcEditorWindow();
        field_ = new (kTKAllocUnmanaged, kTKGeneralPool) SEcEditorField(this, window_);
        // Reload() and Retitle() do nothing without the field and the window, so they follow their
        // creation.
        Reload();
        Retitle();
    }
    window_->Show(1);
    ShowWindow(window_->nativeWindow, SW_SHOW);
    SetActiveWindow(window_->nativeWindow);
    TKSetFocus(field_, 0);
    gActive = this;
}

void SEcEditor::Hide()
{
    if (!window_) return;
    // Comes first so that a syntax error is told while the window is still visible; the editor is
    // hidden either way.
    Leave();
    window_->Show(0);
    ShowWindow(window_->nativeWindow, SW_HIDE);
    if (gActive == this) gActive = nullptr;
}

bool SEcEditor::Shown() const { return window_ && IsWindowVisible(window_->nativeWindow); }
bool SEcEditor::Active() const { return field_ && (field_->editStyle & kTKEditHasFocus); }

// Overwrites whatever the field holds, including typed text that the module has not taken yet.
void SEcEditor::Reload()
{
    SEModuleScripts* scripts = runtime_->Scripts(module_);
    if (!field_ || !scripts) return;
    TKEditSetText(field_, SENarrowOf(scripts->source, kSEInterfacePage).c_str(), 1);
}

void SEcEditor::Retitle()
{
    if (!window_) return;
    const std::u16string module = runtime_->Streams().Title(module_);
    std::string title = runtime_->Title();
    // The separator appears only between two names: "Budget" and "Sheet1" give "Budget - Sheet1",
    // while an empty first title gives "Sheet1" alone.
    if (!module.empty()) title += (title.empty() ? "" : " - ") + SENarrowOf(module, kSEInterfacePage);
    SetWindowTextA(window_->nativeWindow, title.c_str());
}

void SEcEditor::Enable(bool on)
{
    if (window_) window_->Enable(on ? 1 : 0);
}

std::u16string SEcEditor::Text() const
{
    if (!field_) return {};
    const int32_t length = TKEditReadText(field_);
    // One byte more than the length leaves room for the closing zero, and a negative length counts
    // as 0.
    std::vector<char> buffer(size_t(length > 0 ? length : 0) + 1);
    TKEditGetText(field_, buffer.data(), int32_t(buffer.size()));
    return SEWideOf(buffer.data(), -1, kSEInterfacePage);
}

// Returns 0 when there is no field or a call is already under way. Text equal to the module's
// source is not compiled again, but its earlier loadError is returned, so a caller still learns
// that the script is faulty without a second message.
uint16_t SEcEditor::Leave()
{
    if (!field_ || leaving_) return 0;
    SEModuleScripts* scripts = runtime_->Scripts(module_);
    const std::u16string text = Text();
    if (!scripts || text == scripts->source) return scripts ? scripts->loadError : 0;
    // The message box below takes the focus from the field, which calls Leave() again through
    // OnFocus; the flag makes that inner call return at once.
    leaving_ = true;
    SESyntaxError syntax;
    const uint16_t failed = runtime_->TakeSource(module_, text, &syntax);
    if (failed) {
        const std::string told = SENarrowOf(runtime_->SyntaxText(module_, syntax), kSEInterfacePage);
        MessageBoxA(window_ ? window_->nativeWindow : 0, told.c_str(), runtime_->Title().c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
    }
    leaving_ = false;
    return failed;
}

// Works on the text as typed, not on the module's last source, and compiles it just to get the
// procedure lines. A syntax error anywhere therefore gives an empty name.
std::u16string SEcEditor::CaretProcedure() const
{
    if (!field_) return {};
    int32_t start = 0, end = 0;
    TKEditGetSelection(field_, &start, &end);
    const std::u16string text = Text();
    uint32_t line = 1;
    for (int32_t i = 0; i < start && size_t(i) < text.size(); ++i)
        if (text[size_t(i)] == u'\n' ||
            (text[size_t(i)] == u'\r' && (size_t(i) + 1 >= text.size() || text[size_t(i) + 1] != u'\n')))
            ++line;
    SESyntaxError syntax;
    std::shared_ptr<const SEModule> compiled = SECompile(text, &syntax);
    if (!compiled) return {};
    std::u16string found;
    uint32_t best = 0;
    // Functions are passed over, so with the caret in one the nearest Sub above is named. Keeping
    // the highest line not below the caret makes the order of the list unimportant; a caret above
    // the first Sub gives an empty name.
    for (const SEProcedureInfo& procedure : SEProcedures(*compiled))
        if (!procedure.isFunction && procedure.line <= line && procedure.line >= best) {
            best = procedure.line;
            found = procedure.name;
        }
    return found;
}

SEcEditor* SEActiveEditor() { return gActive; }
