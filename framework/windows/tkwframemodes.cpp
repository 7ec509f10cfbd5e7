// The frame-mode table: per mode its flags, indicator id, name string id, property id and
// property value.
#include "framework/windows/tkwframemodes.h"

#include "framework/ids/ids.h"
#include "framework/windows/tkwstatusbar.h"

namespace {

// The frame modes: flags (bit 0 a status mode, bit 2 can be shown), indicator, name string,
// property, property value.
constexpr uint32_t kModes[25][5] = {
    {5, kVRDItemStatusModes, 0x3F0317, 0, 0},
    {1, kVRDItemStatusModes, 0x3F0316, 0, 0},
    {5, kVRDItemStatusModes, 0x3F0319, 0, 0},
    {5, kVRDItemStatusModes, 0x3F031B, 0, 0},
    {5, kVRDItemStatusModes, 0x3F031A, 0, 0},
    {5, kVRDItemStatusModes, 0x3F031C, 0, 0},
    {5, kVRDItemStatusModes, 0x3F0318, 0, 0},
    {5, kVRDItemStatusModes, 0x3F031D, 0, 0},
    {5, kVRDItemStatusModes, 0x3F031E, 0, 0},
    {5, kVRDItemStatusModes, 0x3F031F, 0, 0},
    {5, 0, 0, 0, 0},
    {5, 0, 0, 0, 0},
    {2, 0, 0, 0, 0},
    {5, kVRDItemStatusModes, 0x3F0320, 0, 0},
    {2, kTKSectionExtraAnchor, 0x3F0313, 0, 0},
    {2, kTKSectionExtraAnchor, 0x3F0310, 0, 0},
    {0, kTKSectionExtraAnchor, 0x3F0312, kSHPropInGroup, 1},
    {0, kTKSectionExtraAnchor, 0x3F0311, 0, 0},
    {0, kTKSectionMode18, 0, 0, 0},
    {0, kTKSectionExtra, 0, 0, 0},
    {0, kTKSectionMode20, 0, 0, 0},
    {0, kTKSectionExtraAnchor, 0x3F0315, kSHPropIsProtected, 1},
    {0, kTKSectionExtraAnchor, 0x3F0314, kSHPropIsProtected, 0},
    {5, kVRDItemStatusModes, 0x3F031B, 0, 0},
    {5, kVRDItemStatusModes, 0x3F031B, 0, 0},
};

struct ModeText {
    uint32_t nameId;
    const char* text;
};
// The names of the modes whose use the framework and the tools give.
constexpr ModeText kModeTexts[] = {
    {0x3F0317, "Wait"},  {0x3F0316, "Ready"},  {0x3F0319, "Label"},     {0x3F031B, "Menu"},
    {0x3F031A, "Value"}, {0x3F031C, "Dialog"}, {0x3F0318, "Edit"},      {0x3F031D, "Error"},
    {0x3F031E, "Point"}, {0x3F0312, "Group"},  {0x3F0315, "Protected"}, {0x3F0314, "Unprotected"},
};

}  // namespace

const char* TKFrameModeText(uint32_t nameId)
{
    for (const ModeText& m : kModeTexts)
        if (m.nameId == nameId) return m.text;
    return nullptr;
}

uint32_t TKFrameModeWord(uint32_t mode) { return mode < 25 ? kModes[mode][0] : 0; }

const uint32_t* TKFrameModeRecord(uint32_t mode) { return mode < 25 ? kModes[mode] : nullptr; }
