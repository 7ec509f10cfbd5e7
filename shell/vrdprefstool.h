// The PREFS tool (tool group 29: classes 0x0176...., traits 0x0174....): its entry PREFSToolCt,
// its class factory, which makes the desktop preferences (0x01760200), a document's file
// preferences (0x01760400) and the label synonyms' object (0x01760600), and the member table of
// the international settings, the user preferences and the file preferences, registered with
// the shell's services.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tktool.h"

#include <cstdint>

inline constexpr uint32_t kPREFSToolGroup = 29;

class PREFcTool : public TKcTool {
public:
    explicit PREFcTool(uint32_t module);
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;  // PREFSToolCreateObject
};

// The tool over its module (pooled, general pool).
TKcTool* PREFSToolCt(uint32_t module);
// The class factory: the new object of classId made with the allocation type mode in the
// general pool, or null for a class it does not make.
TKcObject* PREFSToolCreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject, uint16_t mode);

void PREFRegisterMembers();
void PREFWithdrawMembers();
