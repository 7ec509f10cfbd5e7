// The guard against changing a hidden sheet.
#include "framework/kernel/tkreport.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shmenus.h"
#include "sheet/model/shworksheet.h"

uint32_t SHCheckSheetNotHidden(SHcMVDS* ws)
{
    if (!ws->hidden) return 1;
    TKReportError(kSHErrSheetHidden, nullptr, nullptr, nullptr, 0, 0x01);
    return 0;
}
