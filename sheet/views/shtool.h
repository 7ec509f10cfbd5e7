// The SHEET tool object: its class factory (worksheets, their view data, ranges, the
// document's display database and the frames' edit consoles by class id), what all worksheet views share (the cursor
// table, the outline pixmaps, the worksheet view activated last, the edit target of an entry
// in progress) and the edit-line host part through which the edit line reads the active
// selection.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkvalue.h"
#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32gdi.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shmenustates.h"
#include "sheet/views/shpanelfollow.h"

#include <array>
#include <cstdint>

class SHcMVDS;

inline constexpr size_t kSHCursorCount = 17;
inline constexpr size_t kSHPixmapCount = 9;
inline constexpr size_t kSHNameTextBytes = 284;  // a selection's name text: 283 characters

class SheetToolBase;

// The host of the edit line (trait 0x1008800): the active worksheet selection as the
// navigator shows it, the range names of its list, the texts that lists hand to the entry in
// progress, and the edit target of that entry.
// Kinds of access to the edit line's properties.
enum : uint32_t { kSHLineRead = 16, kSHLineWrite = 32, kSHLineList = 64 };

class SHcEditLineHost {
public:
    explicit SHcEditLineHost(SheetToolBase* tool) : tool_(tool) {}
    virtual ~SHcEditLineHost() = default;
    virtual void* CastTo(TKClassId id);  // back to the tool
    // The properties 0x1008800 to 0x1008804 (the access kinds above); other ids
    // and kinds do nothing. Writing 0x1008800 to 0x1008802 puts the text at the entry's caret;
    // 0x1008800's list is the range names of the active selection's document (owned by the
    // value); 0x1008803 is the flag that the @function popup sets before it opens the list.
    virtual void Access(uintptr_t argument, TKValue* value, uint32_t id, uint32_t kind);
    virtual TKcObject* EditTarget();

    uint32_t listFromPopup = 0;

private:
    SheetToolBase* tool_;
};

class SheetToolBase : public TKcTool, public TKcLinkIface {
public:
    // The tool over its module; the first tool made fills the shared cursor table.
    SheetToolBase(uint32_t module, uint16_t mode);
    ~SheetToolBase() override;  // tells its listeners it goes (kSHNoticeToolGone)

    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return nullptr; }
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;  // null at this level

    // Stores the view as the tool's active sheet view, posting kSHNoticeActiveSheetView on a change.
    void SetActiveSheetView(TKcObject* view);

    TKcList list;
    SHcEditLineHost editLineHost{this};
    SHcMenuStates menuStates{this};  // the menu states of the active view's selection
    SHcPanelFollow panelFollow{this};  // a shown property panel shows the active view's selection
    TKcObject* activeSheetView = nullptr;
    TKcObject* editTarget = nullptr;  // the edit field holding an entry
    TKcObject* helperView = nullptr;
    uint32_t pointingMark = 0;  // the entry controller's: set while a cell is pointed at
    uint32_t trackingWord = 0;
};

class SheetTool final : public SheetToolBase {
public:
    SheetTool(uint32_t module, uint16_t mode);
    ~SheetTool() override;  // destroys the pixmaps that were loaded

    // The worksheet (of the engine document that owner belongs to), its view data, a range,
    // the document's display database, a frame's edit console (the attach object is the
    // frame's TKBarCreation record); null for any other id.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;

    std::array<WGLHPIXMAP, kSHPixmapCount> pixmaps{};
};

// The tool's entry, exported by name as SHEETToolCt: the new tool, or null.
TKcTool* SHEETToolCt(uint32_t module);
// The tool the SHEET tool id names in the application's registry (loading it), or null.
SheetToolBase* SHGetSheetTool();

// The shared cursor table: 0 the arrow, 1 to 15 the framework's cursors of the panes, 16 the
// wait cursor. Filled once, by the first tool made; never freed.
const std::array<HCURSOR, kSHCursorCount>& SHCursorTable();
void SHFillCursorTable();  // skipped while the first entry is set

// SHLoadPixmaps: the nine outline pixmaps from the framework tool's resources (its code module
// without a separate one); a failed load leaves its handle 0.
void SHLoadPixmaps(SheetTool* tool);

// SHSetActiveSheetView: with on, the view becomes the worksheet's and the tool's active sheet
// view; without, a view that is the worksheet's active view is cleared there and in the tool.
void SHSetActiveSheetView(SHcMVDS* worksheet, TKcObject* view, bool on);

// SHViewFocusCallback: kind 4 only; the modal count rises when the focus is lost (low byte 0,
// byte 2 set) and falls when it is gained (low byte set, byte 2 0). Always 0.
uint32_t SHViewFocusCallback(TKcObject* window, uint32_t kind, uint32_t state);
