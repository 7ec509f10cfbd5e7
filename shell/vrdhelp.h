// Help: the help file and help window a context id uses, the search for a help file on disk,
// the calls into the help library (component 7, "WinHelpX" and "RegisterOwningFile"), and the
// application's help commands (trait 0x1001600). Where the help library is not installed, as
// on this system, every way of showing help reports kVRDErrNoHelp and goes on.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkobject.h"

#include "platform/win32/w32types.h"

#include <cstdint>

class TKcWindow;
class VRDcAppl;

inline constexpr uint16_t kVRDHelpComponent = 7;
inline constexpr uint16_t kVRDTourPlayerComponent = 13;
// The failures of help, shown; only the tour's raise.
inline constexpr uint32_t kVRDErrNoHelp = 0x8000C155;  // no help file, or no help viewer
inline constexpr uint32_t kVRDErrNoTourFile = 0x8000C150;  // %1 the path looked for
inline constexpr uint32_t kVRDErrTourNotStarted = 0x8000C151;
// Help file kinds: the main file, the Year2000 topic's, the file that owns the others.
enum : uint32_t { kVRDHelpMain = 0, kVRDHelpYear2000 = 8, kVRDHelpOwner = 15 };
// Help window suffixes (string ids); kVRDHelpDefaultWindow is the default.
enum : uint32_t {
    kVRDHelpWindowMain = 1807,
    kVRDHelpWindowProcedure = 1808,
    kVRDHelpDefaultWindow = 1809,
    kVRDHelpWindowDialog = 1812,
    kVRDHelpWindowReference = 1813,
};
// Commands of the help library's "WinHelpX".
enum : uint32_t {
    kVRDHelpShowContext = 1,
    kVRDHelpClose = 2,
    kVRDHelpContents = 3,
    kVRDHelpForceFile = 9,
    kVRDHelpRefresh = 0x103,
};
inline constexpr uint32_t kVRDHelpDefaultContext = 8197;  // the context shown for id 0
inline constexpr uint32_t kVRDHelpQuickDemosContext = 8276;
inline constexpr uint32_t kVRDHelpYear2000Context = 2000;
inline constexpr uint32_t kVRDHelpTextBytes = 778;  // a help file and window text with its zero

// A message of the application tool formatted with the interface language as its first
// insert, converted to the platform's code page when asked; its length.
uint32_t VRDFormatResText(uint32_t id, char* text, uint32_t size, bool convert);
// The help file of a kind (0 to 15; empty for any other) into text (kVRDHelpTextBytes).
void VRDHelpFileName(uint32_t kind, char* text);
// The help file kind of a context id, its file name into text.
uint32_t VRDHelpKindForContext(uint32_t id, char* text);
// The help window suffix of a context id into text; its string id.
uint32_t VRDHelpWindowForContext(uint32_t id, char* text);
// Whether the help file of the kind is found: in the folder the machine's help key names for
// it, else the current folder; without that key the current folder, then the program's.
bool VRDHelpFileExists(uint32_t kind);
// Tells the help library which file owns the help file, loading the library on the first call;
// "RegisterOwningFile"'s answer, 0 when the library or that entry is missing.
uintptr_t TKHelpRegisterOwningFile(VRDcAppl* app, const char* helpFile, const char* ownerFile);
// The help library's shows over the window: a context of the file (the main file when the text
// is empty), the main file's contents; each reports kVRDErrNoHelp without the library.
void VRDHelpShowContext(TKcWindow* window, uint32_t id, const char* file);
void VRDHelpShowContents(TKcWindow* window);
void VRDHelpQuit(TKcWindow* window);  // closes the help library's windows
// The help context of the focus window, 0 when it has none.
uint32_t VRDHelpFocusContext();
// The application's help for a context id (0: the default context), in the file and window of
// the id, over the active child window.
void VRDAppHelpContext(VRDcAppl* app, uint32_t id);
// A context in a file text; a text without a window suffix gets the default one.
void VRDHelpContextInFile(VRDcAppl* app, uint32_t id, const char* file);
// The window layer's help hooks go to VRDAppHelpContext and to the help library's moving of a
// box out of the way of its window, and back; the library is freed.
void VRDHelpAttach(VRDcAppl* app);
void VRDHelpDetach(VRDcAppl* app);

// The help interface of the application object: its commands.
class VRDcHelpIface : public TKcMemberIface {
public:
    explicit VRDcHelpIface(VRDcAppl* app) : app(app) {}
    void Invoke(TKMemberCall& call) override;
    VRDcAppl* app;
};
