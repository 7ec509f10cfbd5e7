// The application's last-entry buffer: the text of the last entry stored, kept for the life of
// the process (static, so that it outlives every memory pool).
#include "shell/vrdlastentry.h"

#include "framework/kernel/tktext.h"

#include <cstring>

namespace {

char gLastEntry[kVRDLastEntryRoom] = "";

}  // namespace

void VRDApplSetProperty(const TKValue* value, uint32_t id)
{
    if (id != kVRDAppPropLastCellEntry) return;
    const char* text = TKValueText(value);
    if (!text) text = "";
    size_t length = std::strlen(text);
    if (length < kVRDLastEntryRoom) {
        std::memcpy(gLastEntry, text, length + 1);
        return;
    }
    // Never a split character at the end: the cut goes to the start of the one holding byte 512.
    std::memcpy(gLastEntry, text, kVRDLastEntryRoom);
    gLastEntry[TKStrCharStart(gLastEntry + kVRDLastEntryRoom - 1, gLastEntry, 1)] = '\0';
}

const char* VRDAppLastCellEntry() { return gLastEntry; }
