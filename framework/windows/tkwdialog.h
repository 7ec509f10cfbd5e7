// Dialogs: the dialog window (TKcNewDialog) and the application's dialog base (UIMScDialog)
// with its item value array, modal loop, end code, deferred deletion and commands. The
// controls of a dialog live in the dialog and panel component (tkwdlgiface.h); the dialog
// is the window with a system handle they sit in, plus the interface part they address.
#pragma once

#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwdlgiface.h"
#include "framework/windows/tkwsys.h"

#include <cstdint>
#include <vector>

class TKcEventTask;

inline constexpr uint16_t kTKDialogClassIndex = 17;  // "TeskPanel"

// Dialog style flags.
enum : uint16_t {
    kTKDlgChild = 0x0001,
    kTKDlgColourMode = 0x0002,
    kTKDlgNotBold = 0x0004,
    kTKDlgCaptionedPopup = 0x0008,
    kTKDlgDialogUnits = 0x0010,  // the size is in dialog units, the position is not set
    kTKDlgModal = 0x0020,
    kTKDlgTopmost = 0x0040,
    kTKDlgLateHandle = 0x0080,  // the derived class calls TKDlgFinishCreate
    kTKDlgDeleteAtOnce = 0x0100,
    kTKDlgMinimizeBox = 0x0200,
    kTKDlgNoMinimizeBox = 0x0400,
    kTKDlgUncounted = 0x0800,  // modal without counting in the modal counter
    kTKDlgNoSystemMenu = 0x1000,
};

// Flags of UIMScDialog.
enum : uint32_t {
    kTKDlgSelfEnding = 0x01,
    kTKDlgContext1 = 0x02,
    kTKDlgContext2 = 0x04,
    kTKDlgHasText = 0x08,
    kTKDlgOwnsValues = 0x10,
    kTKDlgFrameModeOn = 0x20,
};

inline constexpr uint8_t kTKFrameModeNone = 25;
inline constexpr uint8_t kTKFrameModeDefault = 0xFF;
inline constexpr uint16_t kTKEndCodeNone = 0xFFFF;
inline constexpr uint32_t kTKDialogTitleBytes = 512;
// Bits of a dialog's placement flags.
enum : uint8_t { kTKDlgXGiven = 0x02, kTKDlgYGiven = 0x04, kTKDlgTitleFetched = 0x08 };
inline constexpr uint32_t kTKDialogTextBytes = 513;
// The system close notice: value 128 with class bit 0x1000, the dialog itself as data.
inline constexpr uint16_t kTKNoticeSystemClose = 128;
inline constexpr uint16_t kTKNoticeClassSystem = 0x1000;

class TKcNewDialog : public TKcSysWindow {
public:
    // The title, point size (0: the framework's text 0x3F0122) and face name (null: 0x3F0121);
    // with kTKDlgDialogUnits the size is a dialog-unit size. Builds the native window at once
    // unless kTKDlgLateHandle.
    TKcNewDialog(TKcWindow* parent, TKcWindow* owner, const char* title, int32_t x, int32_t y, int32_t width,
                 int32_t height, uint8_t pointSize, const char* faceName, uint16_t dialogStyle,
                 uint16_t mode);
    ~TKcNewDialog() override;

    void* CastTo(TKClassId id) override;
    TKcWindow* GetFocusDelegate() override;  // 20
    uint32_t SetFocusDelegate(TKcWindow* child) override;  // 21
    void Show(uint32_t on) override;  // 22: a modal dialog disables its parent while shown
    uint32_t OnKeyDown(TKEventRecord* event) override;  // 48: answers 1
    uint32_t OnActivate(TKEventRecord* event) override;  // 55
    uint32_t OnNotice(TKEventRecord* event) override;  // 59: Escape swallowed, Tab moves the focus
    uint32_t RegisterWindowClass() override;  // 79
    uint32_t CreateHandle() override;  // 81

    bool Modal() const { return dialogStyle & kTKDlgModal; }

    uint16_t dialogStyle;
    uint8_t pointSize = 0;
    char faceName[33] = {};
    int32_t cellWidth = 0;  // the character cell of the dialog font
    int32_t cellHeight = 0;
    WSMID textStyle = 0;
    WSMID defaultsStyle = 8192;
    char title[kTKDialogTitleBytes + 1] = {};
    uint8_t placement = 0;  // kTKDlgXGiven, kTKDlgYGiven, kTKDlgTitleFetched
    HMENU systemMenu = 0;
    TKcEventTask* modalTask = nullptr;  // while a modal loop runs
    uint32_t parentDisabled = 0;

protected:
    // The tab order: the siblings of a notice's sender, or a parent's children.
    void MoveFocusFrom(TKcWindow* sender, bool backwards);
    void EnableParent(uint32_t on);
};

// Makes the native window, sets the dialog font and measures its cell, sizes, places and
// titles the window (export 3186). Raises kTKErrNotSupported when no window was made.
void TKDlgFinishCreate(TKcNewDialog* dialog);
// Sizes the client area to a twelfths of the cell width by b twenty-fourths of its height.
void TKDlgSizeInDialogUnits(TKcNewDialog* dialog, int32_t a, int32_t b);
// The framework's style manager, which dialogs attach to their contexts (made on first use).
WSMHANDLE TKFrameworkStyleMgr();
void TKFrameworkStyleMgrEnd();

// An entry of a value table: 1 and 11 text, 2 a long, 3, 10 and 12 a word, 5 a flag.
#pragma pack(push, 2)
struct TKDlgValueEntry {
    uint16_t type;
    uint32_t value;  // a text's address does not fit: texts come through TKDlgValueTable
};
#pragma pack(pop)
struct TKDlgValueTable {
    uint16_t count;
    const TKDlgValueEntry* entries;
    const char* const* texts;  // the texts of text entries, by entry index
    const uint16_t* ids = nullptr;  // the item id of each entry; null: entry i is item i + 1
};

class UIMScDialog : public TKcNewDialog {
public:
    // UIMScDialog::UIMScDialog: no item values, no registration.
    UIMScDialog(TKcWindow* parent, TKcObject* target, uint16_t dialogStyle, uint16_t mode);
    // CtorWithValues: an owned item value array of count + 1 elements from the table.
    UIMScDialog(TKcWindow* parent, TKcObject* target, uintptr_t procedure, uint32_t dialogId,
                const TKDlgValueTable& table, uint16_t dialogStyle, uint16_t mode);
    // CtorSharedValues: the caller's array (not owned).
    UIMScDialog(TKcWindow* parent, TKcObject* target, uintptr_t procedure, uint32_t dialogId, TKValue* values,
                uint32_t count, uint16_t dialogStyle, uint16_t mode);
    // CtorFrameMode, and CtorPlain with kTKFrameModeDefault (3 when modal, else none).
    UIMScDialog(TKcWindow* parent, TKcObject* target, uintptr_t procedure, uint32_t dialogId,
                uint16_t dialogStyle, uint8_t frameMode, uint16_t mode);
    ~UIMScDialog() override;

    void* CastTo(TKClassId id) override;
    void Show(uint32_t on) override;  // UIMScDialog::Show
    uint32_t OnFocus(TKEventRecord* event) override;  // 57
    uint32_t OnNotice(TKEventRecord* event) override;  // 59: the system close only
    virtual void EndDialog(uint32_t deleteNow);  // 83
    virtual uint32_t CanEnd(TKValue* values, uint16_t endCode);  // 84: 1 in the base
    // The interface part's item notification and item command: local ids through the item
    // value array, the others through the target's properties; derived dialogs answer their
    // own items first.
    virtual uint32_t NotifyItem(TKDlgItemRequest* item);
    virtual uint32_t CommandItem(TKDlgItemRequest* item);
    // The interface part's drag between lists: 1 in the base (nothing moves).
    virtual uint32_t MoveEntry(TKDlgMoveRecord* record);

    // The item value of an item id (the full id: template ids go up to 511), or null when the
    // dialog keeps none for it.
    TKValue* ItemValue(uint32_t id);

    // The interface part: the dialog's answers to the component.
    class Iface final : public TKcDialogIface {
    public:
        explicit Iface(UIMScDialog* dialog) : dialog(dialog) {}
        void* Cast(TKClassId id) override;
        void OnNotice(uint32_t notice, void* data) override;
        void PointingStarted(void* proxy, uint32_t options) override;
        void PointingEnded(void* proxy, uint32_t result) override;
        uint32_t TextChanged(TKcWindow* edit) override;
        void EndOfEdit(uint32_t on) override;  // TKDlgShowWithParent
        uint32_t ItemNotify(TKDlgItemRequest* item) override;
        uint32_t ItemCommand(TKDlgItemRequest* item) override;  // RouteCommand
        uint32_t MoveEntry(TKDlgMoveRecord* record) override { return dialog->MoveEntry(record); }
        void ShowHost(uint32_t on) override;
        void EndModal() override;
        void SetEndCode(uint16_t code) override;
        void SetSelfEnding(uint32_t on) override;
        TKcWindow* HostWindow() override;
        uint32_t HostShown() override;
        UIMScDialog* dialog;
    };

    Iface iface{this};
    uint32_t flags = 0;
    uint32_t context1 = 0xFFFFFFFF;
    uint32_t context2 = 0xFFFFFFFF;
    uint32_t shown = 0;
    TKValue* values = nullptr;
    uint32_t valueCount = 0;  // elements of the array, element 0 unused
    std::vector<uint16_t> valueIds;  // the item id of each element after 0; empty: element i is item i
    uint32_t templateModule = 0;  // the resource module of its template; 0: the main module
    TKUndoStep* undoStep = nullptr;
    TKUndoStep* trialStep = nullptr;
    char text[kTKDialogTextBytes] = {};
    uint16_t endCode = kTKEndCodeNone;
    TKcRefCountObj* attached = nullptr;
    TKcTask* deleteTask = nullptr;
    UIMScDialog** holder = nullptr;  // a cell outside that refers to the dialog
    uint8_t frameMode = kTKFrameModeNone;

private:
    void Init(TKcObject* target, uintptr_t procedure, uint32_t dialogId, uint8_t mode);
};

// The first placement (before the first show): the title and the size from the dialog's
// component, then centred across and a third down the screen unless the position was given,
// and handed to the help library, which may move it.
void TKDialogPlace(UIMScDialog* dialog);
// Registers the dialog with the dialog and panel component (request 15), its template read
// from its template module.
void TKDlgRegister(UIMScDialog* dialog, uintptr_t procedure, uint32_t dialogId);
// UIMScDialog::BindTemplate: the dialog keeps the template's module and id and registers
// with the component over that template.
void UIMScDialogBindTemplate(UIMScDialog* dialog, uint32_t module, uint32_t dialogId);
// The end code; selfEnded tells whether the dialog ended itself (its opener must not delete it).
// Without a user (headless), the test's queued modal actions drive the dialog once the queue
// is empty; when none is left the dialog is an unexpected prompt and ends with Cancel (2).
uint16_t UIMScDialogRunModal(UIMScDialog* dialog, uint16_t initialCode, uint32_t* selfEnded);
// Runs until the dialog ends itself or CanEnd accepts the end code; deletes it when accepted.
uint16_t UIMScDialogRunUntilAccepted(UIMScDialog* dialog);
void UIMScDialogSetText(UIMScDialog* dialog, const char* text);
void UIMScDialogSetContextValues(UIMScDialog* dialog, uint32_t value1, uint32_t value2);
// Copies an item's content into its element of the item value array.
void UIMScDialogStoreItemValue(UIMScDialog* dialog, TKDlgItemRequest* item);
// Interface operation 7 and 6: stop and start accepting input while a range is pointed at.
void TKDlgSetFrameMode(UIMScDialog* dialog);
void TKDlgMarkBusy(UIMScDialog* dialog);
