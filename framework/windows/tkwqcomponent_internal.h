// The dialog and panel component of the suite (component 9, "VEDNAB8.DLL", entry 50), built
// into the library: the client record of a registered host with the controls it made from
// the host's dialog resource, and the item requests through which it asks the host.
#pragma once

#include "framework/windows/tkwdlgiface.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32dialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A control made from an item of the template: its window, its id and its value kind; a range
// field also has its range edit window.
struct TKQControl {
    HWND window;
    uint32_t id;
    uint32_t kind;  // kTKCtlText for edits, kTKCtlNumber for check boxes, kTKCtlList for list boxes
    bool pushButton;
    bool tabStop;
    WNDPROC previous;
    TKcRgEditProxy* range = nullptr;
};
// The control kind a range field is made with (relative references).
inline constexpr uint32_t kTKQRangeFieldKind = 101;

struct TKDlgClient {
    TKcDialogIface* part;
    HWND host;
    uint32_t dialogId;
    WNDPROC hostPrevious = nullptr;
    std::vector<TKQControl> controls;
    bool filled = false;
    bool ownsHost = false;  // a popup's or a panel page's window, made by the component
    uint32_t module = 0;  // the resource module of its dialog resource; 0: the main module
    std::string title{};  // its dialog resource's
    bool storesAtOnce = false;  // a panel page: a control changed is stored at once, no OK
    HWND dragFrom = 0;  // the list whose selected entry the held button drags
};

// One item request over a control: its value travels in a buffer that grows when the host
// reports a larger size, or in the integer.
class TKQItem final : public TKDlgItemRequest {
public:
    TKQItem(const TKQControl& control, uint32_t capacity);
    uint32_t ItemId() override { return control_.id; }
    uint32_t WantsList() override { return wantsList ? 1 : 0; }
    uint32_t ControlKind() override { return control_.kind; }
    void SetNeededSize(uint32_t bytes) override { needed = bytes; }
    uint32_t Capacity() override { return uint32_t(buffer.size()); }
    intptr_t Integer() override { return integer; }
    // A list control's buffer is its component list.
    char* Buffer() override
    {
        if (list) return reinterpret_cast<char*>(list.get());
        return buffer.empty() ? nullptr : buffer.data();
    }
    void SetInteger(intptr_t value) override
    {
        integer = value;
        integerGiven = true;
    }
    void SetListHandle(uintptr_t handle) override
    {
        list.reset(reinterpret_cast<TKDlgComponentList*>(handle));
    }
    intptr_t ObjectRef() override { return 0; }
    void SetState(uint32_t value) override { state = value; }
    void DefaultHandling() override { declined = true; }
    void BeginFill() override {}
    void NoData() override { noData = true; }
    void NoBuffer() override {}
    void BufferTooSmall() override {}
    void NotBound() override { declined = true; }
    void ApplyState(uint32_t) override {}
    void Reset() override { integer = 0; }

    std::vector<char> buffer;
    std::unique_ptr<TKDlgComponentList> list;  // the list the host gave, or the control's own
    intptr_t integer = 0;
    uint32_t needed = 0;
    uint32_t state = 0;
    bool declined = false;
    bool noData = false;
    bool wantsList = false;  // a list control asks for its entries in a list buffer
    bool integerGiven = false;  // the host answered a number (a text field shows its digits)

private:
    const TKQControl& control_;
};

// A dialog resource as the component reads it: the template's header and its items, each
// with the id it is bound to (its four bytes of creation data, else its own id).
struct TKQTemplateItem {
    DLGITEMTEMPLATE header;
    WORD classOrdinal;  // 0 when the class is named
    std::string className;
    std::string title;
    uint32_t bound;
};
struct TKQTemplate {
    DLGTEMPLATE header;
    std::string title;
    std::vector<TKQTemplateItem> items;
};
// Reads a template of size bytes; false (out left incomplete) when it runs past them.
bool TKQReadTemplate(const BYTE* bytes, size_t size, TKQTemplate* out);
// The control class of a class ordinal, or null for one the component does not know.
const char* TKQClassOfOrdinal(WORD ordinal);

// Makes the controls of the host's dialog resource (RT_DIALOG in the main resource module),
// sizes the host to the template; false when the template is missing or broken.
bool TKQMakeControls(TKDlgClient* client);
// The control window's key handling: Enter, Escape and Tab act for the dialog.
LRESULT TKQControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Asks the host for each control's content and shows it.
void TKQFillControls(TKDlgClient* client);
void TKQFillControl(TKDlgClient* client, const TKQControl& control);
// The entries of a list buffer (the framework's list header, then per entry its text and
// seven words: value, four display words, children, flags); what it holds up to its size.
TKDlgComponentList TKQListFromBuffer(const char* buffer, size_t size);
// A list control's selection changed: the host hears an item command with the chosen value.
void TKQListChanged(TKDlgClient* client, HWND control);
// Gives the focus to the first text field that takes it, with its text selected.
void TKQFocusFirst(TKDlgClient* client);
// The control's value stored through the host's item (a check box clicked, a text field left
// with Enter or Tab on a page that stores at once); the controls then show what the host took.
void TKQStoreControl(TKDlgClient* client, const TKQControl& control);
// A push button pressed: OK stores every item and ends with 1, Cancel ends with 2, other
// buttons are item commands.
void TKQPress(TKDlgClient* client, uint32_t id);
TKDlgClient* TKQClientOfWindow(HWND hwnd);
TKDlgClient* TKQClientOfPart(TKcDialogIface* part);
// Registers the client as the part's, makes its controls and subclasses its host; false (the
// client closed) when its dialog resource is missing or broken and the controls are required.
bool TKQOpenClient(TKDlgClient* client, bool required);
// Forgets the client: its controls go, its host gets its procedure back (and goes when the
// component made it), the part is no longer registered.
void TKQCloseClient(TKDlgClient* client);

// The property panel of the component: the start (22) makes its window for the owner in the
// record and gives its handle; shown (1), told (33), asked (34) and ended with the component.
uintptr_t TKQPanelStart(TKQStartRecord* record);
uintptr_t TKQPanelShow(const struct TKQPanelRecord* record);
uintptr_t TKQPanelRequest(const struct TKQPanelRecord* record);
uintptr_t TKQPanelInfo(struct TKQPanelInfoRecord* record);
uintptr_t TKQPanelHide();  // 3: the panel window hides
uintptr_t TKQPanelObject(const TKQPanelObjectRecord* record);  // 31: the object again
void TKQPanelEnd();
void TKQPanelClientGone(TKDlgClient* client);  // the panel's page client was closed
uint32_t TKQPanelFlags();  // bit 2 always; bits 0 and 1 the two panel preferences
// Registers the built-in component library under its file name.
void TKDialogComponentRegister();
