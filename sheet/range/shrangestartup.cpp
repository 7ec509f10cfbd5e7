// The worksheet ranges' start-up: typed entry into a cell of any document through a
// one-cell range, its rows fitted afterwards; the row fitting the worksheet model asks for;
// the cells the cell scanner reads and fills; the ranges, document properties and named
// values that the information @functions ask for.
#include "sheet/range/shrangestartup.h"

#include "sheet/model/shsheetprops.h"
#include "sheet/model/shsheetservices.h"
#include "sheet/model/shworksheet.h"
#include "sheet/model/shworksheetsave.h"
#include "sheet/range/shcellscanservices.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shinfoservices.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangefind.h"
#include "sheet/range/shrangeprops.h"

#include <memory>

namespace {

struct RangeDelete {
    void operator()(SHcRange* range) const { delete range; }
};

void EnterText(const CEDocument* doc, const CEFileCellAddr& cell, const char* text)
{
    uint16_t t[3];
    CMAddrSplit(cell.address, t);
    const uint16_t extent[6] = {t[0], t[1], t[2], t[0], t[1], t[2]};
    std::unique_ptr<SHcRange, RangeDelete> range(SHRangeOver(const_cast<CEDocument*>(doc), extent, 0));
    SHRangeEnterData(range.get(), text, 0);
    SHFitRowHeights(range.get(), nullptr, 0);
}

void FitRows(const CEDocument* doc, const uint16_t extent[6], uint32_t force)
{
    std::unique_ptr<SHcRange, RangeDelete> range(SHRangeOver(const_cast<CEDocument*>(doc), extent, 0));
    SHFitRowHeights(range.get(), nullptr, force);
}

}  // namespace

void SHRangeStartup()
{
    SHSetEnterTextHook(EnterText);
    SHSetFitRowsHook(FitRows);
    SHRangeRegisterMembers();
    SHScanServicesStartup();
    SHSetSheetFindHook(SHSheetFindPart);
    SHSetRangeValueHook(SHCellRangeValue);
    ATSetInfoServices(SHInfoServices());
}

void SHRangeShutdown()
{
    SHSetEnterTextHook(nullptr);
    SHSetFitRowsHook(nullptr);
    SHRangeUnregisterMembers();
    SHScanServicesShutdown();
    SHSetSheetFindHook(nullptr);
    SHSetRangeValueHook(nullptr);
    ATSetInfoServices(nullptr);
}
