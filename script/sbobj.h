// Sub-objects of the scripting sub-object tool (group 40): an object of its own for one part of
// an owner (a range's top border, its font), whose properties are bound by id to properties of
// the owner. Refresh loads them from the owner; a set, and a copy from another sub-object,
// write them back to the owner by id.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkbinding.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>
#include <vector>

inline constexpr uint32_t kSBToolGroup = 40;

// One property of a sub-object and the owner's property it stands for.
struct SBBinding {
    uint32_t own;
    uint32_t owner;
};
struct SBPropertyMap {
    const SBBinding* entries;
    uint32_t count;
};

class SBcSubObject : public TKcSafeObj, public TKcMemberBindable {
public:
    // A sub-object of class classId, bound to nothing yet.
    SBcSubObject(TKClassId classId, uint16_t mode);
    ~SBcSubObject() override;  // the loaded values let go
    // Its class, kSBcSubObject's own, the traits of its class (their part), its binding part,
    // then the safe object's.
    void* CastTo(TKClassId id) override;
    TKClassId GetClassId() override { return classId_; }
    // It goes with the last cell that holds it (undoably in mode 0x2000).
    void LastRelease(uint16_t mode) override;

    // The creation arguments: the member id it serves and the map of its properties (the
    // map stays the caller's).
    void Init(uint32_t memberId, const SBPropertyMap& map);
    // The owner whose properties it reads and writes (not counted: the owner keeps it).
    void SetOwner(TKcObject* owner) { owner_ = owner; }
    TKcObject* Owner() const { return owner_; }
    // A colour of the Colors collection: it keeps the palette entry for life and refuses sets.
    void Detach(uint16_t index) { detachedIndex_ = index; }
    uint32_t MemberId() const { return memberId_; }
    // Init and SetOwner for an owner that knows the object by its binding part only.
    void Bind(TKcObject* owner, uint32_t member, const TKMemberBinding* map, uint32_t count) override;

    // Loads every bound property from the owner (mode 0: all of them).
    virtual void Refresh(uint32_t mode);
    // The other sub-object's state, refreshed from its owner, set on this one's owner property
    // by property (those of its own map that the other has), then loaded again.
    virtual void CopyFrom(SBcSubObject* other);
    // A property as last loaded (kTKErrBadProperty for one outside the map).
    void GetProperty(uint32_t id, TKValue* value);
    // Sets the owner's property bound to id, then loads the state again.
    void SetProperty(uint32_t id, TKValue* value);

protected:
    const SBBinding* BindingOf(uint32_t id) const;

private:
    // The traits of its class by id: each member read from or written to the owner's
    // property its map binds it to, when it is read or set; a colour's members from the
    // palette entry its bound member holds; the colour objects it holds, made on first use.
    class TraitPart final : public TKcMemberIface {
    public:
        explicit TraitPart(SBcSubObject* object) : object_(object) {}
        void Invoke(TKMemberCall& call) override;

    private:
        SBcSubObject* object_;
    };

    bool ServesTrait(TKClassId id) const;
    void Forward(TKMemberCall& call);
    void ColourMember(TKMemberCall& call);
    bool HeldMember(TKMemberCall& call);  // false: the member is no held colour of its class

    TKClassId classId_;
    uint32_t memberId_ = 0;
    TKcObject* owner_ = nullptr;
    std::vector<SBBinding> map_;
    std::vector<TKValue> values_;  // one per binding, as last loaded
    TraitPart part_{this};
    TKPtrCell held_[2]{};  // the colour objects: BackColor or the font colour, and Color
    int32_t detachedIndex_ = -1;  // a detached colour's palette entry
};

// The default maps of the classes that are made without one: the font onto the owner's
// text-style properties (Bold to TextBold, Size to TextSize, ...), the background onto its fill
// properties (Pattern, ColorVal and BackColorVal to FillPattern, FillFGColor and FillBGColor).
const SBPropertyMap& SBFontMap();
const SBPropertyMap& SBBackgroundMap();
