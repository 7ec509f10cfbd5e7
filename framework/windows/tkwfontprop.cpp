// Font property requests translated to and from the internal font properties of a target.
#include "framework/windows/tkwfontprop.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktext.h"
#include "framework/windows/tkwcollection.h"
#include "platform/gfx/gfx.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Text crosses between these two code pages: replies are converted from the target's to the
// caller's, and settings the other way.
constexpr TKCodePage kCallerCodePage = 1;
constexpr TKCodePage kTargetCodePage = 2;
constexpr uint32_t kWithoutTerminator = 0x02;
constexpr uint32_t kNameBytes = 1540;
// Counted in characters, not bytes; SetName cuts longer names to this.
constexpr uint32_t kStoredNameChars = 32;
constexpr int32_t kMostSizes = 100;
constexpr uint32_t kSizeTextBytes = 20;
constexpr int32_t kFontListBytes = 65536;
// Only these flags of an internal value are passed on to the reply.
constexpr uint8_t kKeptFlags = kTKValUnreadable | kTKValMixed;
constexpr uint32_t kStateBits = 0xC0;

// Carries the font interface and the caller's request together, so each internal call is made on
// the same terms as the outer one. Both pointers are borrowed and must outlive the object.
class Request {
public:
    Request(TKcMemberIface* font, const TKMemberCall* call) : font_(font), call_(call) {}

    // The internal property into a fresh value (the caller's to clear).
    void Get(uint32_t id, TKValue* v) const
    {
        // Initialises without clearing, so v must not hold anything that needs releasing; its old
        // content would be lost.
        TKValueInitRecord(v);
        Ask(id, v);
    }
    // A read whose value carries what the property is asked with.
    void Ask(uint32_t id, TKValue* v) const { Invoke(kTKCallGet, id, v); }
    void Set(uint32_t id, TKValue* v) const { Invoke(kTKCallSet, id, v); }

private:
    void Invoke(TKCallReason reason, uint32_t id, TKValue* v) const
    {
        // Kind, flags, undo mode and argument come from the outer call, so a change made through a
        // property request is treated for undo as the request asked. Without an outer call they
        // stay zero.
        TKMemberCall call{reason, 0, id, nullptr, 0, v, 0, 0, 0};
        if (call_) {
            call.callKind = call_->callKind;
            call.flags = call_->flags;
            call.undoMode = call_->undoMode;
            call.argument = call_->argument;
        }
        font_->Invoke(call);
    }

    TKcMemberIface* font_;
    const TKMemberCall* call_;
};

// A value's text, empty for any other payload.
const char* TextOf(const TKValue* v) { return v->type == kTKValText && v->payload ? TKValueText(v) : ""; }

// Converted between code pages into out (terminated); false when the text does not convert.
bool Convert(const char* text, TKCodePage from, TKCodePage to, char* out, uint32_t size)
{
    // One byte is held back for the terminator.
    uint32_t length = size - 1;
    // Set first because GetName goes on with the buffer whether or not the conversion worked.
    out[0] = 0;
    return TKCharConvert(text, -1, from, out, &length, kWithoutTerminator, to, nullptr) == 0;
}

// Clearing comes first to release what the value held, and the kept flags go on last, after the
// new number is in place.
void ReplyNumber(TKValue* value, int32_t number, uint8_t kept)
{
    TKValueClear(value);
    TKValueSet(value, uint32_t(number), kTKValLong);
    value->flags |= kept;
}

// Leaves an empty value whose flags tell the caller why there is no content.
void ReplyUnavailable(TKValue* value, uint8_t kept)
{
    TKValueClear(value);
    value->flags |= kept;
}

// A new collection filled by fill, owned by the value; nothing is left behind when it raises.
template <typename Fill>
void ReplyList(TKValue* value, Fill&& fill)
{
    // The list is filled before the value is touched, so an error raised while filling leaves the
    // caller's old value intact. The list is then deleted and the same error raised again.
    auto* list = new TKCollection(0, 0);
    if (TKCaught caught = TKCatch([&] { fill(list); })) {
        delete list;
        TKThrow(caught.code);
    }
    TKValueClear(value);
    // The cast to the base class has to come before the conversion to a number: a reader who turns
    // the number back into a base pointer would otherwise get a wrong address if the base lies at
    // an offset. The owned bit hands the list over to the value.
    TKValueSet(value, uintptr_t(static_cast<TKcPtrArrayBase*>(list)),
               uint16_t(kTKValCollection | (kTKValOwned << 8)));
}

void ListNames(WGLHCTX context, TKValue* value)
{
    // Zero-filled, so the names, which lie one after another, are followed by an empty one while
    // room is left.
    std::vector<char> names(kFontListBytes);
    int32_t count = WGLGetFontList(context, names.data(), kFontListBytes);
    ReplyList(value, [&](TKCollection* list) {
        const char* name = names.data();
        // Ends at the count or at an empty name, whichever comes first. Items carry their place in
        // the source list, so if the second of three names does not convert, the list holds 1 and
        // 3.
        for (int32_t i = 0; i < count && *name; ++i, name += std::strlen(name) + 1) {
            char converted[kNameBytes];
            if (Convert(name, kTargetCodePage, kCallerCodePage, converted, sizeof converted))
                TKCollectionAdd(list, converted, i + 1, kTKItemOwnsName, 0);
        }
    });
}

// The sizes belong to the font the target uses now, so its name is read first.
void ListSizes(const Request& font, WGLHCTX context, TKValue* value)
{
    TKValue name;
    font.Get(kCEFontInternalName, &name);
    int32_t sizes[kMostSizes] = {};
    int32_t count = WGLGetFontSizeList(context, TextOf(&name), sizes, kMostSizes);
    // Must wait until the size query is done, since the text passed to it lies in this value.
    TKValueClear(&name);
    ReplyList(value, [&](TKCollection* list) {
        for (int32_t i = 0; i < count; ++i) {
            char digits[kSizeTextBytes], converted[kSizeTextBytes];
            // The item shows the number as text and carries the same number as its code,
            // unconverted into other units.
            std::snprintf(digits, sizeof digits, "%d", int(sizes[i]));
            if (Convert(digits, kTargetCodePage, kCallerCodePage, converted, sizeof converted))
                TKCollectionAdd(list, converted, sizes[i], kTKItemOwnsName, 0);
        }
    });
}

void GetName(const Request& font, TKValue* value)
{
    TKValue name;
    font.Get(kCEFontInternalName, &name);
    uint8_t kept = name.flags & kKeptFlags;
    // An unreadable name has no text to convert or check, so the reply holds only the flags.
    if (name.flags & kTKValUnreadable) {
        TKValueClear(&name);
        ReplyUnavailable(value, kept);
        return;
    }
    char converted[kNameBytes];
    Convert(TextOf(&name), kTargetCodePage, kCallerCodePage, converted, sizeof converted);
    TKValueClear(value);
    TKValueSetString(value, converted, 0);
    value->flags |= kept;
    // The check is asked with the name as the target keeps it.
    TKValue check;
    TKValueInitRecord(&check);
    TKValueSetString(&check, TextOf(&name), 0);
    TKValueClear(&name);
    // The same value is both question and answer: it goes in holding the name and should come back
    // holding a number.
    font.Ask(kCEFontInternalNameCheck, &check);
    // A value that is still text was not answered, and an answer with its lowest bit clear means
    // the font isn't known. Either way bits 6 and 7 of the second word are replaced and its other
    // bits stay.
    if (check.type == kTKValText || !(check.payload & 1))
        value->second = (value->second & ~kStateBits) | kCEFontNameUnknown;
    TKValueClear(&check);
}

// The external style bits: 1 for plain (internal 0), else the internal bits shifted up by one.
void GetStyle(const Request& font, TKValue* value)
{
    TKValue style;
    font.Get(kCEFontInternalStyle, &style);
    uint8_t kept = style.flags & kKeptFlags;
    // Read before the value is cleared on the next line.
    int32_t internal = TKValueLong(&style);
    TKValueClear(&style);
    // Plain needs a bit of its own because the caller's style cannot be 0: internal 0 gives 1,
    // internal 1 gives 2 and internal 3 gives 6.
    if (kept & kTKValUnreadable)
        ReplyUnavailable(value, kept);
    else
        ReplyNumber(value, internal ? internal * 2 : 1, kept);
}

// Works like GetStyle, with a conversion from the target's size unit to points.
void GetSize(const Request& font, TKValue* value)
{
    TKValue size;
    font.Get(kCEFontInternalSize, &size);
    uint8_t kept = size.flags & kKeptFlags;
    int32_t internal = TKValueLong(&size);
    TKValueClear(&size);
    if (kept & kTKValUnreadable)
        ReplyUnavailable(value, kept);
    else
        ReplyNumber(value, WSMSizeToPoints(internal), kept);
}

// A name that can't be converted is dropped without notice: the target keeps its font, yet
// CEFontPropHandler still answers 1.
void SetName(const Request& font, const TKValue* value)
{
    char converted[kNameBytes];
    if (!Convert(TextOf(value), kCallerCodePage, kTargetCodePage, converted, sizeof converted)) return;
    const char* cursor = converted;
    uint32_t bytes = 0;
    // Measures how many bytes the first 32 characters take in the target's code page, so the cut
    // never falls inside a character of several bytes.
    TKStrSkipChars(&cursor, -1, kStoredNameChars, &bytes, kTargetCodePage);
    converted[bytes] = 0;
    TKValue name;
    TKValueInitRecord(&name);
    TKValueSetString(&name, converted, 0);
    font.Set(kCEFontInternalName, &name);
    TKValueClear(&name);
}

// A change of the plain bit makes the style plain; otherwise the bits above it are the style.
void SetStyle(const Request& font, const TKValue* value)
{
    TKValue old;
    TKValueInitRecord(&old);
    // Read through GetStyle so that old and wanted styles use the same external bits and can be
    // compared.
    GetStyle(font, &old);
    int32_t before = TKValueLong(&old);
    TKValueClear(&old);
    int32_t wanted = TKValueLong(value);
    // From plain (1), wanting 3 leaves bit 0 unchanged and gives 3 >> 1 = 1. From 2, wanting 3
    // changes bit 0 and gives 0, plain. From 2, wanting 6 gives 3.
    int32_t internal = ((before ^ wanted) & 1) ? 0 : wanted >> 1;
    TKValue style;
    TKValueInitRecord(&style);
    TKValueSet(&style, uint32_t(internal), kTKValLong);
    font.Set(kCEFontInternalStyle, &style);
}

// The reverse of GetSize: points from the caller become the target's unit before they are set.
void SetSize(const Request& font, const TKValue* value)
{
    TKValue size;
    TKValueInitRecord(&size);
    TKValueSet(&size, uint32_t(WSMPointsToSize(TKValueLong(value))), kTKValLong);
    font.Set(kCEFontInternalSize, &size);
}

}  // namespace

// Picks the translation by kind and then by property id. The answer 1 means that the pair is
// handled here, not that the target accepted the change.
uint32_t CEFontPropHandler(TKcObject* target, WGLHCTX context, const TKMemberCall* request, TKValue* value,
                           uint32_t id, uint32_t kind)
{
    auto* iface = target ? static_cast<TKcMemberIface*>(target->QueryIface(kCEFontName)) : nullptr;
    // Checked before any work, so the helpers can rely on an interface and a value being present.
    if (!iface || !value) return 0;
    Request font(iface, request);
    switch (kind) {
    // Styles have no list, so only names and sizes are answered.
    case kCEFontList:
        if (id == kCEFontName)
            ListNames(context, value);
        else if (id == kCEFontSize)
            ListSizes(font, context, value);
        else
            return 0;
        return 1;
    case kCEFontGet:
        if (id == kCEFontName)
            GetName(font, value);
        else if (id == kCEFontStyle)
            GetStyle(font, value);
        else if (id == kCEFontSize)
            GetSize(font, value);
        else
            return 0;
        return 1;
    // The option property is not sent to the target at all; it flips the caller's own value, 0 to
    // 1 and nonzero to 0.
    case kCEFontSet:
        if (id == kCEFontName)
            SetName(font, value);
        else if (id == kCEFontStyle)
            SetStyle(font, value);
        else if (id == kCEFontSize)
            SetSize(font, value);
        else if (id == kCEFontOption)
            value->payload = value->payload ? 0 : 1;
        else
            return 0;
        return 1;
    default:
        return 0;
    }
}
