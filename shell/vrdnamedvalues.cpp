// The application's named values: each name, its id and where its value comes from.
#include "shell/vrdnamedvalues.h"

#include "shell/vrdappl.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdmenus.h"
#include "shell/vrdsystem.h"

#include <strings.h>

#include <iterator>

namespace {

constexpr uint32_t kOpenDocuments = 0;  // not a property of the system object

struct NamedValue {
    const char* name;
    uint32_t property;  // of %System, or kOpenDocuments
};
// By id: the row's index plus one.
constexpr NamedValue kNames[] = {
    {"osversion", kVRDSysOSType},         {"release", kVRDSysRelease}, {"totmem", kVRDSysTotalMemory},
    {"memavail", kVRDSysAvailableMemory}, {"numfile", kOpenDocuments},
};

}  // namespace

int32_t VRDNamedValueId(const char* name)
{
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (strcasecmp(name, kNames[i].name) == 0) return int32_t(i + 1);
    return -1;
}

bool VRDNamedValue(int32_t id, TKValue* value)
{
    if (id < 1 || size_t(id) > std::size(kNames)) return false;
    const uint32_t property = kNames[id - 1].property;
    if (property != kOpenDocuments) {
        VRDSystemProperty(property, value);
        return true;
    }
    VRDcAppl* app = VRDGetApp();
    if (!app) return false;
    TKValueSet(value, VRDFileIndexCount(VRDAppGetFileIndex(app), kVRDFileIterAll), kTKValLong);
    return true;
}
