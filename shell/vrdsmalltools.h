// Small tools of the shell, each made by the tool loader through its entry: TRAITS (group 42),
// whose factory makes nothing, so that its trait ids have an owner; FMEM (group 35), whose
// factory makes the FMEM object; RIDIDIRI (group 9), whose factory makes the script
// recorder's data set for any class id, with its two line rings in the pool "Learn".
#pragma once

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tktool.h"

#include <cstdint>

inline constexpr TKClassId kFMEMcFMemId = 0x018E0200;
inline constexpr TKClassId kFMEMIface = 0x01007000;
inline constexpr TKClassId kLTcDSetId = 0x01260200;
inline constexpr uint16_t kLTRingCapacity = 128;
inline constexpr uint16_t kLTRingEntryBytes = 6;
inline constexpr uint16_t kLTRingNoLine = 0xFFFF;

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

// The FMEM object: a named root with the interface part 0x01007000.
class FMEMcFMem : public TKcNRoot {
public:
    // The interface part; its operations are the application's.
    class Iface {
    public:
        explicit Iface(FMEMcFMem* object) : object(object) {}
        FMEMcFMem* object;
    };
    FMEMcFMem(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // the part for 0x01007000, then the named root's
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kFMEMcFMemId; }

    Iface iface{this};
};

// One output channel of the recorder: 128 lines of 6 bytes in the pool "Learn", the position
// of the next line and of the last (none yet).
class LTcLineRing : public TKcBasicObject {
public:
    explicit LTcLineRing(uint16_t mode);
    ~LTcLineRing() override;

    uint16_t capacity = kLTRingCapacity;
    uint8_t* lines = nullptr;
    uint16_t next = 0;
    uint16_t last = kLTRingNoLine;
};

// The recorder's data set (class 0x01260200): its link part and the two line rings. The pool
// "Learn" lives while any recorder data set does.
class LTcDSet : public TKcDSet, public TKcLinkIface {
public:
    LTcDSet(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    ~LTcDSet() override;
    void* CastTo(TKClassId id) override;  // its class, the link part, then the data set's
    TKClassId GetClassId() override { return kLTcDSetId; }
    TKcObject* GetNamedObject() override { return TKcDSet::GetNamedObject(); }

    LTcLineRing* rings[2] = {};
    uint16_t word = 0;
};

// The pool "Learn" while a recorder data set lives, else 0.
TKPoolId LTLearnPool();
