// The hyperlink record that drawn buttons, pictures and cell ranges carry: its kind and
// destination, read and set as the owner's properties and kept as record 929 in the owner's
// stream (the shell's archive or the drawing's). Following the link is the shell's: it sets its
// press here when its application starts.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcArchive;
class TKcNRoot;
class TKcString;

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

// Record 929 {kind, destination} at the archive; nothing for the script kind. A stream of a
// format older than 0x1005 cannot hold it: nothing is written and false answered, for the
// stream's own once-only warning.
bool VRDHyperlinkSave(VRDcHyperlink* link, TKcArchive* archive, uint16_t format);
// Takes record 929 when it comes next; any other record is left unread.
void VRDHyperlinkLoad(VRDcHyperlink* link, TKcArchive* archive);
// The kind (not undone) and the destination's text (its making undoable); the destination.
TKcString* VRDHyperlinkSet(VRDcHyperlink* link, uint16_t kind, const char* text);
// The destination's text, "" without one.
const char* VRDHyperlinkText(const VRDcHyperlink* link);
// HyperlinkDestination (mode 16 gets a copy of the text, else sets it) and HyperlinkType (mode 16
// gets the kind; a different kind is kept undoably and the destination emptied), the handlers
// of the owner's properties.
void VRDHyperlinkDestinationAccess(VRDcHyperlink* link, TKValue* value, uint16_t mode);
void VRDHyperlinkTypeAccess(VRDcHyperlink* link, TKValue* value, uint16_t mode);
// Whether the text's last extension is ".htm" or ".html", in any case.
bool VRDIsWebPagePath(const char* text);

// What a press of the link runs: the shell's, set while its application lives (null: none).
using VRDHyperlinkPressFn = void (*)(VRDcHyperlink* link);
void VRDSetHyperlinkPress(VRDHyperlinkPressFn press);
// Hands the link to the shell's press; false when there is none to take it.
bool VRDFollowHyperlink(VRDcHyperlink* link);
