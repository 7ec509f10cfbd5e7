// Object handles: what a script holds instead of an application object. A handle keeps a
// counted reference to its target, the target's script class, kind flags, the references
// that scripts hold and a 32-bit serial. The engine knows a handle only by its serial, which
// is looked up among the live handles before use: a number from a script never becomes a
// pointer.
#pragma once

#include "framework/kernel/tklink.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkscript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VHandleList;

// Kind flags.
enum : uint32_t {
    kVHModule = 0x1,
    kVHNamed = 0x2,
    kVHApplication = 0x4,
    kVHDocument = 0x8,
    kVHCurrent = 0x10,
    kVHDrawn = 0x20,
    kVHDataLink = 0x40,
    kVHToolMark = 0x100,
    kVHHidden = 0x200,
    kVHPlaceholder = 0x1000,
    kVHRemoving = 0x10000,
};

inline constexpr size_t kVHOwnNameBytes = 50;
inline constexpr size_t kVHDisplayChars = 127;
inline constexpr uint32_t kVHUndoSteps = 1000;  // walk steps between undo flushes

inline constexpr size_t kVHRecordNameBytes = 384;

inline constexpr uint32_t kVHRecordProtected = 0x10;  // the module's document is protected
// What the runtime reads of an object; all zero for none.
struct VHObjectRecord {
    uint32_t handle = 0;  // the handle's serial
    uint32_t module = 0;  // the module's word
    TKScriptClassIdRecord classId{};
    uint32_t holder = 0;  // the word of the target's attached-script holder
    uint32_t flags = 0;  // 3 for the module and named objects, kVHRecordProtected
    char name[kVHRecordNameBytes] = {};
};

class VHandle : public TKcObject {
public:
    // VHandleCtor: the class identifier is the bound target's (the default without one).
    VHandle(TKcObject* target, uint32_t kinds, VHandleList* owner, uint16_t zone);
    // VHandleCtorWithClass: the class identifier given; the target is still bound.
    VHandle(TKcObject* target, uint32_t kinds, const TKScriptClassIdRecord& classId, VHandleList* owner,
            uint16_t zone);
    ~VHandle() override;  // leaves the live handles and its list

    void* CastTo(TKClassId id) override;  // 0: itself

    // Hears the notices of the objects whose events scripts linked to the handle.
    class Listener final : public TKcListenIface {
    public:
        explicit Listener(VHandle* owner) : handle(owner) {}
        TKcObject* GetNamedObject() override { return handle; }
        // An event of the object: handed to the handle's list.
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
        VHandle* handle;
    };

    Listener listener{this};
    TKPtrCell target;
    TKScriptClassIdRecord classId{};
    uint32_t kinds = 0;
    uint32_t references = 0;  // script references and the list's
    uintptr_t userWord = 0;
    char ownName[kVHOwnNameBytes] = {};
    uint32_t serial = 0;  // never 0 for a live handle, never reused
    uint32_t steps = 0;  // walk steps since the last undo flush
    VHandleList* owner = nullptr;
};

// The handles of one script module, in order of making.
class VHandleList {
public:
    VHandleList() = default;
    virtual ~VHandleList();  // deletes the handles it still holds
    VHandleList(const VHandleList&) = delete;
    VHandleList& operator=(const VHandleList&) = delete;

    // An event of a handle's object: a script module's list fires it; a list of no module
    // has no script to run it.
    virtual void HandleEvent(VHandle* handle, uint32_t eventId, uintptr_t data);

    VHandle* Find(uint32_t serial) const;  // a handle of this list, or null
    const std::vector<VHandle*>& Handles() const { return handles_; }

private:
    friend class VHandle;
    friend void VHUnlink(VHandle* handle);
    friend void VHAppend(VHandle* handle, VHandleList* list);
    std::vector<VHandle*> handles_;
};

// The handle leaves its list, still live with its serial, or joins a list at its end.
void VHUnlink(VHandle* handle);
void VHAppend(VHandle* handle, VHandleList* list);
// The live handle of a serial (of any list), or null.
VHandle* VHFromSerial(uint32_t serial);

// Binds the handle to object (null: the current target again) and answers the class code.
// Objects that are neither named, a sub-object nor a collection of ranges are refused
// (kTKErrNotSupported with its text).
uint32_t VHBindTarget(VHandle* handle, TKcObject* object);
// The object the handle stands for: the application for kind 0x4, else the target.
TKcObject* VHGetTarget(VHandle* handle);
bool VHAnswersMember(VHandle* handle, uint32_t memberId);  // false for common members (<= 511)
bool VHIsMethodMember(VHandle* handle, uint32_t memberId);
bool VHIsPropertyMember(VHandle* handle, uint32_t memberId);
// The display name into buffer (cut after 127 characters and to the buffer); answers buffer.
char* VHGetName(VHandle* handle, char* buffer, size_t size);
// VHDescribe: the object record of the handle for the module of the word (flagged for a module
// of a protected document); all zero for a handle that stands for nothing.
void VHDescribe(VHandle* handle, VHObjectRecord* out, uintptr_t moduleWord, bool protectedDocument);
// Takes the class identifier again from the target; answers the handle.
VHandle* VHRefreshClass(VHandle* handle);
// Starts (on) or stops the forwarding of one event of the handle's object: a link from the
// object's link part to the handle's listener, and the event recorded on the object's
// attached-script holder, whose answer it gives (0 without one). Nothing for a handle without
// an object or being removed.
uint32_t VHSetEventLink(VHandle* handle, uint32_t eventId, bool on);
// Resolves a comma-separated object path from its first comma: each segment inside the object
// found so far (SCResolveListItem; the first inside nothing). A comma inside a "<<...>>"
// reference does not end its segment. Null when a segment does not resolve.
using VHSegmentResolver = TKcObject* (*)(TKcObject* container, const std::string& segment);
TKcObject* VHSplitObjectPath(const char* path, size_t firstComma, VHSegmentResolver resolve);
// The handle's object for the kernel's conversions (the converted value's object otherwise).
TKcObject* VHHandleTarget(TKcObject* object);
