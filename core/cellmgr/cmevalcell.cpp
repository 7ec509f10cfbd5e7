// Cell contents as the evaluator reads them.
#include "core/cellmgr/cmevalcell.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmstore_internal.h"

#include <cstring>

namespace {

bool IsLabelPrefix(char c) { return uint8_t(c) < 32 || std::strchr("'\"^\\|", c); }

void ViewOf(uint8_t kind, void* record, CMCellView* out)
{
    *out = {kCMViewAbsent, false, 0, 0.0, nullptr};
    switch (kind) {
    case kCMKindNumber:
        out->kind = kCMViewNumber;
        std::memcpy(&out->number, record, sizeof out->number);
        break;
    case kCMKindPacked:
    case kCMKindShortPacked:
        out->kind = kind == kCMKindPacked ? kCMViewPacked : kCMViewShortPacked;
        std::memcpy(&out->word, record, sizeof out->word);
        break;
    case kCMKindLabel: {
        const char* text = static_cast<const char*>(record);
        out->kind = kCMViewLabel;
        out->text = text[0] && IsLabelPrefix(text[0]) ? text + 1 : text;
        break;
    }
    case kCMKindError:
        out->kind = *static_cast<const uint32_t*>(record) == kCMValueNA ? kCMViewNA : kCMViewErr;
        break;
    case kCMKindFormula: {
        const auto* r = static_cast<const CMFormulaRecord*>(record);
        out->formula = true;
        switch (CMValueKind(r->value)) {
        case kCMValueNumber:
            out->kind = kCMViewNumber;
            out->number = CMValueNumber(r->value);
            break;
        case kCMValueErr:
            out->kind = kCMViewErr;
            break;
        case kCMValueNA:
            out->kind = kCMViewNA;
            break;
        case kCMValueString:
            out->kind = r->value.text ? kCMViewString : kCMViewErr;
            out->text = r->value.text;
            break;
        default:
            out->kind = kCMViewBlank;
        }
        break;
    }
    default:
        out->kind = kCMViewBlank;
    }
}

}  // namespace

void CMCellViewAt(CMCellAddr a, CMCellView* out)
{
    uint8_t kind;
    void* record = CMCellLookup(a, &kind);
    if (!kind) {
        *out = {kCMViewAbsent, false, 0, 0.0, nullptr};
        return;
    }
    ViewOf(kind, record, out);
}

bool CMColumnNextCell(CMCellAddr* cursor, uint32_t lastRow, CMCellView* out)
{
    void* record;
    CMCellAddr at = *cursor;
    uint8_t kind = CMCursorNextUsed(&at, &record, 0);
    if (!kind || CMAddrRow(at) > lastRow || (at & 0xFFFF0000u) != (*cursor & 0xFFFF0000u)) return false;
    *cursor = at;
    ViewOf(kind, record, out);
    return true;
}

uint32_t CMSheetLastColumn(uint32_t sheet)
{
    CMColumnTable* t = CMSheetAt(sheet) ? CMSheetTable(sheet) : nullptr;
    return t ? uint32_t(t->lastColumn) : uint32_t(-1);
}
