// The request part's property operations: read, read for a list, write, toggle and the list
// of a member's allowed values, with the check against the states in progress.
#include "framework/windows/tkwrequest.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwcollection.h"
#include "platform/gfx/gfxcontext.h"

#include <string>

namespace {

constexpr uint32_t kStateBits = 0xFFE00000;  // the states of a member's flags that forbid writes
constexpr uint8_t kKeptFlags = kTKExchangeWriteFailed | kTKExchangeOther | kTKExchangeReadFailed;
constexpr uint32_t kReadByGetter = 0x2;
constexpr uint32_t kReadByInvoke = 0x4000;

bool IsColourId(uint32_t id)
{
    return id == kSHPropFillFGColor || id == kSHPropFillBGColor || id == kSHPropTextFGColor;
}

bool AnswersClass(TKcObject* target, uint32_t id) { return target && target->QueryIface(id & ~0x1FFu); }

// Whether a state in progress, or one of the target's own, forbids writing the member.
bool WriteForbidden(const TKPropExchange* r, uint32_t memberFlags)
{
    uint32_t states = TKAppActiveStates() | r->target->GetNestMask();
    return (states & memberFlags & kStateBits) != 0;
}

void MarkFailed(TKPropExchange* r, uint8_t flag)
{
    if (!(r->value.flags & kKeptFlags)) r->value.flags |= flag;
}

// A read's errors become flags; only out of memory goes on.
void CaughtRead(TKPropExchange* r, const TKCaught& caught)
{
    if (!caught) return;
    MarkFailed(r, kTKExchangeReadFailed);
    if (caught.code == kTKErrOutOfMemory) TKThrow(caught.code);
}

// A failed write also marks the message as failed for the window procedure.
void CaughtWrite(TKPropExchange* r, const TKCaught& caught)
{
    if (!caught) return;
    MarkFailed(r, kTKExchangeWriteFailed);
    if (TKWindowApp* app = TKGetWindowApp()) app->flags |= kTKAppErrorInMessage;
}

void Write(TKcRequestPart* part, TKPropExchange* r)
{
    part->busy = true;
    TKCaught caught = TKCatch([&] {
        if (!WriteForbidden(r, TKGetMemberDesc(r->id)->flags))
            TKSetById(r->target, r->documentLink, r->id, &r->value, part->callFlags);
    });
    part->busy = false;
    CaughtWrite(r, caught);
}

}  // namespace

bool TKIsValidPropertyId(uint32_t id) { return TKIsPropertyId(id); }

bool TKMemberValueList(const TKPropExchange* r, uint32_t* count, int32_t* first, int32_t* last)
{
    *count = 0;
    *first = *last = 0;
    uint32_t typeWord = TKGetMemberDesc(r->id)->typeWord;
    uint32_t detail = TKTypeDetail(typeWord);
    switch (TKTypeKind(typeWord)) {
    case 3:
        *count = TKValueListLength(detail);
        *last = int32_t(*count) - 1;
        return *count > 0;
    case 1: {
        const TKRange* range = TKMemberRange(detail);
        if (!range || (range->kind != 2 && range->kind != 3)) return false;
        *first = int32_t(range->minimum);
        *last = int32_t(range->maximum);
        *count = uint32_t(*last - *first + 1);
        return *last >= *first;
    }
    default:
        return false;
    }
}

uint16_t TKMemberTypeOf(const TKPropExchange*, uint32_t id)
{
    return TKTypeWordValueType(TKGetMemberDesc(id)->typeWord);
}

uint32_t TKFontGroupItem(uint32_t id)
{
    bool font = (id >= kCEFontOption && id <= 0x1000A0A) ||
                (id >= kTKPropDoubleUnderline && id <= 0x1000A12) || id == kSHPropTextStrikeThru ||
                id == 0x1000A1A;
    return font ? kCEFontStyle : 0;
}

void TKRequestReadValue(TKcRequestPart*, TKPropExchange* r)
{
    if (!TKIsValidPropertyId(r->id)) {
        r->value.flags = kTKExchangeReadFailed;
        return;
    }
    TKCaught caught = TKCatch([&] {
        if (!AnswersClass(r->target, r->id)) {
            r->value.flags = kTKExchangeReadFailed;
            return;
        }
        TKInvokeById(r->target, r->documentLink, r->id, &r->value, 0);
        if (IsColourId(r->id) && r->value.type == kTKValLong) {
            uint8_t flags = r->value.flags;
            uint32_t colour = WGLTranslateColor(0, WGLGetColorRef(0, uint32_t(r->value.payload)));
            TKValueSet(&r->value, colour, kTKValLong);
            r->value.flags = flags;
        }
        r->value.second &= ~0xCu;
        if (WriteForbidden(r, TKGetMemberDesc(r->id)->flags)) r->value.second |= kTKExchangeLockedWord;
    });
    CaughtRead(r, caught);
}

void TKRequestReadList(TKcRequestPart* part, TKPropExchange* r)
{
    if (!TKIsValidPropertyId(r->id)) {
        r->value.flags = kTKExchangeReadFailed;
        return;
    }
    TKCaught caught = TKCatch([&] {
        const TKMemberDesc* desc = TKGetMemberDesc(r->id);
        uint32_t count = 0;
        int32_t first = 0, last = 0;
        if (desc->flags & kReadByGetter) {
            TKGetById(r->target, r->documentLink, r->id, &r->value);
        } else if ((desc->flags & kReadByInvoke) || TKTypeWordValueType(desc->typeWord) == kTKValCollection) {
            TKInvokeById(r->target, r->documentLink, r->id, &r->value, 0);
        } else if (TKMemberValueList(r, &count, &first, &last)) {
            part->EnumValues(r);
        } else {
            r->value.flags = kTKExchangeReadFailed;
        }
    });
    if (caught) MarkFailed(r, kTKExchangeReadFailed);
}

void TKRequestWriteValue(TKcRequestPart* part, TKPropExchange* r)
{
    if (!TKIsValidPropertyId(r->id) || !AnswersClass(r->target, r->id)) {
        r->value.flags = kTKExchangeReadFailed;
        return;
    }
    Write(part, r);
}

void TKRequestToggleValue(TKcRequestPart* part, TKPropExchange* r)
{
    if (!TKIsValidPropertyId(r->id) || !AnswersClass(r->target, r->id)) {
        r->value.flags = kTKExchangeReadFailed;
        return;
    }
    TKValue current;
    TKValueInitRecord(&current);
    TKPropExchange read{r->id, r->target, r->documentLink, current};
    part->ReadValue(&read);
    bool boolean = read.value.type == kTKValLong && !(read.value.flags & kKeptFlags);
    uintptr_t was = read.value.payload;
    TKValueClear(&read.value);
    if (!boolean) {
        r->value.flags = kTKExchangeReadFailed;
        return;
    }
    TKValueClear(&r->value);
    TKValueSet(&r->value, uint32_t(was) == 0 ? 1 : 0, kTKValLong);
    r->value.flags = 0;
    Write(part, r);
}

void TKRequestEnumValues(TKcRequestPart*, TKPropExchange* r)
{
    uint32_t count = 0;
    int32_t first = 0, last = 0;
    if (!TKMemberValueList(r, &count, &first, &last)) {
        r->value.flags = kTKExchangeReadFailed;
        return;
    }
    auto* list = new TKCollection(0, 0);
    TKCaught caught = TKCatch([&] {
        if (TKTypeKind(TKGetMemberDesc(r->id)->typeWord) == 3) {
            uint32_t index = TKTypeDetail(TKGetMemberDesc(r->id)->typeWord);
            for (uint32_t i = 0; i < count; ++i)
                TKCollectionAdd(list, TKValueListText(index, i), int32_t(i), kTKItemOwnsName, 0);
        } else {
            for (int32_t n = first; n <= last; ++n)
                TKCollectionAdd(list, std::to_string(n).c_str(), n, kTKItemOwnsName, 0);
        }
    });
    if (caught) {
        delete list;
        TKThrow(caught.code);
    }
    TKValueClear(&r->value);
    TKValueSet(&r->value, uintptr_t(static_cast<TKcPtrArrayBase*>(list)), uint16_t(kTKValCollection | 0x100));
    r->value.flags = 1;
}

void TKcRequestPart::ReadValue(TKPropExchange* r) { TKRequestReadValue(this, r); }
void TKcRequestPart::ReadList(TKPropExchange* r) { TKRequestReadList(this, r); }
void TKcRequestPart::WriteValue(TKPropExchange* r) { TKRequestWriteValue(this, r); }
void TKcRequestPart::ToggleValue(TKPropExchange* r) { TKRequestToggleValue(this, r); }
void TKcRequestPart::EnumValues(TKPropExchange* r) { TKRequestEnumValues(this, r); }
