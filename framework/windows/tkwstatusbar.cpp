// The status bar: its window over the component's control, loading the component, building
// the sections from the status-bar popup, updating them from the command source, the frame's
// modes in its sections, showing and hiding, and the bar part in the frame state's ring.
#include "framework/windows/tkwstatusbar.h"

#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtop.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/win32/w32metrics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Runs a status bar whose control lives in a separately loaded component, called through entry
// points and calling back through a table. TKStatusBarInit loads it, TKStatusBarBuild makes
// sections from a popup's entries, and TKStatusBarUpdate rereads their values. The window owns its
// TKcStatusBarPart, which receives mode, size and source changes and hands them to the bar. The
// updating and rebuildPending flags keep the order: a build asked for during an update waits until
// that pass ends, because the pass is still walking the sections.
constexpr int32_t kNarrowScreen = 641;
// 0 means not measured yet; TKStatusScreenWidthForget sets it back to 0 so that the next query
// measures again.
int32_t gScreenWidth = 0;

// The call-backs run under a catching frame: an error ends them quietly with 0.
template <typename F>
uint32_t Guarded(F body)
{
    uint32_t answer = 0;
    if (TKCatch([&] { answer = body(); })) return 0;
    return answer;
}

// As in the other call-backs, an id without a section answers 0, the same as an error does.
uint32_t CallSetState(uint32_t id, TKcStatusBar* bar, uint32_t state)
{
    return Guarded([&] {
        TKcStatusSection* s = TKStatusBarFindSection(bar, id);
        return s ? s->Step(state) : 0u;
    });
}

uint32_t CallSetValue(uint32_t id, TKcStatusBar* bar, int32_t, const char* value)
{
    return Guarded([&] {
        TKcStatusSection* s = TKStatusBarFindSection(bar, id);
        if (!s) return 0u;
        s->SetFromLibrary(value);
        return 1u;
    });
}

uint32_t CallListText(uint32_t id, TKcStatusBar* bar, int32_t n, char* buffer, uint32_t size)
{
    return Guarded([&] {
        auto* s = dynamic_cast<TKcListSection*>(TKStatusBarFindSection(bar, id));
        return s ? s->ListText(n, buffer, size) : 0u;
    });
}

uint32_t CallListSelection(uint32_t id, TKcStatusBar* bar, int32_t* selected)
{
    return Guarded([&] {
        TKcStatusSection* s = TKStatusBarFindSection(bar, id);
        if (!s) return 0u;
        // A section with style bit 0x10 is run instead, and *selected is left unwritten; otherwise
        // the answer is the count that ListSelection reports.
        if (s->style & 0x10) return s->Run();
        int32_t count = 0;
        *selected = s->ListSelection(&count);
        return uint32_t(count);
    });
}

uint32_t CallRun(uint32_t id, TKcStatusBar* bar)
{
    return Guarded([&] {
        TKcStatusSection* s = TKStatusBarFindSection(bar, id);
        return s ? s->Run() : 0u;
    });
}

// Entries win over the indicator flag: an item that has both becomes a list section. The item's
// icon is taken over only with flag 0x400. The bar's section array takes ownership of the result.
TKcStatusSection* MakeSection(TKcStatusBar* bar, uint32_t id, TKcItem* item)
{
    TKcStatusSection* s;
    // An item that opens a popup, with entries of its own or with its command's choices.
    if (item->entries)
        s = new (kTKAllocUnmanaged, kTKGeneralPool) TKcListSection(bar, id, item, 0);
    else if (item->itemFlags & 0x200)
        s = new (kTKAllocUnmanaged, kTKGeneralPool) TKcIndicatorSection(bar, id, item, 0);
    else
        s = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStatusSection(bar, id, item, 0);
    if (item->itemFlags & 0x400) s->bitmapId = item->iconId;
    return s;
}

// Gives the slot in the bar's special array, through which the extra section and those of modes 18
// and 20 are reached without a search; -1 means an ordinary section.
int SpecialIndex(uint32_t id)
{
    switch (id) {
    case kTKSectionExtra:
        return 0;
    case kTKSectionMode18:
        return 1;
    case kTKSectionMode20:
        return 2;
    default:
        return -1;
    }
}

// Finds the section whose property is the indicator id of the mode. The answer is null when the
// bar has no sections, the mode has no indicator, or no such section was built.
TKcIndicatorSection* IndicatorOf(TKcStatusBar* bar, uint32_t mode)
{
    uint32_t id = TKModeIndicator(mode);
    if (!bar->sections || !id) return nullptr;
    for (uint32_t i = 0; i < bar->sections->Count(); i++) {
        auto* s =
            dynamic_cast<TKcIndicatorSection*>(static_cast<TKcStatusSection*>(bar->sections->At(int32_t(i))));
        if (s && s->property == id) return s;
    }
    return nullptr;
}

void UpdateSections(TKcStatusBar* bar, bool force, uint32_t commandClass)
{
    // While this is set, TKStatusBarBuild only marks itself pending, so the array is not replaced
    // under the loop. An error is caught to clear the flag and then thrown on; a flag left set
    // would block later builds and updates.
    bar->updating = true;
    TKCaught caught = TKCatch([&] {
        for (uint32_t i = 0; i < bar->sections->Count(); i++) {
            auto* s = static_cast<TKcStatusSection*>(bar->sections->At(int32_t(i)));
            // Compares ids without their low byte: class 0x3F0100 takes 0x3F0113 and skips
            // 0x3F0213. Class 0 takes every section.
            if (commandClass && (s->commandId & 0xFFFFFF00) != (commandClass & 0xFFFFFF00)) continue;
            s->Update(force);
        }
        bar->message->Update(force);
    });
    bar->updating = false;
    if (caught) TKThrow(caught.code);
}

}  // namespace

int32_t TKStatusScreenWidth()
{
    if (!gScreenWidth) {
        WGLHCTX screen = WGLGetSysContext(0);
        gScreenWidth = screen ? WGLGetDeviceCaps(screen, HORZRES) : 0;
        if (gScreenWidth <= 0) gScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    }
    return gScreenWidth;
}

void TKStatusScreenWidthForget() { gScreenWidth = 0; }

TKcStatusBar::TKcStatusBar(TKcFrameState* state, TKcWindow* frame, uint16_t mode)
    : TKcSysWindow(0, frame, frame, nullptr, 0, 0, 0, frame->width, 22, mode | kTKModeBase),
      part(new (kTKAllocUnmanaged, kTKGeneralPool)
               TKcStatusBarPart(TKBarCreation{state, frame, frame, 0}, this))
{
    classTag = "StBr";
    classIndex = 11;
    nativeStyle |= WS_CHILD;
    part->propertyId = kTKStatusBarProperty;
    part->commandId = kTKStatusBarCommand;
    const uint32_t texts[4] = {0x3F012E, 0x3F0126, 0x3F0132, 0x3F012A};
    std::memcpy(part->textIds, texts, sizeof texts);
    CreateContext();
    // The bar's own idle text: the main module's string of that id is a formula engine name.
    statusText = TKStrDupIn(kTKGeneralPool, 0, 0, "");
    // The component gets the address of this table, and the table holds the bar's own pointer, so
    // both must stay in place until the component's exit entry has run.
    callbacks = {CallSetState, CallSetValue, CallListText, CallListSelection, CallRun, this};
    // A constructor that raises gets no destructor: the bar lets go of its part in the frame
    // state's ring and of the component before the error passes on.
    if (TKCaught caught = TKCatch([&] {
            if (TKBarPropertyValue(part)) Show(1);
        })) {
        Release();
        TKThrow(caught.code);
    }
    TKConstructed(this, mode);
}

TKcStatusBar::~TKcStatusBar() { Release(); }

// Runs once for a bar, from the destructor or from a constructor that fails, since it reads part
// and then clears it. Sections and message go first, then the control, and then the library.
void TKcStatusBar::Release()
{
    TKMemFree(statusText);
    statusText = nullptr;
    if (sections) {
        sections->DeleteAll(0);
        delete sections;
        sections = nullptr;
    }
    delete message;
    message = nullptr;
    if (module) {
        // The exit entry is code inside the library, so it must run before the library is freed.
        if (auto exit = TKStatusEntry<void (*)(uintptr_t)>(this, kTKStatusExit)) exit(control);
        VKMFreeComponentLibrary(nullptr, module);
        module = 0;
    }
    // The frame state keeps the bar as its status line until the bar goes.
    if (auto* s = static_cast<TKcFrameState*>(static_cast<TKcObject*>(part->state.object));
        s && s->statusLine == part)
        s->statusLine = nullptr;
    delete part;
    part = nullptr;
    TKPtrHolderDtor(&source, 0);
}

void* TKcStatusBar::CastTo(TKClassId id)
{
    if (id == kTKcStatusBarId) return static_cast<TKcObject*>(this);
    if (id == kTKTraitBar) return part;
    return TKcSysWindow::CastTo(id);
}

void TKStatusBarInit(TKcStatusBar* bar)
{
    if (bar->initialised) return;
    bar->module = TKLoadComponentLibrary(nullptr, kTKStatusComponent, 0);
    // Entries are numbered from 1, like the library's ordinals; slot 0 is not filled here.
    for (uint16_t n = 1; n < kTKStatusEntryCount; n++)
        bar->entries[n] = TKGetProcByOrdinal(nullptr, bar->module, n);
    auto create = TKStatusEntry<uintptr_t (*)(HWND, const TKStatusCallbacks*)>(bar, kTKStatusCreate);
    if (!create) TKThrow(kTKErrLibraryLoad);
    bar->control = create(bar->nativeWindow, &bar->callbacks);
    if (!bar->control) TKThrow(kTKErrNotSupported);
    // One less than the component reports: 22 becomes 21. Placing the bar, sizing it and the space
    // it takes from the frame use this value.
    bar->barHeight = TKStatusEntry<int32_t (*)(uintptr_t)>(bar, kTKStatusHeight)(bar->control) - 1;
    bar->message = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMessageSection(bar, 0);
    // Set last, so that Refresh ignores a bar whose height and control are not there yet.
    bar->initialised = true;
}

void TKStatusBarBuild(TKcStatusBar* bar)
{
    if (bar->updating) {
        bar->rebuildPending = true;
        return;
    }
    TKStatusBarInit(bar);
    // The new set is completed before the old one is deleted, so the bar keeps its sections if
    // making one fails.
    auto* made = new TKcPtrArray(10, 0x7fffffff, 4, 0, 0, 0);
    TKcStatusSection* special[3] = {};
    TKcItem* popup = TKFrameFindMenuItem(bar->part->frame, bar->sourceId);
    uint32_t count = popup && popup->entries ? popup->entries->count : 0;
    bool narrow = TKStatusScreenWidth() < kNarrowScreen;
    for (uint32_t n = 0; n < count; n++) {
        TKMenuEntry* entry = TKItemEntryAt(popup, n);
        if (!entry || int32_t(entry->id) < 0) continue;
        // Narrow means 640 pixels or less; such screens go without these two sections, and
        // special[2] then stays null.
        if (narrow && (entry->id == kTKSectionWide || entry->id == kTKSectionMode20)) continue;
        TKcItem* item = TKFrameFindMenuItem(bar->part->frame, entry->id);
        if (!item) continue;
        TKcStatusSection* s = MakeSection(bar, entry->id, item);
        made->Append(s, 0);
        if (int i = SpecialIndex(entry->id); i >= 0) special[i] = s;
    }
    if (bar->sections) {
        bar->sections->DeleteAll(0);
        delete bar->sections;
    }
    bar->sections = made;
    // The special pointers refer to sections in the array, so they change together with it; left
    // over, they would point to deleted sections.
    std::memcpy(bar->special, special, sizeof special);
    for (uint32_t i = 0; i < made->Count(); i++) {
        auto* s = static_cast<TKcStatusSection*>(made->At(int32_t(i)));
        // Sections flagged 0x0800 or not shown exist without a native section;
        // TKStatusBarShowExtra can give the extra one its native section later.
        if (!(s->itemFlags & 0x0800) && s->Shown()) s->CreateNative(0, 0);
    }
    bar->message->DestroyNative();
    bar->message->CreateNative(0, 0);
}

void TKStatusBarUpdate(TKcStatusBar* bar, bool force, uint32_t commandClass)
{
    if (!bar->sections || bar->updating) return;
    UpdateSections(bar, force, commandClass);
    if (!bar->rebuildPending) return;
    // Reading a value made another source current: the sections are made again and read once
    // more; a source that changes again meanwhile is shown by the next update.
    bar->rebuildPending = false;
    // The build really runs now, as updating is clear again. The new sections have not been read
    // yet, so they are read by force and without a class filter.
    TKStatusBarBuild(bar);
    UpdateSections(bar, true, 0);
    bar->rebuildPending = false;
}

TKcStatusSection* TKStatusBarFindSection(TKcStatusBar* bar, uint32_t commandId)
{
    if (!bar->sections) return nullptr;
    for (uint32_t i = 0; i < bar->sections->Count(); i++) {
        auto* s = static_cast<TKcStatusSection*>(bar->sections->At(int32_t(i)));
        if (s->commandId == commandId) return s;
    }
    return nullptr;
}

void TKStatusBarSetSource(TKcStatusBar* bar, TKcSafeObj* sourceObject, uint32_t id)
{
    bool sourceChanged = bar->source.object != sourceObject;
    if (!sourceChanged && bar->sourceId == id) return;
    TKPtrAssign(&bar->source, sourceObject);
    bool idChanged = bar->sourceId != id;
    bar->sourceId = id;
    if (bar->part->shown && !sourceChanged && idChanged) {
        bar->part->Refresh();
        return;
    }
    if (!bar->Visible()) return;
    // During an update this only marks the rebuild, and the update below returns at once; the
    // running TKStatusBarUpdate then does both.
    TKStatusBarBuild(bar);
    TKStatusBarUpdate(bar, true, 0);
}

void TKStatusBarShowExtra(TKcStatusBar* bar, const bool* shown, bool notify)
{
    TKcStatusSection* extra = bar->special[0];
    if (!extra) return;
    bool on = shown ? *shown : true;
    auto layout = TKStatusEntry<void (*)(uintptr_t)>(bar, kTKStatusLayout);
    if (on) {
        // An extra section that already has its native one is not made or laid out again; just its
        // value is set.
        if (!extra->native) {
            TKcStatusSection* anchor = TKStatusBarFindSection(bar, kTKSectionExtraAnchor);
            extra->CreateNative(anchor ? anchor->native : 0, 0);
            layout(bar->control);
            if (notify) bar->part->UpdateStates(nullptr);
        }
        extra->SetShownValue(true);
        return;
    }
    extra->SetShownValue(false);
    extra->DestroyNative();
    layout(bar->control);
    if (notify) bar->part->UpdateStates(nullptr);
}

void TKStatusBarSetMessage(TKcStatusBar* bar, const char* text)
{
    if (!bar->message) return;
    // The "%s" keeps percent signs in the text literal, a long text is cut to the buffer, and null
    // clears the message.
    std::snprintf(bar->message->text, sizeof bar->message->text, "%s", text ? text : "");
    // The inner section takes the width of the new text, within its share.
    bar->message->DestroyNative();
    bar->message->CreateNative(0, 0);
}

// Answers false when the window has no top-level window, when that window has no frame state, or
// when its status line is not a TKcStatusBarPart.
bool TKStatusBarSay(TKcObject* window, const char* text)
{
    TKcWindow* top = TKGetTopLevelOf(window);
    TKcFrameState* state = top ? TKFrameStateOf(top) : nullptr;
    auto* line = state ? dynamic_cast<TKcStatusBarPart*>(state->statusLine) : nullptr;
    if (!line) return false;
    TKStatusBarSetMessage(line->statusBar, text);
    return true;
}

void TKcStatusBar::Show(uint32_t on)
{
    // The component is loaded even for a hide. Values are read before the window appears, and the
    // layout comes last because the space taken depends on whether the bar is visible.
    TKStatusBarInit(this);
    if (on) {
        if (!sections) TKStatusBarBuild(this);
        TKStatusBarUpdate(this, true, 0);
    }
    TKcSysWindow::Show(on);
    part->SetShown(on ? 1 : 0);
    TKStatusBarLayout(part->frame);
}

void TKStatusBarLayout(TKcWindow* frame)
{
    TKcWindow* top = TKGetTopLevelWindow(frame);
    if (!top) return;
    TKcFrameState* state = TKFrameStateOf(top);
    if (!state) return;
    for (TKListLink* l = state->bars.First(); l != &state->bars.sentinel; l = l->next) {
        auto* bar = static_cast<TKcBar*>(l->object);
        if (auto* part = dynamic_cast<TKcStatusBarPart*>(bar)) part->Refresh();
    }
    // The document windows' client takes what the bars leave.
    TKAppViewFitClient(top);
}

uint32_t TKStatusBarQueryRect(TKcStatusBar* bar, TKStatusRectRecord* record)
{
    record->kind = 1536;
    record->control = bar->control;
    auto rect = TKStatusEntry<uint32_t (*)(TKStatusRectRecord*)>(bar, kTKStatusRect);
    return rect ? rect(record) : 0;
}

TKcStatusBar* TKStatusBarCreate(TKcFrameState* state, TKcWindow* frame)
{
    if (state->statusLine) return static_cast<TKcStatusBarPart*>(state->statusLine)->statusBar;
    TKcStatusBar* bar = nullptr;
    // A bar whose component cannot load leaves the frame without one.
    TKCaught caught = TKCatch([&] {
        TKQuietSection quiet;
        bar = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStatusBar(state, frame, 0);
    });
    if (caught && caught.code == kTKErrOutOfMemory) TKThrow(caught.code);
    if (!bar) return nullptr;
    // Set after construction has succeeded, so that a failed bar leaves no pointer behind.
    state->statusLine = bar->part;
    TKStatusBarLayout(frame);
    return bar;
}

// --- The bar part ---

TKcStatusBarPart::TKcStatusBarPart(const TKBarCreation& creation, TKcStatusBar* bar)
    : TKcBar(creation, kTKModeBase), statusBar(bar)
{
    TKConstructed(this, 0);
}

void TKcStatusBarPart::ModeChanged(uint32_t mode, bool on)
{
    TKcStatusBar* bar = statusBar;
    // Modes 10 to 12 and 25 upwards have no effect on the bar.
    if (!bar->sections || (mode >= 10 && mode <= 12) || mode >= 25) return;
    switch (mode) {
    case 14:
    case 15:
    case 16:
    case 17:
    case 21:
    case 22:
        if (TKcIndicatorSection* s = IndicatorOf(bar, mode)) s->SetMode(mode, on, false);
        return;
    case 18:
        if (bar->special[1]) bar->special[1]->SetShownValue(on);
        return;
    case 20:
        if (bar->special[2]) bar->special[2]->SetShownValue(on);
        return;
    case 19:
        TKStatusBarShowExtra(bar, &on, true);
        return;
    default:
        // Modes 0 to 9, 13, 23 and 24 arrive here. They repeat their on value as the third
        // argument of SetMode, where the group above passes false.
        if (TKcIndicatorSection* s = IndicatorOf(bar, mode)) s->SetMode(mode, on, on);
        return;
    }
}

void TKcStatusBarPart::SourceChanged(TKcWindow*, TKcSafeObj* sourceObject)
{
    TKStatusBarSetSource(statusBar, sourceObject, statusBar->sourceId);
}

void TKcStatusBarPart::Enable(uint32_t on)
{
    auto* s = static_cast<TKcFrameState*>(static_cast<TKcObject*>(state.object));
    if (on && s && !TKStateIsReady(s)) return;
    bool disabled = enableBits & 1;
    // Bit 0 set means disabled, so a call that asks for the present state stops here.
    if (disabled == !on) return;
    // While another window holds the capture, the call is dropped with the bit unchanged, so a
    // later call can still take effect.
    if (TKcWindow* capture = TKGetCaptureWindow(); capture && capture != statusBar) return;
    statusBar->Enable(on);
    enableBits = on ? enableBits & ~1u : enableBits | 1u;
}

void TKcStatusBarPart::Refresh()
{
    TKcStatusBar* bar = statusBar;
    TKcWindow* outer = frame;
    if (!outer || !bar->initialised) return;
    // The frame's client area: a top-level frame's native window has its border and caption.
    int32_t w = outer->width, h = outer->height;
    RECT client{};
    if (outer->nativeWindow && GetClientRect(outer->nativeWindow, &client)) {
        w = client.right - client.left;
        h = client.bottom - client.top;
    }
    // A client area of 800 by 600 and a barHeight of 21 put the bar at y 579 with width 802, two
    // pixels past the right edge.
    bar->Move(0, h - bar->barHeight, 0);
    bar->Resize(w + 2, bar->barHeight, 0);
    if (auto layout = TKStatusEntry<void (*)(uintptr_t)>(bar, kTKStatusLayout)) layout(bar->control);
}

void TKcStatusBarPart::UpdateStates(TKcObject*)
{
    auto* s = static_cast<TKcFrameState*>(static_cast<TKcObject*>(state.object));
    // A frame state that is not ready holds updates back; a part without a frame state updates
    // freely.
    if (!s || TKStateIsReady(s)) TKStatusBarUpdate(statusBar, false, 0);
}

void TKcStatusBarPart::SpaceUsed(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    *left = *top = *right = 0;
    *bottom = statusBar->Visible() ? statusBar->barHeight : 0;
}

void TKcStatusBarPart::MenuItemChanged(TKcObject*, uint32_t id)
{
    if (TKcStatusSection* s = TKStatusBarFindSection(statusBar, id)) s->Update(true);
}

void TKcStatusBarPart::FrameSized() { Refresh(); }

// The part goes with its window; a window already closed undoably is the undo log's to delete.
void TKcStatusBarPart::Discard()
{
    // Deleting the bar runs its Release, which deletes this part, so nothing may touch the part
    // after the call.
    if (!(statusBar->state & kTKStateDestroyed)) TKWindowDestroy(statusBar, 0);
}

void TKcStatusBarPart::ColoursChanged()
{
    if (auto notify = TKStatusEntry<void (*)(uintptr_t)>(statusBar, kTKStatusNotify))
        notify(statusBar->control);
}

void TKcStatusBarPart::PositionsReset()
{
    TKStatusBarBuild(statusBar);
    TKStatusBarUpdate(statusBar, true, 0);
}
