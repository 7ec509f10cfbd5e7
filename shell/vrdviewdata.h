// Application view data (TKcAppViewData, class 0x01FE3000): the view data of a model shown
// in a window of the application, with the parts that scripts and the window framework talk
// to: its menu owner (the listener whose bar the window shows), its view interface, the
// window's position, size, visibility and caption for scripts (part C), its refresh and close
// (part A), its bars (part B), its entry in the application's index of view data, and the
// insets of the window's area. The variants: the MDI view data (the default: the main frame
// and the document windows in its client) and the null variants that make no window. The
// application tool's factory makes them.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklistener.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tktargetref.h"  // kTKTraitItemList: part D too
#include "framework/kernel/tkviewdata.h"
#include "framework/kernel/tkviewiface.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcAppMDIView;
class TKcAppView;
class TKcFrameState;
class TKcWindow;

inline constexpr uint32_t kTKViewDataIndexOrder = 8800;
inline constexpr uint32_t kTKAppViewOleTag = 0x29130006;

class TKcAppViewData;

// What the owner's interface 0x01006000 does for a view data whose last reference went.
class TKcDepartingViews {
public:
    virtual void ViewDataDeparted(TKcAppViewData* view) = 0;

protected:
    ~TKcDepartingViews() = default;
};

// The view interface part: holds the shown object; its menu owner is the view data's.
class TKcAppViewIface : public TKcViewIface {
public:
    explicit TKcAppViewIface(TKcAppViewData* view) : view(view) {}
    void* CastTo(TKClassId id) override;  // also 0x01004E00
    TKcObject* GetNamedObject() override;
    TKcListenerPart* GetMenuOwner() override;
    TKcAppViewData* view;
};

// The members of a part, served through dispatch by id.
class TKcAppViewPart : public TKcMemberIface {
public:
    explicit TKcAppViewPart(TKcAppViewData* view) : view(view) {}
    virtual ~TKcAppViewPart() = default;
    TKcAppViewPart(const TKcAppViewPart&) = delete;
    TKcAppViewPart& operator=(const TKcAppViewPart&) = delete;
    TKcAppViewData* view;
};
// Part A: the close and the refresh of the window, and whether it is active.
class TKcAppViewRefreshPart : public TKcAppViewPart {
public:
    using TKcAppViewPart::TKcAppViewPart;
    void Invoke(TKMemberCall& call) override;
};
// Part B: the window's bars (the frame part's elements).
class TKcAppViewBarsPart : public TKcAppViewPart {
public:
    using TKcAppViewPart::TKcAppViewPart;
    void Invoke(TKMemberCall& call) override;
};
// Part C: the window's visibility, position, size and caption; maximise, minimise, restore,
// move and resize.
class TKcAppViewWindowPart : public TKcAppViewPart {
public:
    using TKcAppViewPart::TKcAppViewPart;
    void Invoke(TKMemberCall& call) override;
};

// The event sink: holds the owner's event source and registers the view data for the
// window events 0x80F5 and 0x80F6.
struct TKAppViewEventSink {
    TKPtrCell source;  // plain, counted
    uint32_t kinds[2] = {};
};

class TKcAppViewData : public TKcViewData, public TKcLinkIface {
public:
    // TKcAppViewDataCtor: the parts; the view interface shows the owner (undoably); insets 0,
    // placeable; the event sink registers when the owner has an event source.
    TKcAppViewData(TKcNRoot* owner, uint16_t mode);
    // Leaves the window table and the view data index; the parts go; then the view data's.
    ~TKcAppViewData() override;

    void UndoableDelete() override;  // TKAppViewDataUndoableDelete
    void* CastTo(TKClassId id) override;
    // Its own cast, then its owner's: the application's commands (its Quit among them) reach
    // the application through the view data of its window.
    void* QueryIface(TKClassId id) override;
    TKcObject* GetNamedObject() override { return TKcViewData::GetNamedObject(); }
    TKClassId GetClassId() override { return kTKcAppViewDataId; }
    uint32_t GetOleClassTag() override { return kTKAppViewOleTag; }
    void GetName(char* buffer, size_t size) override;  // the resource string of the class
    bool HasName() override { return true; }
    // The application's index of view data (class 0x01021000, order 8800), made on first use.
    TKcNameIndex* GetNameIndex() override;
    void Hook() override;  // enters the view data in that index
    void LastRelease(uint16_t mode) override { Departed(mode); }  // TKAppViewDataLastRelease
    // The mode on the frame state of its window's top-level frame.
    void SetFrameMode(uint32_t mode, bool on) override;

    virtual uint32_t NameId();  // 0x3F010B
    // The last counted reference went: the owner hears of the departing view data (its
    // interface 0x01006000) and deletes it as a child.
    virtual void Departed(uint16_t mode);
    virtual HMENU GetMenuHandle();  // 0
    // Makes the frame of a model inside this view data's window; null when it makes none.
    virtual TKcObject* CreateFrame(TKcObject* model, int32_t x, int32_t y, int32_t width, int32_t height,
                                   const char* title) = 0;
    virtual TKcWindow* GetFrameWindow();  // null
    virtual bool IsHidden();  // false
    virtual void PlaceWindow(TKcWindow* window, int32_t width, int32_t height, uint32_t flags);
    virtual uint32_t MoveFrame(TKcWindow* window, int32_t width, int32_t height, uint32_t flags);  // 0

    TKcListenerPart menuOwner;
    TKcAppViewIface viewIface{this};
    TKcAppViewRefreshPart refreshPart{this};
    TKcAppViewBarsPart barsPart{this};
    TKcAppViewWindowPart windowPart{this};
    TKcObject* framePart = nullptr;  // owned: the elements of the window's frame, when it has them
    TKAppViewEventSink eventSink;
    int32_t insets[4] = {};  // left, top, right, bottom
    uint32_t placeable = 1;
};

// The null view data: no window and no frame.
class TKcNullAppViewData : public TKcAppViewData {
public:
    TKcNullAppViewData(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // also its own class id
    TKClassId GetClassId() override { return kTKcNullAppViewDataId; }
    uint32_t NameId() override;  // 0x3F010E
    TKcObject* CreateView(TKcObject*) override { return nullptr; }
    TKcObject* CreateFrame(TKcObject*, int32_t, int32_t, int32_t, int32_t, const char*) override
    {
        return nullptr;
    }
};

// The same, hidden from the window list: TKGetAppViewData passes over it.
class TKcFluffNullAppViewData : public TKcNullAppViewData {
public:
    TKcFluffNullAppViewData(TKcNRoot* owner, uint16_t mode);
    TKClassId GetClassId() override { return kTKcFluffNullAppViewDataId; }
    uint32_t NameId() override;  // 0x3F010F
    bool IsHidden() override { return true; }
    void Departed(uint16_t mode) override;  // only the deletion as a child
};

// The MDI view data (the default): its window is the MDI application window (the main
// frame), in whose client the frames of documents open. Construction puts the menu items of
// the desktop into their initial state and builds its menu owner's bar.
class TKcAppMDIViewData : public TKcAppViewData {
public:
    TKcAppMDIViewData(TKcNRoot* owner, uint16_t mode);
    ~TKcAppMDIViewData() override;  // the frame state of its window and its menus go
    TKClassId GetClassId() override { return kTKcAppMDIViewDataId; }
    uint32_t NameId() override;  // 0x3F010C
    // While its window exists and is shown the last release keeps it; else as the base.
    void Departed(uint16_t mode) override;
    HMENU GetMenuHandle() override;  // the second menu when set, else the one made at construction
    // TKAppMDIViewDataCreateView: the main frame with its frame state and menu bar, placed.
    TKcObject* CreateView(TKcObject* parent) override;
    // TKAppMDIViewDataCreateFrame: a document frame in the main frame's client for the model.
    TKcObject* CreateFrame(TKcObject* model, int32_t x, int32_t y, int32_t width, int32_t height,
                           const char* title) override;
    TKcWindow* GetFrameWindow() override;
    uint32_t MoveFrame(TKcWindow* window, int32_t width, int32_t height, uint32_t flags) override;

    TKcWindow* windowObject = nullptr;  // the frame window it holds
    HMENU menu = 0;  // made at construction
    HMENU secondMenu = 0;
    TKcFrameState* frameState = nullptr;  // of its window, owned
};

// The index of the application's view data (class 0x01021000), and the file index (class
// 0x01020800): name indexes of their own classes, with the captions of their entries.
class TKcAppViewDataIDX : public TKcNameIndexObj {
public:
    TKcAppViewDataIDX(TKcNRoot* owner, uint16_t mode);
    ~TKcAppViewDataIDX() override;
    void* CastTo(TKClassId id) override;
    TKClassId GetClassId() override { return kTKcAppViewDataIDXId; }
    const char* GetEntryName(int which) override;  // strings 0x3F0107 to 0x3F0109
    char* names[3] = {};
};

class VRDcFileIDX : public TKcNameIndexObj {
public:
    VRDcFileIDX(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;
    ~VRDcFileIDX() override;
    TKClassId GetClassId() override { return kVRDcFileIDXId; }
    uint32_t GetOleClassTag() override;
    bool AcceptsId(uint32_t kindId) override;  // only the application's Documents collection
    // 0x3F0104, 0x3F0105 and 0x3F0106 for kinds 0, 1 and 2; null otherwise.
    const char* GetEntryName(int which) override;
    // A document leaving is told 0x1007CA0 and the owner's listeners 0x1001481; one entered
    // is announced with 0x1001482.
    TKcObjNode* GetEntry(TKcObject* object, uint16_t kind, uint16_t mode) override;
    char* names[3] = {};
};

// The application view data of a window: the window's, else up its parents, passing over
// hidden view data and null ones.
TKcAppViewData* TKGetAppViewData(TKcWindow* window);
// The window of the view data's first part, or null.
TKcWindow* TKViewDataWindow(TKcViewData* view);
// The area the view data's window gives its frame: the insets added on the left and top and
// taken off on the right and bottom (a window without frame elements has no margins of theirs).
void TKAppViewDataInsetArea(TKcAppViewData* view, int32_t rect[4]);
// Sets the insets and places the window again; the companion clears them first.
void TKAppViewDataSetInsets(TKcAppViewData* view, const int32_t insets[4]);
void TKAppViewDataClearInsets(TKcAppViewData* view);
