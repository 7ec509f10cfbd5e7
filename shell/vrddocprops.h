// The document properties that scripts, the property panel and dialogs read and set on a
// document container by member id: its summary texts with their limits, its dates, size,
// revisions and editing time, and the flags it answers. User-interface thread only.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"
#include "shell/vrdframeworktool.h"

#include <cstdint>

// Bits of the container's flags word.
enum : uint32_t {
    kVRDDocFlagIdle = 1u << 0,  // no load running
    kVRDDocFlagLoading = 1u << 1,
    kVRDDocFlagSubKind5 = 1u << 5,
    kVRDDocFlagAlwaysReserve = 1u << 6,
    kVRDDocFlagDataProtected = 1u << 7,
    kVRDDocFlagFormatProtected = 1u << 8,
    kVRDDocFlagNoDocInfo = 1u << 10,
    kVRDDocFlagContentLow = 1u << 12,  // with bit 17: the native content is being read
    kVRDDocFlagChanged = 1u << 13,
    kVRDDocFlagOleChanged = 1u << 14,  // changed since the embedding last took it
    kVRDDocFlagEmbedded = 1u << 15,
    kVRDDocFlagHasPassword = 1u << 16,
    kVRDDocFlagContentHigh = 1u << 17,
    kVRDDocFlagDesignMode = 1u << 22,
    kVRDDocFlagScriptEvents = 1u << 23,  // a script of it handles an event that needs the document
};

inline constexpr uint32_t kVRDDocReadMode = 16;

// Mode 16 reads the member into the value; any other mode sets it from the value. Ids the
// container does not answer here leave the value as it was. Setting "LastPrinted" raises
// 0x803FC13A; a password of 16 characters or more raises 0x8000C14B.
void VRDDocProperty(VRDcCNVardle* doc, TKValue* value, uint32_t memberId, uint32_t mode);

// Stores a text member under its limit (257 characters; "Revisions" 2049; "Author" and
// "LastEditor" 129, counted in bytes of the interface code page): a longer text is cut there
// after warning 0x4000C111. Other ids are ignored.
void VRDDocSetText(VRDcCNVardle* doc, const char* text, uint32_t memberId);

// When the document has been opened or created: its creation and modification dates and its
// size from its file; a document without a file gets a unique new name in the working folder.
// The open date becomes the current date and time.
void VRDDocInitFromFile(VRDcCNVardle* doc);

// The text slot of the document information that a text member keeps, or -1.
int VRDDocTextSlot(uint32_t memberId);
