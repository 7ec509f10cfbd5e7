// The application tool and the application object: the tool (group 0) whose class factory
// makes the desktop's own classes and answers requests from other processes, and the one
// application object VRDcAppl (class 0x01120200) that owns the options of the command line,
// the tool registry, the "Shutdown" and "Quit" tasks and the document queue, and runs the
// main loop. bootstrap makes both; every other part reaches the object through VRDGetApp.
#pragma once

#include "framework/ids/ids.h"
#include "shell/vrdautosave.h"
#include "shell/vrdcmdline.h"
#include "shell/vrddocumentlist.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdhelp.h"
#include "shell/vrdmainframe.h"
#include "shell/vrdscriptholder.h"
#include "shell/vrdtoolreg.h"
#include "shell/vrdviewdata.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkindexhost.h"
#include "framework/kernel/tktemplateset.h"
#include "framework/kernel/tktool.h"
#include "platform/gfx/wsm.h"

#include <cstdint>

class PREFcDeskPrefs;
class VRDcAppl;
class VRDcAppWindows;
class VRDcOpenDocTask;
class VRDcShellTask;

// The application interface (trait 0x01006000): its members, the document list of the file
// index, and it hears of its view data whose last reference went.
class VRDcApplicationPart : public TKcMemberIface, public TKcDepartingViews, public VRDcDocumentList {
public:
    explicit VRDcApplicationPart(VRDcAppl* app) : app(app) {}
    void Invoke(TKMemberCall& call) override;
    void ViewDataDeparted(TKcAppViewData* view) override;  // the main frame's is forgotten
    TKcObject* NextDocument(TKcObject* document) override;  // VRDAppNextFile
    TKcObject* PrevDocument(TKcObject* document) override;  // VRDAppPrevFile
    VRDcAppl* app;
};

// The application's object-interface part: its captions 258, 259 and 260 are the program's
// full file name; the others are the framework's.
class VRDcProgramNamePart : public TKcObjectIface {
public:
    using TKcObjectIface::TKcObjectIface;
    void GetCaption(TKCaptionRecord* record) override;
};

class VRDcApplTool : public VRDcTool {
public:
    explicit VRDcApplTool(uint32_t instance, uint16_t mode);  // resource module "VR" + code
    // VRDcAppl for 0x01120200; any other id goes to the tool that owns it.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;
    // The busy rule, the effects of the codes 0x1000001 to 0x1000008 and the reply; every
    // other code, and a payload of the wrong form, is answered with status 1.
    uint32_t HandleRequest(uint32_t code, uintptr_t requester, const void* data, uint32_t size) override;
    uint32_t GetToolCaption(char* buffer, uint32_t size) override;  // VRDApplGetCaption
    uint32_t GetToolShortCaption(char* buffer, uint32_t size) override;  // VRDApplGetShortCaption
};

class VRDcAppl;
// The start-up action: the start dialog when the preferences ask for it.
void VRDAppStartupAction(VRDcAppl* app);
// A second start's activation (request 0x1000005): the main frame, made when there is none
// (then with flag 1 the start-up action runs), shown, restored from an icon and given the focus.
// Refused with 0x803FC167 while a frame shows a mode of its own.
void VRDActivateInstance(VRDcAppl* app, uint8_t startup);

inline constexpr uint32_t kVRDKeyTextBytes = 36;  // the key text of GetKey with its NUL

class VRDcAppl : public TKcAppl {
public:
    VRDcAppl(VRDcApplTool* tool, uint16_t mode);
    ~VRDcAppl() override;  // the tool objects and the registry's records go too

    void* CastTo(TKClassId id) override;  // and the application interface
    // Its own cast, the preferences' placement part (0x01760200), international settings
    // (0x01740200) and user preferences (0x01740400), an aggregated item made on demand, then
    // the active frame's.
    void* QueryIface(TKClassId id) override;
    TKClassId GetClassId() override { return kVRDApplId; }
    bool HasName() override { return true; }
    void GetTypeName(char* buffer, size_t size) override;  // "Desktop"
    TKcIndexHost* GetIndexHost() override { return &indexHost; }
    // The desktop's lookup (vrddesktop.cpp): a "<<file>>" text in the active document's range
    // names first, then every name index of the desktop, then its children.
    TKcNRoot* FindChildByName(const char* text) override;
    // VRDcAppl::RemoveChild: a child view data (or index) goes in the mode.
    void DeleteChild(TKcObject* child, uint16_t mode) override;

    // Parses the options, chooses the view-data class, starts the framework's services, the
    // "Shutdown" and "Quit" tasks, the language, the tool registry, the desktop placement, the
    // default named styles, the main frame (MDI mode), option I's add-in folder, and queues what
    // the command line asks for; the main frame is shown unless the start dialog is to open.
    void Init(uintptr_t commandLine) override;
    // Frees the options, ends the "Auto-Save" task, closes the desktop's windows and writes
    // their placement, then the framework's termination.
    void Terminate() override;
    // Edit's clipboard items and File's reservation items (VRDUpdateMenuStates).
    void UpdateMenuStates() override;
    // Where a command without a target goes: the frame's active object, the selection shown in
    // the focus window, the model shown there (or an owner of it), the object that serves the
    // command's class, or the application itself, the first that answers the class; or null.
    TKcObject* CommandTarget(uint32_t id);
    // Dispatches a command by id inside a clean-up-only frame, without a target on the one
    // CommandTarget finds; nothing without one.
    void ExecuteCommand(TKcObject* target, TKcObject* owner, uint32_t id, TKValue* args, uint32_t count,
                        uint32_t flags) override;
    TKClassId AggregateClassFor(TKClassId iface, TKClassId ownerKind) override;
    // The dialog manager's ShowDialog with three integers and a result; the result's low 16 bits.
    uint32_t CallAppCommand(uint32_t a, uint32_t b, uint32_t c) override;
    // By the member's value type: the truth value flipped (toggle), or the value set as a
    // text (its digits), an integer or a truth value; errors are swallowed. Without a target
    // or an object the property is set on the object a command would run on.
    void SetCommandValue(TKcObject* target, TKcObject* object, uint32_t id, uint32_t value,
                         bool toggle) override;
    // Opens the window of a document's view in the main frame: its saved placement when it
    // has one, else the cascade rule; its caption; shown.
    void OpenViewWindow(TKcViewData* view);
    // The dialog manager's ShowDialog (dialog id, owner, context word: 0 for none): the end code.
    uint32_t OpenDialog(uint32_t dialogId, TKcObject* owner, uint32_t context);

    VRDcApplTool* tool;
    VRDToolRegistry registry;
    VRDOptions options;
    char language[3] = {};
    VRDcShellTask* shutdownTask = nullptr;
    VRDcShellTask* quitTask = nullptr;
    TKcTask* autoSaveTask = nullptr;
    VRDcAutoSaveListener autoSaveListener{this};  // of the preferences' notices
    VRDcOpenDocTask* openDocTask = nullptr;
    uint32_t numbers[2] = {262, 277};
    // The one-entry cache of AggregateClassFor.
    TKClassId cachedIface = 0;
    TKClassId cachedOwnerKind = 0;
    TKClassId cachedAnswer = 0;
    // The desktop: its indexes, the application interface, the desktop preferences, the main
    // frame and its view data, the document pinned while it opens, the style manager with the
    // ten default style words.
    TKcIndexHost indexHost{this};
    TKcScriptHolder scripts{this};  // the application's attached scripts
    VRDcApplicationPart application{this};
    VRDcProgramNamePart programName{this};
    PREFcDeskPrefs* prefs = nullptr;
    // Its aggregated items, listed in the tool registry under the application's class; the
    // desktop preferences are one of them.
    class Collection final : public TKcCollectionIface {
    public:
        explicit Collection(VRDcAppl* app) : TKcCollectionIface(app) {}
        TKClassId GetOwnerKind() override { return kVRDApplId; }
    };
    Collection collection{this};
    TKcAppViewData* mainView = nullptr;
    TKcWindow* mainFrame = nullptr;
    // The application tool's compiled templates, read from its language module on first use.
    TKTemplateSet menuTemplates;
    bool menuTemplatesRead = false;
    // Whether Paste, Paste Special and Paste Link are available, as the active selection's owner
    // last said (VRDSetCommandState).
    uint32_t commandStates[3] = {};
    TKPtrCell pinned;  // watched
    // The file operations with their properties; the state of opening, closing and quitting:
    // the run-state flags, the second flag byte, the quit-pending flag, the closing counter
    // and the nesting of document closes.
    VRDcFileIface file{this};
    VRDcHelpIface help{this};  // the help commands
    uint8_t runState = 0;
    uint8_t secondFlags = 0;
    uint8_t quitPending = 0;
    uint32_t closing = 0;
    uint32_t nested = 0;
    WSMHANDLE styles = 0;
    WSMID styleWords[kVRDStyleWords] = {};
    // The script objects of the application interface, made on first use; the flags and the
    // drop word its commands set.
    VRDcAppWindows* windows = nullptr;
    TKcNRoot* dialogs = nullptr;
    TKcObject* dialogManager = nullptr;  // the SYSTEM tool's DLGcMgr, made on first use
    TKPtrCell colors{};  // counted
    uint32_t zoomPane = 0;
    uint32_t dropWord = 0;
    // The "Get Key Task" while one waits for a key (vrdgetkey.cpp), and the text of the last
    // key it took.
    TKcTask* getKeyTask = nullptr;
    char keyText[kVRDKeyTextBytes] = {};
};

VRDcAppl* VRDGetApp();  // the application object, or null
// The slots of the application interface that serve its properties: one for most of them,
// one for Documents alone (read through the first it is missing), one for CurrentMenuBar.
enum : uint8_t { kVRDAppPropertiesSlot = 5, kVRDAppDocumentsSlot = 6, kVRDAppMenuBarSlot = 31 };
// The properties of the application interface, read (and Visible set) by id.
void VRDAppIfaceProperties(VRDcAppl* app, TKMemberCall& call);
// The application's Colors object (class 0x01A21400 of the sub-object tool), made on first use
// and kept; null when no tool makes it.
TKcObject* VRDAppColors(VRDcAppl* app);
// ColorFromRGB: the colour object of the Colors collection at the palette entry nearest to the
// RGB value; null without a Colors collection.
TKcObject* VRDAppColorFromRGB(VRDcAppl* app, uint32_t rgb);
// GetKey (0x0100610E): the next key press as key text ("^" Ctrl, "%" Alt, "+" Shift, then the
// key's name in braces) into the value, waited for when the caller runs in a task that may
// wait (else the text of the key before); nothing at all while another GetKey waits.
void VRDAppGetKey(VRDcAppl* app, TKValue* value);
// Slot 9 of the application interface: QandelVisible (whether the property panel shows), the
// lists of the registered view kinds' names by kind bit (0x0100600F to 0x01006015) and
// LastCellEntry, read by id; a set goes to VRDApplSetProperty.
inline constexpr uint8_t kVRDAppListSlot = 9;
void VRDAppListProperty(VRDcAppl* app, TKMemberCall& call);
// The commands of the application interface that its part does not serve itself.
void VRDAppIfaceCommand(VRDcAppl* app, TKMemberCall& call);
// A routine that DispatchCustomMenuCmd and RangeDblClick may call: a script names it by the
// handle its registration gave (never by its address); it gets their argument records.
using VRDAppRoutine = void (*)(TKValue* args, uint32_t count);
uint32_t VRDRegisterAppRoutine(VRDAppRoutine routine);  // its handle, from 1
void VRDWithdrawAppRoutine(uint32_t handle);  // the handle is refused from then on
// The menu commands of the application interface (GetMenuPosition, ResetMenuBar, NewMenu,
// NewMenuBar, GetRangeShortCutMenu): false for another id.
bool VRDAppMenuCommand(VRDcAppl* app, TKMemberCall& call);
// CurrentMenuBar: read, a new proxy of the current menu bar; set, the proxy's menu bar made
// current (undoably) once the active frame is seen to show it, else 0x803FC15E is reported.
void VRDAppCurrentMenuBar(VRDcAppl* app, TKMemberCall& call);
// VRDAppMenuPosition: the 1-based position among the shown entries of the bar's top menu of
// the menu a kind (1 to 6) names, or -1.
int32_t VRDAppMenuPosition(VRDcAppl* app, int32_t kind);
// VRDResetMenuBar: the standard menu bar made current again (undoably, undo refreshing every
// bar), every bar refreshed and the application's listeners told MenuBarReset.
void VRDResetMenuBar(VRDcAppl* app);
// VRDAppSetVisible: hides the multiple-document frame's active child window, or shows it and
// makes the application's view data that of the multiple-document frame.
void VRDAppSetVisible(VRDcAppl* app, bool visible);
// VRDAppMDIActiveChild (ordinal 1738): the multiple-document frame's active child window, or null.
TKcWindow* VRDAppMDIActiveChild(VRDcAppl* app);
// A text of the application tool's own strings (its resource module) into the buffer, cut to
// size; its length, 0 when there is none.
uint32_t VRDShellText(uint32_t id, char* buffer, uint32_t size);
