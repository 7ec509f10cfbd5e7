// The ordinal table of the main library: the functions that sibling libraries import by
// number, handed to the Win32 layer's module lookup through VynModuleEntries.
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktool.h"

#include "platform/win32/w32module.h"

#include <iterator>

namespace {

// X(ordinal, function)
#define VYN_ORDINALS(X)                                                                        \
    X(135, TKGetToolEntry) X(162, TKSetErrorReportHook) X(167, TKReportError)                 \
    X(178, TKLoadString) X(223, TKMemAlloc) X(224, TKMemFree) X(226, TKMemFreeInPool)         \
    X(227, TKMemRealloc) X(228, TKPoolCreate) X(229, TKPoolDestroy) X(241, TKCatchRestoreFpu) \
    X(242, TKRegisterCleanup) X(243, TKThrow) X(244, TKPushFrame) X(245, TKCatchEnd)          \
    X(246, TKMarkFrame) X(247, TKPopFrame) X(294, TKNew) X(310, VKMFreeComponentLibrary)      \
    X(334, TKLoadComponentLibrary) X(337, TKCreateObject) X(367, TKDelete) X(540, TKToolCreateObject) \
    X(691, TKResourceRelease) X(692, TKStrDupIn) X(832, TKFindClassObject) X(852, TKStringDelete) \
    X(1043, TKQuietReportHook) X(1048, TKKeepToolString) X(1151, TKToolFromId)                \
    X(1548, TKGetMainModule) X(1549, TKFindToolById) X(1696, TKMemSize)                       \
    X(1726, TKStringFromResourceCtor) X(1734, VKMComponentLibraryName)                        \
    X(2181, TKGetErrorReportHook) X(2536, TKWithdrawCleanup) X(2657, TKToolIdOf)              \
    X(2885, TKFreeResourceData) X(2893, TKLoadResource) X(2909, TKMMInit) X(2988, TKLoadTool) \
    X(3011, VRDToolCtor)

const W32ModuleEntry kOrdinals[] = {
#define VYN_ORDINAL_ROW(ordinal, function) {nullptr, ordinal, reinterpret_cast<FARPROC>(&::function)},
    VYN_ORDINALS(VYN_ORDINAL_ROW)
#undef VYN_ORDINAL_ROW
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const W32ModuleEntry* VynModuleEntries(size_t* count)
{
    *count = std::size(kOrdinals);
    return kOrdinals;
}
