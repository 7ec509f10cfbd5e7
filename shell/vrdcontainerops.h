// The file operations of a document container: the target of a save settled (its format by
// name, the save dialog, the password, the checks against the format, the data-loss question,
// the backup copy), the container written into its own or another file, Save As and saving a
// copy under a name, saving to its own file, and opening from a named file. Formats without
// a writer here are refused. User-interface thread only.
#pragma once

#include "framework/kernel/tkpath.h"
#include "shell/vrdcipher.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdsavetarget.h"

#include <cstdint>

// State bits of the container's file operations.
enum : uint32_t {
    kVRDStateIdle = 0x1,
    kVRDStateLoading = 0x4,
    kVRDStateWriting = 0x8,
    kVRDStateWritingCopy = 0x10,
    kVRDStateSealed = 0x100,
    kVRDStateValueStream = 0x20000,
    kVRDStateSavePrompted = 0x100000,  // the save was asked for by a prompt
    kVRDStateSaveFailed = 0x200000,  // the last Save command did not save
    kVRDStateSaved = 0x1000000,
};

// Flags of a request.
enum : uint32_t {
    kVRDRequestFixedFormat = 0x1,  // the type code stands; the format name is not looked up
    kVRDRequestNoDialog = 0x2,  // the save dialog does not run
    kVRDRequestReplace = 0x4,  // replace mode 1: an existing file is replaced after its backup
    kVRDRequestAskDataLoss = 0x8,  // the desktop preference ShowDataLossDialog is set
};
// Bit of a request's result: the operation failed.
enum : uint32_t { kVRDRequestFailed = 0x2 };

struct VRDFileRequest {
    char path[260];  // the file's DOS path
    int32_t typeCode;  // of its extension; 255: none matched
    const char* formatName;  // a save format's name, or null
    const char* password;  // null or empty: none
    uint32_t flags;
    const char* text;  // the text field: the description of a copy; null: unused
    VRDSaveSubject subject;  // what the checks need of the workbook
    uint32_t result;  // kVRDRequestFailed
};

// A save format of the file dialogs.
struct VRDSaveFormat {
    const char* name;
    int32_t typeCode;
    const char* extension;
};
const VRDSaveFormat* VRDSaveFormatByName(const char* name);  // null when no format has it
const VRDSaveFormat* VRDSaveFormatOfType(int32_t typeCode);  // null for a type this build cannot write

// The data-loss question of a format that keeps less than the workbook (types 7, 8, 10, 38,
// 43, 44) when asked for: false when the user cancels the save.
bool VRDAskDataLoss(int32_t typeCode, bool ask);

// The target of a save settled: the format name looked up, the save dialog (unless the
// request suppresses it; its overwrite prompt in mode bit 1), the request's password in the
// buffer, the pre-save checks, the data-loss question and, in replace mode, the backup copy
// and the refusal of a read-only file (0x8000C136). 1 with the request's path and type
// settled, 0 when the user cancelled; refusals are reported and raised.
uint32_t VRDSettleTarget(VRDFileRequest* request, uint32_t modeBits, uint8_t password[16], bool* hasPassword);

// Writes the container into the named file of the type with the password object (null:
// none): its stream object, then its document information; the write count and the revision
// grow by one. The container is idle again on every exit.
void VRDContainerWrite(VRDcCNVardle* doc, TKPathRecord* name, int32_t typeCode, VRDcFileCipher* password);

// Writes a copy of the container into the named file: its stream only, without document
// information; the revision stays, the write count grows by one.
void VRDContainerWriteCopy(VRDcCNVardle* doc, TKPathRecord* name, int32_t typeCode, VRDcFileCipher* password);
// Saves a copy of the whole workbook to the request's file (with the request's password when
// it has one) through VRDContainerWriteCopy. 1 when saved, 0 when cancelled.
uint32_t VRDContainerSaveCopyToFile(VRDcCNVardle* doc, VRDFileRequest* request);

// Save As (copy false) or saving a copy under the request's name (copy true; the container
// keeps its own file and, with keepPassword, writes the copy with its own password). 1 when
// saved, 0 when cancelled; errors are raised after the request is marked failed.
uint32_t VRDContainerSaveFile(VRDcCNVardle* doc, VRDFileRequest* request, bool copy, bool keepPassword);

// Saves the container to its own file with its own password; without a file of its own, Save
// As with the request. 1 when saved, 0 when cancelled.
uint32_t VRDContainerSaveToOwnFile(VRDcCNVardle* doc, VRDFileRequest* request);

// Opens the container from the named file of the type with the password: 0, or
// kVRDWarnWrongPassword with nothing read. The container takes the file as its own.
uint32_t VRDContainerOpenFromFile(VRDcCNVardle* doc, const char* path, int32_t typeCode,
                                  const char* password);
