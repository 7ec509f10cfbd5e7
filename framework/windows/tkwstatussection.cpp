// The sections of the status bar: the value of their command read from the command source
// and shown in the native section, their commands run and values set from the component,
// the list section's entries, the indicator section's mode names and the message section.
#include "framework/windows/tkwstatusbar.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwmenu.h"
#include "platform/win32/w32menu.h"
#include "platform/win32/w32window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kMinWidth = 64;

template <typename F>
F Entry(TKcStatusSection* s, uint16_t ordinal)
{
    return TKStatusEntry<F>(s->bar, ordinal);
}

void ValueText(const TKValue* value, char* buffer, uint32_t size)
{
    buffer[0] = '\0';
    switch (value->type) {
    case kTKValText:
        std::snprintf(buffer, size, "%s", value->payload ? TKValueText(value) : "");
        break;
    case kTKValLong:
    case kTKValShort:
    case kTKValBool:
        std::snprintf(buffer, size, "%d", TKValueLong(value));
        break;
    case kTKValReal:
        std::snprintf(buffer, size, "%g", TKValueReal(value));
        break;
    default:
        break;
    }
}

TKcFrameState* StateOf(TKcStatusSection* s)
{
    return static_cast<TKcFrameState*>(static_cast<TKcObject*>(s->bar->part->state.object));
}

}  // namespace

uint32_t TKSectionStyle(uint32_t f)
{
    if (f & 0x1000) return 0x10000;
    uint32_t style = 0;
    if (f & 0x0001) style |= 0x41;
    if (f & 0x0002) style |= 0x82;
    if (f & 0x0004) style |= 0x0C;
    if (f & 0x0008) style |= 0x40008;
    if (f & 0x0020) style |= 0x10;
    if (f & 0x0040) style |= 0x24008;
    if (f & 0x0080) style |= 0x0400;
    if (f & 0x0100) style |= 0x08;
    if (f & 0x2000) style = (style & ~0x1C0u) | 0x80;
    return style;
}

TKcStatusSection::TKcStatusSection(TKcStatusBar* statusBar, uint32_t id, TKcItem* menuItem, uint16_t mode)
    : TKcBasicObject(kTKModeBase),
      bar(statusBar),
      commandId(id),
      property(menuItem && menuItem->commandId ? menuItem->commandId : id),
      style(TKSectionStyle(menuItem ? menuItem->itemFlags & 0xFFFF : 0)),
      itemFlags(uint16_t(menuItem ? menuItem->itemFlags & 0xFFFF : 0)),
      item(menuItem)
{
    if (item) item->AddRef(0);
    TKConstructed(this, mode);
}

TKcStatusSection::~TKcStatusSection()
{
    DestroyNative();
    if (item) item->Release(0);
}

uint32_t TKcStatusSection::TakeState(TKSectionState* state)
{
    char shown[sizeof text];
    if (state->flags & kTKSectionNotAvailable)
        shown[0] = '\0';
    else
        ValueText(&state->value, shown, sizeof shown);
    bool changed = std::strcmp(shown, text) != 0 || state->flags != stateFlags;
    std::memcpy(text, shown, sizeof text);
    stateFlags = state->flags;
    return changed;
}

void TKcStatusSection::Update(bool force)
{
    TKSectionState state{this, bar->source.object, 0, {}, 0, 0};
    TKValueInitRecord(&state.value);
    if (!state.source) {
        state.flags = kTKSectionNotAvailable;
    } else {
        // A value the source cannot give leaves the section empty, without a report.
        TKQuietSection quiet;
        TKCaught caught = TKCatch([&] { TKGetById(state.source, 0, property, &state.value); });
        if (caught || (state.value.flags & (kTKValUnreadable | kTKValUnsupported | kTKValEmpty)))
            state.flags |= kTKSectionNotAvailable;
        state.kind = state.value.type;
    }
    bool changed = TakeState(&state);
    TKValueClear(&state.value);
    if (!native || (!changed && !force)) return;
    ShowText();
    Entry<void (*)(uintptr_t, uint32_t)>(this, kTKStatusEnable)(native, !(Available() && Shown()));
    Entry<void (*)(uintptr_t, uint32_t)>(this, kTKStatusSetState)(native, 1);
}

void TKcStatusSection::ShowText()
{
    if (!native) return;
    char shown[sizeof text];
    Text(shown, sizeof shown);
    Entry<void (*)(uintptr_t, const char*)>(this, kTKStatusSetText)(native, shown);
}

void TKcStatusSection::CreateNative(uintptr_t before, int32_t width)
{
    if (native || !bar->control) return;
    if (width <= 0) {
        char label[128];
        TKItemGetText(item, label, sizeof label);
        width = std::max(kMinWidth, Entry<int32_t (*)(uintptr_t, const char*)>(this, kTKStatusTextWidth)(
                                        bar->control, label));
    }
    native = Entry<uintptr_t (*)(uintptr_t, uintptr_t, int32_t, uint16_t, uint32_t)>(
        this, kTKStatusNewSection)(bar->control, before, width, uint16_t(commandId), style);
    if (bitmapId) Entry<void (*)(uintptr_t, uint32_t)>(this, kTKStatusSetBitmap)(native, bitmapId);
    ShowText();
}

void TKcStatusSection::DestroyNative()
{
    if (!native) return;
    Entry<void (*)(uintptr_t)>(this, kTKStatusDestroySection)(native);
    native = 0;
}

void TKcStatusSection::Text(char* buffer, uint32_t size)
{
    if (stateFlags & kTKSectionNotAvailable) {
        buffer[0] = '\0';
        return;
    }
    std::snprintf(buffer, size, "%s", text);
}

uint32_t TKcStatusSection::Run()
{
    TKcObject* source = bar->source.object;
    if (!source) return 0;
    TKExecuteCommand(source, nullptr, property, nullptr, 0, 0, 0);
    return 1;
}

uint32_t TKcStatusSection::SetFromLibrary(const char* newValue)
{
    TKcObject* source = bar->source.object;
    if (!source) return 0;
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, newValue ? newValue : "", 0);
    TKCaught caught = TKCatch([&] { TKSetById(source, 0, property, &v, 0); });
    TKValueClear(&v);
    if (caught) TKThrow(caught.code);
    Update(true);
    return 1;
}

uint32_t TKcStatusSection::Step(uint32_t state)
{
    TKcObject* source = bar->source.object;
    if (!source) return 0;
    int32_t n = std::atoi(text) + (state == 1 ? 1 : -1);
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, uintptr_t(uint32_t(n)), kTKValLong);
    TKSetById(source, 0, property, &v, 0);
    TKValueClear(&v);
    Update(true);
    return 1;
}

int32_t TKcStatusSection::ListSelection(int32_t* count)
{
    *count = 0;
    return -1;
}

bool TKcStatusSection::Available() { return !(item && (item->itemFlags & 0x30000)); }

bool TKcStatusSection::Shown() { return shownValue && !(item && (item->itemFlags & 0x180000)); }

void TKcStatusSection::SetShownValue(bool on)
{
    shownValue = on;
    Update(true);
}

// --- List sections ---

uint32_t TKcListSection::TakeState(TKSectionState* state)
{
    choices.clear();
    if (state->source) {
        TKValue list;
        TKValueInitRecord(&list);
        TKQuietSection quiet;
        TKCatch([&] { TKChoicesById(state->source, property, &list); });
        auto* names = list.type == kTKValCollection
                          ? dynamic_cast<TKCollection*>(reinterpret_cast<TKcPtrArrayBase*>(list.payload))
                          : nullptr;
        for (int32_t i = 0; names && i < int32_t(names->Count()); ++i) {
            const char* name = TKCollectionGetName(names, i);
            choices.emplace_back(name ? name : "", TKCollectionGetValue(names, i));
        }
        TKValueClear(&list);
    }
    const uint8_t type = state->value.type;
    const bool number = type == kTKValLong || type == kTKValShort;
    if (!choices.empty() && number && !(state->flags & kTKSectionNotAvailable)) {
        const char* shown = "";
        if (!(state->value.flags & kTKValMixed))
            for (const auto& c : choices)
                if (c.second == TKValueLong(&state->value)) {
                    shown = c.first.c_str();
                    break;
                }
        TKValueClear(&state->value);
        TKValueSetString(&state->value, shown, 0);
    }
    return TKcStatusSection::TakeState(state);
}

uint32_t TKcListSection::Run()
{
    int32_t count = 0, selected = ListSelection(&count);
    if (!count || !native || !bar->nativeWindow) return 0;
    TKStatusRectRecord record{};
    record.subKind = 11;
    record.section = native;
    if (!TKStatusBarQueryRect(bar, &record)) return 0;
    POINT corner{record.rect[0], record.rect[1]};
    ClientToScreen(bar->nativeWindow, &corner);
    HMENU menu = CreatePopupMenu();
    for (int32_t n = 0; n < count; ++n) {
        char entry[128] = "";
        ListText(n, entry, sizeof entry);
        AppendMenuA(menu, MF_STRING | (n == selected ? MF_CHECKED : 0), UINT_PTR(n + 1), entry);
    }
    // The list opens upwards from the section, as the bar lies along the frame's bottom.
    const auto chosen = int32_t(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN, corner.x, corner.y, 0,
                                               bar->nativeWindow, nullptr));
    DestroyMenu(menu);
    if (chosen <= 0 || chosen > count) return 0;
    char picked[128] = "";
    ListText(chosen - 1, picked, sizeof picked);
    return SetFromLibrary(picked);
}

uint32_t TKcListSection::SetFromLibrary(const char* newValue)
{
    TKcObject* source = bar->source.object;
    const auto named = std::find_if(choices.begin(), choices.end(),
                                    [&](const auto& c) { return newValue && c.first == newValue; });
    if (!source || named == choices.end()) return TKcStatusSection::SetFromLibrary(newValue);
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, uint32_t(named->second), kTKValLong);
    TKCaught caught = TKCatch([&] { TKSetById(source, 0, property, &v, 0); });
    TKValueClear(&v);
    if (caught) TKThrow(caught.code);
    Update(true);
    return 1;
}

uint32_t TKcListSection::ListText(int32_t n, char* buffer, uint32_t size)
{
    if (!choices.empty()) {
        if (n < 0 || size_t(n) >= choices.size() || !size) return 0;
        std::snprintf(buffer, std::min<uint32_t>(size, 128), "%s", choices[size_t(n)].first.c_str());
        return 1;
    }
    TKMenuEntry* entry = item ? TKItemEntryAt(item, uint32_t(n)) : nullptr;
    TKcItem* choice = entry ? TKFrameFindMenuItem(bar->part->frame, entry->id) : nullptr;
    if (!choice) return 0;
    TKItemGetText(choice, buffer, std::min<uint32_t>(size, 128));
    return 1;
}

int32_t TKcListSection::ListSelection(int32_t* count)
{
    *count = !choices.empty()        ? int32_t(choices.size())
             : item && item->entries ? int32_t(item->entries->count)
                                     : 0;
    for (int32_t n = 0; n < *count; n++) {
        char entryText[128] = "";
        if (ListText(n, entryText, sizeof entryText) && std::strcmp(entryText, text) == 0) return n;
    }
    return -1;
}

// --- Indicator sections ---

void TKcIndicatorSection::SetMode(uint32_t mode, bool on, bool clear)
{
    if (clear) modes.clear();
    auto at = std::find(modes.begin(), modes.end(), mode);
    if (on && at == modes.end()) modes.push_back(mode);
    if (!on && at != modes.end()) modes.erase(at);
    std::string shown;
    TKcFrameState* state = StateOf(this);
    for (uint32_t m : modes) {
        const char* name = state ? TKStateModeName(state, TKModeNameId(m)) : nullptr;
        if (!name) continue;
        if (!shown.empty()) shown += separator;
        shown += name;
    }
    std::snprintf(text, sizeof text, "%s", shown.c_str());
    stateFlags = 0;
    ShowText();
    // The indicator of the primary modes never stays empty: the default comes back.
    if (!on && modes.empty() && property == kVRDItemStatusModes) Update(true);
}

void TKcIndicatorSection::Update(bool)
{
    TKcFrameState* state = StateOf(this);
    if (!state) return;
    if (property == kVRDItemStatusModes) {
        uint32_t shownMode = TKStateCountIsSet(state, kTKModeMessageBox) ? uint32_t(kTKModeMessageBox)
                             : TKStateCountIsSet(state, 24)              ? 24u
                                                                         : uint32_t(kTKModeReady);
        SetMode(shownMode, true, true);
        return;
    }
    for (uint32_t m = 0; m < kTKModeCount; m++)
        if (TKModeIndicator(m) == property) SetMode(m, TKStateCountIsSet(state, m), false);
    ShowText();
}

// --- The message section ---

TKcMessageSection::TKcMessageSection(TKcStatusBar* statusBar, uint16_t mode)
    : TKcStatusSection(statusBar, 0, nullptr, mode | kTKModeBase)
{
    uint16_t length = 0;
    const char* value = TKLoadString(kTKMessageShareId, &length);
    int share_ = value ? std::atoi(value) : 0;
    if (value) TKResourceRelease(value);
    share = share_ >= 1 && share_ <= 99 ? uint32_t(share_) : 30;
    stateFlags = 0;
    TKConstructed(this, mode);
}

void TKcMessageSection::Update(bool)
{
    if (!inner) return;
    Entry<void (*)(uintptr_t, const char*)>(this, kTKStatusSetText)(inner, text[0] ? text : bar->statusText);
}

void TKcMessageSection::CreateNative(uintptr_t, int32_t)
{
    if (native || !bar->control) return;
    int32_t metrics[4] = {};
    Entry<void (*)(uintptr_t, int32_t*)>(this, kTKStatusMetrics)(bar->control, metrics);
    int32_t d = metrics[3];
    if (d < 1) return;
    auto make =
        Entry<uintptr_t (*)(uintptr_t, uintptr_t, int32_t, uint16_t, uint32_t)>(this, kTKStatusNewSection);
    native = make(bar->control, 0, d, 0, 0x80020);
    const char* shown = text[0] ? text : bar->statusText;
    int32_t textWidth =
        Entry<int32_t (*)(uintptr_t, const char*)>(this, kTKStatusTextWidth)(bar->control, shown);
    int32_t width = int64_t(textWidth) * 100 / d <= share ? textWidth : int32_t(int64_t(d) * share / 100);
    inner = make(native, 0, width, 0, 1);
    if (!inner) {
        Entry<void (*)(uintptr_t)>(this, kTKStatusDestroySection)(native);
        native = 0;
        return;
    }
    Update(true);
}

void TKcMessageSection::DestroyNative()
{
    inner = 0;  // goes with its outer section
    TKcStatusSection::DestroyNative();
}
