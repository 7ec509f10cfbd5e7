// The application's preference object as the tools read it, and its first-run defaults.
#include "shell/base/vrdprefobject.h"

namespace {

// The values a first run starts with: the system's colours, a row height that follows the
// font, no folders set and the native extension.
constexpr VRDPreferenceObject kFirstRun{
    "Arial", 12, 245, 244,  kVRDPrefSystemColors, kVRDPrefRowHeightFromFont, 14, 9, 100, "",
    "",      "", "",  "VYN"};

const VRDPreferenceObject* registered = nullptr;
VRDPreferenceSource gSource = nullptr;

}  // namespace

const VRDPreferenceObject* VRDPreferences()
{
    if (registered) return registered;
    if (const VRDPreferenceObject* current = gSource ? gSource() : nullptr) return current;
    return &kFirstRun;
}
void VRDSetPreferences(const VRDPreferenceObject* preferences) { registered = preferences; }
void VRDSetPreferenceSource(VRDPreferenceSource source) { gSource = source; }
