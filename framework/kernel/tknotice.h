// The framework's notice codes (the family 0x06000000 and the object events the kernel
// sends) and what their data word carries.
#pragma once

#include <cstdint>

// X(name, code)
#define TK_NOTICES(X) \
    X(TKNoticeDeleted, 0x6000001) /* the object; to the watchers of its cells */ \
    X(TKNoticeDeletedUndoable, 0x6000002) /* the object; deleted in undo mode */ \
    X(TKNoticeStepOpened, 0x6000003) /* 0; an outermost undoable step opened; on the hub */ \
    X(TKNoticeBeforeUndo, 0x6000004) /* 1 user undo, 0 roll-back; on the hub */ \
    X(TKNoticeChanged, 0x6000005) /* the same word, after the replay; on the hub */ \
    X(TKNoticePropertyChanged, 0x6000006) /* the property id; on the hub */ \
    X(TKNoticeRefresh, 0x600000B) /* a flag word; listeners redraw */ \
    X(TKNoticeRenamed, 0x1000280) /* 0; to the renamed object's listeners */ \
    X(TKNoticeAfterCommand, 0x1006086) /* the result record; when the registry asks for it */

enum TKNotice : uint32_t {
#define TK_NOTICE_ENUM(name, code) name = code,
    TK_NOTICES(TK_NOTICE_ENUM)
#undef TK_NOTICE_ENUM
};

class TKcLinkIface;
class TKcListenIface;
class TKLinkRecord;

// The application-wide notice hub: the registered one (the application object's link
// part), else the kernel's own. Never null.
TKcLinkIface* TKNoticeHub();
void TKSetNoticeHub(TKcLinkIface* hub);  // null returns to the kernel's own hub
// Registers the listener with the hub for the code (allocation mode 0); owned by the hub.
TKLinkRecord* TKAppListen(TKcListenIface* listener, uint32_t code);
void TKAppUnlisten(TKcListenIface* listener, uint32_t code);
// Posts TKNoticePropertyChanged through the hub while property notices are open (see the gate).
void VRDNotifyPropertyChanged(uint32_t propertyId);
// Whether property notices are open: the window framework registers the test of its
// first view's counter; without it they are closed.
void TKSetPropertyNoticeGate(bool (*open)());
