// The scripting helper-object tool (SBOBJ, group 40): the factory of its helper-object and
// collection classes by class id and creation kind, reached through an owner's object creation.
#pragma once

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tktool.h"

class SBOBJTool final : public TKcTool {
public:
    SBOBJTool(uint32_t module, uint16_t zone) : TKcTool(module, zone) {}
    // Its pools let go of (sbpool: each stays while a helper object of it is held).
    ~SBOBJTool() override;
    void Initialise() override;  // the "Sbobj" pool
    // Only the Colors collection (kVRDColorsClass), from the "Colors" pool made on the first
    // call and kept; null for any other id.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;
    // A helper object for owner: record 0 the source member, record 1 the creation datum; null,
    // with nothing made, for a class the tool makes no object of or a kind its class lacks.
    TKcObject* CreateObjectEx(TKClassId classId, TKcObject* owner, TKcObject* requester, TKArgRecord* args,
                              uint32_t kind, uint16_t zone) override;

    // The pools ("Sbobj" for the helper objects, "Colors" for the colour lists); 0 before made.
    TKPoolId HelperPool() const { return helperPool_; }
    TKPoolId ColourPool() const { return colourPool_; }

private:
    TKPoolId Helpers();  // the "Sbobj" pool, made when the factory runs before Initialise

    TKPoolId helperPool_ = 0;
    TKPoolId colourPool_ = 0;
};

// The tool's object (the caller's).
TKcTool* SBOBJToolCt(uint32_t module);
// The member tables of the owners' helper traits, registered for dispatch by id (start-up)
// and removed again.
void SBRegisterMembers();
void SBUnregisterMembers();
