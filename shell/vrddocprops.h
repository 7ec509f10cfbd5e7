// The document properties that scripts, the property panel and dialogs read and set on a
// document container by member id: its summary texts with their limits, its dates, size,
// revisions and editing time, and the flags it answers. User-interface thread only.
#pragma once

#include "framework/kernel/tkvalue.h"
#include "shell/vrdframeworktool.h"

#include <cstdint>

// X(name, id)
// clang-format off
#define VRD_DOC_MEMBERS(X) \
    X(kVRDDocIsOpen, 0x01007C00) X(kVRDDocShortName, 0x01007C01) X(kVRDDocLocation, 0x01007C02) \
    X(kVRDDocPath, 0x01007C03) X(kVRDDocLastEditor, 0x01007C04) X(kVRDDocAuthor, 0x01007C05) \
    X(kVRDDocAuthors, 0x01007C06) X(kVRDDocChanged, 0x01007C07) X(kVRDDocAlwaysReserve, 0x01007C08) \
    X(kVRDDocEmbedded, 0x01007C09) X(kVRDDocReadOnly, 0x01007C0A) X(kVRDDocCreationDateVal, 0x01007C0B) \
    X(kVRDDocModifiedDateVal, 0x01007C0C) X(kVRDDocLastPrintedVal, 0x01007C0D) \
    X(kVRDDocOpenDateVal, 0x01007C0E) X(kVRDDocLastPrinted, 0x01007C12) X(kVRDDocSelection, 0x01007C13) \
    X(kVRDDocHasPassword, 0x01007C14) X(kVRDDocFormatProtected, 0x01007C15) X(kVRDDocSize, 0x01007C16) \
    X(kVRDDocRevs, 0x01007C17) X(kVRDDocEditingTime, 0x01007C18) X(kVRDDocNoDocInfo, 0x01007C19) \
    X(kVRDDocPassword, 0x01007C1D) X(kVRDDocTitle, 0x01007C1E) X(kVRDDocSubject, 0x01007C1F) \
    X(kVRDDocKeywords, 0x01007C20) X(kVRDDocRevisions, 0x01007C21) X(kVRDDocDataProtected, 0x01007C22) \
    X(kVRDDocBlock, 0x01007C2D) X(kVRDDocDesignMode, 0x01007C30) X(kVRDDocFileType, 0x01007C32) \
    X(kVRDDocTextCodePage, 0x01007C33) X(kVRDDocDescription, 0x0100B001)
// clang-format on

enum VRDDocMember : uint32_t {
#define VRD_DOC_MEMBER_ENUM(name, id) name = id,
    VRD_DOC_MEMBERS(VRD_DOC_MEMBER_ENUM)
#undef VRD_DOC_MEMBER_ENUM
};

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
