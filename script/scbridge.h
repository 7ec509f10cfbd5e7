// The object bridge: where the script engine works on the product's objects. The class
// control turns the engine's messages on a handle into the kernel's dispatch by member id,
// converts values between script values and typed values, and catches every error raised
// during a call to hand it back to the engine as a script run-time error.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkvalue.h"
#include "script/seengine.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class TKcIterIface;
class VHandle;
class VHandleList;

// A collection walk: a cursor over a collection of ranges, or an object collection's iterator.
struct SCWalk {
    uint32_t handle;  // the walked handle's serial
    TKcIterIface* iterator;  // null for a cursor
    uint32_t cursor;
};

inline constexpr size_t kSCErrorTextBytes = 1801;
inline constexpr uint8_t kSCErrorTextGiven = 0x10;  // the captured text was the caller's
inline constexpr uint32_t kSCMaxArguments = 15;

// Class-control messages.
enum : uint16_t {
    kSCMsgRefused = 258,
    kSCMsgBindName = 259,
    kSCMsgAddRef = 261,
    kSCMsgRelease = 262,
    kSCMsgGet = 263,
    kSCMsgSet = 264,
    kSCMsgCall = 265,
    kSCMsgAdvise = 268,
    kSCMsgUnadvise = 269,
    kSCMsgQuery270 = 270,
    kSCMsgItem = 271,
    kSCMsgFirst = 272,
    kSCMsgNext = 273,
    kSCMsgEnd = 274,
    kSCMsgUserWord = 275,
    kSCMsgSameObject = 281,
    kSCMsgRegisterEvents = 382,
    kSCMsgUnregisterEvents = 383,
};
// Statuses answered to the engine.
inline constexpr int16_t kSCDone = 0;
inline constexpr int16_t kSCNotAvailable = 2;
inline constexpr int16_t kSCNoObject = 18;
inline constexpr int16_t kSCBadArguments = 37;
inline constexpr int16_t kSCAnswer270 = 186;

// Script error numbers of errors without a number of their own.
inline constexpr uint32_t kSCErrorNumberDefault = 3000;
inline constexpr uint32_t kSCErrorNumberUncaptured = 3999;

// Parameters of the messages.
struct SCGetParams {
    SCValue* value;  // out
    uint32_t memberId;
};
struct SCSetParams {
    const SCValue* value;
    uint32_t memberId;
};
struct SCCallParams {
    SCValue* arguments;  // with a returning command the first is the return slot
    uint16_t count;
    uint32_t memberId;
};
struct SCItemParams {
    SCValue* value;  // out
    const SCValue* key;
    int16_t found;  // out
};
// A walk's record: all out for the first item, the state in for the next and the end.
struct SCWalkParams {
    SCValue value;
    int16_t found;
    uint32_t state;  // the walk's serial, never a pointer
};
struct SCSameParams {
    uint32_t otherHandle;
    int16_t result;  // out
};

// Event registrations of the engine's adapter (messages 382 and 383).
class SCcEventRegistry {
public:
    virtual void Register(VHandle* handle, void* registration) = 0;
    virtual void Unregister(VHandle* handle, void* registration) = 0;

protected:
    ~SCcEventRegistry() = default;
};

class SCcBridge : public TKcObject {
public:
    SCcBridge(SEcInstance* instance, TKcObject* tool, VHandleList* handles, uint16_t zone);
    ~SCcBridge() override;  // ends the walks still open

    void* CastTo(TKClassId id) override;  // 0 only

    SEcInstance* instance;
    TKcObject* tool;
    VHandleList* handles;  // the live handles of the runtime's current module
    uint32_t errorCode = 0;
    char errorText[kSCErrorTextBytes] = {};
    uint8_t errorFlags = 0;
    const uint32_t* addinCallWord = nullptr;  // the tool's: non-zero leaves frame mode 15 alone
    SCcEventRegistry* events = nullptr;  // the event sink, none without the engine's adapter
    std::map<uint32_t, SCWalk> walks;  // the live walks by serial
    uint32_t lastWalk = 0;
    std::map<uint32_t, uint32_t> memberWalks;  // a handle's walk through the First and Next members
};

SCcBridge* SCCurrentBridge();
// Registers every script class with "SEDefaultClassControl" of the main library and makes the
// bridge the current one.
void SCRegisterClassControl(SCcBridge* bridge);

// The class control of a handle (none for a record without a live handle).
int16_t SCClassControl(VHandle* handle, SEcInstance* instance, uint16_t message, SCClassRecord* record,
                       void* parameters);
// The engine's entry on a handle: the handle is the live one of the record's serial.
int16_t SCHandleClassControl(SEcInstance* instance, uint16_t message, SCClassRecord* record,
                             void* parameters);
// The error-report hook of a class-control call.
void SCCaptureError(uint8_t severity, uint32_t code, const char* text, uint16_t length, uint8_t flags);

// Binding a name: mode 2 checks the class strictly, mode 1 copies the class out.
int16_t SCBindObjectByName(SCcBridge* bridge, SCClassRecord* record, uint32_t requestedTag, const char* name,
                           int mode, TKScriptClassIdRecord* classId);

// A segment of an object path inside the container found so far: the first (no container) as a
// document or object name, a later one among the container's items by name; null when refused.
TKcObject* SCResolveListItem(TKcObject* container, const std::string& segment);

void SCValueToScript(SCcBridge* bridge, const TKValue* value, SCValue* script);
// typeWord 0: none. Raises the conversion's error codes.
void SCValueFromScript(SCcBridge* bridge, TKValue* value, const SCValue* script, uint32_t typeWord);

// SEDefaultClassControl: message 259 binds the name, every other message answers 0. Nothing
// raised reaches the engine.
int16_t SEDefaultClassControl(uint16_t message, SCClassRecord* record, const char* name);
