// Fill-by-example series: an item made from one example cell knows the next value of the
// series that starts there (a number, date or time of day, the next entry of a list, the next
// number or letter inside a text), learns its step from a neighbouring cell, and completes a
// text the user has begun to type when it begins the next value's text. Items are counted
// framework objects; the caller keeps them with AddRef and lets them go with Release.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

class RGcRange;
class TKCollection;
struct CECellValue;

inline constexpr uint32_t kSHFillTextRoom = 514;  // a completion's text with its terminator
// A sequence's next value: a label's leading zeros (up to 512) and the digits, terminated.
inline constexpr uint32_t kSHFillValueRoom = 528;

// Neighbour directions of LearnStep.
enum : uint32_t {
    kSHFillUp = 0,
    kSHFillRight = 1,
    kSHFillDown = 2,
    kSHFillLeft = 3,
    kSHFillPrevSheet = 4,
    kSHFillNextSheet = 5,
    kSHFillByExtent = 6,  // down, right or next sheet as the example's corners differ
};

// The plain item: the example is copied unchanged.
class SHFillItem : public TKcRefCountObj {
public:
    SHFillItem(RGcRange* range, const uint16_t example[6], uint16_t zone);
    ~SHFillItem() override;
    void* CastTo(TKClassId id) override;  // 0x01FE0A00 and 0: the item
    void LastRelease(uint16_t mode) override;  // deleted, undoably in zone 0x2000

    // The neighbour of the example in a direction continues the series: the step is set; non-zero.
    virtual uint32_t LearnStep(uint32_t direction);
    // typed begins the next value's text: the rest into out (kSHFillTextRoom bytes); 1, else 0.
    virtual uint32_t Complete(const char* typed, char* out);
    virtual uint32_t IsSeries();  // 1 for list and sequence items

    // The neighbour cell of the example and its raw value, with the sign of the move; false
    // when the move leaves the sheet or gives no neighbour.
    bool Neighbour(uint32_t direction, uint16_t cell[3], CECellValue* value, int32_t* sign) const;

    TKPtrCell range;  // the range object in which the example lies
    uint16_t example[6];
    uint16_t target[6];  // the range's own extent at creation
    uint16_t zone;
};

// Prefix, suffix, step and the current value of list and sequence items.
class SHFillSeqBase : public SHFillItem {
public:
    SHFillSeqBase(RGcRange* range, const uint16_t example[6], uint16_t zone);
    ~SHFillSeqBase() override;
    uint32_t IsSeries() override { return 1; }
    const char* Prefix() const;  // name 0
    const char* Suffix() const;  // name 1
    void SetAffixes(const char* prefix, const char* suffix);

    int32_t current = 0;
    int32_t step = 1;
    TKCollection* affixes;  // names 0 and 1: the text before and after the variable part
    uint32_t zeroCount = 0;  // leading zeros of the example's number
};

// An entry of a list (days, months, the user's lists).
class SHFillListItem final : public SHFillSeqBase {
public:
    // The list's entries are copied; the example is entry index.
    SHFillListItem(RGcRange* range, const uint16_t example[6], uint16_t zone, const TKCollection* entries,
                   int32_t index, bool exact);
    ~SHFillListItem() override;
    uint32_t LearnStep(uint32_t direction) override;
    uint32_t Complete(const char* typed, char* out) override;

    TKCollection* list;
    bool exact;  // a user's list whose "Case" is "Exact"
};

// A number or letter within bounds inside a text.
class SHFillSequenceItem : public SHFillSeqBase {
public:
    SHFillSequenceItem(RGcRange* range, const uint16_t example[6], uint16_t zone, int32_t minimum,
                       int32_t maximum, bool numberFirst);
    uint32_t LearnStep(uint32_t direction) override;
    uint32_t Complete(const char* typed, char* out) override;

    virtual int32_t NextRaw();  // the next index with the end rule (wraps)
    virtual void NextValue(char* out) = 0;  // the next value's text (kSHFillValueRoom bytes)
    // The variable part at *cursor within the bounds: the cursor moves past it; false otherwise.
    virtual bool ParseAt(const char** cursor, int32_t* out) = 0;
    bool ParseWhole(const char* text, int32_t* out);  // the whole text is the variable part

    int32_t minimum, maximum;
    bool numberFirst;  // the variable part starts the text
};

// A number in a text that wraps at both ends (quarters 1..4).
class SHFillBoundedItem : public SHFillSequenceItem {
public:
    using SHFillSequenceItem::SHFillSequenceItem;
    void NextValue(char* out) override;  // leading zeros, then the digits
    bool ParseAt(const char** cursor, int32_t* out) override;
};

// A counter 0..65535: wraps past the top and bounces at 0 (the step changes its sign).
class SHFillCounterItem final : public SHFillBoundedItem {
public:
    SHFillCounterItem(RGcRange* range, const uint16_t example[6], uint16_t zone, bool numberFirst);
    int32_t NextRaw() override;
};

// A letter of an alphabet (resource strings 0x60232 upper case, 0x60233 lower case).
class SHFillLetterItem final : public SHFillSequenceItem {
public:
    SHFillLetterItem(RGcRange* range, const uint16_t example[6], uint16_t zone, uint32_t alphabetId,
                     char letter, bool letterFirst);
    void NextValue(char* out) override;
    bool ParseAt(const char** cursor, int32_t* out) override;

    uint32_t alphabetId;
};

// A number: the next is current + step.
class SHFillNumberItem : public SHFillItem {
public:
    SHFillNumberItem(RGcRange* range, const uint16_t example[6], uint16_t zone, double value);
    uint32_t LearnStep(uint32_t direction) override;
    virtual double NextNumber();
    void PushNext();  // the next value on the evaluator's number stack

    double current;
    double step = 1;
};

// A number shown by a date or time format, completed in that format.
class SHFillFormattedItem : public SHFillNumberItem {
public:
    SHFillFormattedItem(RGcRange* range, const uint16_t example[6], uint16_t zone, double value,
                        uint32_t formatCode);
    uint32_t Complete(const char* typed, char* out) override;

    uint32_t formatCode;
};

// A date stepping by days, months or years, keeping month ends or a desired day.
class SHFillDateItem final : public SHFillFormattedItem {
public:
    enum : uint8_t { kYears = 0, kMonths = 1, kDays = 2 };
    using SHFillFormattedItem::SHFillFormattedItem;
    uint32_t LearnStep(uint32_t direction) override;
    double NextNumber() override;

    uint8_t unit = kDays;
    int16_t unitStep = 1;
    uint16_t desiredDay = 0;  // 0: none
    uint32_t monthEnd = 0;
};

// A time of day: current value and step are fractions of a day (one hour at creation).
class SHFillTimeItem final : public SHFillFormattedItem {
public:
    SHFillTimeItem(RGcRange* range, const uint16_t example[6], uint16_t zone, double value,
                   uint32_t formatCode);
    uint32_t LearnStep(uint32_t direction) override;
    double NextNumber() override;
};

// The item for the example cell (the range's own extent without one), use count 0; null for a
// cell kind that makes no series (and for a range that cannot give its extent).
SHFillItem* SHFillItemForCell(RGcRange* range, const uint16_t* example, uint16_t zone);
// Writes the '0' characters that keep the width of a number written with leading zeros when
// previous becomes value; the count written.
uint32_t SHFillLeadingZeros(char** cursor, int32_t previous, int32_t value, uint32_t zeroCount);
// The example cell's display formats and text styles onto the target extent, then the
// property-changed notice with 0.
void SHFillCopyExampleFormat(SHFillItem* item);
