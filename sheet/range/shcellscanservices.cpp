// The cell scanner's services over a range's document and owner worksheet: cell classes, the
// sum adjustment, protection, address texts, formulas compiled and stored with the format they
// suggest, block formats and the display refresh; and the catalogue's format codes that label
// synonyms are added with.
#include "sheet/range/shcellscanservices.h"

#include "cellengine/ceaddrtext.h"
#include "cellengine/ceautoformatctx.h"
#include "cellengine/cecellvalue.h"
#include "cellengine/ceconvert.h"
#include "cellengine/cefmtword.h"
#include "cellengine/ceformattool.h"
#include "cellengine/ceformulactx.h"
#include "cellengine/cesumblock.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shcomponent.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "shell/vrdcellscanner.h"
#include "shell/vrdzintlabel.h"
#include "udf/ufautoformat.h"

namespace {

// Connects the shell's cell scanner to worksheet ranges through a table of callbacks, registered
// at start-up and withdrawn at shutdown. The callbacks take cells as column, row, sheet and reach
// display data through the range's owner worksheet. StoreFormula does the most: it compiles,
// stores and may then reformat the cell. MapFormat is registered separately, for label synonyms.
constexpr uint32_t kCatalogue = 0x80000000u;

uint32_t CellClass(TDcRange* range, const uint16_t cell[3])
{
    CECellValue v{};
    CEGetCellValueRecord(range->Record(), cell[1], cell[0], cell[2], nullptr, &v, 0);
    // The formula flag is masked off, so a formula is classed by its result. Error and NA values
    // count as numbers, not as blanks.
    switch (v.kind & ~kCEValueFromFormula) {
    case kCEValueNumber:
    case kCEValuePacked:
    case kCEValueErr:
    case kCEValueNA:
        return kPREFScanNumber;
    case kCEValueString:
        return kPREFScanLabel;
    default:
        return kPREFScanBlank;
    }
}

uint32_t AdjustSum(TDcRange* range, uint16_t first[3], uint16_t last[3])
{
    return CESumBlockAdjust(range->Record(), first, last);
}

bool IsProtected(TDcRange* range, const uint16_t cell[3])
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    return ws && SHRangeTestBit80(ws->cadb, cell[2], cell[0], cell[1], cell[2], cell[0], cell[1]) != 0;
}

bool AddressText(TDcRange*, const uint16_t cell[3], char* out, size_t room)
{
    return CECellAddrText(cell, out, room, 0);
}

// SHBlock wants the sheet first, so the column, row, sheet order of the cell is rearranged here
// and in Block.
SHCadbBlock CellBlock(const uint16_t cell[3])
{
    return SHBlock(cell[2], cell[0], cell[1], cell[2], cell[0], cell[1]);
}

SHCadbBlock Block(const uint16_t e[6]) { return SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]); }

// The result tells whether the formula was stored; formatChanged is set only once a suggested
// format has been applied. A formula that fails to compile leaves the cell as it was.
bool StoreFormula(TDcRange* range, const uint16_t cell[3], const char* text, bool automatic,
                  bool* formatChanged)
{
    *formatChanged = false;
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws) return false;
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    uint32_t errorOffset = 0;
    if (CEFormulaCtxCompile(&ctx, text, range->Record(), cell, &errorOffset, 0) != 0) {
        CEFormulaCtxDestroy(&ctx, 0);
        return false;
    }
    uint32_t code = 0;
    bool general = false;
    if (automatic && ws->cadb->formatLayer) {
        auto* entry =
            static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(ws->cadb->formatLayer, cell[2], cell[0], cell[1]));
        code = SHCellFormatCode(ws->cadb->formatLayer, entry, cell[2]);
        // Only a cell still in the general format may take a suggested one, so a format chosen
        // earlier is kept. The code is read before the store, from the cell as it stood.
        general = !(code & kCatalogue) && (code & 0x7F) == kCEFormatGeneral;
    }
    FMCode copied[kFMCodeBuffer];
    // The compiled code is copied out because the context is destroyed before the format is
    // inferred from it.
    const bool haveCode = general && CEFormulaCtxCopyCode(&ctx, copied) != 0;
    const uint32_t stored = CEFormulaCtxStore(&ctx, 0);
    // Destroyed before the store's result is tested, so success and failure both release the
    // context.
    CEFormulaCtxDestroy(&ctx, 0);
    if (stored != 0) return false;
    if (!haveCode || !ws->renderer) return true;
    CEAutoFormatCtx* inference = range->document ? CEGetAutoFormatCtx(range->document) : nullptr;
    const uint32_t suggested = inference ? CEAutoFormatOfFormula(inference, copied) : kCEFormatGeneral;
    // Compared under the number format bits alone; when they agree, the cell is not reformatted
    // and formatChanged stays false.
    if ((suggested & kSHNumberFormatMask) == (code & kSHNumberFormatMask)) return true;
    ws->renderer->ApplyBlockFormat(CellBlock(cell), SHFormatChange{kSHNumberFormatMask, suggested, 0, 0});
    *formatChanged = true;
    return true;
}

void ApplyFormat(TDcRange* range, const uint16_t block[6], uint32_t format)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    // The mask limits the change to the number format bits of the block.
    if (ws && ws->renderer)
        ws->renderer->ApplyBlockFormat(Block(block), SHFormatChange{kSHNumberFormatMask, format, 0, 0});
}

void Refresh(TDcRange* range, const uint16_t[6])
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws || !ws->renderer) return;
    // The block argument is not used: the renderer's whole band is marked invalid and its laid
    // styles are dropped, whichever cells changed.
    ws->renderer->bandValid = false;
    ws->renderer->ForgetLaidStyles();
}

// A format number of the catalogue with its decimals (2 unless given).
bool MapFormat(uint32_t index, int32_t decimals, uint32_t* code)
{
    // A negative count means none was given: -1 becomes 2, while 0 stays 0. On failure the
    // caller's code is left untouched.
    UFFormatPair pair{};
    if (!UFMapFormatCode(CENumberFormatToolGet(), 0, index, decimals < 0 ? 2u : uint32_t(decimals), &pair))
        return false;
    *code = pair.value;
    return true;
}

// Registered by address, so the table has to outlive the registration; as a namespace constant it
// does.
const PREFScanServices kServices = {
    .cellClass = CellClass,
    .adjustSum = AdjustSum,
    .isProtected = IsProtected,
    .addressText = AddressText,
    .storeFormula = StoreFormula,
    .applyFormat = ApplyFormat,
    .refresh = Refresh,
};

}  // namespace

void SHScanServicesStartup()
{
    PREFSetScanServices(&kServices);
    PREFSetZintFormatMapper(MapFormat);
}

// Both registrations are cleared, matching the two made at start-up.
void SHScanServicesShutdown()
{
    PREFSetScanServices(nullptr);
    PREFSetZintFormatMapper(nullptr);
}
