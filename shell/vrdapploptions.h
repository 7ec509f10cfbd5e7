// The SYSTEM tool's application options (class 0x014E0400) and their trait part
// %ApplOptions (0x014C0200): the program's six folders, the undo and learn options and the
// product's name and version. The options reset themselves when they are made.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tktool.h"

#include <cstdint>

inline constexpr uint32_t kVRDApplFolderBytes = 260;

enum VRDApplFolder : uint8_t { kWorkDir, kStartupDir, kAddinsDir, kIconsDir, kCurrentDir, kProductDir };
inline constexpr uint8_t kVRDApplFolderCount = 6;

class VRDcApplOptions : public TKcListDSet {
public:
    VRDcApplOptions(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // the part for 0x014C0200, then the data set's
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kVRDcApplOptionsId; }

    // Undo 0, undo level 1, learn 1, the product's name; the work, start-up and current
    // folders the process's current one, the product folder the program's with its ADDINS
    // and ICONS folders.
    void ResetAllOptions();

    class Part final : public TKcMemberIface {
    public:
        explicit Part(VRDcApplOptions* options) : owner(options) {}
        void Invoke(TKMemberCall& call) override;
        VRDcApplOptions* owner;
    };
    Part part{this};

    char folders[kVRDApplFolderCount][kVRDApplFolderBytes] = {};
    uint8_t undoOption = 0;
    uint16_t undoLevel = 1;
    uint8_t learnOption = 1;
    char productName[kVRDApplFolderBytes] = {};
};
