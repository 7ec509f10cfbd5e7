// The application's file operations (trait 0x1001400): their properties, the file command
// that runs a file dialog of a kind and acts on the files chosen (open, save, names for the
// caller), opening a named file, and the questions and tests the checks of chosen files ask:
// the protection of a file and its password, replacing a file that exists or a protected one,
// the read-only question, the open file of a name. User-interface thread only.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcObject;
class VRDcAppl;
class VRDFileDialog;
class VRDFileName;

inline constexpr uint32_t kVRDFilePropertyCount = 16;  // 0x1001400 to 0x100140F
// The questions of the file checks (tool 0).
inline constexpr uint32_t kVRDAskReadOnly = 0x4000C114;  // open the read-only or locked file read-only?
inline constexpr uint32_t kVRDAskKeepPassword = 0x4000C116;  // the file is protected: keep a password?
inline constexpr uint32_t kVRDAskReplaceOrAdd = 0x8000C127;  // the file exists: replace it or add to it?
inline constexpr uint32_t kVRDAskReplaceExisting = 0x8000C128;  // the file exists: replace it?
inline constexpr uint32_t kVRDAskReplaceFile = 0x8000C129;  // replace the file?

// The file operations' part of the application object.
class VRDcFileIface : public TKcMemberIface {
public:
    explicit VRDcFileIface(VRDcAppl* app) : app(app) {}
    ~VRDcFileIface();
    void Invoke(TKMemberCall& call) override;  // the properties, NewDocument, OpenDocument, the file dialog
    void Get(uint32_t id, TKValue* value);
    void Set(uint32_t id, const TKValue* value);
    const char* Text(uint32_t id) const;  // a text property ("" when unset)
    void SetText(uint32_t id, const char* text);
    VRDcAppl* app;
    uint16_t numbers[kVRDFilePropertyCount] = {};
    char* texts[kVRDFilePropertyCount] = {};  // general pool
};

// The file command: runs the dialog of the kind (-1: kind 0, -2: kind 6) and acts on what
// was chosen. Arguments: kind, directory text, name text, two numbers, target. The result is
// the dialog run's (0 after a confirmed choice, 100 cancelled, 200 failed).
uint32_t VRDFileCommand(VRDcAppl* app, const TKValue* args, uint32_t count, TKValue* result);
// Opens the named file into a document (VRDOpenDocument with flags 0); the document is the
// result slot's object, and the file goes to the front of the recent files.
void VRDFileOpenFile(VRDcAppl* app, VRDFileName* name, TKValue* args, uint32_t count);
// Saves the target through the first chosen file of a save kind.
void VRDSaveChosenFile(VRDcAppl* app, VRDFileDialog* dialog, uint32_t kind, TKcObject* target);

// A file's protection as the checks read it: the attribute block and whether a password
// guards the file.
class VRDcProtectionRecord : public TKcBasicObject {
public:
    explicit VRDcProtectionRecord(uint16_t mode);
    uint8_t attributes[16] = {};  // byte 0 bit 1: the file may be written
    uint32_t isProtected = 0;
};
bool VRDReadProtection(VRDcProtectionRecord* record, VRDFileName* name, uint32_t flag);  // protected
// Whether the text opens the file (false for an unprotected record).
bool VRDTestPassword(VRDcProtectionRecord* record, VRDFileName* name, const char* text);
// The password question for an existing protected file: 0, or 100 when cancelled; the answer
// byte 1 keeps a password, 2 none.
uint32_t VRDAskFilePassword(VRDFileDialog* dialog, VRDFileName* name, uint8_t* answer, uint32_t mode);
// Asks the password of the file into the buffer: 1 when one was entered, 0 when cancelled.
uint32_t VRDAskPasswordText(VRDFileDialog* dialog, VRDFileName* name, char* buffer, uint32_t size,
                            TKcObject* target);
// The replace question's answers: not asked, add to the file, go on and replace it, cancelled.
enum : uint8_t { kVRDReplaceNotAsked = 0, kVRDReplaceAdd = 1, kVRDReplaceGoOn = 2, kVRDReplaceCancelled = 3 };
// Before a save over the file: nothing to ask when it does not exist (answer 2); style 1 asks
// replace or add, style 2 replace or not. 0, or 100 when cancelled (answer 3).
uint32_t VRDAskReplace(VRDFileName* name, uint8_t* answer, uint32_t style);
uint8_t VRDAskReplaceOrBackup(const char* shown);  // 1 add, 2 replace, 3 cancelled
uint8_t VRDAskReplaceOk(const char* shown, uint32_t flag);  // 2 replace, 3 cancelled
bool VRDIsPasswordFileType(int32_t typeCode);
bool VRDIsNativeOrCompound(int32_t typeCode);  // the native codes and 7
void VRDClearText(char* text, uint32_t size);  // zeroes a buffer that held a password
// File-name objects of the objects pool parsed with the flags: of a text, of a directory and
// a name joined, and a copy; a text that does not fit raises (the object is freed).
VRDFileName* VRDNewFileNameWith(const char* text, uint16_t flags);
VRDFileName* VRDNewFileNameIn(const char* directory, const char* file, uint16_t flags);
VRDFileName* VRDNewFileNameCopy(const VRDFileName* other);
// The open document of the file: the application's file index compared by absolute path.
TKcObject* VRDFindOpenFile(VRDcAppl* app, VRDFileName* name);
