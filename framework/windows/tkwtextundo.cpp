// A window's text, and an undo record that sets it back.
#include "framework/windows/tkwtextundo.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwindow.h"
#include "platform/win32/w32shim.h"

namespace {

// Saves a window's title in an undo record and sets it again when the record is played back. The
// text is converted on saving, and RestoreText makes the opposite conversion before it hands the
// title to Windows.
constexpr int32_t kTitleText = 778;

struct TextRecord {
    TKcWindow* window;
    char text[kTitleText];
};

void RestoreText(void* payload)
{
    auto* r = static_cast<TextRecord*>(payload);
    // Twice the stored size, leaving room for text that grows in conversion.
    char native[kTitleText * 2] = {};
    uint32_t size = sizeof native;
    TKCharConvert(r->text, -1, 1, native, &size, 0, 2, nullptr);
    SetWindowTextA(r->window->nativeWindow, native);
}

}  // namespace

int32_t TKWindowGetText(TKcWindow* window, int32_t size, char* buffer)
{
    return GetWindowTextA(window->nativeWindow, buffer, size);
}

void TKWindowSaveTextUndo(TKcWindow* window)
{
    char native[kTitleText] = {};
    GetWindowTextA(window->nativeWindow, native, kTitleText);
    auto* r = static_cast<TextRecord*>(TKUndoAlloc(RestoreText, nullptr, sizeof(TextRecord), true));
    // Without a record there is nothing to fill or commit, and the title simply cannot be undone.
    if (!r) return;
    r->window = window;
    uint32_t size = sizeof r->text;
    TKCharConvert(native, -1, 2, r->text, &size, 0, 1, nullptr);
    TKUndoCommit();
}
