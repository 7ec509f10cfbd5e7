// Value-stack entries for the cell-value record that crosses the library boundary, for typed
// values and for the store's stored formula values: pushed by kind, popped back into a record,
// and a cell's contents read into a record through the stack.
#include "core/formula/fmstack.h"

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmpacked.h"

#include <cmath>
#include <cstring>

// Carries values between the value stack and CECellValue records, typed memory and stored formula
// values. FMNStackPushValue and FMNStackPopToValue are the two directions for a record.
// CMCellToValueRecord sends numbers, packed forms and errors through the stack and back out with
// FMNStackPopToValue, but takes texts straight from the cell's view. On the way out the entry's
// class, not its slot, picks the record's kind.
void FMNStackPushValue(const CECellValue* value)
{
    // The formula flag is masked off, so a record filled by CMCellToValueRecord matches its plain
    // kind; a kind outside the cases pushes nothing.
    switch (value->kind & ~kCEValueFromFormula) {
    case kCEValueBlank:
        FMNStackPushBlank();
        break;
    case kCEValueNumber:
        NStackPushReal(value->payload.number);
        break;
    case kCEValuePacked:
        FMNStackPushPacked32(value->payload.packed);
        break;
    case kCEValueString:
        if (FMStackValue* v = FMNStackPushEntry(kFMTagLabel, 0.0)) v->text = value->payload.text;
        break;
    case kCEValueErr:
        FMNStackPushErr();
        break;
    case kCEValueNA:
        FMNStackPushNA();
        break;
    }
}

uint32_t FMNStackPushTyped(const void* value, uint8_t kind)
{
    const char* text;
    switch (kind) {
    case kFMTagNumber: {
        double x;
        // memcpy lets value point at unaligned bytes.
        std::memcpy(&x, value, sizeof x);
        NStackPushReal(x);
        return sizeof x;
    }
    case kFMTagLabel:
    case kFMTagBorrowed:
        std::memcpy(&text, value, sizeof text);
        if (FMStackValue* v = FMNStackPushEntry(kind, 0.0)) v->text = text;
        return sizeof text;
    case kFMTagOwned:
        std::memcpy(&text, value, sizeof text);
        FMNStackPushString(text);
        return uint32_t(std::strlen(text) + 1);
    case kFMTagRange: {
        CMRefHandle ref;
        std::memcpy(&ref, value, sizeof ref);
        FMNStackPushRef(ref);
        return 12;
    }
    case kFMTagErr:
        FMNStackPushErr();
        return 0;
    case kFMTagNA:
        FMNStackPushNA();
        return 0;
    }
    FMNStackPushBlank();
    return 8;
}

uint32_t FMNStackPushCellNumber(const CMCellValue* stored)
{
    switch (CMValueKind(*stored)) {
    case kCMValueNumber:
        NStackPushReal(CMValueNumber(*stored));
        return 1;
    case kCMValueErr:
        FMNStackPushErr();
        return 1;
    case kCMValueNA:
        FMNStackPushNA();
        return 1;
    }
    // No entry was pushed, so a caller must not pop one after a 0.
    return 0;
}

void FMNStackPopToValue(CECellValue* out)
{
    *out = CECellValue{};
    if (!FMNStackDepth()) {
        out->kind = kCEValueErr;
        return;
    }
    // A range stands for its single cell; any other range is ERR.
    if (NStackIsRange()) NStackDerefRange();
    // The class is taken before the pop removes the entry, because it still decides the kind
    // afterwards.
    uint8_t tag = NStackClassifyAt(0);
    if (tag & kFMTagString) {
        char* text = FMNStackPopString();
        out->kind = text ? kCEValueString : kCEValueErr;
        out->payload.text = text;
        return;
    }
    double x;
    FMNStackPopDouble(&x);
    out->kind = tag == kFMTagErr ? kCEValueErr : tag == kFMTagNA ? kCEValueNA : kCEValueNumber;
    // A blank entry is delivered as the number 0, not as a blank record.
    if (out->kind == kCEValueNumber) out->payload.number = tag == kFMTagBlank ? 0.0 : x;
}

void CMCellToValueRecord(CMCellAddr a, CECellValue* out, uint32_t recalculate)
{
    *out = CECellValue{};
    CMCellView view;
    CMCellViewAt(a, &view);
    // The first view predates the recalculation, so the cell is read again after it.
    if (view.formula && recalculate) {
        CMRecalcIfNeeded(0);
        CMCellViewAt(a, &view);
    }
    switch (view.kind) {
    case kCMViewLabel:
    case kCMViewString:
        out->kind = kCEValueString;
        // The record points at the view's text; no copy is made here.
        out->payload.text = view.text;
        break;
    case kCMViewNumber:
    case kCMViewPacked:
    case kCMViewShortPacked:
    case kCMViewErr:
    case kCMViewNA: {
        // Packed forms are unpacked and errors sorted out on the way through the stack.
        FMNStackPushCellView(view, a);
        FMNStackPopToValue(out);
        break;
    }
    default:
        // A formula cell whose view holds no value yields a number with the payload cleared above;
        // a cell without a formula is blank.
        out->kind = view.formula ? kCEValueNumber : kCEValueBlank;
    }
    // Set last, because FMNStackPopToValue resets the whole record.
    if (view.formula) out->kind |= kCEValueFromFormula;
}
