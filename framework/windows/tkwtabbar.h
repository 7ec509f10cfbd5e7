// The sheet tab bar (TKcTabMgr): one folder tab per page of a book, drawn with the style
// manager's elements, scrolled by its arrow control when the tabs do not fit, with the tab
// records, the buttons at its right end, the notices it gives its owner (pressed, extended,
// context, renamed in place, dragged), and the drag of a tab that moves or copies its page.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tktask.h"
#include "framework/windows/tkwitems.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class TKcTabMgr;

inline constexpr uint32_t kTKPaletteNoColour = 95;
inline constexpr int16_t kTKTabNone = -2;
inline constexpr uint32_t kTKTabNameBytes = 15;  // the longest name the book gives a page
// Commands a dropped page runs: copy, move; their first argument says before or after.
inline constexpr uint32_t kTKDropBefore = 256;
inline constexpr uint32_t kTKDropAfter = 257;

// Tab flag bits.
enum : uint32_t { kTKTabHidden = 0x1, kTKTabMarked = 0x2, kTKTabColoured = 0x4, kTKTabGroup = 0x8 };

// Actions the bar tells its owner (the class field of its notice, value 2048).
enum : uint32_t {
    kTKTabPressed = 1,
    kTKTabExtend = 3,
    kTKTabToggle = 4,
    kTKTabContext = 5,
    kTKTabForeignOver = 6,
    kTKTabDragStarted = 7,
    kTKTabRename = 8,
    kTKTabHover = 9,
};
inline constexpr uint16_t kTKTabNoticeValue = 2048;

// Drag states of the bar.
enum : uint8_t { kTKTabDragNone = 0, kTKTabDragArmed = 1, kTKTabDragPage = 2, kTKTabDragForeign = 3 };
// States of the arrow control.
enum : uint8_t { kTKArrowsDisabled = 0, kTKArrowsEnabled = 1, kTKArrowsBack = 2, kTKArrowsForward = 3 };

// The style elements of the bar, in the order they are made.
enum TKTabElement : uint8_t {
    kTKTabLabel,
    kTKTabEditLabel,
    kTKTabLabelDark,
    kTKTabLabelLight,
    kTKTabCurrent,
    kTKTabCurrentDark,
    kTKTabCurrentLight,
    kTKTabGroupLabel,
    kTKTabGroupDark,
    kTKTabGroupLight,
    kTKTabGroupCurrent,
    kTKTabGroupCurrentDark,
    kTKTabGroupCurrentLight,
    kTKTabFace,
    kTKTabEditBackground,
    kTKTabBox0,
    kTKTabBox1,
    kTKTabBox2,
    kTKTabShadow,
    kTKTabDarkLine,
    kTKTabBackground,
    kTKTabHighlight,
    kTKTabElementCount,
};

// One tab: the page it stands for (not owned; the key of every lookup) and its own copy of
// the page's name.
class TKTabRecord : public TKcBasicObject {
public:
    TKTabRecord(const char* name, TKcObject* page);
    ~TKTabRecord() override;  // frees the name
    uint16_t kind = 1;
    char* name = nullptr;  // general pool
    int32_t x = 0;  // bar coordinates, scroll offset included
    int32_t width = 0;  // 0: measured again at the next layout
    TKcObject* page;
    uint32_t tabFlags = 0;
    uint32_t colour = kTKPaletteNoColour;
    uint32_t labelColour = kTKPaletteNoColour;
};

// What a notice hands the owner about a tab; the rename adds the field it edits in.
struct TKTabEventData {
    TKcObject* page;
    uint16_t afterAnchor;
    WGLRECT edit;
    uint16_t editBackground;
    uint16_t editLabel;
    TKcTabMgr* bar;
};

// The arrow control: one 21 x 21 square, the back arrow above its rising diagonal.
class TKTabScrollArrows : public TKcBasicObject {
public:
    TKTabScrollArrows() : TKcBasicObject(kTKModeBase) { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override;  // itself for 0 only
    uint8_t arrowState = kTKArrowsDisabled;
    uint32_t background = 240;
    uint32_t showState = 1;  // 0: drawn enabled whatever the state
};

// A push button at the bar's right end: a text, or a pixmap 32 wide.
class TKTabButton : public TKcItemWindow {
public:
    TKTabButton(TKcTabMgr* bar, TKcObject* object, const char* text, uint16_t id, uint32_t pixmap,
                uint16_t mode);
    uint32_t OnDragEnter(TKEventRecord* event) override;
    TKcObject* object;
    uint32_t enabled = 1;
};

class TKcTabMgr : public TKcControlWindow {
public:
    // TKTabMgrCtor: style | 0x810, the elements of the style manager, the height from the
    // label font, the arrows and the shared pixmaps and cursors.
    TKcTabMgr(uint32_t style, TKcWindow* owner, TKcWindow* parent, int32_t x, int32_t y, int32_t width,
              int32_t height, uint16_t mode);
    ~TKcTabMgr() override;

    void* CastTo(TKClassId id) override;
    uint32_t OnKey(TKEventRecord* event) override;
    uint32_t OnMouseDown(TKEventRecord* event) override;
    uint32_t OnMouseUp(TKEventRecord* event) override;
    uint32_t OnMouseMove(TKEventRecord* event) override;
    uint32_t OnDoubleClick(TKEventRecord* event) override;
    uint32_t OnFrameChange(TKEventRecord* event) override;
    uint32_t OnEvent1024(TKEventRecord* event) override;  // to the owner unchanged
    uint32_t OnNotice(TKEventRecord* event) override;  // the system colours changed
    uint32_t OnPaint(TKEventRecord* event) override;
    uint32_t GetEventRect(TKEventRecord* event) override;  // tab n - 1 for item n
    uint32_t OnDragEnter(TKEventRecord* event) override;
    uint32_t OnDragOver(TKEventRecord* event) override;
    uint32_t OnDrop(TKEventRecord* event) override;
    uint32_t OnDragLeave(TKEventRecord* event) override;
    uint32_t AcceptsClass(TKClassId id) override;  // any class

    TKTabRecord* Tab(int32_t index) const { return static_cast<TKTabRecord*>(tabs->At(index)); }

    TKcPtrArray* tabs;
    int16_t count = 0;
    uint16_t buttonCount = 0;
    int16_t current = 0;
    int16_t anchor = 0;
    uint16_t elements[kTKTabElementCount] = {};
    WSMHANDLE styleManager = 0;
    int32_t barWidth = 0;
    int32_t barHeight = 0;
    int32_t faceTop = 0;
    int32_t baseline = 0;
    int32_t tabAreaRight = 0;
    int32_t contentEnd = 0;
    int32_t scrollOffset = 0;
    int32_t minTabWidth = 0;
    int32_t arrowX = 0;
    uint8_t dragState = kTKTabDragNone;
    int32_t dragIndex = 0;
    TKcObject* draggedPage = nullptr;  // the page of the tab being dragged, or null
    TKTabButton* buttons[3] = {};  // operation 1 the rightmost
    TKTabScrollArrows* arrows;
    TKcTask* scrollTask = nullptr;
    int32_t scrollStep = 0;  // pixels the running task scrolls by (back positive)
    bool scrollPaused = false;
    uint32_t redraw = 1;
};

// --- Operations on the tab list (zone 0x2000 records undo information) ---
int32_t TKTabMgrFindTab(TKcTabMgr* bar, TKcObject* page);  // the tab's index, or -1
void TKTabMgrAddButton(TKcTabMgr* bar, TKcObject* object, const char* text, uint16_t id, uint32_t slot,
                       uint32_t pixmap, uint16_t zone);
void TKTabMgrInsertTab(TKcTabMgr* bar, uint32_t insertAfter, uint32_t mainBar, const char* name,
                       TKcObject* page, TKcObject* position, uint16_t zone);
void TKTabMgrRenameTab(TKcTabMgr* bar, const char* name, TKcObject* page, uint16_t zone);
void TKTabMgrRemeasureTab(TKcTabMgr* bar, TKcObject* page);
void TKTabMgrSetTabHidden(TKcTabMgr* bar, TKcObject* page, uint32_t hidden, uint16_t zone);
void TKTabMgrShowHideTab(TKcTabMgr* bar, TKcObject* page, uint32_t hidden, uint16_t zone);
void TKTabMgrDeleteTab(TKcTabMgr* bar, TKcObject* page, uint16_t zone);
void TKTabMgrDeleteAll(TKcTabMgr* bar, uint16_t zone);
void TKTabMgrSelectTab(TKcTabMgr* bar, TKcObject* page, uint16_t zone);
void TKTabMgrSetTabColour(TKcTabMgr* bar, TKcObject* page, uint32_t colour, uint16_t zone);
int32_t TKTabMgrSetTabMarked(TKcTabMgr* bar, TKcObject* page, uint32_t on,
                             uint16_t zone);  // -1 without a tab
void TKTabMgrSetGroupRange(TKcTabMgr* bar, TKcObject* first, int32_t end, uint32_t on, uint16_t zone);
uint32_t TKTabMgrGetGroupRange(TKcTabMgr* bar, int32_t* first, int32_t* last);
void TKTabMgrRelayout(TKcTabMgr* bar, uint16_t zone);
void TKTabMgrSetRedraw(TKcTabMgr* bar, uint32_t on);
// The drop marker and the drop of a dragged page (kind 1 copy, 2 move).
void TKTabMgrShowDropMark(TKcTabMgr* bar, int32_t x);
void TKTabMgrMoveDropMark(TKcTabMgr* bar, int32_t x);
void TKTabMgrHideDropMark(TKcTabMgr* bar);
void TKTabMgrDrop(TKcTabMgr* bar, uint32_t kind);

// --- Layout, geometry and drawing ---
void TKTabMgrLayout(TKcTabMgr* bar, bool keepCurrentVisible);
void TKTabMgrLayoutButtons(TKcTabMgr* bar);
void TKTabMgrInvalidate(TKcTabMgr* bar);  // the whole bar, while the redraw switch is on
void TKTabMgrInvalidateTab(TKcTabMgr* bar, int32_t index);
int32_t TKTabMgrHitTest(TKcTabMgr* bar, int32_t x);  // the tab under x, or -1
int32_t TKTabMgrDropPosition(TKcTabMgr* bar, int32_t x);  // 0..count
int32_t TKTabMgrMeasure(TKcTabMgr* bar, WGLHCTX context, const char* name, uint32_t tabFlags);
uint32_t TKTabMgrFaceClass(TKcTabMgr* bar, const TKTabRecord* tab);  // 0 own colour none, 1 dark, 2 light
bool TKTabMgrColourIsDark(TKcTabMgr* bar, uint32_t colour);
void TKTabMgrPaint(TKcTabMgr* bar, WGLHCTX context, const WGLRECT* invalid);
void TKTabMgrDrawMarker(TKcTabMgr* bar, WGLHCTX context, int32_t position);
void TKTabMgrApplyColours(TKcTabMgr* bar);  // the system colours into the elements
// Scrolls the tabs by d pixels (back positive); false when refused at a limit.
bool TKTabMgrScroll(TKcTabMgr* bar, int32_t d);
// Makes the rename data of a tab (widened for 15 characters first).
void TKTabMgrRenameData(TKcTabMgr* bar, int32_t index, TKTabEventData* data);
// The notice to the owner: value 2048, the action in the class field.
void TKTabMgrNotify(TKcTabMgr* bar, uint32_t action, TKTabEventData* data);
