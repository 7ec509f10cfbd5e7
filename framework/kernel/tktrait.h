// Trait objects: the level under every object that scripts and the user interface see. It
// carries the object-interface part (names, captions, properties, method calls), the
// script-interface part (members of the scripting language) and the companion object.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcTraitObj;

inline constexpr uint16_t kTKModeRead = 16;  // Property and ScriptProperty: read; other modes write

// A caption request: the kind of text wanted and the value that receives it.
struct TKCaptionRecord {
    uint32_t kind;
    TKValue value;
};

// The object-interface part. Its first five operations forward to the object's own. It is the
// part that serves the members of the Object trait by id: its properties through Property; it
// runs no command of its own.
class TKcObjectIface : public TKcMemberIface {
public:
    explicit TKcObjectIface(TKcTraitObj* object) : object_(object) {}
    TKcObjectIface(const TKcObjectIface&) = delete;
    TKcObjectIface& operator=(const TKcObjectIface&) = delete;

    virtual void UndoableDelete();
    virtual void* CastTo(TKClassId id);
    virtual TKcObject* GetNamedObject();
    // Kinds 256, 257: the name; 258, 259: the container's name then the name; 261: empty;
    // others: the container's name.
    virtual void GetCaption(TKCaptionRecord* record);
    // args[0] names the member (a text); the records after it that are present are its
    // arguments. kTKErrNoMethodPart without a link interface on the target, kTKErrNoMethod unknown member.
    virtual void InvokeMethod(TKValue* args, uint32_t count);
    // The document of that name as an object value (empty when none).
    virtual void FindDocument(const char* name, TKValue* result);
    // Read (mode 16) the object's properties; the trait level answers 0x1000201 and raises
    // kTKErrReadOnlyTrait for writes; named roots answer the common properties.
    virtual void Property(TKValue* value, uint32_t id, uint16_t mode);
    // A read or set goes to Property; a command is refused with kTKErrNotSupported.
    void Invoke(TKMemberCall& call) override;

    TKcTraitObj* Object() const { return object_; }
    virtual ~TKcObjectIface() = default;

private:
    TKcTraitObj* object_;
};

// The script-interface part.
class TKcScriptIface {
public:
    explicit TKcScriptIface(TKcTraitObj* object) : object_(object) {}
    TKcScriptIface(const TKcScriptIface&) = delete;
    TKcScriptIface& operator=(const TKcScriptIface&) = delete;

    virtual void* CastTo(TKClassId id);
    virtual TKcObject* GetNamedObject();
    virtual void GetMember(uint32_t member, TKValue* value);  // TKInvokeById
    // Runs the command with the argument records; the result goes to the last record.
    virtual void CallMember(uint32_t member, TKValue* args, uint32_t count);
    // The same named object, or the same OLE class tag, equal by the class's comparison
    // command 0x1009302 and equal names.
    virtual bool IsSame(TKcObject* other);
    // An unknown member marks the value empty; otherwise TKSetById with undo, then read back.
    virtual void SetMember(uint32_t member, TKValue* value);
    // Reads 0x1009200 the application, 0x1009201 the companion, 0x1009202..0x1009205, 0x100B001.
    virtual void ScriptProperty(TKValue* value, uint32_t id, uint16_t mode);
    virtual ~TKcScriptIface() = default;

private:
    TKcTraitObj* object_;
};

class TKcTraitObj : public TKcSafeObj {
public:
    // Also answers the object-interface and script-interface parts.
    void* CastTo(TKClassId id) override;
    // The companion gets a reference of its own first, so it outlives the object.
    ~TKcTraitObj() override;

    virtual int IsPersistent();  // 0
    virtual void Attached(uintptr_t a, uintptr_t b);  // nothing
    // A new object of the class for owner, made at this object's asking with the argument
    // records and creation kind by the tool that serves the class (TKCreateObjectEx), or null;
    // when asked, Attached (args, kind) on it. Zone 0x2000 leaves its creation in the undo
    // step; other non-zero zones delete it when the calling frame ends as that clean-up kind says.
    virtual TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKArgRecord* args, uint32_t kind,
                                    uint16_t zone, bool attach);

    TKcObjectIface objectIface{this};
    TKcScriptIface scriptIface{this};
    TKPtrCell companion;  // watched

protected:
    TKcTraitObj() = default;
};
