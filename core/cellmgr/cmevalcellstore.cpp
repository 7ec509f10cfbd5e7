// Evaluator results stored into cells, left alone when the cell already holds them.
#include "core/cellmgr/cmevalcell.h"

#include "core/cellmgr/cellmgr.h"

#include <cstring>

namespace {

// True when the label record of the cell is the text behind the prefix (or the text alone).
bool HoldsLabel(CMCellAddr a, const char* text, uint8_t prefix)
{
    uint8_t kind;
    const char* record = static_cast<const char*>(CMCellLookup(a, &kind));
    if (kind != kCMKindLabel || !record) return false;
    if (prefix) {
        if (uint8_t(record[0]) != prefix) return false;
        ++record;
    }
    return std::strcmp(record, text) == 0;
}

// True when the cell holds this very value, so that storing it again changes nothing.
bool HoldsValue(CMCellAddr a, const CMCellView& v)
{
    uint8_t kind;
    void* record = CMCellLookup(a, &kind);
    // Numbers, packed words and error records are at least four bytes; labels may be shorter.
    if (!record || kind == kCMKindLabel || kind == kCMKindFormula) return false;
    uint32_t word = 0;
    std::memcpy(&word, record, sizeof word);
    switch (v.kind) {
    case kCMViewNumber: {
        if (kind != kCMKindNumber) return false;
        double x;
        std::memcpy(&x, record, sizeof x);
        return x == v.number;
    }
    case kCMViewPacked:
    case kCMViewShortPacked: {
        uint32_t wanted = v.word, held = word;
        if (v.kind == kCMViewShortPacked && CMPackedFromShort(uint16_t(v.word), &wanted)) return false;
        if (kind == kCMKindShortPacked && CMPackedFromShort(uint16_t(word), &held)) return false;
        return (kind == kCMKindPacked || kind == kCMKindShortPacked) && held == wanted;
    }
    case kCMViewErr:
        return kind == kCMKindError && word == kCMValueErr;
    case kCMViewNA:
        return kind == kCMKindError && word == kCMValueNA;
    default:
        return false;
    }
}

}  // namespace

uint32_t CMStoreCellValue(CMCellAddr a, const CMCellView* value, uint8_t prefix, uint32_t compare)
{
    switch (value->kind) {
    case kCMViewNumber:
    case kCMViewPacked:
    case kCMViewShortPacked:
    case kCMViewErr:
    case kCMViewNA:
        if (compare && HoldsValue(a, *value)) return 0;
        break;
    case kCMViewLabel:
    case kCMViewString: {
        const char* text = value->text ? value->text : "";
        if (!prefix) prefix = '\'';
        if (compare && HoldsLabel(a, text, prefix)) return 0;
        return CMPutLabel(a, text, prefix);
    }
    default:
        return CMCellErase(a, 0);
    }
    switch (value->kind) {
    case kCMViewNumber:
        return CMPutNumber(a, &value->number);
    case kCMViewPacked:
        return CMPutPacked(a, value->word);
    case kCMViewShortPacked: {
        uint32_t word;
        if (uint32_t rc = CMPackedFromShort(uint16_t(value->word), &word)) return rc;
        return CMPutPacked(a, word);
    }
    default:
        return CMPutError(a, value->kind == kCMViewNA ? kCMValueNA : kCMValueErr);
    }
}

uint32_t CMPutLabelIfChanged(CMCellAddr a, uint16_t file, const char* text, uint8_t prefix)
{
    CMCellAddr global;
    if (uint32_t rc = CMAddrToGlobal(a, file, &global)) return rc;
    if (HoldsLabel(global, text ? text : "", prefix)) return 0;
    return CMPutLabel(global, text, prefix);
}
