// The sheet tab bar: construction with its style elements and shared pixmaps, the tab
// records and the operations that change the tab list, with their undo records.
#include "framework/windows/tkwtabbar.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwplatform.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32cursor.h"

#include <cstring>

namespace {

// Builds the tab bar and its buttons and edits the tab list. The operations look a tab up by its
// page pointer, change fields through setters that save the old value to the undo log first, and
// then lay the bar out or repaint it. Operations that can move tabs also log a relayout record
// before their changes. Count, current and the record array have to change together, since current
// is an index into that array. The first live bar loads the shared drop mark and the last one to
// go destroys it.
constexpr uint16_t kEnd = 0xFFFF;
// The built-in element list "Tab0": per element its attribute/value pairs.
struct ElementSpec {
    WSMID base;
    // Six places are just enough: the current and group current labels use five pairs plus the
    // kEnd terminator, so a sixth attribute would need a larger array.
    WSMELEMVALUE values[6];
};
// clang-format off
const ElementSpec kElements[kTKTabElementCount] = {
    {0, {{1, 10}, {12, 3}, {13, 4}, {14, 239}, {kEnd, 0}}},            // label
    {0, {{1, 10}, {12, 1}, {13, 1}, {14, 239}, {kEnd, 0}}},            // edit label
    {0, {{1, 10}, {12, 3}, {13, 4}, {14, 0}, {kEnd, 0}}},              // label on dark
    {0, {{1, 10}, {12, 3}, {13, 4}, {14, 239}, {kEnd, 0}}},            // label on light
    {0, {{2, 1}, {1, 10}, {12, 3}, {13, 4}, {14, 239}, {kEnd, 0}}},    // current label
    {0, {{2, 1}, {1, 10}, {12, 3}, {13, 4}, {14, 0}, {kEnd, 0}}},      // current on dark
    {0, {{2, 1}, {1, 10}, {12, 3}, {13, 4}, {14, 239}, {kEnd, 0}}},    // current on light
    {0, {{1, 10}, {2, 2}, {12, 3}, {13, 4}, {14, 239}, {kEnd, 0}}},    // group label
    {0, {{1, 10}, {2, 2}, {12, 3}, {13, 4}, {14, 0}, {kEnd, 0}}},      // group on dark
    {0, {{1, 10}, {2, 2}, {12, 3}, {13, 4}, {14, 239}, {kEnd, 0}}},    // group on light
    {0, {{2, 3}, {1, 10}, {12, 3}, {13, 4}, {14, 239}, {kEnd, 0}}},    // group current
    {0, {{1, 10}, {2, 3}, {12, 3}, {13, 4}, {14, 0}, {kEnd, 0}}},      // group current on dark
    {0, {{2, 3}, {1, 10}, {12, 3}, {13, 4}, {14, 239}, {kEnd, 0}}},    // group current on light
    {0, {{18, 95}, {16, 1}, {22, 95}, {21, 1}, {kEnd, 0}}},            // face
    {0x2000, {{18, 95}, {16, 1}, {22, 95}, {21, 1}, {kEnd, 0}}},       // edit background
    {0, {{18, 0}, {16, 1}, {22, 0}, {21, 1}, {kEnd, 0}}},              // label box 0
    {0, {{18, 0}, {16, 1}, {22, 0}, {21, 1}, {kEnd, 0}}},              // label box 1
    {0, {{18, 239}, {16, 1}, {22, 239}, {21, 1}, {kEnd, 0}}},          // label box 2
    {0, {{18, 159}, {16, 1}, {22, 159}, {21, 1}, {kEnd, 0}}},          // shadow line
    {0, {{18, 239}, {16, 1}, {22, 239}, {21, 1}, {kEnd, 0}}},          // dark line
    {0x2003, {{kEnd, 0}}},                                             // background
    {0x1001, {{kEnd, 0}}},                                             // highlight line
};
// clang-format on

constexpr uint32_t kDropMarkPixmap = 1891;

// Shared by the live bars of the process.
struct Shared {
    // Raised by the bar constructor and lowered by its destructor; the pixmap and its size are
    // valid only while this is above zero.
    int bars = 0;
    WGLHPIXMAP dropMark = 0;
    int32_t dropWidth = 0;
    int32_t dropHeight = 0;
} gShared;

// A null name gives an empty string, so a record's name can be read without a null test. The copy
// comes from the general pool and belongs to the caller, to be freed with TKMemFree or handed to
// the undo log.
char* CopyName(const char* name)
{
    size_t n = name ? std::strlen(name) : 0;
    auto* copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(n + 1), 0, 0));
    if (n) std::memcpy(copy, name, n);
    copy[n] = '\0';
    return copy;
}

// The undo record of a change of the tab list: undoing it lays the bar out and redraws.
void RelayoutRecord(void* payload)
{
    TKcTabMgr* bar;
    std::memcpy(&bar, payload, sizeof bar);
    TKTabMgrLayout(bar, true);
    TKTabMgrInvalidate(bar);
}

// Does nothing outside undo mode or while undo is suspended. Callers log this ahead of their field
// changes: in a log undone newest first, the relayout then runs after the fields have their old
// values back.
void LogRelayout(TKcTabMgr* bar, uint16_t zone)
{
    if (zone != kTKUndoMode || TKUndoIsSuspended()) return;
    void* payload = TKUndoAlloc(RelayoutRecord, nullptr, sizeof bar, true);
    std::memcpy(payload, &bar, sizeof bar);
    TKUndoCommit();
}

// Saves the old value before the store, and logs nothing when the value is unchanged. The
// comparison is made at 32 bits but 16 are stored, so value must lie within -32768..32767.
void SetShort(int16_t* field, int32_t value, uint16_t zone)
{
    if (*field == value) return;
    TKUndoSaveShort(reinterpret_cast<uint16_t*>(field), zone);
    *field = int16_t(value);
}

void SetWord(uint32_t* field, uint32_t value, uint16_t zone)
{
    if (*field == value) return;
    TKUndoSaveWord(field, zone);
    *field = value;
}

void SetInt(int32_t* field, int32_t value, uint16_t zone)
{
    if (*field == value) return;
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(field), zone);
    *field = value;
}

}  // namespace

TKTabRecord::TKTabRecord(const char* label, TKcObject* tabPage) : TKcBasicObject(kTKModeBase), page(tabPage)
{
    name = CopyName(label);
    TKConstructed(this, 0);
}

TKTabRecord::~TKTabRecord() { TKMemFree(name); }

void* TKTabScrollArrows::CastTo(TKClassId id) { return id == 0 ? this : nullptr; }

// The order of the steps matters: the elements need the style manager, the colours need the
// elements and the arrows, and the bar's height needs the metrics of the finished label element.
// The buttons are laid out last of the geometry, once the bar has its size.
TKcTabMgr::TKcTabMgr(uint32_t windowStyle, TKcWindow* ownerWindow, TKcWindow* parentWindow, int32_t px,
                     int32_t py, int32_t w, int32_t h, uint16_t mode)
    : TKcControlWindow(windowStyle | kTKStyleInTable | kTKStyleLightweight, parentWindow, ownerWindow,
                       nullptr, 0, px, py, w, h, 0, nullptr, mode | kTKModeBase),
      tabs(new TKcPtrArray(10, 0x7fffffff, 4, 0, 0, 0)),
      arrows(new (kTKAllocUnmanaged, kTKGeneralPool) TKTabScrollArrows)
{
    classTag = "TabM";
    CreateContext();
    styleManager = TKFrameworkStyleMgr();
    WGLSetStyleMgr(context, styleManager);
    for (int i = 0; i < kTKTabElementCount; i++) {
        WSMID id = kElements[i].base;
        // The id goes in by address and may come back changed, so the one subscribed to and kept
        // is the id left after both calls, not the base from the table.
        WSMElemSet(styleManager, &id, 0, 0, 0);
        WSMElemSetMulti(styleManager, &id, kElements[i].values, 0);
        WSMSubscribe(styleManager, id, 1);
        elements[i] = id;
    }
    TKTabMgrApplyColours(this);
    WGLTEXTMETRICS metrics{};
    WGLGetTextMetrics(context, elements[kTKTabLabel], &metrics);
    int32_t textHeight = metrics.height;
    // With a text height of 16 the bar is 24 high, the faces start from 20 and the baseline is 21.
    barHeight = textHeight + 8;
    faceTop = textHeight + 4;
    baseline = textHeight + 5;
    // Rounds the average character width up to an even number and adds 16: a width of 7 gives 8 +
    // 16 = 24, a width of 6 gives 22.
    minTabWidth = ((metrics.aveCharWidth + 1) & ~1) + 16;
    barWidth = w;
    Resize(w, barHeight, 0);
    TKTabMgrLayoutButtons(this);
    cursor = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    if (gShared.bars++ == 0) {
        gShared.dropMark = TKLoadResPixmap(kDropMarkPixmap, 0, 0);
        WGLPIXMAPINFO info{};
        // If the pixmap could not be loaded, info stays zeroed and the shared width and height
        // become 0.
        if (gShared.dropMark) WGLGetPixmapInfo(gShared.dropMark, &info);
        gShared.dropWidth = info.width;
        gShared.dropHeight = info.height;
    }
    TKConstructed(this, mode);
}

TKcTabMgr::~TKcTabMgr()
{
    // The scroll task keeps a bare pointer to this bar, so it has to go before the bar does.
    if (scrollTask) TKTaskDestroy(scrollTask);
    if (TKGetCaptureWindow() == this) TKSetCaptureWindow(nullptr);
    tabs->DeleteAll(0);
    delete tabs;
    delete arrows;
    // Balances the subscription made for each element in the constructor. It uses the ids now in
    // elements, which TKTabMgrApplyColours may have replaced since.
    for (uint16_t id : elements) WSMUnsubscribe(styleManager, id, 1);
    if (--gShared.bars == 0) {
        TKDestroyPixmap(gShared.dropMark, 0, 0);
        // Back to zeros, so that a bar made later counts as the first again and reloads the
        // pixmap.
        gShared = {};
    }
}

void* TKcTabMgr::CastTo(TKClassId id)
{
    if (id == kTKcTabMgrId) return this;
    return TKcControlWindow::CastTo(id);
}

uint32_t TKcTabMgr::AcceptsClass(TKClassId) { return 1; }

// --- The tab list ---

int32_t TKTabMgrFindTab(TKcTabMgr* bar, TKcObject* page)
{
    // Hidden tabs are found too, and with two tabs for one page the lower index wins.
    for (int32_t i = 0; i < bar->count; i++)
        if (bar->Tab(i)->page == page) return i;
    return -1;
}

void TKTabMgrInsertTab(TKcTabMgr* bar, uint32_t insertAfter, uint32_t mainBar, const char* name,
                       TKcObject* page, TKcObject* positionPage, uint16_t zone)
{
    int32_t position = positionPage ? TKTabMgrFindTab(bar, positionPage) : -1;
    // Needed further down because current starts at 0: the first tab also lands at index 0, and
    // without this test it would push current to 1, past the end of the list.
    bool wasEmpty = bar->count == 0;
    LogRelayout(bar, zone);
    auto* tab = new (kTKAllocUnmanaged, kTKGeneralPool) TKTabRecord(name, page);
    int32_t index;
    if (!wasEmpty && positionPage) {
        // With the position page at index 2, inserting after it gives after = 2 and a new index of
        // 3; inserting before it gives after = 1 and index 2. A position page that is not in the
        // bar gives after = -1, so the new tab takes index 0.
        int32_t after = insertAfter ? position : position - 1;
        if (position < 0) after = -1;
        bar->tabs->Insert(tab, after, zone);
        index = after + 1;
    } else {
        bar->tabs->Append(tab, zone);
        // The count has not been raised yet, so it is the index of the tab just appended.
        index = bar->count;
    }
    SetShort(&bar->count, bar->count + 1, zone);
    // The current tab moves up only when the new tab lands at or before it.
    bool landsBefore;
    // With mainBar set and this owner option, the position page is compared with current instead
    // of the new tab's index. The results differ when inserting right before the current tab: with
    // current and position both 2 the new tab takes index 2 and current stays 2, so the new tab
    // becomes the current one. By the other rule current moves to 3 and stays with its page.
    auto* ownerControl = dynamic_cast<TKcControlWindow*>(bar->owner);
    if (mainBar && ownerControl && (ownerControl->options & 0x10000))
        landsBefore = position >= 0 && position < bar->current;
    else
        landsBefore = !wasEmpty && index <= bar->current;
    if (landsBefore && bar->current >= 0) SetShort(&bar->current, bar->current + 1, zone);
    TKTabMgrLayout(bar, true);
    TKTabMgrInvalidate(bar);
}

void TKTabMgrRenameTab(TKcTabMgr* bar, const char* name, TKcObject* page, uint16_t zone)
{
    int32_t i = TKTabMgrFindTab(bar, page);
    if (i < 0) return;
    TKTabRecord* tab = bar->Tab(i);
    LogRelayout(bar, zone);
    // Copied before the old name is released, so the caller may pass the tab's own name.
    char* copy = CopyName(name);
    if (zone == kTKUndoMode && !TKUndoIsSuspended()) {
        // The old name goes back on undo; the log frees whichever the tab no longer holds.
        TKUndoSavePointer(reinterpret_cast<void**>(&tab->name), zone);
        TKUndoFree(tab->name, zone);
        TKUndoLogAlloc(copy);
        tab->name = copy;
    } else {
        // No undo record refers to the old name in this branch, so it can be freed at once.
        TKMemFree(tab->name);
        tab->name = copy;
    }
    SetInt(&tab->width, 0, zone);
    TKTabMgrLayout(bar, true);
    TKTabMgrInvalidate(bar);
}

void TKTabMgrRemeasureTab(TKcTabMgr* bar, TKcObject* page)
{
    int32_t i = TKTabMgrFindTab(bar, page);
    if (i < 0) return;
    // There is no zone parameter here; the width reset is always offered to the undo log in undo
    // mode.
    SetInt(&bar->Tab(i)->width, 0, kTKUndoMode);
    TKTabMgrLayout(bar, true);
    TKTabMgrInvalidate(bar);
}

// Changes the record but does not lay out or repaint, so a caller can hide several tabs and lay
// out once afterwards. TKTabMgrShowHideTab does both for a single tab.
void TKTabMgrSetTabHidden(TKcTabMgr* bar, TKcObject* page, uint32_t hidden, uint16_t zone)
{
    int32_t i = TKTabMgrFindTab(bar, page);
    if (i < 0) return;
    TKTabRecord* tab = bar->Tab(i);
    LogRelayout(bar, zone);
    SetWord(&tab->tabFlags, hidden ? tab->tabFlags | kTKTabHidden : tab->tabFlags & ~kTKTabHidden, zone);
    // A tab being shown needs nothing more: hiding set its width to 0, which makes the next layout
    // measure it.
    if (!hidden) return;
    SetInt(&tab->x, 0, zone);
    SetInt(&tab->width, 0, zone);
    // A hidden tab may not stay current, and no neighbour is picked in its place; selecting
    // another one is left to the caller.
    if (bar->current == i) SetShort(&bar->current, kTKTabNone, zone);
}

void TKTabMgrShowHideTab(TKcTabMgr* bar, TKcObject* page, uint32_t hidden, uint16_t zone)
{
    TKTabMgrSetTabHidden(bar, page, hidden, zone);
    TKTabMgrLayout(bar, true);
    TKTabMgrInvalidate(bar);
}

void TKTabMgrDeleteTab(TKcTabMgr* bar, TKcObject* page, uint16_t zone)
{
    int32_t i = TKTabMgrFindTab(bar, page);
    if (i < 0) return;
    LogRelayout(bar, zone);
    // Taken before the count drops. With four tabs and current 2, deleting tab 0 moves current to
    // 1. Deleting tab 2 leaves current at 2, which now names the former tab 3. If current is 3,
    // deleting tab 3 sets kTKTabNone because nothing follows it.
    bool wasLast = i == bar->count - 1;
    bar->tabs->DeleteRange(i, 1, zone);
    SetShort(&bar->count, bar->count - 1, zone);
    // Only the deletion of the current tab leaves the bar without one.
    if (bar->current > i)
        SetShort(&bar->current, bar->current - 1, zone);
    else if (bar->current == i && wasLast)
        SetShort(&bar->current, kTKTabNone, zone);
    TKTabMgrLayout(bar, true);
    TKTabMgrInvalidate(bar);
}

void TKTabMgrDeleteAll(TKcTabMgr* bar, uint16_t zone)
{
    LogRelayout(bar, zone);
    // Goes from the end so that the indices still to be deleted do not shift.
    for (int32_t i = bar->count - 1; i >= 0; i--) bar->tabs->DeleteRange(i, 1, zone);
    SetShort(&bar->count, 0, zone);
    // Back to 0 as in a new bar, not kTKTabNone, so the first tab inserted afterwards is the
    // current one.
    SetShort(&bar->current, 0, zone);
    TKTabMgrLayout(bar, true);
    TKTabMgrInvalidate(bar);
}

// Moves the index without telling the owner. Presses take the other way: they send a notice and
// leave current alone.
void TKTabMgrSelectTab(TKcTabMgr* bar, TKcObject* page, uint16_t zone)
{
    int32_t i = TKTabMgrFindTab(bar, page);
    if (i < 0) return;
    int32_t old = bar->current;
    LogRelayout(bar, zone);
    SetShort(&bar->current, i, zone);
    TKTabMgrLayout(bar, true);
    TKTabMgrInvalidateTab(bar, old);
    TKTabMgrInvalidateTab(bar, i);
}

void TKTabMgrSetTabColour(TKcTabMgr* bar, TKcObject* page, uint32_t colour, uint16_t zone)
{
    int32_t i = TKTabMgrFindTab(bar, page);
    if (i < 0) return;
    TKTabRecord* tab = bar->Tab(i);
    if (colour == kTKPaletteNoColour) {
        // The stored colour and label colour stay behind; they count only while kTKTabColoured is
        // set.
        SetWord(&tab->tabFlags, tab->tabFlags & ~kTKTabColoured, zone);
    } else {
        SetWord(&tab->tabFlags, tab->tabFlags | kTKTabColoured, zone);
        SetWord(&tab->colour, colour, zone);
        // A dark face gets label entry 223, another face the no-colour entry. If that entry
        // resolves to the same colour as the face, the label would vanish, so 159 replaces it.
        // Resolved colours are compared because different palette entries can hold the same one.
        uint32_t label = TKTabMgrColourIsDark(bar, colour) ? 223 : kTKPaletteNoColour;
        if (WGLGetColorRef(bar->context, label) == WGLGetColorRef(bar->context, colour)) label = 159;
        SetWord(&tab->labelColour, label, zone);
    }
    TKTabMgrInvalidateTab(bar, i);
}

int32_t TKTabMgrSetTabMarked(TKcTabMgr* bar, TKcObject* page, uint32_t on, uint16_t zone)
{
    int32_t i = TKTabMgrFindTab(bar, page);
    if (i < 0) return -1;
    TKTabRecord* tab = bar->Tab(i);
    SetWord(&tab->tabFlags, on ? tab->tabFlags | kTKTabMarked : tab->tabFlags & ~kTKTabMarked, zone);
    TKTabMgrInvalidateTab(bar, i);
    return 0;
}

// The end index is exclusive. With six tabs, first at 1 and end 4, switching on makes tabs 1 to 3
// the group and takes 0, 4 and 5 out of it; switching off clears 1 to 3 and leaves the others as
// they are.
void TKTabMgrSetGroupRange(TKcTabMgr* bar, TKcObject* firstPage, int32_t end, uint32_t on, uint16_t zone)
{
    int32_t first = TKTabMgrFindTab(bar, firstPage);
    if (first < 0) return;
    LogRelayout(bar, zone);
    auto treat = [&](int32_t i, bool member) {
        TKTabRecord* tab = bar->Tab(i);
        SetWord(&tab->tabFlags, member ? tab->tabFlags | kTKTabGroup : tab->tabFlags & ~kTKTabGroup, zone);
        // Measuring depends on the tab flags, so a width taken with the old group bit cannot be
        // kept.
        SetInt(&tab->width, 0, zone);
    };
    for (int32_t i = 0; i < bar->count; i++) {
        bool inside = i >= first && i < end;
        if (on)
            treat(i, inside);
        else if (inside)
            treat(i, false);
    }
    TKTabMgrLayout(bar, false);
    TKTabMgrInvalidate(bar);
}

// Reports the first unbroken run, with last inclusive, unlike the end passed to
// TKTabMgrSetGroupRange. Group bits on tabs 1, 2 and 4 give 1 and 2. Without a group both are -1
// and the result is 0.
uint32_t TKTabMgrGetGroupRange(TKcTabMgr* bar, int32_t* first, int32_t* last)
{
    *first = *last = -1;
    for (int32_t i = 0; i < bar->count; i++) {
        if (!(bar->Tab(i)->tabFlags & kTKTabGroup)) {
            if (*first >= 0) break;
            continue;
        }
        if (*first < 0) *first = i;
        *last = i;
    }
    return *first >= 0;
}

void TKTabMgrRelayout(TKcTabMgr* bar, uint16_t zone)
{
    LogRelayout(bar, zone);
    TKTabMgrLayout(bar, true);
    TKTabMgrInvalidate(bar);
}

void TKTabMgrSetRedraw(TKcTabMgr* bar, uint32_t on)
{
    bar->redraw = on;
    // Runs after the switch is set, so turning redraw on repaints whatever changed while it was
    // off.
    TKTabMgrInvalidate(bar);
}

void TKTabMgrApplyColours(TKcTabMgr* bar)
{
    WSMHANDLE m = bar->styleManager;
    auto set = [&](TKTabElement e, uint16_t attribute, intptr_t value) {
        WSMID id = bar->elements[e];
        // Setting an attribute may give the element another id; it must be stored back or the bar
        // would go on drawing with the old one.
        WSMElemSet(m, &id, attribute, value, 1);
        bar->elements[e] = id;
    };
    for (TKTabElement e : {kTKTabLabel, kTKTabEditLabel, kTKTabCurrent, kTKTabGroupLabel, kTKTabGroupCurrent})
        set(e, 14, WGL_COLOR_BUTTONTEXT);
    set(kTKTabBackground, 23, WGL_COLOR_FACE);
    bar->arrows->background = WGL_COLOR_FACE;
    set(kTKTabFace, 18, WGL_COLOR_FACE);
    set(kTKTabFace, 22, WGL_COLOR_FACE);
    set(kTKTabHighlight, 18, WGL_COLOR_HIGHLIGHT);
    set(kTKTabShadow, 18, WGL_COLOR_SHADOW);
    set(kTKTabShadow, 22, WGL_COLOR_SHADOW);
    set(kTKTabBox0, 18, WGL_COLOR_BUTTONTEXT);
    set(kTKTabBox0, 22,
        TKTabMgrColourIsDark(bar, WGL_COLOR_BUTTONTEXT) ? WGL_COLOR_HIGHLIGHT : WGL_COLOR_SHADOW);
}

uint32_t TKcTabMgr::OnNotice(TKEventRecord* event)
{
    if (event->notice.data == kTKNoticeSystemColors) {
        TKTabMgrApplyColours(this);
        TKTabMgrInvalidate(this);
        return 1;
    }
    return TKcControlWindow::OnNotice(event);
}

// --- Buttons ---

TKTabButton::TKTabButton(TKcTabMgr* bar, TKcObject* buttonObject, const char* label, uint16_t buttonId,
                         uint32_t pixmapId, uint16_t mode)
    : TKcItemWindow(kTKStyleVisible, pixmapId ? kTKItemPixmapFace | kTKItemPixmapCentred : 0, bar, bar, 0, 1,
                    0, bar->baseline - 1, label, mode | kTKModeBase),
      object(buttonObject)
{
    classTag = "TabB";
    SetId(buttonId);
    if (pixmapId) {
        pixmap = TKLoadResPixmap(pixmapId, 0, 0);
        Resize(32, bar->baseline - 1, 0);
    } else {
        // Has to precede the Resize, which takes the button's width from textWidth.
        TKControlMeasureText(this, context);
        Resize(textWidth + 4, bar->baseline - 1, 0);
    }
    TKConstructed(this, mode);
}

uint32_t TKTabButton::OnDragEnter(TKEventRecord*)
{
    auto* bar = static_cast<TKcTabMgr*>(parent);
    // Worked out afresh at each drag enter: the button is disabled while a tab of this bar is
    // being dragged and enabled for other drags.
    enabled = bar->draggedPage ? 0 : 1;
    return 1;
}

void TKTabMgrAddButton(TKcTabMgr* bar, TKcObject* object, const char* text, uint16_t id, uint32_t slot,
                       uint32_t pixmap, uint16_t zone)
{
    // Slots count from 1 and index buttons[slot - 1], so anything outside 1 to 3 throws before a
    // button is made.
    if (slot < 1 || slot > 3) TKThrow(kTKErrBadArgument);
    auto* button = new (kTKAllocUnmanaged, kTKGeneralPool) TKTabButton(bar, object, text, id, pixmap, 0);
    bar->buttons[slot - 1] = button;
    TKUndoSaveShort(&bar->buttonCount, zone);
    bar->buttonCount++;
    TKTabMgrLayoutButtons(bar);
}
