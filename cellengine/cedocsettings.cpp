// The document settings that data commands of other tools keep with a workbook file.
#include "cellengine/cefolder.h"

#include "cellengine/cenames.h"
#include "cellengine/cerange.h"

#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"

#include <algorithm>
#include <cstring>

// Keeps a document's numbers, words and one short text behind property ids. Invoke sends gets and
// sets to DocSetting, which sorts the id into one of the three and saves the old value for undo
// before a write; the two sort commands go to the document's numbered items instead. CEPropIndex
// turns an id into a slot by subtracting the start of its band, so offsets 0x05 and 0x0D from
// kCETraitDocSettings both give 1.
uint32_t CEPropIndex(uint32_t id)
{
    if (id < kCETraitDocSettings + 0x04) return id - kCETraitDocSettings;
    if (id <= kCETraitDocSettings + 0x0B) return id - (kCETraitDocSettings + 0x04);
    if (id <= kCETraitDocSettings + 0x0F) return id - (kCETraitDocSettings + 0x0C);
    return id - (kCETraitDocSettings + 0x10);
}

bool CEDocSettingIsNumber(uint32_t id)
{
    // Numbers answer to two windows of ids, each kCEDocNumberCount long with its end excluded.
    return (id >= kCETraitDocSettings && id < kCETraitDocSettings + kCEDocNumberCount) ||
           (id >= kCEDocNumberAlias && id < kCEDocNumberAlias + kCEDocNumberCount);
}

void CLcFolder::DocSetting(TKValue* value, uint32_t id, uint16_t how)
{
    // An id outside the settings is ignored, and on a get the value stays as the caller passed it.
    if (id < kCETraitDocSettings || id > kCEDocSettingText) return;
    bool set = how == kCEModeSet;
    if (CEDocSettingIsNumber(id)) {
        double* number = &numbers[CEPropIndex(id)];
        if (!set) {
            TKValueSetReal(value, *number);
            return;
        }
        TKUndoSaveBlock(number, sizeof *number, true);
        *number = TKValueReal(value);
        return;
    }
    if (id == kCEDocSettingText) {
        if (!set) {
            // One zeroed byte more than the field, so that four full characters still end in a
            // terminator.
            char text[sizeof settingText + 1] = {};
            std::memcpy(text, settingText, sizeof settingText);
            TKValueClear(value);
            TKValueSetString(value, text, 0);
            return;
        }
        TKUndoSaveBlock(settingText, sizeof settingText, true);
        const char* text = TKValueText(value);
        // Clearing the whole field first keeps old characters from showing behind a shorter text:
        // "ab" over "wxyz" leaves a, b and two zeros.
        std::memset(settingText, 0, sizeof settingText);
        // A fixed field of four characters with no terminator when full.
        if (text) std::memcpy(settingText, text, std::min(std::strlen(text), sizeof settingText));
        return;
    }
    uint32_t index = CEPropIndex(id);
    // An id that yields no word slot is dropped here, before the array is touched.
    if (index >= kCEDocWordCount) return;
    if (!set) {
        TKValueClear(value);
        TKValueSet(value, words[index], kTKValLong);
        return;
    }
    TKUndoSaveWord(&words[index], kTKUndoMode);
    words[index] = uint32_t(TKValueLong(value));
}

void CLcFolder::SettingsIface::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand && call.id == kCEDocSortResetKeys) CENumberedItemsClear(doc_);
    if (call.reason == kTKCallCommand && call.id == kCEDocSortDefineKey && call.count >= 3) {
        // RangeSortDefineKey (index, key range, descending): a key that is no range is refused.
        const TKValue& key = call.args[1];
        // The payload is read as an object pointer only for these two types; a number's bits must
        // not be used as an address.
        const bool object = key.type == kTKValObject || key.type == kTKValIdentity;
        RGcRange* range = object ? RGRangeOf(reinterpret_cast<TKcObject*>(key.payload)) : nullptr;
        if (!range) TKThrow(kTKErrBadArgument);
        CENumberedItemSet(doc_, uint32_t(TKValueLong(&call.args[0])), range,
                          TKValueLong(&call.args[2]) ? 1 : 0);
    }
    if (call.reason == kTKCallGet) doc_->DocSetting(call.value, call.id, kCEModeGet);
    if (call.reason == kTKCallSet) doc_->DocSetting(call.value, call.id, kCEModeSet);
}
