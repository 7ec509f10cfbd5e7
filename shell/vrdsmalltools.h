// Small tools of the shell, each made by the tool loader through its entry: TRAITS (group 42),
// whose factory makes nothing, so that its trait ids have an owner; FMEM (group 35), whose
// factory makes the FMEM object; RIDIDIRI (group 9), whose factory makes the script
// recorder's data set for any class id.
#pragma once

#include "framework/kernel/tktool.h"

#include <cstdint>

// A tool whose class factory is one function.
class VRDcSmallTool : public TKcTool {
public:
    using Factory = TKcObject* (*)(TKcTool* tool, TKClassId classId, TKcObject* owner, uint16_t mode);
    VRDcSmallTool(uint32_t module, Factory factory);
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;

private:
    Factory factory_;
};

TKcTool* TRAITSToolCt(uint32_t module);
TKcTool* FMEMToolCt(uint32_t module);
TKcTool* RIDIDIRIToolCt(uint32_t module);
