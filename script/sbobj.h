// Helper objects of the scripting helper-object tool (group 40): an object of its own for one
// part of an owner (a range's top border, its font), whose members are forwarded by id, through
// its id map, to members of the owner. Refresh loads them from the owner; a set, and a copy from
// another helper object, write them back to the owner by id.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>
#include <vector>

inline constexpr uint32_t kSBToolGroup = 40;

// One pair of an id map: the member id that reaches a helper object and the owner's member that
// serves it. A map is a run of pairs ended by a pair whose requested id is 0; maps may follow one
// another and share one ending, and a lookup takes the first pair from the map's own start.
struct SBIdMap {
    uint32_t requested;
    uint32_t application;
};

class SBcSubObject : public TKcSafeObj {
public:
    // A helper object of class classId for the source member of owner (not counted: the owner
    // keeps it), its members forwarded through map (constant data, or null for none).
    SBcSubObject(TKcObject* owner, uint32_t memberId, TKClassId classId, const SBIdMap* map, uint16_t mode);
    ~SBcSubObject() override;  // the loaded values let go
    using TKcObject::operator delete;
    static void operator delete(void* block);  // sbpool: its pool may go with it
    // Its class, kSBcSubObject's own, the traits of its class (their part), then the safe object's.
    void* CastTo(TKClassId id) override;
    TKClassId GetClassId() override { return classId_; }
    // 0x29130000 plus the index of its script class (0 for the collections).
    uint32_t GetOleClassTag() override;
    // It goes with the last cell that holds it (undoably in mode 0x2000).
    void LastRelease(uint16_t mode) override;

    TKcObject* Owner() const { return owner_; }
    // A colour of the Colors collection: it keeps the palette entry for life and refuses sets.
    void Detach(uint16_t index) { detachedIndex_ = index; }
    uint32_t MemberId() const { return memberId_; }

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
    // The pair of the id in its map (null: none).
    const SBIdMap* BindingOf(uint32_t id) const;

private:
    // The traits of its class by id: each member read from or written to the owner's
    // property its map binds it to, when it is read or set; a colour's members from the
    // palette entry its bound member holds; the colour objects it holds, made on first use.
    class SBTraitPart final : public TKcMemberIface {
    public:
        explicit SBTraitPart(SBcSubObject* object) : object_(object) {}
        void Invoke(TKMemberCall& call) override;

    private:
        SBcSubObject* object_;
    };

    bool ServesTrait(TKClassId id) const;
    void ForwardMember(TKMemberCall& call);
    void ColourMember(TKMemberCall& call);
    bool HeldObject(TKMemberCall& call);  // false: the member is no held colour of its class

    TKClassId classId_;
    uint32_t memberId_;
    TKcObject* owner_;
    const SBIdMap* map_;
    std::vector<TKValue> values_;  // one per pair of the map, as last loaded
    SBTraitPart part_{this};
    TKPtrCell held_[2]{};  // the colour objects: BackColor or the font colour, and Color
    int32_t detachedIndex_ = -1;  // a detached colour's palette entry
};

// The default maps of the classes made plain (kind 0 or 1): the font onto the owner's text-style
// properties (Bold to TextBold, Size to TextSize, ...), the background onto its fill properties
// (Pattern, ColorVal and BackColorVal to FillPattern, FillFGColor and FillBGColor).
const SBIdMap* SBFontMap();
const SBIdMap* SBBackgroundMap();
// The first pair of the map with the requested id (null map or no such pair: null).
const SBIdMap* SBFindId(const SBIdMap* map, uint32_t requested);
