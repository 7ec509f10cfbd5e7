// The range edit window (TKcRgEditProxy): takes over an edit field of a dialog and makes it a
// range field, where the user types a range address or points at the range in the worksheet.
// Ranges come from the services the cell engine registers at start-up (resolving a text in
// the active document, the text of a range, the current selection); the pointing state is the
// range-selection client's, which the worksheet views give the field.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkobject.h"
#include "framework/windows/tkwsys.h"

#include <cstdint>

class TKcDialogIface;
class TKcRgEditProxy;
class TKcStateMachine;

inline constexpr uint32_t kTKRangeTextBytes = 844;
inline constexpr uint32_t kTKCollapsedRangeDialog = 11013;
inline constexpr uint32_t kTKRangeDialog = 11011;

// What the cell engine gives range fields.
struct TKRangeFieldServices {
    // The range the text names in the active document (a counted reference), or null.
    TKcRefCountObj* (*resolve)(const char* text) = nullptr;
    // The text of a range's cells (absolute references when asked); false when it has none.
    bool (*text)(TKcObject* range, char* out, uint32_t size, bool absolute) = nullptr;
    // The current selection as a range (a counted reference), or null without a document.
    TKcRefCountObj* (*current)() = nullptr;
};
void TKSetRangeFieldServices(const TKRangeFieldServices* services);
const TKRangeFieldServices* TKGetRangeFieldServices();

// The range-selection client of a field: the pointing state (pointing while both words are
// set) and its begin, end and restart.
class TKcRangeSelectClient {
public:
    explicit TKcRangeSelectClient(TKcRgEditProxy* owner) : owner(owner) {}
    virtual ~TKcRangeSelectClient() = default;
    TKcRangeSelectClient(const TKcRangeSelectClient&) = delete;
    TKcRangeSelectClient& operator=(const TKcRangeSelectClient&) = delete;
    virtual void BeginPointing(uint32_t flags, uint32_t itemId, uint32_t kind, TKcObject* range);
    virtual void EndPointing(uint32_t commit, uint32_t itemId);
    virtual void RestartPointing();
    bool Pointing() const { return state[0] && state[1]; }

    TKcRgEditProxy* owner;
    uint32_t state[2] = {};
    uint32_t itemId = 0;
    // The key state machine that filters keys while pointing, and the view it leaves pending
    // to be shown; the worksheet views' client gives them.
    TKcStateMachine* keys = nullptr;
    TKcObject* pendingView = nullptr;
};
using TKRangeSelectClientMaker = TKcRangeSelectClient* (*)(TKcRgEditProxy* owner);
// The worksheet views give their client; without one a field keeps the state itself.
void TKSetRangeSelectClientMaker(TKRangeSelectClientMaker maker);

// The dialog-link part of a range field: the range dialog opened for it, held while it lives
// (the dialog's holder cell points back here), and the object that dialog works on (the range
// handed to pointing, or the document a range dialog opened on; a counted reference).
class UIMScDialog;
class TKcRangeDialogLink {
public:
    explicit TKcRangeDialogLink(TKcRgEditProxy* proxy) : proxy(proxy) {}
    virtual ~TKcRangeDialogLink();  // lets the held dialog go without ending it
    TKcRangeDialogLink(const TKcRangeDialogLink&) = delete;
    TKcRangeDialogLink& operator=(const TKcRangeDialogLink&) = delete;
    virtual void Finish();  // 5: ends the held dialog (EndDialog with 0) and lets it go
    virtual void EndOfEdit();  // 6: the field's end of edit
    virtual void OpenRangeDialog(TKcWindow* window);  // 7: the field's range dialog
    virtual TKcObject* DocumentView();  // 8: the owner's document view
    void Hold(UIMScDialog* dialog);  // the dialog's holder cell points here
    void Release();  // lets the held dialog go without ending it
    void SetObject(TKcObject* object);
    TKcRgEditProxy* proxy;
    UIMScDialog* dialog = nullptr;
    TKcObject* object = nullptr;
};

// The application's dialog commands for range dialogs: 0x1006D00 runs a dialog by id over a
// window and a document and answers the new dialog, which the link holds.
UIMScDialog* TKRunDialogCommand(TKcRangeDialogLink* link, uint32_t dialogId, TKcWindow* window,
                                TKcObject* document, const char* text, uint32_t value5, uint32_t value6);
// Opens the dialog over the current document (the active view, else the one of the window)
// and tells it the field's text changed.
void TKOpenRangeDialogFor(TKcRangeDialogLink* link, TKcWindow* window, uint32_t dialogId);
// The range dialog (11011), then the focus to the active document window or its active child.
void TKShowRangeDialog(TKcRangeDialogLink* link, TKcWindow* window);
// The collapsed range dialog (11013), then the focus to the window's active child.
void TKShowCollapsedRangeDialog(TKcRangeDialogLink* link, TKcWindow* window);
// Tells the held dialog's interface part that the text changed (its operation 8 with none).
void TKCollapsedDialogNotify(TKcRangeDialogLink* link);

// State word bits.
enum : uint32_t {
    kTKRgOpenDialog = 0x01,
    kTKRgDestroying = 0x02,
    kTKRgKeepOnFocusLoss = 0x08,
    kTKRgReportAtEnd = 0x10,
    kTKRgEscapeOwned = 0x20,
    kTKRgEnding = 0x40,
    kTKRgAccepting = 0x80,
};
// Mode word bits.
enum : uint32_t {
    kTKRgPlatformText = 0x01,  // WM_SETTEXT and WM_GETTEXT
    kTKRgWideText = 0x02,  // the edit library's two-byte messages
    kTKRgNoAutoPoint = 0x04,
    kTKRgAbsolute = 0x08,
    kTKRgNoNamesList = 0x10,
};

class TKcRgEditProxy : public TKcAdoptWindow {
public:
    TKcRgEditProxy(TKcDialogIface* owner, HWND field, uint32_t controlId, uint32_t itemId, uint32_t mode);
    ~TKcRgEditProxy() override;  // ends pointing first; the field stays
    void* CastTo(TKClassId id) override;
    uint32_t NativeMessage(TKMessageRecord* record) override;  // 83: TKRgEditPreFilter
    // Its input events go through TKRgEditFilterEvent.
    uint32_t OnKeyDown(TKEventRecord* event) override;
    uint32_t OnKeyUp(TKEventRecord* event) override;
    uint32_t OnKey(TKEventRecord* event) override;
    uint32_t OnMouseDown(TKEventRecord* event) override;
    uint32_t OnMouseUp(TKEventRecord* event) override;
    uint32_t OnMouseMove(TKEventRecord* event) override;
    uint32_t OnDoubleClick(TKEventRecord* event) override;
    virtual void EndPoint(uint32_t commit, uint32_t itemId, uint32_t result);  // 84: TKRgEditEndPoint

    TKcDialogIface* owner;
    TKcRangeSelectClient* client = nullptr;
    uint32_t controlId;
    uint32_t itemId;
    char startText[kTKRangeTextBytes] = {};
    char currentText[kTKRangeTextBytes] = {};
    uint32_t stateWord = 0;
    uint32_t mode;
    TKcWindow* topLevel = nullptr;
    uint32_t reenabled = 0;
    TKcWindow* reenabledChild = nullptr;  // the document window enabled with it
    TKcRefCountObj* rangeCell = nullptr;  // the current selection's range, made on demand
    class Link final : public TKcRangeDialogLink {
    public:
        using TKcRangeDialogLink::TKcRangeDialogLink;
        void EndOfEdit() override;
        void OpenRangeDialog(TKcWindow* window) override;
        TKcObject* DocumentView() override;
    };
    Link link{this};
};

TKcRgEditProxy* TKRgEditCreate(TKcDialogIface* owner, HWND field, uint32_t controlId, uint32_t itemId,
                               uint32_t mode);
TKcRgEditProxy* TKRgEditFindByItemId(TKcDialogIface* owner, uint32_t itemId);
TKcRgEditProxy* TKRgEditFindByControlId(TKcDialogIface* owner, uint32_t controlId);
void TKRgEditRemove(TKcDialogIface* owner, TKcRgEditProxy* proxy);
// The field's text, cut to size (user-interface code page); setting selects it when focused.
void TKRgEditReadField(TKcRgEditProxy* proxy, char* out, uint32_t size);
void TKRgEditWriteField(TKcRgEditProxy* proxy, const char* text);
// Reads the field and resolves it: the range (a counted reference), or null after reporting
// 0x8000C11B with the text for a text that names no range.
TKcRefCountObj* TKRgEditResolve(TKcRgEditProxy* proxy);
// The range a text names, quietly (null for an empty text or none).
TKcRefCountObj* TKRgEditTextToRange(TKcRgEditProxy* proxy, const char* text);
// The current range: the range cell, else the services' current selection (kept in the cell).
TKcObject* TKRgEditCurrentRange(TKcRgEditProxy* proxy);
// The text of the current selection (absolute with mode bit 0x08), else the field's own text.
void TKRgEditGetRangeText(TKcRgEditProxy* proxy, char* out, uint32_t size);
TKcObject* TKRgEditBeginPoint(TKcRgEditProxy* proxy, uint32_t flags, uint32_t itemId, uint32_t kind,
                              TKcObject* range, uint32_t options);
void TKRgEditEndPoint(TKcRgEditProxy* proxy, uint32_t commit, uint32_t itemId, uint32_t result);
void TKRgEditAccept(TKcRgEditProxy* proxy, uint32_t commit);
// The field's events while it points: keys and clicks that end, accept or keep the pointing,
// the client's key state machine, then the event's own routing; the handled answer.
uint32_t TKRgEditFilterEvent(TKcRgEditProxy* proxy, TKEventRecord* event);
// The selection-changed notice (0xA000000) of the client: the field follows the selection.
void TKRgEditSelectionChanged(TKcRgEditProxy* proxy);
// The owner as the collapsed range dialog (dialog id 11013), or null.
UIMScDialog* TKRgEditGetDialog(TKcDialogIface* owner);
