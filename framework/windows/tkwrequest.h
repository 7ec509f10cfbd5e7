// Request parts and two-part texts. A request part binds the controls of a dialog, panel,
// popup or the property panel to a property of the bound object: its default operations read,
// list, write, toggle and enumerate the property, and refuse a write while a state in
// progress forbids it. A two-part text carries a short and a longer text in one string.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

// What a request part reads and writes: the property, its target and the value.
struct TKPropExchange {
    uint32_t id;  // the property id
    TKcObject* target;
    uintptr_t documentLink;  // the source handed to the property calls
    TKValue value;
};

// Flags of the exchanged value.
enum : uint8_t {
    kTKExchangeLocked = 0x08,  // on read: the property cannot be changed now
    kTKExchangeWriteFailed = 0x10,
    kTKExchangeOther = 0x20,
    kTKExchangeReadFailed = 0x40,  // reading failed, or the id is no property
};
// The bit of the value's second word that a read sets for a locked property.
inline constexpr uint32_t kTKExchangeLockedWord = 0x8;

// The application's error-in-message flag that a failed write sets (the window procedure's).
class TKcRequestPart {
public:
    TKcRequestPart() = default;
    virtual ~TKcRequestPart() = default;
    TKcRequestPart(const TKcRequestPart&) = delete;
    TKcRequestPart& operator=(const TKcRequestPart&) = delete;

    virtual void ReadValue(TKPropExchange* record);  // 0, TKRequestReadValue
    virtual void ReadList(TKPropExchange* record);  // 1, TKRequestReadList
    virtual void WriteValue(TKPropExchange* record);  // 2, TKRequestWriteValue
    virtual void ToggleValue(TKPropExchange* record);  // 3, TKRequestToggleValue
    virtual void EnumValues(TKPropExchange* record);  // 4, TKRequestEnumValues

    uint32_t callFlags = 0;  // handed to the property writes
    bool busy = false;  // while a write runs
};

void TKRequestReadValue(TKcRequestPart* part, TKPropExchange* record);
void TKRequestReadList(TKcRequestPart* part, TKPropExchange* record);
void TKRequestWriteValue(TKcRequestPart* part, TKPropExchange* record);
void TKRequestToggleValue(TKcRequestPart* part, TKPropExchange* record);
void TKRequestEnumValues(TKcRequestPart* part, TKPropExchange* record);

// Bits 9-16 not all zero, bits 7 and 8 clear, bit 24 set.
bool TKIsValidPropertyId(uint32_t id);
// The allowed values of a member: a list of names (count entries, first 0) or a range of
// numbers (first..last); false when it has none.
bool TKMemberValueList(const TKPropExchange* record, uint32_t* count, int32_t* first, int32_t* last);
// The typed-value type of a member.
uint16_t TKMemberTypeOf(const TKPropExchange* record, uint32_t id);
// 0x1000A02 for the font-group property ids, else 0.
uint32_t TKFontGroupItem(uint32_t id);

// The two-part text: ESC, the kind letter "A", the sub-kind letter, the first text's length
// in four characters (right-aligned, blank-padded), the first text, then the second text.
class TKcTwoPartText : public TKcSafeObj {
public:
    explicit TKcTwoPartText(uint16_t mode);  // TKTwoPartTextCtor; made in the general pool
    ~TKcTwoPartText() override;
    void* CastTo(TKClassId id) override;  // the safe and counted classes

    char kind = 'A';
    char subKind = 'M';
    char* first = nullptr;  // owned copies, null when empty
    char* second = nullptr;
    char* full = nullptr;
};

// Fills the object from a text; a text without the header is a plain text (sub-kind "M",
// the whole text as the second text).
void TKTwoPartTextParse(TKcTwoPartText* text, const char* source);
// Builds the full text from the parts (null when the second text is empty) and keeps all
// three; a first text is cut to 9999 bytes, what its length field can count.
const char* TKTwoPartTextBuild(TKcTwoPartText* text, char subKind, const char* first, const char* second);
