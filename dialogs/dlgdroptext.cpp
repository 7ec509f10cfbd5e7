// The text drop object.
#include "dialogs/dlgdroptext.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwplatform.h"
#include "platform/win32/w32global.h"

#include <cstring>
#include <string>

namespace {

constexpr TKListItem kAccepted[] = {{kDLGDropTextFormat, 0, {0, 0, 0, 0}}};

// The bytes of the text's first line with its break, or of all of it; never past size.
uint32_t FirstLineBytes(const char* bytes, size_t size)
{
    // A break counts towards the length but a NUL does not: "ab\r\ncd" gives 3, leaving the line
    // feed behind, and "ab" followed by a NUL gives 2.
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == 0) return uint32_t(i);
        if (bytes[i] == '\r' || bytes[i] == '\n') return uint32_t(i + 1);
    }
    return uint32_t(size);
}

}  // namespace

// The mode only decides whether the string is undoable; TKConstructed gets 0 whatever was passed.
DLGcDropText::DLGcDropText(const char* initial, uint16_t mode)
    : TKcNRoot(nullptr), text(mode == kTKUndoMode ? kTKStringUndoable : 0)
{
    TKStringClear(&text, kTKKindInterface);
    SetText(initial);
    TKConstructed(this, 0);
}

void* DLGcDropText::CastTo(TKClassId id)
{
    // The pointer is to a member of this object, so it is valid only as long as the object is. The
    // cast comes before the conversion to void*, so that the caller gets the address of the
    // data-transfer base.
    if (id == kTKTraitDataTransferPart || id == kTKIfaceDataTransferPart)
        return static_cast<TKcDataTransferPart*>(&receiver);
    return TKcNRoot::CastTo(id);
}

void DLGcDropText::SetText(const char* source)
{
    if (!source) source = "";
    TKStringSetText(&text, source, uint32_t(std::strlen(source)), kTKKindInterface);
}

void DLGcDropText::ReceiveData(uint32_t format, HGLOBAL block)
{
    if (format != kDLGDropTextFormat) return;
    // GlobalSize can exceed the length of the text, so it serves only as the upper limit of the
    // scan.
    const size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const char*>(TKGlobalLock(block));
    const TKCaught caught = TKCatch([&] {
        TKStringSetConverted(&text, bytes, FirstLineBytes(bytes, size), kTKKindSystem, kTKKindInterface);
    });
    TKGlobalUnlock(block);
    if (caught) TKThrow(caught.code);
}

void DLGcDropText::Offer(const char* prefix)
{
    TKArgList args(7);
    args.SetLong(0, kDLGDropTextOffer);
    for (uint32_t i = 1; i < args.Count(); ++i) args.SetMissing(i);
    TKDataTransferOffer(this, args.Records(), args.Count());
    if (!prefix || !*prefix) return;
    // Text() is read after the offer, so the prefix goes before whatever the string holds by then:
    // "=" and "A1" give "=A1".
    SetText((std::string(prefix) + (Text() ? Text() : "")).c_str());
}

uint32_t DLGcDropText::Receiver::GetItems(const TKListItem** items)
{
    *items = nullptr;
    return 0;
}

uint32_t DLGcDropText::Receiver::AcceptedFormats(const TKListItem** table)
{
    *table = kAccepted;
    return uint32_t(std::size(kAccepted));
}
