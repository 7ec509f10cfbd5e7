// Database files read and written through the database tool: the kinds of the two database
// types, the entry the tool lends, and the run of the tool on one file.
#include "shell/vrddbfile.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkpath.h"
#include "framework/kernel/tkreport.h"
#include "shell/base/vrderror.h"
#include "shell/vrdframeworktool.h"

namespace {

VRDDatabaseFileEntry gEntry = nullptr;

}  // namespace

uint32_t VRDDatabaseKindOf(int32_t typeCode)
{
    if (typeCode == kVRDTypeDbaseTable) return kVRDKindDbaseTable;
    if (typeCode == kVRDTypeDatabaseTable) return kVRDKindDatabaseTable;
    return 0;
}

void VRDSetDatabaseFileEntry(VRDDatabaseFileEntry entry) { gEntry = entry; }

void VRDRunDatabaseFile(VRDcCNVardle* doc, uint32_t kind, TKPathRecord* file, const VRDArchiveRecord* record)
{
    // Making the tool's class loads the tool, which lends its entry.
    TKcObject* tool = TKCreateByClassId(kDQcDatabaseConnectionId, doc, 0, nullptr, false);
    delete tool;
    if (!tool || !gEntry) {
        TKReportError(kVRDErrUnknownFormat, file ? file->GetPath() : nullptr, nullptr, nullptr, 0, 0);
        TKThrow(kVRDErrUnknownFormat);
    }
    gEntry(doc, kind, file, (record->mode & kVRDArchiveReading) != 0, record);
}
