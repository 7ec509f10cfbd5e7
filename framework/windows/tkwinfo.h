// The application's property panel object (TKcInfo): the framework side of the component's
// property panel, made together with the panel manager. It carries a dialog interface part
// like every host of the component's controls, keeps the window the panel serves, follows the
// selection of the frame manager and answers the panel's questions: its object list (the
// selected object and the objects above it), the pages of the shown object, commands.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/windows/tkwdlgiface.h"

#include <cstdint>
#include <vector>

class TKcAppl;
class TKcWindow;

// The record of the component's panel information request (34).
struct TKQPanelInfoRecord {
    uint8_t kind;  // 3: the information word
    uint32_t answer;
};
inline constexpr uint8_t kTKQPanelInfoWord = 3;

// Kinds of the panel request (33) {panel handle, kind, value}: the two panel preferences,
// showing the panel again, and our component's refresh of what it shows.
enum : uint32_t { kTKQPanelPref0 = 0, kTKQPanelPref1 = 1, kTKQPanelAgain = 2, kTKQPanelRefresh = 3 };
struct TKQPanelRecord {
    uint32_t handle;
    uint32_t kind;
    uint32_t value;
};

// A preference changed (on the hub): the record below.
struct TKPrefChange {
    uint32_t propertyId;
    const TKValue* value;
};
// The host's component interface: asked for the enabling (5), a command (6) and the pages (7)
// before the panel answers them itself; non-zero when it answered.
enum : uint32_t { kTKPanelHostEnable = 5, kTKPanelHostCommand = 6, kTKPanelHostPages = 7 };
class TKcPanelHost {
public:
    virtual uint32_t PanelRequest(uint32_t kind, void* record) = 0;

protected:
    ~TKcPanelHost() = default;
};

// A page the shown object offers: its dialog resource in its module.
struct TKQandelPage {
    uint32_t kind;  // kTKPanelPageFramework for the framework's page
    uint32_t module;  // its resource module; 0: the framework's main module
    uint32_t number;  // its dialog resource id; kTKPanelPageNumber for the framework's page
    uint32_t helpContext;
    uint32_t helpId;
    uint32_t flags;  // its default flags
};
inline constexpr uint32_t kTKPanelPageFramework = 1;
inline constexpr uint32_t kTKPanelPageNumber = 0xFFFF;

// A page descriptor as the component gets it, chained from the head.
struct TKQPageDescriptor {
    TKQPageDescriptor* next;
    uint32_t module;
    uint32_t resources[2];  // the page's own module, or the main module for a framework page
    uint32_t kind;
    uint32_t number;
    TKcDialogIface* part;
    uint32_t helpContext;
    uint32_t helpId;
    uint32_t flags;
};

// Bytes of the object list: per listed object, plus the header.
inline constexpr uint32_t kTKObjectListEntryBytes = 311;
inline constexpr uint32_t kTKTextNoName = 0x3F0120;  // an object without a name
inline constexpr uint32_t kTKListEntrySelected = 0x101;  // a listed entry's flags when selected

class TKcInfo final : public TKcSafeObj {
public:
    explicit TKcInfo(uint16_t mode);
    ~TKcInfo() override;
    void* CastTo(TKClassId id) override;  // itself for 0x01FE4000, the part for its traits

    class Iface final : public TKcDialogIface {
    public:
        explicit Iface(TKcInfo* info) : info(info) {}
        void* Cast(TKClassId id) override;
        // Preference changes tell the started component; property notices that the panel
        // did not cause refresh it.
        void OnNotice(uint32_t notice, void* data) override;
        // The enabling question: the host first, then the framework's item notification.
        uint32_t ItemNotify(TKDlgItemRequest* item) override;
        // Commands: the host first, then the framework's item handling.
        uint32_t ItemCommand(TKDlgItemRequest* item) override;
        // 35: the cached word, else request 34 through the manager, without starting the
        // component and not before the panel is registered.
        uint32_t ComponentInfo() override;
        uint32_t HostShown() override { return info->shown; }
        // The page of a command: its item becomes the current command and is selected on
        // the shown page; 0 when the page has no item of the command.
        uint32_t FollowCommand(uint32_t commandId, uint32_t flags) override;
        void Reopen() override;  // the default page again, no current command
        TKcInfo* info;
    };

    // Hears the frame manager's selection and the hub's property, undo and preference notices.
    class Listener final : public TKcListenIface {
    public:
        explicit Listener(TKcInfo* info) : info(info) {}
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
        TKcObject* GetNamedObject() override { return info; }
        TKcInfo* info;
    };

    // A page of the shown object, with a counted reference to the object that offered it.
    struct PageRecord {
        TKQandelPage page;
        TKPtrCell owner;
    };

    // The object list into the item's buffer (its size asked first when it has none or too
    // little); the entries' values are their places in the list.
    void FillObjectList(TKDlgItemRequest* item);
    // The entry chosen in the object list becomes the frame's active object.
    void ChooseObject(uint32_t entry);
    // The pages of the shown object, chained; the panel owns them until the next build.
    TKQPageDescriptor* BuildPages();
    // The panel closes or loses the activation with the range field that had the focus (or
    // null): its edit is committed, the part's view activated and the focus given back.
    void Deactivate(TKcWindow* field);
    // The host of the pages and commands: the shown object when it answers the host
    // interface, else the object of the frame link's view block.
    TKcPanelHost* Host();

    Iface iface{this};
    Listener listener{this};
    HWND served = 0;  // the window the panel serves (the views tell it when they activate)
    uint32_t shown = 0;  // the panel part's shown state
    TKPtrCell shownObject;  // watched: what the pages show
    TKPtrCell viewBlock;  // watched: the frame link's view block (the main frame's view data)
    uint16_t objectCount = 0;  // objects of the list, counted once until it is built
    uint32_t refreshPending = 0;
    TKPtrCell selection;  // watched: what the frame has selected
    TKPtrCell remembered;  // watched: the object list's selected entry
    uint32_t guard = 1;  // 0 while a notice that the panel caused is forwarded
    TKPtrCell selectionWindow;  // watched: the selection's window record
    std::vector<PageRecord*> pages;
    std::vector<TKQPageDescriptor> descriptors;
    std::vector<TKPtrCell*> listed;  // the object list's objects, by entry
    bool listening = false;
    uint32_t requests[3] = {};  // TKQandelSetRequest's words
    uint32_t currentCommand = 0;  // the command whose page the panel shows; 0 for none
};

// The panel has room for this many page records; further pages are not kept.
inline constexpr uint32_t kTKQandelPages = 4;
// A page record's flag: the page is busy (the panel does not follow commands meanwhile).
inline constexpr uint32_t kTKPanelPageBusy = 0x4;

// The property panel object of the application's panel manager, or null without a manager.
TKcInfo* TKAppGetQandel(TKcAppl* app);
TKcInfo* TKFrameActiveView(TKcAppl* app);  // the same, through the manager
// Retargets the panel: to the object (the other object's identity remembered), or to the
// frame's selection. Answers whether the shown object changed.
uint32_t TKQandelRetarget(TKcInfo* info, TKcObject* object, TKcObject* other);
// Retargets and shows the panel, starting the component when needed; sets the application's
// property 0x100600E to whether the panel is visible.
void TKQandelShow(TKcInfo* info, TKcObject* object);
// Tells the started component to show the panel's object list and pages again.
void TKQandelRefresh(TKcInfo* info);
// Releases the page records.
void TKQandelClearPages(TKcInfo* info);
// Adds a page of the object to the panel whose dialog part it is asked to fill; a fifth page
// is not kept. TKQandelSetFirstPage puts the page in the first record.
void TKQandelAddPage(TKcDialogIface* panel, TKcObject* object, const TKQandelPage& page);
void TKQandelSetFirstPage(TKcDialogIface* panel, TKcObject* object, const TKQandelPage& page);
// Sets the application's property 0x100600E to whether the panel is visible, the panel's own
// notices ignored meanwhile.
void TKQandelPublishVisible(TKcInfo* info);

// --- Showing, hiding and following ---
// The frame's selection moved or another window came forward: a shown panel shows what is
// selected now, read again even when the same object stands for other cells.
void TKQandelFollowSelection();
uint32_t TKQandelState(TKcDialogIface* panel);  // the panel's state word (shown)
// Whether the panel's window shows.
uint32_t TKQandelVisible(TKcInfo* info);
void TKQandelShowNative(TKcInfo* info, uint32_t on);  // ShowWindow 5 or 0 on its window
// Stores the three request words, then shows the panel for its current object (c: for none).
// The first word is the number of the panel asked for, the third its value (TKPanelSetState).
void TKQandelSetRequest(TKcInfo* info, uint32_t a, uint32_t b, uint32_t c);
// TKPanelCurrentNumber: the number of the panel last asked for; -1 without a panel.
int32_t TKPanelCurrentNumber(TKcInfo* info);
void TKQandelShowOrHide(TKcInfo* info, uint32_t on);
// A visible panel tells the component to hide, forgets its cached answer and the objects the
// component had it hold; then its visibility is published.
void TKQandelHide(TKcInfo* info);
// A new object hides the panel first; it becomes the current object, and a running
// component is told (request 31), showing it again when the panel was shown.
void TKQandelSetObject(TKcInfo* info, TKcObject* object);
// 1 for the ids the panel does not follow; the id the panel shows a followed id's page as.
uint32_t TKQandelIgnoredId(uint32_t id);
uint32_t TKQandelMapId(TKcInfo* info, uint32_t id);
uint32_t TKQandelBusyPage(TKcDialogIface* panel);  // 1 when a page record is busy
// Follows the command the user is at: its page, or with 0 the default page (see the cpp).
uint32_t TKQandelFollowCommand(TKcInfo* info, uint32_t id);
void TKQandelFreeValue(TKValue* value);  // TKValueFree (value, 2)
