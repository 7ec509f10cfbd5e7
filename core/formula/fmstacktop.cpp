// The value on top of the stack stored into a cell: as a value of any class (checked against its
// document or not), as a number, ERR or NA, or as the value of the cell's formula; and the cell
// the top entry came from.
#include "core/formula/fminterp.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmformula.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/fmstack.h"

namespace {

uint32_t StoreError(CMCellAddr a, uint8_t tag)
{
    FMNStackDrop();
    CMCellView view{tag == kFMTagNA ? kCMViewNA : kCMViewErr, false, 0, 0.0, nullptr};
    return CMStoreCellValue(a, &view, 0, 0);
}

// The prefix of the label the entry's text lies in, when it is a label of a cell that still
// holds it; 0 (the apostrophe) otherwise.
uint8_t PrefixOf(const FMStackValue& top)
{
    if ((top.tag & uint8_t(~kFMTagFromCell)) != kFMTagLabel || !(top.tag & kFMTagFromCell)) return 0;
    const char* record = CMLabelText(top.source);
    return record && record + 1 == top.text ? uint8_t(record[0]) : 0;
}

}  // namespace

uint32_t CMStoreTopValue(CMCellAddr a)
{
    uint8_t tag = FMNStackDepth() ? NStackClassifyAt(0) : uint8_t(kFMTagErr);
    if (!FMNStackDepth() || tag == kFMTagErr || tag == kFMTagNA) return StoreError(a, tag);
    CMCellView view{kCMViewNumber, false, 0, 0.0, nullptr};
    if (tag == kFMTagNumber) {
        if (uint32_t packed = packNumber()) {
            view.kind = kCMViewPacked;
            view.word = packed;
            return CMStoreCellValue(a, &view, 0, 0);
        }
    }
    FMNStackPopValue(&view.number);
    return CMStoreCellValue(a, &view, 0, 0);
}

uint32_t CMStoreTopNumber(CMCellAddr a) { return CMStoreTopValue(a); }

uint32_t CMStoreTopUnchecked(CMCellAddr a)
{
    if (!FMNStackDepth()) {
        CMCellView blank{kCMViewBlank, false, 0, 0.0, nullptr};
        return CMStoreCellValue(a, &blank, 0, 0);
    }
    uint8_t tag = NStackClassifyAt(0);
    if (tag & kFMTagString) {
        CMCellView view{kCMViewLabel, false, 0, 0.0, FMNStackStringAt(0)};
        uint32_t rc = CMStoreCellValue(a, &view, PrefixOf(*FMNStackAt(0)), 0);  // copied before the text goes
        FMNStackDrop();
        return rc;
    }
    if (tag == kFMTagErr || tag == kFMTagNA || tag == kFMTagNumber) return CMStoreTopValue(a);
    // A blank or a range: the cell is emptied.
    FMNStackDrop();
    CMCellView blank{kCMViewBlank, false, 0, 0.0, nullptr};
    return CMStoreCellValue(a, &blank, 0, 0);
}

uint32_t CMStoreTopInCell(CMCellAddr a)
{
    const FMEvalHooks* h = FMGetEvalHooks();
    // A link's cells held in the alternative sheet table belong to no document here.
    if (h && h->checkCell && !CMAltSheetTableInForce()) {
        if (uint32_t rc = h->checkCell(a)) {
            FMNStackDrop();
            return rc;
        }
    }
    return CMStoreTopUnchecked(a);
}

CMCellAddr CMTopCellAddress(uint32_t* fromCell)
{
    const FMStackValue* top = FMNStackAt(0);
    *fromCell = top && (top->tag & kFMTagFromCell) ? 1 : 0;
    return *fromCell ? top->source : 0xFFFFFFFFu;
}

uint32_t CMFormulaStoreStackValue(CMCellAddr a)
{
    CMFormulaRecord* r = CMCellFormula(a);
    if (!r) {
        FMNStackDrop();
        return 0;
    }
    CMEvalValue value;
    FMNStackPopEvalValue(&value);
    return CMFormulaStoreValue(r, &value);
}
