// The SYSTEM tool's debugging object (class 0x014E0800) and its trait part %Debug
// (0x014C0600), which has commands only. Its reports go to Report, which discards them.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tktool.h"

#include <cstdint>

class VRDcDebug : public TKcListDSet {
public:
    VRDcDebug(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // the part for 0x014C0600, then the data set's
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kVRDcDebugId; }

    virtual void Report(const char* text);  // the tool's debug report: discarded

    void DCh();
    void DIndex();  // DCh with the index flag set for the duration
    // The trait's members by name: its commands, properties and events (its named members).
    void DTrait(const char* traitName);
    void NotImplemented();  // DTool and DFile

    class Part final : public TKcMemberIface {
    public:
        explicit Part(VRDcDebug* debug) : owner(debug) {}
        void Invoke(TKMemberCall& call) override;
        VRDcDebug* owner;
    };
    Part part{this};

    TKcTool* wslTool = nullptr;  // the script tool, when there is one
    bool indexFlag = false;
};
