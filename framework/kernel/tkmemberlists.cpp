// The member registry's value lists, bounds, conversion texts, locked and disabled ids, busy
// count and switches.
#include "framework/kernel/tkmember_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

#include <algorithm>

namespace {

[[noreturn]] void Raise(uint32_t code, const char* insert = nullptr)
{
    TKReportError(code, insert, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

TKValueList& ListAt(uint32_t index)
{
    index &= 0xFFFF;
    if (index >= kTKValueListCount) Raise(kTKErrListIndex);
    return TKRegistry().lists[index];
}

void AddOnce(std::vector<uint32_t>& ids, uint32_t id)
{
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    if (ids.size() == ids.capacity()) ids.reserve(ids.size() + 10);
    ids.push_back(id);
}

void RemoveAll(std::vector<uint32_t>& ids, uint32_t id)
{
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

void TKRegisterValueList(uint32_t index, const char* const* texts, const int32_t* values, uint32_t count)
{
    TKValueList& list = ListAt(index);
    list.texts = texts;
    list.values = values;
    list.count = count;
}

uint32_t TKValueListLength(uint32_t index) { return ListAt(index).count; }

const char* TKValueListText(uint32_t index, uint32_t position)
{
    const TKValueList& list = ListAt(index);
    return position < list.count ? list.texts[position] : nullptr;
}

int32_t TKValueOfText(uint32_t index, const char* text)
{
    const TKValueList& list = ListAt(index);
    for (uint32_t i = 0; text && i < list.count; ++i)
        if (TKSameTextAscii(list.texts[i], text)) return list.values ? list.values[i] : int32_t(i);
    const auto& names = TKRegistry().dynamicNames;
    for (size_t i = 0; text && i < names.size(); ++i)
        if (TKSameTextAscii(names[i].text.c_str(), text)) return int32_t(kTKDynamicNameBase + i + 1);
    return 0;
}

const char* TKTextOfValue(uint32_t index, int32_t value)
{
    const TKValueList& list = ListAt(index);
    if (list.count == 0) return nullptr;
    if (list.values) {
        for (uint32_t i = 0; i < list.count; ++i)
            if (list.values[i] == value) return list.texts[i];
        int64_t position = int64_t(value) - list.values[0];
        return position >= 0 && position < list.count ? list.texts[position] : nullptr;
    }
    return value >= 0 && uint32_t(value) < list.count ? list.texts[value] : nullptr;
}

uint8_t TKValueListCheck(uint32_t index, TKValue* value, uint8_t wantedType)
{
    if ((value->flags & kTKValMissing) || ((index & kTKTypeOptional) && (value->flags & kTKValEmpty)))
        return value->type;
    const TKValueList& list = ListAt(index);
    const char* text = nullptr;
    switch (value->type) {
    case kTKValNone:
    case kTKValText:
    case kTKValWord11:
        text = value->type == kTKValNone ? nullptr : TKValueText(value);
        break;
    case kTKValLong:
    case kTKValShort: {
        uint32_t position = uint32_t(TKValueLong(value));
        if (position >= list.count) {
            value->flags |= kTKValOutOfRange;
            Raise(kTKErrListPosition);
        }
        text = list.texts[position];
        break;
    }
    default:
        value->flags |= kTKValUnsupported;
        Raise(kTKErrCannotConvert);
    }
    if (value->type != kTKValText || TKValueText(value) != text) {
        TKValueSet(value, reinterpret_cast<uintptr_t>(text), kTKValText);
        value->flags &= uint8_t(~kTKValOwned);
    }
    if (wantedType == kTKValLong || wantedType == kTKValShort) {
        for (uint32_t i = 0; text && i < list.count; ++i) {
            if (TKSameTextAscii(list.texts[i], text)) {
                TKValueSet(value, i, kTKValShort);
                return kTKValShort;
            }
        }
        value->flags |= kTKValOutOfRange;
        Raise(kTKErrNotInList, text);
    }
    if (wantedType == kTKValText || wantedType == kTKValWord11) return wantedType;
    Raise(kTKErrCannotConvert);
}

void TKRegisterRange(uint32_t typeIndex, const TKRange& range)
{
    if (typeIndex >= 20) Raise(kTKErrListIndex);
    TKRegistry().ranges[typeIndex] = range;
    TKRegistry().hasRange[typeIndex] = true;
}

const TKRange* TKMemberRange(uint32_t typeIndex)
{
    TKMemberRegistry& r = TKRegistry();
    return typeIndex < 20 && r.hasRange[typeIndex] ? &r.ranges[typeIndex] : nullptr;
}

void TKSetConversionTexts(const char* trueText, const char* falseText, const char* emptyText,
                          uint32_t defaultWord)
{
    TKMemberRegistry& r = TKRegistry();
    r.trueText = trueText;
    r.falseText = falseText;
    r.emptyText = emptyText;
    r.defaultWord = defaultWord;
}

const char* TKTrueText() { return TKRegistry().trueText; }
const char* TKFalseText() { return TKRegistry().falseText; }
const char* TKEmptyText() { return TKRegistry().emptyText; }
uint32_t TKDefaultWord() { return TKRegistry().defaultWord; }
void TKSetListTypeIndex(uint32_t detail, uint8_t typeIndex)
{
    TKRegistry().listTypeIndex[detail & 0xFF] = typeIndex;
}

void TKDisableId(uint32_t id)
{
    TKMemberRegistry& r = TKRegistry();
    AddOnce(TKIsPropertyId(id) ? r.locked : r.disabled, id);
}

void TKEnableId(uint32_t id)
{
    TKMemberRegistry& r = TKRegistry();
    RemoveAll(TKIsPropertyId(id) ? r.locked : r.disabled, id);
}

void TKClearDisabledIds()
{
    TKMemberRegistry& r = TKRegistry();
    r.locked.clear();
    r.disabled.clear();
}

void TKDisableListIds(const uint32_t* ids, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) TKDisableId(ids[i]);
}

bool TKIsIdLocked(uint32_t id)
{
    const auto& ids = TKRegistry().locked;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool TKIsIdDisabled(uint32_t id)
{
    const auto& ids = TKRegistry().disabled;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void TKRegistryBusy(bool raise)
{
    uint32_t& busy = TKRegistry().busy;
    if (raise)
        ++busy;
    else if (busy)
        --busy;
}

uint32_t TKRegistryBusyCount() { return TKRegistry().busy; }

void TKRegistryQuiet(bool raise)
{
    uint32_t& quiet = TKRegistry().quiet;
    if (raise)
        ++quiet;
    else if (quiet)
        --quiet;
}

void TKSetRecording(uint32_t which, bool on)
{
    TKMemberRegistry& r = TKRegistry();
    uint8_t* sw = which == kTKRecordProperties ? &r.recordProperties
                  : which == kTKRecordCommands ? &r.recordCommands
                                               : nullptr;
    if (!sw) return;
    *sw = on ? uint8_t(*sw | 0x10) : uint8_t(*sw & ~0x10);
}

bool TKIsRecording(uint32_t which)
{
    TKMemberRegistry& r = TKRegistry();
    if (which == kTKRecordProperties) return r.recordProperties & 0x10;
    if (which == kTKRecordCommands) return r.recordCommands & 0x10;
    return false;
}

bool TKCommandRunning() { return TKRegistry().nesting > 0; }
uint32_t TKCommandNesting() { return TKRegistry().nesting; }
void TKSetPostCommandNotice(bool on) { TKRegistry().postCommandNotice = on; }
bool TKSetChangeMarking(bool on)
{
    const bool previous = TKRegistry().viewNotification;
    TKRegistry().viewNotification = on;
    return previous;
}
void TKSetKindQuoting(uint32_t kind, uint8_t mode) { TKRegistry().quoting[kind & 0xF] = mode; }
