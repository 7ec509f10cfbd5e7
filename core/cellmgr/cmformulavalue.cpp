// Values of formula records: what an evaluation leaves is stored with the test of whether it
// changed, so that unchanged cells are neither reported nor repainted.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmstore_internal.h"
#include "core/system/cmpool.h"

#include <cmath>
#include <cstring>

namespace {

uint64_t NonNumber(uint32_t kind, uint32_t lengthByte = 0)
{
    return kCMNonNumber | uint64_t(kind & 0xFF) << 40 | uint64_t(lengthByte & 0xFF) << 32;
}

bool IsString(uint64_t bits)
{
    return (bits & kCMNonNumber) == kCMNonNumber && ((bits >> 40) & 0xFF) == kCMValueString;
}

void FreeText(CMFormulaRecord* r)
{
    if (IsString(r->value.bits)) CMStrPoolFreeString(CMValueTextTake(uint32_t(r->value.bits)));
}

uint32_t StoreString(CMFormulaRecord* r, char* text)
{
    uint32_t oldKind = CMValueKind(r->value);
    uint32_t handle = text ? CMValueTextKeep(text) : 0;
    if (!handle) {
        CMStrPoolFreeString(text);
        FreeText(r);
        r->value.bits = NonNumber(kCMValueErr);
        return oldKind != kCMValueErr;
    }
    size_t length = std::strlen(text) + 1;
    uint32_t lengthByte = length > 255 ? 0 : uint32_t(length);
    uint32_t changed = 1;
    const char* old = CMFormulaText(r);
    if (old && ((r->value.bits >> 32) & 0xFF) == lengthByte) changed = std::strcmp(old, text) != 0;
    FreeText(r);
    r->value.bits = NonNumber(kCMValueString, lengthByte) | handle;
    return changed;
}

}  // namespace

CMStoredValue::operator CMCellValue() const
{
    return {bits, IsString(bits) ? CMValueTextOf(uint32_t(bits)) : nullptr};
}

const char* CMFormulaText(const CMFormulaRecord* r)
{
    return IsString(r->value.bits) ? CMValueTextOf(uint32_t(r->value.bits)) : nullptr;
}

void CMFormulaFreeValue(CMFormulaRecord* r)
{
    FreeText(r);
    r->value.bits = 0;
}

uint32_t CMFormulaStoreValue(CMFormulaRecord* r, CMEvalValue* value)
{
    CMStore().storedValid = false;
    if (value->kind == kCMValueString) {
        char* text = value->text;
        value->text = nullptr;
        return StoreString(r, text);
    }
    FreeText(r);
    uint32_t kind = value->kind;
    double number = value->number;
    // A NaN would read as a non-number word: it is kept as ERR, never as a string's mark. A
    // blank is kept as the kind none.
    if (kind == kCMValueNumber && std::isnan(number)) kind = kCMValueErr;
    if (kind != kCMValueNumber) {
        uint32_t changed = CMValueKind(r->value) != kind;
        r->value.bits = NonNumber(kind);
        return changed;
    }
    uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    if (bits == r->value.bits) return 0;
    r->value.bits = bits;
    return 1;
}
