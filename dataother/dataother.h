// The data-analysis tool (DATAOTHER): the tool object that its exported entry makes, its class
// factory (the data set DOcDSet only) and the data set, whose command trait carries the eleven
// data-analysis commands. The commands work on the cell-engine document of the worksheet
// document that owns the data set and keep their last arguments as that document's presets, so
// that a dialog shows the ranges used last. User-interface thread only.
#pragma once

#include "cellengine/cefolder.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tktool.h"

#include <cstdint>

inline constexpr uint32_t kDOToolGroup = 30;

// X(name, script name)  the commands in the trait's order: a command's id is the trait's first
// method id plus its position
// clang-format off
#define DO_COMMANDS(X) \
    X(kDOCmdDistribution, "Distribution") \
    X(kDOCmdMatrixInvert, "MatrixInvert") \
    X(kDOCmdMatrixMultiply, "MatrixMultiply") \
    X(kDOCmdRegression, "Regression") \
    X(kDOCmdRegressionReset, "RegressionReset") \
    X(kDOCmdWhatIfTable1, "WhatIfTable1") \
    X(kDOCmdWhatIfTable2, "WhatIfTable2") \
    X(kDOCmdWhatIfTable3, "WhatIfTable3") \
    X(kDOCmdWhatIfTableReset, "WhatIfTableReset") \
    X(kDOCmdBacksolve, "Backsolve") \
    X(kDOCmdRunLastWhatIfTable, "RunLastWhatIfTable")
// clang-format on

enum DOCommandPosition : uint32_t {
#define DO_COMMAND_POSITION(name, script) name##Position,
    DO_COMMANDS(DO_COMMAND_POSITION)
#undef DO_COMMAND_POSITION
        kDOCommandCount
};
enum : uint32_t {
#define DO_COMMAND_ID(name, script) name = kDOTraitCommands | 0x100 | name##Position,
    DO_COMMANDS(DO_COMMAND_ID)
#undef DO_COMMAND_ID
};

// What the backsolver does when it finds no solution (its fourth argument; 258 when omitted).
enum : uint32_t { kDOAcceptSilently = 256, kDOKeepError = 257, kDOAskUser = 258 };

class DOcDSet final : public TKcDSet {
public:
    DOcDSet(TKcTool* tool, TKcNRoot* owner, uint16_t mode);

    void* CastTo(TKClassId id) override;  // the command trait, then the data set's ids
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKcObject* GetNamedObject() override { return TKGetNamedObject(this); }
    TKClassId GetClassId() override { return kDOcDSetId; }
    uint32_t GetOleClassTag() override { return 0; }
    void Save(TKArchiveRecord*) override {}  // the presets live with the document
    void Load(TKArchiveRecord*) override {}

    // The cell-engine document of the owning worksheet document, taken anew by every command
    // and kept; kTKErrNoTarget is reported when the data set has none above it.
    CLcFolder* OwnerDocument();

    // The command trait: each command by its id, on the owner document.
    class Commands final : public TKcMemberIface {
    public:
        explicit Commands(DOcDSet* set) : set_(set) {}
        void Invoke(TKMemberCall& call) override;

    private:
        DOcDSet* set_;
    };

    TKcTool* tool;
    Commands commands{this};
    CLcFolder* document = nullptr;  // the last command's
};

class DataOtherTool final : public TKcTool {
public:
    // The commands' member table is registered while the tool lives.
    DataOtherTool(uint32_t module, uint16_t mode);
    ~DataOtherTool() override;
    // kDOcDSetId: a new data set owned by owner (a named root); null for any other id.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;
};

// The tool's entry, exported by name as DATAOTHERToolCt: the new tool over its module, or null
// when it cannot be made.
TKcTool* DATAOTHERToolCt(uint32_t module);

// The member table of the tool's group (the commands with their arguments).
void DORegisterMembers();
void DOWithdrawMembers();
