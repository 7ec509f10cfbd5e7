// The desktop preferences' lists written back to the registry: a text list as a multi-string
// value, the favourite @functions as their codes and the names of the user functions.
#include "shell/vrddeskprefs.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstring.h"
#include "framework/windows/tkwcollection.h"

#include <cstring>

namespace {

// Flattens preference lists into byte blocks and hands them to PREFWriteValue. Both savers measure
// the list first, fill a zeroed buffer that belongs to the local frame, and close the strings with
// an extra null. Text lists are converted to the system's set on the way; favourites are split
// into two records that have to be read together.
constexpr uint16_t kRecordFavourites = 57;
constexpr uint16_t kRecordFavouriteNames = 58;
constexpr uint32_t kRegBytesKind = 1;
constexpr uint8_t kInterfaceSet = 1;
constexpr uint8_t kSystemSet = 3;
// A byte of the interface's set becomes at most three of the system's (UTF-8).
constexpr uint32_t kGrowth = 3;

void WriteBytes(uint16_t record, char* bytes, uint32_t size)
{
    TKRegData data{};
    data.data = bytes;
    data.kind = kRegBytesKind;
    PREFWriteValue(record, &data, size);
}

}  // namespace

// A null or empty list still writes a value, the single closing null, so earlier entries do not
// survive in the registry.
void PREFSaveTextList(const TKCollection* list, uint16_t record)
{
    TKMarkScope frame;
    const int32_t count = list ? int32_t(list->Count()) : 0;
    uint32_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        if (const char* name = TKCollectionGetName(list, i)) total += uint32_t(std::strlen(name)) + 1;
    // For the names "ab" and "c" total is 3 + 2 = 5 and the capacity 3 * 6 = 18; unconverted
    // growth aside, 5 bytes of text and the closing null are used.
    const uint32_t capacity = kGrowth * (total + 1);
    auto* buffer = static_cast<char*>(TKMemAlloc(kTKGeneralPool, capacity, kTKMemZeroFill, kTKCleanupFrame));
    TKcDynString converted;
    uint32_t used = 0;
    for (int32_t i = 0; i < count; ++i) {
        const char* name = TKCollectionGetName(list, i);
        if (!name) continue;
        TKStringSetConverted(&converted, name, uint32_t(std::strlen(name)) + 1, kInterfaceSet, kSystemSet);
        const char* text = converted.Text() ? converted.Text() : "";
        const auto length = uint32_t(std::strlen(text)) + 1;
        if (used + length >= capacity) break;  // cannot happen within the growth bound
        std::memcpy(buffer + used, text, length);
        used += length;
    }
    buffer[used++] = 0;
    WriteBytes(record, buffer, used);
}

void PREFSaveFavourites(const PREFcDeskPrefs* prefs)
{
    const TKCollection* list = prefs->favourites;
    // Unlike a null text list, missing favourites leave both registry records as they are.
    if (!list) return;
    TKMarkScope frame;
    const int32_t count = int32_t(list->Count());
    // Starts at 1 for the closing null. This pass must count just as the copying pass below does:
    // a negative code takes its name's length plus 1, a missing name 1 byte.
    uint32_t namesSize = 1;
    for (int32_t i = 0; i < count; ++i) {
        const char* name = TKCollectionGetName(list, i);
        if (TKCollectionGetValue(list, i) < 0) namesSize += uint32_t(name ? std::strlen(name) : 0) + 1;
    }
    // The extra element keeps the allocation above zero bytes for an empty list; it is not written
    // out.
    auto* codes = static_cast<int32_t*>(
        TKMemAlloc(kTKGeneralPool, uint32_t(count + 1) * sizeof(int32_t), kTKMemZeroFill, kTKCleanupFrame));
    auto* names = static_cast<char*>(TKMemAlloc(kTKGeneralPool, namesSize, kTKMemZeroFill, kTKCleanupFrame));
    uint32_t used = 0;
    for (int32_t i = 0; i < count; ++i) {
        codes[i] = TKCollectionGetValue(list, i);
        // A negative code marks an entry that needs its name. Names follow in list order, so the
        // nth negative code belongs to the nth name: codes 12, -1, 7, -1 with "TAX" and "NET" give
        // 4 + 4 + 1 = 9 bytes of names.
        if (codes[i] >= 0) continue;
        const char* name = TKCollectionGetName(list, i);
        const auto length = uint32_t(name ? std::strlen(name) : 0);
        if (length) std::memcpy(names + used, name, length);
        // The skipped byte is the name's terminator, already zero from the zero-filled allocation.
        used += length + 1;
    }
    names[used++] = 0;
    WriteBytes(kRecordFavourites, reinterpret_cast<char*>(codes), uint32_t(count) * sizeof(int32_t));
    WriteBytes(kRecordFavouriteNames, names, used);
}
