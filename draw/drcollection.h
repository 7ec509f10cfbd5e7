// The drawing collection (DRcDrawCollection, class 0x01223000): several selected drawn objects
// addressed as one by commands, scripts and the property panel, a view data set whose members
// are the objects' proxies. It serves grouping, the flips and the rotation and clearing for
// the set as a whole; every other member of a drawn object's traits goes through dispatch to
// each member, reads giving the first member's value marked mixed when another differs.
#pragma once

#include "draw/drproxyhandlers.h"
#include "draw/drtypes.h"
#include "framework/kernel/tkviewdset.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawCollection;
class DRcDrawObject;
class DRcDrawProxy;

// The part through which the collection serves one trait.
class DRcCollectionPart : public TKcMemberIface {
public:
    void Invoke(TKMemberCall& call) override;

    DRcDrawCollection* collection = nullptr;
    TKClassId trait = 0;
};

class DRcDrawCollection : public TKcViewDSet {
public:
    DRcDrawCollection(TKcNRoot* owner, uint16_t mode);

    void* CastTo(TKClassId id) override;  // its trait parts, then the view data set's
    TKClassId GetClassId() override { return kDRDrawCollectionClass; }
    uint32_t GetOleClassTag() override { return 0x29130004; }
    void SetName(const char*) override {}  // a collection takes no name
    // A refresh of a member that is not a rotation of the set ends the set's rotation; the
    // deletion notices as the view data set's.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    DRcDrawProxy* MemberAt(int32_t index);  // null outside the members or for another object
    void Group(TKValue* result);  // the unprotected members in a new group, which is selected
    void Ungroup();  // every member that is a group
    void Flip(bool horizontal);  // about the centre of the members' union
    void SetRotation(int32_t degrees);  // every member about the set's centre
    void DeleteMembers();  // every member that may be deleted, last first

    DRcCollectionPart parts[3];  // grouping, transform, clearing
    int32_t rotation = 0;  // tenths of a degree
    WGLPOINT centre{0, 0};

private:
    DRRect UnionOfMembers();
    void ListenToMembers();
};
