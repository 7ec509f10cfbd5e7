// Named roots: the base of named objects. A named root has an owner (null at the top), a
// name (kept by the classes that have one), a nearest named owner, a qualified name built
// along its owners, name matching, and the container, context and index host it inherits
// from its owners. Objects without an owner answer null or the empty name, never ask up.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tktrait.h"

#include <cstddef>
#include <cstdint>

class TKcArchive;
class TKcIndexHost;
class TKcNRoot;

inline constexpr size_t kTKNameBytes = 283;  // name buffers, terminator included
inline constexpr size_t kTKNameMaxChars = 283;  // characters of a valid name
inline constexpr size_t kTKNameMaxBytes = 849;  // bytes of such a name, three to a character

// What named roots ask of the name index that holds them (the index keeps names unique).
class TKcNameIndex {
public:
    virtual bool ValidateName(const char* name) = 0;
    virtual bool IsNameFree(const char* name) = 0;
    // 0: the index's own name; 1: the name of the kind of object it holds.
    virtual const char* GetEntryName(int which) = 0;

protected:
    ~TKcNameIndex() = default;
};

// The named-object part: answers interface kTKIfaceNamed (%Persistent) for the object. Its
// members by id are the classes' own: here a read answers no value and a set changes nothing.
class TKcNamedIface : public TKcMemberIface {
public:
    explicit TKcNamedIface(TKcNRoot* object) : object_(object) {}
    TKcNamedIface(const TKcNamedIface&) = delete;
    TKcNamedIface& operator=(const TKcNamedIface&) = delete;
    virtual ~TKcNamedIface() = default;
    virtual TKcObject* GetNamedObject();
    void Invoke(TKMemberCall& call) override;

private:
    TKcNRoot* object_;
};

// The context that a named object's owners answer for it (a frame, a view's host): what the
// objects inside it ask of it.
class TKcContext {
public:
    virtual uint32_t OptionWord() = 0;  // bit 0x100 refuses changes of cells' notes
    virtual void LostCurrentRange() = 0;  // a view's current range left the context's document

protected:
    ~TKcContext() = default;
};

class TKcNRoot : public TKcTraitObj {
public:
    // kTKcNRootId, the counted and safe classes and 0: the object; the object-interface,
    // script-interface and named parts.
    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override;  // TKGetNamedObject
    void NoteModified(uint32_t changed, uint32_t b) override;  // passed to the container
    uint32_t GetNestMask() override;  // the owner's; 0 at the top
    int IsPersistent() override;  // 1

    virtual void SetName(const char* name);  // raises kTKErrReadOnly
    // The name into buffer (cut to size); default: the named owner's, "" without one.
    virtual void GetName(char* buffer, size_t size);
    virtual uint32_t NameFlags();  // 0
    // Whether text names the object; rest gets what follows a data set's separator.
    virtual bool MatchName(const char* text, const char** rest);
    virtual bool HasName();  // 0
    virtual bool IsDSet();  // 0
    virtual char GetSeparator();  // '.'; data sets keep their own
    virtual TKcIndexHost* GetIndexHost();  // the owner's; null at the top
    virtual TKcNRoot* GetContainer();  // the owner's; null at the top
    virtual TKcContext* GetContext27();  // the owner's; null at the top
    virtual TKcNameIndex* GetNameIndex();  // null
    virtual TKcNRoot* GetNamedOwner();  // the owner's; null at the top
    virtual int AcceptsArchive(TKcArchive* archive);  // IsPersistent
    virtual TKcObject* MethodTarget(uint32_t kind);  // null at this level
    virtual void Hook();  // nothing
    virtual void CallHook();  // Hook
    virtual const char* GetKindName();  // the name index's kind name, or null

    TKcNamedIface namedIface{this};
    TKcNRoot* owner;

protected:
    explicit TKcNRoot(TKcNRoot* owner) : owner(owner) {}
};

// The object itself when it has a name, else its nearest named owner (itself without one).
TKcObject* TKGetNamedObject(TKcNRoot* object);
// The common properties of named roots (mode 16 reads, others write): kTKPropName (renames
// go through the name index: kTKErrNoNameIndex, kTKErrNameInvalid, kTKErrNameTaken with the
// name as insert), kTKPropNamedObject the owner's named object, 0x1000202 zero,
// 0x1000204..0x1000206 the names of the class's properties, commands and named members.
void TKObjectCommonProperty(TKcNRoot* object, TKValue* value, uint32_t id, uint16_t mode);
// The object's name qualified along its owners, relative to relativeTo: "<<*>>" for the
// container itself, the container's file name for the container. Cut to size.
void TKQualifiedName(TKcNRoot* object, char* buffer, size_t size, TKcNRoot* relativeTo);
// The text of a container's document file name, registered by the shell (default: its name).
void TKSetContainerNameText(void (*text)(TKcNRoot* container, char* buffer, size_t size));
