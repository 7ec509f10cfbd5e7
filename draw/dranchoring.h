// The two interfaces of anchoring: the anchor service that the owner of a drawing lends it
// (its interface 0x01FC3A00) and the follower part through which the service tells a drawn
// object that the anchors under it moved (trait 0x01FC3C00).
#pragma once

#include "framework/kernel/tkanchor.h"
#include "sheet/model/shdrawlayer.h"  // kDRAnchorServiceIface

#include <cstdint>

class DRAnchorService {
public:
    // create: an anchor at the point for the object of that kind, carrying the flags' edges;
    // release: the anchor goes. In zone 0x2000 both are undone by undo.
    virtual TKcAnchor* CreateAnchor(int32_t x, int32_t y, TKClassId kind, TKcObject* object, uint32_t flags,
                                    uint16_t zone) = 0;
    virtual void ReleaseAnchor(TKcAnchor* anchor, uint16_t zone) = 0;

protected:
    ~DRAnchorService() = default;
};

class DRAnchorFollower {
public:
    virtual void AnchorsMoved(uint16_t zone) = 0;  // the object follows its anchors

protected:
    ~DRAnchorFollower() = default;
};
