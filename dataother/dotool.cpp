// The DATAOTHER tool object, its class factory, and the data set with its command trait.
#include "dataother/dataother.h"

#include "dataother/docommands.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkreport.h"

DOcDSet::DOcDSet(TKcTool* owningTool, TKcNRoot* owner, uint16_t mode)
    : TKcDSet(0, owner, kTKModeBase), tool(owningTool)
{
    classTag = "DODS";
    // The base was built with kTKModeBase; the caller's own mode is passed on here, as the last
    // step, once the fields and the tag are set.
    TKConstructed(this, mode);
}

void* DOcDSet::CastTo(TKClassId id)
{
    // The trait is a member object with its own address, so it is cast to its interface before it
    // becomes an untyped pointer.
    if (id == kDOTraitCommands) return static_cast<TKcMemberIface*>(&commands);
    if (id == kDOcDSetId) return this;
    return TKcDSet::CastTo(id);
}

CLcFolder* DOcDSet::OwnerDocument()
{
    // Looked up anew on each call. The field is cleared first, or an earlier answer would stop the
    // walk at once; the nearest document up the owner chain wins.
    document = nullptr;
    for (TKcNRoot* at = owner; at && !document; at = at->owner)
        document = TKCastTo<CLcFolder>(at, kCLcFolderId);
    // Raises when no owner is a document, so the commands use the result without a null check.
    if (!document) TKReportError(kTKErrNoTarget, nullptr, nullptr, nullptr, 0, 0);
    return document;
}

void DOcDSet::Commands::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) return;
    switch (call.id) {
    case kDOCmdDistribution:
        return DODistributionCmd(set_, call.args, call.count);
    case kDOCmdMatrixInvert:
        return DOMatrixInvertCmd(set_, call.args, call.count);
    case kDOCmdMatrixMultiply:
        return DOMatrixMultiplyCmd(set_, call.args, call.count);
    case kDOCmdRegression:
        return DORegressionCmd(set_, call.args, call.count);
    case kDOCmdRegressionReset:
        return DORegressionReset(set_);
    // One handler serves the three tables and derives the kind, 1 to 3, from the id's distance to
    // the first.
    case kDOCmdWhatIfTable1:
    case kDOCmdWhatIfTable2:
    case kDOCmdWhatIfTable3:
        return DOWhatIfTableCmd(set_, call.id, call.args, call.count);
    case kDOCmdWhatIfTableReset:
        return DOWhatIfTableReset(set_);
    case kDOCmdBacksolve:
        return DOBacksolveCmd(set_, call.args, call.count);
    case kDOCmdRunLastWhatIfTable:
        return DORunLastWhatIfTable(set_);
    default:
        return;
    }
}

DataOtherTool::DataOtherTool(uint32_t module, uint16_t mode) : TKcTool(module, kTKModeBase)
{
    classTag = "DOTl";
    DORegisterMembers();
    TKConstructed(this, mode);
}

DataOtherTool::~DataOtherTool() { DOWithdrawMembers(); }

TKcObject* DataOtherTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    if (classId != kDOcDSetId) return nullptr;
    // A null owner is not refused here; such a data set fails when a command asks for its
    // document.
    TKcNRoot* named = TKCastTo<TKcNRoot>(owner, kTKcNRootId);
    return new (kTKAllocTracked, kTKGeneralPool) DOcDSet(this, named, mode);
}

TKcTool* DATAOTHERToolCt(uint32_t module)
{
    TKcTool* tool = nullptr;
    // A raise during construction is caught, and the caller then gets null, because tool is
    // assigned only after the constructor has finished.
    TKCatch([&] { tool = new (kTKAllocTracked, kTKGeneralPool) DataOtherTool(module, 0); });
    return tool;
}
