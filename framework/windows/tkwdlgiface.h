// The dialog interface part (TKcDialogIface) that dialogs, panels, popups and the property
// panel carry, through which the dialog and panel component (component 9) addresses them;
// the component's item requests and the exchange of item values with the item value array
// and the target's properties; the request part that dispatches the component's request
// codes; the application's panel manager and the calls that start and speak to the component.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwrequest.h"
#include "platform/win32/w32types.h"

#include <cstdint>
#include <string>
#include <vector>

class TKcWindow;
class TKcDialogIface;
struct TKDlgNumberRecord;
class TKCollection;

inline constexpr uint16_t kTKDialogComponent = 9;
inline constexpr uint16_t kTKDialogComponentEntry = 50;
// Ids 1 to 511 are local to a dialog (item value index id AND 0x7F); above, command or property ids.
inline constexpr uint32_t kTKDlgLocalIdLimit = 511;

// Control kinds of an item request.
enum : uint32_t { kTKCtlNumber = 1, kTKCtlText = 2, kTKCtlPair = 3, kTKCtlList = 4 };
// Value kinds of an item (TKDlgItemKind).
enum : uint32_t { kTKItemText = 1, kTKItemNumber = 2, kTKItemPair = 4, kTKItemList = 9 };

// An item request of the component: its slots in their order (the ones the framework calls).
class TKDlgItemRequest {
public:
    virtual uint32_t ItemId() = 0;  // 0
    virtual uint32_t WantsList() = 0;  // 1
    virtual uint32_t ControlKind() = 0;  // 2
    virtual void SetNeededSize(uint32_t bytes) = 0;  // 3
    virtual uint32_t Capacity() = 0;  // 4
    virtual intptr_t Integer() = 0;  // 5 (a pair: the address of its 8 bytes)
    virtual char* Buffer() = 0;  // 6: null while the item has no buffer
    virtual void SetInteger(intptr_t value) = 0;  // 7
    virtual void SetListHandle(uintptr_t list) = 0;  // 8
    virtual intptr_t ObjectRef() = 0;  // 10: an object, or -1, -2, -3
    virtual void SetState(uint32_t state) = 0;  // 12: 1 to 5
    virtual void DefaultHandling() = 0;  // 13
    virtual void BeginFill() = 0;  // 15
    virtual void NoData() = 0;  // 21
    virtual void NoBuffer() = 0;  // 23
    virtual void BufferTooSmall() = 0;  // 25
    virtual void NotBound() = 0;  // 29
    // 33/34, 36/38, 40/42: three pairs of opposite item states.
    virtual void ApplyState(uint32_t slot) = 0;
    virtual void Reset() = 0;  // 46

protected:
    ~TKDlgItemRequest() = default;
};

// A request record of the component: code, arguments, handled.
struct TKDlgArgument {
    uint32_t kind;  // 1 a number, 2 a text
    intptr_t integer;
    const char* text;
};
struct TKDlgArgBlock {
    intptr_t result;
    uint8_t count;
    TKDlgArgument* args;
    intptr_t resultField;
};
struct TKDlgRequest {
    uint32_t code;
    TKDlgArgBlock* block;
    uint32_t handled;
};

// The request part of an interface part: property operations (0 to 4, with the enumeration
// lists written into the item's buffer), running a command, marking handled, dispatching codes.
class TKcDlgRequestPart : public TKcRequestPart {
public:
    explicit TKcDlgRequestPart(TKcDialogIface* part) : part(part) {}
    void EnumValues(TKPropExchange* record) override;  // TKDlgFillEnumList
    virtual void MarkHandled(TKDlgRequest* request);  // 6
    virtual uint32_t Dispatch(TKDlgRequest* request);  // 7: codes 1 to 23, else 0
    TKDlgItemRequest* item = nullptr;  // the item whose enumeration list is being filled
    TKcDialogIface* part;
};

// The component's client record of a registered host (the component owns it).
struct TKDlgClient;

// An entry of one list dragged onto another list of the same host: the lists' ids and their
// windows, a flags word, the value of the entry at the drop place (kTKDlgNoDropEntry past the
// last) and whether the drop went before that entry.
struct TKDlgMoveRecord {
    uint32_t sourceId;
    uint32_t destinationId;
    HWND sourceList;
    HWND destinationList;
    uint32_t flags;
    int32_t dropValue;
    uint32_t before;
};
inline constexpr int32_t kTKDlgNoDropEntry = -1;

class TKcDialogIface {
public:
    TKcDialogIface();  // TKDlgIfaceCtor: links into the application's panel manager
    virtual ~TKcDialogIface();  // TKDlgIfaceDtor: unlinks, releases the held objects
    TKcDialogIface(const TKcDialogIface&) = delete;
    TKcDialogIface& operator=(const TKcDialogIface&) = delete;

    virtual void* Cast(TKClassId id);  // 3: the part for its trait, the host for its class
    virtual void OnNotice(uint32_t notice, void* data);  // 5
    virtual void PointingStarted(void* proxy, uint32_t options);  // 6
    virtual void PointingEnded(void* proxy, uint32_t result);  // 7
    virtual uint32_t TextChanged(TKcWindow* edit);  // 8: non-zero when the text was taken
    virtual void EndOfEdit(uint32_t on);  // 9
    virtual uint32_t ItemIdConst();  // 10: 16
    virtual TKcObject* DocumentView();  // 11
    virtual uint8_t FrameModeToShow();  // 12: 3
    virtual uint32_t ItemNotify(TKDlgItemRequest* item);  // 13: TKDlgItemNotify
    virtual uint32_t ItemCommand(TKDlgItemRequest* item);  // 14: TKDlgItemCommand
    // 29: a drag between lists; 0 when the host showed the lists' change itself, 1 (the
    // base) to have the component show both lists again.
    virtual uint32_t MoveEntry(TKDlgMoveRecord* record);
    virtual void ShowHost(uint32_t on);  // 16
    virtual void EndModal();  // 17
    virtual void SetEndCode(uint16_t code);  // 18
    virtual void SetSelfEnding(uint32_t on);  // 19
    virtual uint32_t IsCurrentItem(uint32_t id);  // 23
    virtual uint32_t FormatNumber(TKDlgNumberRecord* record);  // 30: TKDlgFormatNumber
    virtual uint32_t ParseNumber(TKDlgNumberRecord* record);  // 31: TKDlgParseNumber
    virtual uint32_t ComponentInfo();  // 35: request 18 kind 6, cached
    // The host's window (the dialog or panel), and whether the host is shown.
    virtual TKcWindow* HostWindow();
    virtual uint32_t HostShown();
    // The property panel's page of a command (FollowCommand answers whether it showed one),
    // and its default page again. A plain host has no pages.
    virtual uint32_t FollowCommand(uint32_t commandId, uint32_t flags);
    virtual void Reopen();
    // The panel-client operations: one for each numbered request of the property-panel
    // component's callback (VRDPanelCallback), with the request's data; what the data means
    // is the host's. A plain host leaves them alone and answers 0.
    virtual void PanelRequest5(void* data);
    virtual void PanelRequest6(void* data);
    virtual void PanelRequest9(void* data);
    virtual void PanelRequest10(void* data);
    virtual void PanelRequest1(void* data);
    virtual void PanelRequest1Done(uint32_t flag);
    virtual void PanelRequest2(uint32_t word);
    virtual void PanelRequest4(void* data);
    virtual void PanelRequest16(void* data);
    virtual void PanelRequest17(void* data);
    virtual uint16_t PanelRequest13(void* data);
    virtual uint16_t PanelRequest14(void* data);
    virtual void PanelRequest19(void* data);
    virtual void PanelRequest20(void* data);
    virtual void PanelRequest7(void* data);

    TKcDlgRequestPart requests{this};
    TKPtrCell target{};  // the edited object's safe-object cast
    TKDlgClient* client = nullptr;  // null until registered
    uintptr_t procedure = 0;
    uint32_t dialogId = 0;
    uint32_t infoWord = 0;
    TKValue* currentValue = nullptr;  // while a value is exchanged
    uint32_t currentItem = 0;
    std::vector<TKcRefCountObj*> held;  // counted references the component asked to keep
    TKPtrCell rangeView{};  // the view a range-picking dialog works on
    std::vector<void*> proxies;  // the range edit windows of its fields, by list index
    uint32_t optionWord = 0;
};

// The request part's lookups, each answered in the request's result word (null: none).
// 1: argument 1 the kind: 1 the object value of the target's member named by argument 2, 3
// the target's child of that name, 4 argument 2 itself.
void TKDlgFetchObject(TKcDialogIface* part, TKDlgRequest* request);
// 8: the calculation document named by argument 1, relative to the target; the part holds it.
void TKDlgFindCalcDocument(TKcDialogIface* part, TKDlgRequest* request);
// 9: the file named by argument 1 in the application's file index.
void TKDlgFindFile(TKcDialogIface* part, TKDlgRequest* request);
// 21: the document named by argument 1.
void TKDlgFindDocument(TKcDialogIface* part, TKDlgRequest* request);
// 20: the active object serving the worksheet trait, from the active object up.
void TKDlgFindActiveSheet(TKcDialogIface* part, TKDlgRequest* request);

// Sets the target (its safe-object cast), or clears it.
void TKDlgSetTarget(TKcDialogIface* part, TKcObject* object);
// The host of a component's request: the item of a known id, refreshing and selecting.
TKcObject* TKDlgResolveObject(TKcDialogIface* part, intptr_t reference);
uint32_t TKDlgItemKind(TKDlgItemRequest* item, uint32_t id);
uint32_t TKDlgValueState(uint8_t flags);
void TKDlgApplyItemStates(TKDlgItemRequest* item, const TKValue* value);
// Reads an item into a fresh value (texts copied); memberFlags: the bound member's type word.
// A list item gives a new collection of its component list (owned by the value).
void TKDlgReadItemValue(TKDlgItemRequest* item, TKValue* out, uint32_t memberFlags);
// Writes the value into the item; a list item gets a component list of a collection or of an
// object's children, which the part holds.
uint32_t TKDlgPutItemValue(TKcDialogIface* part, TKDlgItemRequest* item, const TKValue* value);
void TKDlgFillList(TKDlgItemRequest* item, const TKValue* value);
void TKDlgFillEnumList(TKcDlgRequestPart* part, TKPropExchange* record);
uint32_t TKDlgItemNotify(TKcDialogIface* part, TKDlgItemRequest* item);
uint32_t TKDlgItemCommand(TKcDialogIface* part, TKDlgItemRequest* item);
void TKDlgHoldObject(TKcDialogIface* part, TKcObject* object);
void TKDlgSelectItem(TKcDialogIface* part, uint32_t id, uint32_t makeCurrent);
void TKDlgRefreshItem(TKcDialogIface* part, uint32_t id, uint32_t makeCurrent);
uint32_t TKDlgComponentVisible(TKcDialogIface* part);
// Releases every object the component had the part hold and empties the list.
void TKDialogReleaseHeld(TKcDialogIface* part);
void TKDlgCloseComponentWindow(TKcDialogIface* part);
// Reads up to 844 characters of an edit window into the current value and refreshes its item.
void TKDlgTakeEditValue(TKcDialogIface* part, TKcWindow* edit, uint32_t itemId);

// Numbers of the component's number fields: a record with the result kind (1 done, 2 not),
// the number's two words (the bytes of a double) and its text. The texts travel through
// the services that the cell engine registers at start-up (its number formats).
struct TKDlgNumberRecord {
    uint32_t kind;
    uint32_t words[2];
    char* text;  // parsed from, or formatted into (at least kTKDlgNumberTextBytes)
};
inline constexpr uint32_t kTKDlgNumberTextBytes = 256;
inline constexpr uint32_t kTKDlgNumberFormat = 113;  // the general format
struct TKNumberTextServices {
    // The characters of a decimal number at the start of the text, 0 for none.
    uint32_t (*parse)(const char* text, uint32_t length, double* out) = nullptr;
    // The number in the format code into out (size bytes, terminated): its length, 0 for none.
    uint32_t (*format)(double value, uint32_t code, char* out, uint32_t size) = nullptr;
};
void TKSetNumberTextServices(const TKNumberTextServices* services);
const TKNumberTextServices* TKGetNumberTextServices();
// Parses the record's text: kind 1 and the words when the whole text is one number, else
// kind 2; answers the characters used.
uint32_t TKDlgParseNumber(TKcDialogIface* part, TKDlgNumberRecord* record);
// Formats the record's number into its text in the general format: kind 1, else 2.
uint32_t TKDlgFormatNumber(TKcDialogIface* part, TKDlgNumberRecord* record);

// The range edit window the component asks for one of its edit controls (export 2974):
// the control's native window, its native id and item id, and its kind, from which the
// proxy's mode follows; the relay through which the component hands the proxy the control's
// messages (its pre-filter) comes back with the proxy.
class TKcRgEditProxy;
struct TKMessageRecord;
using TKDlgControlRelay = uint32_t (*)(TKcRgEditProxy* proxy, TKMessageRecord* record);
struct TKDlgControlRecord {
    uint32_t done;
    TKDlgControlRelay relay;
    HWND control;
    TKcRgEditProxy* proxy;
    uint32_t kind;
    uint32_t controlId;
    uint32_t itemId;
};
void TKDlgCreateControl(TKcDialogIface* part, TKDlgControlRecord* record);
// The proxy's mode for a control kind: below 2, 2 for kind 1 and 6 otherwise; 2 gives 10;
// 101 and 201 give 2; others 6.
uint32_t TKDlgControlMode(uint32_t kind);
// Releases the proxy (export 2752): out of the part's list and deleted, the control's class
// procedure put back as its window procedure; done 1, or 0 after an error.
struct TKDlgReleaseRecord {
    uint32_t done;
    TKcRgEditProxy* proxy;
};
void TKDlgReleaseControl(TKcDialogIface* part, TKDlgReleaseRecord* record);

// A list of the component: the entries a list control shows, made by the framework and handed
// to the item (its operation 8, whose handle is its address; the component then owns it), or
// read back from the item (its operation 6).
struct TKDlgListEntry {
    std::string text;
    intptr_t value;  // an object of an object's children list
    uint32_t flags;  // a collection item's flags: 0x100 selected, 0x800 expanded, 4 marked
    int32_t display[4];
};
struct TKDlgComponentList {
    std::vector<TKDlgListEntry> entries;
};
// Each item's name, value, flags with 1 and display words.
TKDlgComponentList* TKDlgListFromCollection(const TKCollection* collection);
// The listed named children of an object (its collection trait), each with the child as its
// value and held by the part; an object without the trait gives itself.
TKDlgComponentList* TKDlgListOfChildren(TKcDialogIface* part, TKcObject* object);
// Empties the collection and appends each entry: flags 1, 257 when selected, 2049 when
// selected and expanded, and 4 more when marked.
void TKDlgCollectionFromList(const TKDlgComponentList* list, TKCollection* collection);
// A plain list of the collection's items first to last; without a buffer the size is reported.
void TKDlgFillCollectionRange(TKDlgItemRequest* item, const TKCollection* collection, int32_t first,
                              int32_t last);
// A multi-column list of the rows of parallel collections, one entry per column of a row.
void TKDlgFillColumns(TKDlgItemRequest* item, const TKCollection* const* columns, uint32_t count);

// List buffers: a 36-byte header and entries (text, value, four display words[, children, flags]).
struct TKDlgListCursor {
    char* at;
    char* end;
    bool collection;  // entries carry the child count and the flags
};
void TKDlgListBegin(TKDlgListCursor* cursor, TKDlgItemRequest* item, uint32_t flags, uint32_t count,
                    uint32_t topLevel);
void TKDlgListPutEntry(TKDlgListCursor* cursor, const char* text, uint32_t value, const uint32_t words[4],
                       uint32_t children, uint32_t itemFlags);
enum : uint32_t {
    kTKDlgListPlain = 1024,
    kTKDlgListPlainStyled = 1152,
    kTKDlgListTree = 256,
    kTKDlgListColumns = 512,
    kTKDlgListEnumKind6 = 0x8000,
};
inline constexpr uint32_t kTKDlgListHeaderBytes = 36;
inline constexpr uint32_t kTKEnumEntryBytes = 299;

// --- The panel manager and the component ---

// The component's entry: (request code, record) -> answer.
using TKQandelEntry = uintptr_t (*)(uint32_t code, void* record);

// Request codes sent to the component.
enum : uint32_t {
    kTKQShowPanel = 1,
    kTKQCloseWindow = 2,
    kTKQHidePanel = 3,
    kTKQEnd = 4,
    kTKQRegister = 15,
    kTKQShow = 16,
    kTKQClose = 17,
    kTKQInfo = 18,
    kTKQStart = 22,
    kTKQItemState = 23,
    kTKQSelectGroup = 27,
    kTKQItem = 29,
    kTKQPanel = 33,
    kTKQPanelInfo = 34,
    kTKQPanelObject = 31,  // {object, the panel's part}: the panel shows another object
};
// Kinds of the information request.
enum : uint32_t {
    kTKQInfoWidth = 2,
    kTKQInfoHeight = 3,
    kTKQInfoTitle = 4,  // into the record's text, at most its capacity with the zero
    kTKQInfoWord = 6,
    kTKQInfoVisible = 7,
    kTKQInfoCodes = 9
};

// Records of the requests (the component reads them; they never leave the process).
struct TKQRegisterRecord {
    uint32_t dialogId;
    uintptr_t procedure;
    uint32_t componentWindowId;
    HWND window;  // the host's system handle (for a popup, the anchor's)
    TKcDialogIface* part;
    uint32_t zero;
    uint32_t flags;  // 0x40000000 a dialog, 2 a popup
    TKcDialogIface* part2;
    uint32_t module = 0;  // the resource module of its template; 0: the main module
};
struct TKQShowRecord {
    TKcDialogIface* part;
    uint32_t show;
    uint32_t mode;  // 2: at x, y
    int32_t x;
    int32_t y;
};
// The start record (request 22): the owner of the panel, its parent window, the callback, the
// flags (bit 2 always, bits 0 and 1 the two panel preferences) and the language to start in;
// the component gives the panel's handle back in it.
struct TKQStartRecord {
    TKcDialogIface* owner;
    HWND parent;
    uintptr_t callback;
    uint32_t flags;
    char language[8];
    uint32_t panelHandle;
};
struct TKQInfoRecord {
    TKcDialogIface* part;
    uint32_t kind;
    intptr_t answer;
    char* text = nullptr;  // kTKQInfoTitle
    uint32_t capacity = 0;
};
// The panel's object changed (request 31): the object, the panel's part, and whether the panel
// was shown before (it shows the new object then).
struct TKQPanelObjectRecord {
    TKcObject* object;
    TKcDialogIface* part;
    uint32_t show;
};
struct TKQItemRecord {
    TKcDialogIface* part;
    uint32_t id;
    uint32_t flags;  // 0x10000000 refresh
};

// The callback through which the property-panel component calls the application back:
// (client, request number, data) -> answer. The shell's start-up registers it; the start
// request hands it to the component.
using TKQandelCallback = uintptr_t (*)(TKcDialogIface* client, uint32_t request, void* data);
void TKSetPanelCallback(TKQandelCallback callback);
TKQandelCallback TKGetPanelCallback();

class TKcPanelManager {
public:
    TKcPanelManager();
    ~TKcPanelManager();  // ends the component when it was started
    TKcPanelManager(const TKcPanelManager&) = delete;
    TKcPanelManager& operator=(const TKcPanelManager&) = delete;

    std::vector<TKcDialogIface*> parts;  // every host's interface part, oldest first
    class TKcInfo* info = nullptr;  // the property panel object, made with the manager
    TKcDialogIface* current = nullptr;
    TKQandelEntry entry = nullptr;
    uint32_t started = 0;
    uint32_t library = 0;
    uint32_t panelHandle = 0;
    // The panel record: the client registered with the started component, whether the panel
    // is active, the part whose cached panel answer goes with it and the object it was made
    // active for.
    TKcDialogIface* client = nullptr;
    uint32_t active = 0;
    TKcDialogIface* cachedView = nullptr;
    TKcObject* activeFor = nullptr;
};

// Stores the cached answer of the panel component in the part (0 forgets it).
void TKViewSetPanelState(TKcDialogIface* view, uint32_t value);

// The application's panel manager, made on first use with its property panel object; ended
// by TKPanelManagerEnd.
TKcPanelManager* TKAppGetPanelManager();
TKcPanelManager* TKPanelManagerIfAny();
void TKPanelManagerEnd();
// Starts the component: loads library 9 once and looks up its entry 50 (0xC03FC149 when
// missing), then sends the start request.
void TKQandelStart(TKcPanelManager* manager);
// Calls the component: started, or started first when create is set, or when its library is
// already loaded; otherwise answers 0.
uintptr_t TKQandelSend(TKcPanelManager* manager, uint32_t code, void* record, uint32_t create);
// Sends a request for a host: skipped (0) while the host is not registered.
uintptr_t TKDlgSend(TKcDialogIface* part, uint32_t code, void* record);
// The information word or size of the host's controls (request 18).
intptr_t TKDlgInfo(TKcDialogIface* part, uint32_t kind);
