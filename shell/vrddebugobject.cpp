// The debugging object's commands.
#include "shell/vrddebugobject.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknamereg.h"
#include "framework/kernel/tkreport.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each "\r\n"-separated name of the text, reported on a line of its own.
void ReportNames(VRDcDebug* debug, const char* heading, uint32_t traitId, int what)
{
    // The heading goes out before the lookup, so it appears even when no names can be had.
    debug->Report(heading);
    char* names = nullptr;
    TKQuietSection quiet;
    // A failure raised by the lookup ends here and leaves names null, so DTrait still goes on to
    // its next heading.
    TKCatch([&] { names = TKClassMemberNames(traitId, what); });
    if (!names) return;
    // The list is copied so that its buffer can be freed before Report, which is virtual, is
    // called.
    std::string all = names;
    TKMemFree(names);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find("\r\n", start);
        if (end == std::string::npos) end = all.size();
        const std::string line = "        " + all.substr(start, end - start) + "\n";
        debug->Report(line.c_str());
        // Steps over the two-byte separator. For "Ab\r\nCd" start goes 0, 4, 8, and 8 is past the
        // size of 6, which ends the loop; after the last name there is no separator, but the step
        // does no harm.
        start = end + 2;
    }
}

}  // namespace

VRDcDebug::VRDcDebug(TKcTool* tool, TKcNRoot* owningScope, uint16_t mode)
    : TKcListDSet(reinterpret_cast<uintptr_t>(tool), owningScope, mode | kTKModeBase)
{
    classTag = "SysO";
    {
        // The script tool is optional: when the lookup fails, wslTool stays null and construction
        // carries on.
        TKQuietSection quiet;
        TKCatch([&] { wslTool = TKToolFromId(TKAppToolRegistry(), kVRDWSLToolId); });
    }
    TKConstructed(this, mode);
}

void* VRDcDebug::CastTo(TKClassId id)
{
    if (id == kVRDcDebugId) return static_cast<TKcObject*>(this);
    if (id == kVRDTraitDebug) return static_cast<TKcMemberIface*>(&part);
    return TKcListDSet::CastTo(id);
}

void VRDcDebug::Report(const char*) {}

void VRDcDebug::DCh() { Report("DCh is not implemented yet\n"); }

void VRDcDebug::DIndex()
{
    indexFlag = true;
    DCh();
    indexFlag = false;
}

void VRDcDebug::DTrait(const char* traitName)
{
    // A null name counts as an empty one; both skip the lookup and end in the invalid name
    // message.
    const char* name = traitName ? traitName : "";
    const TKClassId trait = *name ? VRDTraitIdByName(name) : 0;
    char line[300];
    if (!trait) {
        std::snprintf(line, sizeof line, "Invalid Trait Name %s\n", name);
        return Report(line);
    }
    std::snprintf(line, sizeof line, "Trait %s  ID = %d\n", name, int(trait));
    Report(line);
    // The last argument picks the kind of member: 1 commands, 2 properties, 3 events.
    ReportNames(this, "   Commands:\n", trait, 1);
    ReportNames(this, "   Properties:\n", trait, 2);
    ReportNames(this, "   Events:\n", trait, 3);
}

void VRDcDebug::NotImplemented() { Report("Not Implemented.\n"); }

void VRDcDebug::Part::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) TKReportError(kTKErrBadProperty, nullptr, nullptr, nullptr, 0, 0);
    switch (call.id) {
    case kVRDDbgCmdDCh:
        return owner->DCh();
    case kVRDDbgCmdDIndex:
        return owner->DIndex();
    case kVRDDbgCmdDTrait:
        // A missing argument or one that is not text becomes "", which DTrait answers with its
        // invalid name message.
        return owner->DTrait(call.count && call.args[0].type == kTKValText ? TKValueText(&call.args[0]) : "");
    case kVRDDbgCmdDTool:
    case kVRDDbgCmdDFile:
        return owner->NotImplemented();
    default:
        // These commands are accepted and do nothing. The test relies on their ids lying in one
        // run from just above DFile up to ShowUndoBufferInfo.
        if (call.id > kVRDDbgCmdDFile && call.id <= kVRDDbgCmdShowUndoBufferInfo) return;
        TKReportError(kTKErrBadCommand, nullptr, nullptr, nullptr, 0, 0);
    }
}
