// Hint texts in the active child's caption, and the caption text a window keeps.
#include "framework/windows/tkwtip.h"

#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwinputtask.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwtop.h"

#include <cstring>

namespace {

// Shows hints by writing them into the active child's caption while the hint task occupies the
// input state machine's single task slot. Both show functions go through Begin, which claims the
// slot and records the owner, and only then write the text. TKTipEnd gives the slot back, whether
// called directly, by Run or by the destructor. Caption changes end in SetCaption, which ignores a
// text already shown.
TKcInputStateMachine* Machine()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? static_cast<TKcInputStateMachine*>(app->input) : nullptr;
}

void ShowText(uint32_t text)
{
    if (TKcWindow* child = TKGetActiveChild()) TKSetCaptionById(child, text);
}

uint32_t SetCaption(TKcWindow* window, const char* text, uint32_t id)
{
    const char* current = window->captionText ? window->captionText : "";
    if (std::strcmp(current, text) == 0) return 0;
    TKMemFree(window->captionText);
    // An empty caption is stored as null, which the comparison above reads as an empty string.
    window->captionText = *text ? TKStrDupIn(kTKGeneralPool, 0, 0, text) : nullptr;
    return window->CaptionChanged(id);
}

// Takes the machine's task slot for the owner's hint; false when another task holds it or the
// owner's hint is shown already.
bool Begin(TKcTipTask* tip, TKcObject* owner, const int32_t rect[4])
{
    TKcInputStateMachine* machine = Machine();
    if (!machine || (machine->currentTask && machine->currentTask != tip)) return false;
    if (tip->active) {
        if (tip->owner == owner) return false;
        // Ends the other owner's hint without emptying the caption, as the caller writes the new
        // text right after.
        TKTipEnd(tip, 0);
    }
    tip->owner = owner;
    if (rect)
        std::memcpy(tip->rect, rect, sizeof tip->rect);
    else
        std::memset(tip->rect, 0, sizeof tip->rect);
    tip->active = 1;
    TKWindowSetTask(machine, tip);
    return true;
}

}  // namespace

TKcTipTask::TKcTipTask(uint16_t mode) : TKcTask("Tip", nullptr, 0, 0, kTKTaskHeld, mode) {}

TKcTipTask::~TKcTipTask() { TKTipEnd(this, 0); }

void TKcTipTask::Run() { TKTipEnd(this, 1); }

void TKTipShow(TKcTipTask* tip, uint32_t text, TKcObject* owner, const int32_t rect[4])
{
    if (!Begin(tip, owner, rect)) return;
    tip->text = text;
    ShowText(text);
}

void TKTipShowText(TKcTipTask* tip, const char* text, TKcObject* owner, const int32_t rect[4])
{
    if (!Begin(tip, owner, rect)) return;
    tip->text = 0;
    if (TKcWindow* child = TKGetActiveChild()) SetCaption(child, text ? text : "", 0);
}

void TKTipEnd(TKcTipTask* tip, uint32_t redisplay)
{
    // Makes a second end harmless, such as the destructor's after Run.
    if (!tip->active) return;
    tip->text = 0;
    tip->owner = nullptr;
    if (TKcInputStateMachine* machine = Machine()) TKWindowClearTask(machine, tip);
    if (redisplay) ShowText(0);
    tip->active = 0;
}

uint32_t TKSetCaptionById(TKcWindow* window, uint32_t id)
{
    if (!window) return 0;
    // Id 0 leaves this empty and so clears the caption; longer strings are cut to fit.
    char text[256] = {};
    if (id) TKLoadStringTrunc(id, text, sizeof text);
    return SetCaption(window, text, id);
}
