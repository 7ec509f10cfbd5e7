// The edit console of a frame as the worksheet views make it: the address box that names the
// current selection, the names, functions, cancel and confirm buttons, the contents box that
// shows the current cell's contents and the contents editor that floats over it while an entry
// is typed there. One per frame, made by the SHEET tool's factory when the frame builds its
// bars; it follows whichever worksheet view is active.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/windows/tkweditconsole.h"

#include <cstdint>

class SheetToolBase;
class TDcConsoleField;
class TKcEdit;

// Window ids of the console's children.
enum : uint16_t {
    kSHConsoleAddressId = 501,
    kSHConsoleNamesId = 502,
    kSHConsoleFunctionsId = 503,
    kSHConsoleCancelId = 504,
    kSHConsoleConfirmId = 505,
    kSHConsoleContentsId = 506,
};
// Bits of the suspension word.
enum : uint32_t {
    kSHConsoleSuspended = 0x01,
    kSHConsoleSelfDisabled = 0x02,
    kSHConsoleContentsDisabled = 0x04,
    kSHConsoleFunctionsDisabled = 0x08,
    kSHConsoleNamesDisabled = 0x10,
};
inline constexpr uint32_t kSHErrNoRangeNames = 0x8006C117;
inline constexpr uint32_t kSHConsoleAddressBytes = 33;

// The buttons in their order.
enum : uint32_t { kSHButtonNames = 0, kSHButtonFunctions = 1, kSHButtonCancel = 2, kSHButtonConfirm = 3 };

class SHcEditConsole final : public TDcEditConsole {
public:
    // The creation record's frame state, frame and frame window; the tool that made it. Builds
    // the seven children at their places and listens to the tool and the application.
    SHcEditConsole(const TKBarCreation& creation, SheetToolBase* tool, uint16_t mode);
    ~SHcEditConsole() override;  // an entry in the contents box is cancelled first

    void Save(TKArchiveRecord*) override {}
    TKcObject* GetNamedObject() override { return nullptr; }
    TKClassId GetClassId() override { return 0; }
    uint32_t GetOleClassTag() override { return 0; }
    TKcWindow* GetFocusDelegate() override;
    uint32_t SetFocusDelegate(TKcWindow* child) override;  // the contents box and the console only
    void Show(uint32_t on) override;  // and lays out again when shown
    uint32_t OnMouseDown(TKEventRecord* event) override;  // the focus goes back where it was
    uint32_t OnFocus(TKEventRecord* event) override;
    uint32_t OnNotice(TKEventRecord* event) override;  // the buttons and the editor's growth

    // The frame-bar operations.
    void FrameModeChanged(uint32_t mode, bool on) override;
    void FrameActivated() override;  // refreshes a visible console
    void RefreshBar(uint32_t notice) override;  // the address and contents boxes
    void ClaimedBorder(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) override;
    void LayOut() override;  // fits the console to the frame's client width
    void Command(uint32_t n);  // 1 shows, 2 hides, 3 repaints at once
    int32_t BarHeight();  // 0 while hidden
    void Abandon();  // cancels an entry in the contents editor

    // Whether the contents editor is placed over the contents box (an edit is running there).
    bool Editing() const;
    // The console is busy while the tool has no edit target and the frame shows mode 5 or 23.
    bool Busy();
    // The names (13120) or functions (13121) popup below its button, over the tool's edit line.
    void ShowList(uint32_t popupId);
    // Refits the contents editor to its text, with the width of one "W" to spare when asked.
    void FitEditor(bool spare);

    // The tool's notices and the application's colour change.
    class Listener final : public TKcListenIface {
    public:
        explicit Listener(SHcEditConsole* console) : console(console) {}
        TKcObject* GetNamedObject() override { return console; }
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
        SHcEditConsole* console;
    };

    Listener listener{this};
    SheetToolBase* tool;
    TKcEdit* addressBox = nullptr;
    TDcConsoleField* contentsBox = nullptr;
    TDcConsoleField* contentsEditor = nullptr;
    int32_t frameWidth = 0;
    int32_t barHeight = 0;
    TKcWindow* activeChild = nullptr;
    TKcWindow* focusToRestore = nullptr;
    TKcWindow* focusWhileBusy = nullptr;
    HWND focusHost = 0;  // the native window of both, through which one gone since is noticed
    const char* pendingText = nullptr;
    uint32_t popupRunning = 0;
    uint32_t suspension = 0;
};

// SHViewBuildControls: the console's children at their layout's places: the address box
// (501), the four buttons (502 to 505) with the tool's bitmaps 1644 to 1647, and the contents
// box and the floating contents editor (both 506), the editor owned natively by the frame.
// When one cannot be made, those made before it go and the error is raised.
void SHViewBuildControls(SHcEditConsole* console);
// The console's layout for its font's cell: the children's rectangles and the bar height.
void SHConsoleLayout(SHcEditConsole* console, int32_t cellWidth, int32_t cellHeight);
// The buttons for a frame mode going on or off.
void SHConsoleModeButtons(SHcEditConsole* console, uint32_t mode, bool on);
// The contents of the console's current cell into its contents box, or the cell pointer's
// address into its address box while a cell-pointer key repeats.
void SHConsoleRefresh(SHcEditConsole* console, uint32_t notice);
// The console of the frame state of the object's top-level window, or null.
SHcEditConsole* SHConsoleOf(TKcObject* object);

// TDConsoleSuspend (ordinal 2953): disables the console and the boxes and buttons that are
// enabled, recording which; TDConsoleResume (ordinal 2933) enables again what it disabled.
void TDConsoleSuspend(SHcEditConsole* console);
void TDConsoleResume(SHcEditConsole* console);
// TDEditSetReadOnly (ordinal 3208): the edit control made read-only (and disabled) or editable
// (and enabled) when it is not so already.
void TDEditSetReadOnly(TKcEdit* edit, uint32_t on);
