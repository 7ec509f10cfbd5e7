// What the worksheet model reads of the application's preference object (class 0x01760200,
// the application's interfaces 0x01740200 and 0x01740400) and of a document's display
// settings (class 0x01760400, the document's interface 0x0100AA00). The PREFS tool registers
// the application's preferences as their source; until it does, the first-run defaults answer.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

class TKCollection;
class TKcLinkIface;

// Notices of the display settings, with a VRDSettingChange.
struct VRDSettingChange {
    uint32_t property;
    uint32_t value;
};

struct VRDPreferenceObject {
    char fontName[64];  // the default font
    int32_t fontSize;  // points
    uint32_t textColor;
    uint32_t fillColor;
    uint8_t optionByte;  // bit 0x40: the system's colours stand for text and fill; 0x80: completion
    uint8_t flagByte;  // bit 0x10: the row height follows the font
    int32_t rowHeightChars;  // the initial row height when it does not
    int32_t columnWidthChars;  // the initial column width
    int32_t zoom;  // percent, 100 = actual size
    // The folders of file names (interface code page, empty when not set) and the extension a
    // name without one is given.
    char workingFolder[260];
    char templateFolder[260];
    char addinFolder[260];
    char currentWorkingFolder[260];  // kept after the working folder changes
    char defaultExtension[9];
    // The four fill lists the fill-by-example series try after the user's own, in order (null:
    // none; the object's own).
    TKCollection* fillLists[4] = {};
    // The two-digit-year window: when on, a two-digit year below the pivot belongs to the next
    // century, and the offset (years since 1900, a multiple of 100) is added to every one.
    bool yearWindow = false;
    int32_t yearPivot = 0;
    int32_t yearOffset = 0;
};
inline constexpr uint8_t kVRDPrefSystemColors = 0x40;
inline constexpr uint8_t kVRDPrefCompletion = 0x80;  // entries are completed as they are typed
inline constexpr uint8_t kVRDPrefRowHeightFromFont = 0x10;

// The application's preference object: the one registered, else the source's, else the
// first-run defaults.
const VRDPreferenceObject* VRDPreferences();
void VRDSetPreferences(const VRDPreferenceObject* preferences);  // null: the defaults again
// The PREFS tool's preferences, asked afresh at every VRDPreferences (null: none).
using VRDPreferenceSource = const VRDPreferenceObject* (*)();
void VRDSetPreferenceSource(VRDPreferenceSource source);

// A document's display settings: its options by interface and number (0x0100AA00 options 0
// to 2; 0x01740600 options 2 to 7), its grid colour, and the link part through which its
// changes are told.
class VRDDisplaySettings {
public:
    virtual bool Option(TKClassId iface, uint32_t number) = 0;
    virtual uint32_t GridColor() = 0;
    virtual TKcLinkIface* SettingsLink() = 0;

protected:
    ~VRDDisplaySettings() = default;
};
