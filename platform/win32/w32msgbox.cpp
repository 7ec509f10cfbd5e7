// Message boxes, answered from the queue when headless.
#include "platform/win32/w32msgbox.h"

#include "platform/win32/w32modal_internal.h"
#include "platform/win32/w32msgbox_internal.h"
#include "platform/win32/w32msgboxscreen.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

namespace {

// Answers message boxes either through a screen function or from a queue of prepared answers, and
// records each call and each prompt that found no fitting answer. MessageBoxA and
// W32TakeBoxDialogAnswer take from the front of the same queue, so answers must be queued in the
// order in which the boxes appear. W32TakeUnexpectedPrompts collects the failures and empties this
// queue and those of the registered drains. One mutex, which is not recursive, guards all of this
// state.
struct QueuedAnswer {
    int answer;
    std::string expectText;
};

struct Prompts {
    std::mutex mutex;
    std::deque<QueuedAnswer> answers;
    std::vector<W32MessageBoxCall> calls;
    std::vector<std::string> unexpected;
    std::vector<W32PromptDrain> drains;
    W32MessageBoxScreen screen = nullptr;
};

Prompts& State()
{
    static Prompts prompts;
    return prompts;
}

// The answers each button set can give (closing the box counts as its cancel button).
bool AnswerFits(UINT type, int answer)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return answer == IDOK;
    case MB_OKCANCEL:
        return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL:
        return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO:
        return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL:
        return answer == IDRETRY || answer == IDCANCEL;
    default:
        return false;
    }
}

// Takes no lock itself: the caller must hold it, and locking again here would deadlock.
std::vector<std::string> DrainBoxes()
{
    std::vector<std::string> lines;
    for (auto& a : State().answers)
        lines.push_back("message box answer " + std::to_string(a.answer) + " never asked for");
    State().answers.clear();
    return lines;
}

}  // namespace

void W32RegisterPromptDrain(W32PromptDrain drain)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().drains.push_back(drain);
}

void W32ReportUnexpectedPrompt(std::string what)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().unexpected.push_back(std::move(what));
}

void W32SetMessageBoxScreen(W32MessageBoxScreen show)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().screen = show;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    W32MessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", type, 0};
    Prompts& s = State();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (W32MessageBoxScreen screen = s.screen; s.answers.empty() && screen && W32InteractiveInput()) {
        // A user answers it; a queued answer, when one waits, still answers in tests.
        lock.unlock();
        call.answer = screen(owner, call.text, call.caption, type);
        lock.lock();
        s.calls.push_back(call);
        return call.answer;
    }
    if (!s.answers.empty()) {
        QueuedAnswer next = s.answers.front();
        // The answer is used up even when it does not fit, so one mismatch does not pass it on to
        // the next box. IDOK queued for an MB_YESNO box leaves the answer at 0, and the box is
        // reported.
        s.answers.pop_front();
        bool textFits = next.expectText.empty() || call.text.find(next.expectText) != std::string::npos;
        if (textFits && AnswerFits(type, next.answer)) call.answer = next.answer;
    }
    // Button ids begin at 1, so 0 can stand for no answer.
    if (call.answer == 0) {
        s.unexpected.push_back("message box \"" + call.caption + "\": \"" + call.text + "\" (style " +
                               std::to_string(type) + ")");
        // No one sees it: a start without a display says on its error output what stopped it.
        std::fprintf(stderr, "%s: %s\n", call.caption.c_str(), call.text.c_str());
        SetLastError(ERROR_INVALID_PARAMETER);
    }
    s.calls.push_back(call);
    return call.answer;
}

INT W32TakeBoxDialogAnswer(HWND dialog, const std::string& text, const std::string& caption,
                           const INT controls[8])
{
    W32MessageBoxCall call{dialog, text, caption, 0, 0};
    Prompts& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    INT control = 0;
    if (!s.answers.empty()) {
        QueuedAnswer next = s.answers.front();
        s.answers.pop_front();
        bool textFits = next.expectText.empty() || text.find(next.expectText) != std::string::npos;
        // The range test must come before the index: answers 1 to 7 select a slot of controls, and
        // slot 0 is unused. A slot holding 0 means that the dialog lacks that button. With
        // controls[IDYES] = 1001, a queued IDYES returns 1001 and records 6.
        if (textFits && next.answer >= IDOK && next.answer <= IDNO && controls[next.answer]) {
            control = controls[next.answer];
            call.answer = next.answer;
        }
    }
    if (!control) s.unexpected.push_back("message box dialog \"" + caption + "\": \"" + text + "\"");
    s.calls.push_back(call);
    return control;
}

void W32QueueMessageBoxAnswer(int answer, std::string expectText)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().answers.push_back({answer, std::move(expectText)});
}

std::vector<W32MessageBoxCall> W32TakeMessageBoxCalls()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return std::exchange(State().calls, {});
}

std::vector<std::string> W32TakeUnexpectedPrompts()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Prompts& s = State();
    std::vector<std::string> lines = std::exchange(s.unexpected, {});
    for (auto& line : DrainBoxes()) lines.push_back(line);
    // Drains run with the mutex held, so they must not call functions here that lock it, such as
    // W32ReportUnexpectedPrompt.
    for (W32PromptDrain drain : s.drains)
        for (auto& line : drain()) lines.push_back(line);
    return lines;
}
