// The action a drawn button or a cell range carries (its hyperlink record): its kind and
// destination, read and set as properties through the owner, saved as record 929, and run when
// it is pressed: the owner's script, a web address in the default browser (through %System), a
// file through its program, a named object gone to and selected.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcNRoot;
class TKcString;
class VRDcStreamArchive;

inline constexpr uint16_t kVRDHyperlinkTag = 929;
inline constexpr uint16_t kVRDHyperlinkMinFormat = 0x1005;  // older streams cannot hold the record
// Action kinds.
enum : uint16_t {
    kVRDLinkScript = 256,  // the owner's attached script (its Click event)
    kVRDLinkWeb = 257,
    kVRDLinkFile = 258,  // opened through its program; a web page as kVRDLinkWeb
    kVRDLinkObject = 259,
    kVRDLinkScriptToo = 260,
};
// Reports of a press.
inline constexpr uint32_t kVRDWarnCannotOpen = 0x4000C101;  // the destination could not be opened
inline constexpr uint32_t kVRDErrNoProgram = 0x8000C180;  // no program opens the file
inline constexpr uint32_t kVRDErrNoSuchObject = 0x8000C17A;  // nothing has the destination's name
inline constexpr uint32_t kVRDAskOpenFile = 0x4000C186;  // a file from a document: open it?
inline constexpr uint32_t kVRDWarnProgramRefused = 0x4000C187;  // a program is never started from a link

// Embedded in its owner (VRDHyperlinkCtor, VRDHyperlinkDtor).
class VRDcHyperlink {
public:
    explicit VRDcHyperlink(TKcNRoot* owner);
    ~VRDcHyperlink();  // its destination
    VRDcHyperlink(const VRDcHyperlink&) = delete;
    VRDcHyperlink& operator=(const VRDcHyperlink&) = delete;

    TKcNRoot* owner;
    uint16_t kind = kVRDLinkScript;
    TKcString* destination = nullptr;  // made on first use
};

// Record 929 {kind, destination}; nothing for the script kind; in a stream older than format
// 0x1005 the archive's warning instead.
void VRDHyperlinkSave(VRDcHyperlink* link, VRDcStreamArchive* archive);
// Takes record 929 when it comes next; any other record is left unread.
void VRDHyperlinkLoad(VRDcHyperlink* link, VRDcStreamArchive* archive);
// The kind (not undone) and the destination's text (its making undoable); the destination.
TKcString* VRDHyperlinkSet(VRDcHyperlink* link, uint16_t kind, const char* text);
// HyperlinkDestination (mode 16 gets a copy of the text, else sets it) and HyperlinkType (mode 16
// gets the kind; a different kind is kept undoably and the destination emptied), the handlers
// of the owner's properties.
void VRDHyperlinkDestinationAccess(VRDcHyperlink* link, TKValue* value, uint16_t mode);
void VRDHyperlinkTypeAccess(VRDcHyperlink* link, TKValue* value, uint16_t mode);
// Runs the action, then the pressed operation (empty).
void VRDHyperlinkPress(VRDcHyperlink* link);
void VRDHyperlinkPressed(VRDcHyperlink* link, uint32_t on);
// Whether the text's last extension is ".htm" or ".html", in any case.
bool VRDIsWebPagePath(const char* text);
// The result of a shell open: above 32 returned as it is; failures reported (0x4000C101, or
// 0x8000C180 for 31) and answered -1.
intptr_t VRDReportShellError(intptr_t result);

// "Button Press": once, tells the pressed object's listeners its Click event.
class VRDcButtonPressTask : public TKcTask {
public:
    VRDcButtonPressTask(TKcObject* pressed, uint16_t mode);
    ~VRDcButtonPressTask() override;
    void Run() override;
    TKPtrCell pressed;
};
