// The edit console (TDcEditConsole): the bar of a frame that holds the sheet's edit line, a
// dialog window that is also one of its frame's bars. Its construction, layout and children
// are the worksheet views'; here are its native window under the frame, moving with its
// floating edit window, showing as a bar, painting its background and frames, and its default
// colours. Also the event handler that the sheet edit windows put before the edit control's.
#pragma once

#include "framework/ids/ids.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwedit.h"
#include "framework/windows/tkwframestate.h"

#include <cstdint>

class TKcStateMachine;

inline constexpr uint16_t kTKEditConsoleId = 507;

// A layout rectangle in the console's client coordinates.
struct TKLayoutRect {
    int32_t x, y, width, height;
};

class TDcEditConsole : public TKcNewDialog {
public:
    // The console's bar part (traits 0x01FC5800 and 0x01FC2400): what the frame asks of its
    // bars goes to the console's frame-bar operations.
    class Bar final : public TKcBar {
    public:
        Bar(const TKBarCreation& creation, TDcEditConsole* console);
        void* CastTo(TKClassId id) override;
        void ModeChanged(uint32_t mode, bool on) override;
        void SourceChanged(TKcWindow* frameWindow, TKcSafeObj* source) override;
        void Enable(uint32_t on) override;  // the bar's disabled bit and the console's window
        void Refresh() override;
        void UpdateStates(TKcObject* changed) override;
        void SpaceUsed(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) override;
        void FrameSized() override;  // the console lays out again
        void Discard() override;  // the console goes, with its bar part
        TDcEditConsole* console;
    };

    // Dialog 507 with an empty title, style flags 0x87, the SHEET tool's face and 9 points in
    // China, Korea and Taiwan, else 10; the bar part on the frame; the seven styles.
    TDcEditConsole(const TKBarCreation& creation, const char* faceName, uint16_t mode);
    ~TDcEditConsole() override;
    void* CastTo(TKClassId id) override;
    uint32_t CreateHandle() override;  // under the frame's native window
    void Move(int32_t x, int32_t y, uint32_t flags) override;  // the floating edit window follows
    void Show(uint32_t on) override;  // the bar's shown value, menu item and edit sizes follow
    uint32_t OnPaint(TKEventRecord* event) override;
    virtual void PaintFrames(WGLHCTX context);
    virtual void ApplyDefaultColours();
    // The frame-bar operations; the bar base's answers here (nothing, no space claimed).
    virtual void FrameModeChanged(uint32_t mode, bool on);
    virtual void FrameActivated();
    virtual void LayOut();  // fits the console to the frame's client
    virtual void RefreshBar(uint32_t notice);  // notice 0: a plain refresh
    virtual void ClaimedBorder(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);

    Bar bar;
    TKcWindow* leftField = nullptr;  // the views' children, laid out by them
    TKcWindow* buttons[4] = {};
    TKcWindow* inBarEdit = nullptr;
    TKcWindow* floatingEdit = nullptr;
    TKLayoutRect leftRect{}, buttonRects[4]{}, inBarRect{}, floatingRect{};
    WSMID background = 8192, floatingBackground = 8192, lineA = 4097, lineB = 16384;
    WSMID inBarText = 0, floatingText = 0, leftText = 0;
};

// The frame's edit console, made by the tool that owns its class for the frame's creation
// record of its bars (it joins the state's bars) and shown as the bar's preference says; null
// when no tool makes one.
TDcEditConsole* TKFrameCreateEditConsole(TKcFrameState* state);

// What a sheet edit window asks of the worksheet view it edits for; the views answer it.
class TKSheetEditView {
public:
    virtual TKcWindow* ViewWindow() = 0;  // the view's window, which its events are delivered to
    virtual uint32_t EntryMode() = 0;  // the view's entry-mode word
    // Starts the view's tracking with its pending object at its current cell (no callbacks,
    // no capture).
    virtual void BeginTracking() = 0;
    virtual void TellViewsCurrentCell() = 0;  // its worksheet's views told its current cell
    virtual void SetViewValue(uint32_t value) = 0;

protected:
    ~TKSheetEditView() = default;
};

// The sheet edit windows: edit controls of the worksheet views with an input state machine of
// their own; the views answer their view, focus window and end of edit.
class TKcSheetEditWindow : public TKcEdit {
public:
    using TKcEdit::TKcEdit;
    virtual TKSheetEditView* EditView();  // the worksheet view it edits for, or null
    virtual TKcWindow* FocusWindow();  // the window that takes the focus when an edit ends
    virtual void EndOfEdit();
    TKcStateMachine* machine = nullptr;
};

// Action bits of the sheet edit windows' state table.
enum : uint32_t { kTKEditActDeliver = 0x1, kTKEditActFocus = 0x2, kTKEditActGoTo = 0x4 };
// The sheet edit windows' handler: the state machine first, the edit control's default for
// the kind when it does not take the event, then the actions it asks for. Enter moves on as
// the preference TabReturnKeyMovement says (257 when it is not set): 256 turns it into the
// down key, other values other than 257 hand the view a key release after the character.
uint32_t SHEditWindowEvent(TKcSheetEditWindow* window, TKEventRecord* event);
