// The property-panel component's callback into the application: each numbered request goes
// to the panel-client operations of the registered client (or of the one the component
// passes), a few are answered here, and an error while one is carried out is caught.
#pragma once

#include "framework/windows/tkwdlgiface.h"

#include <cstdint>

// The panel's registry key, as request 3 hands it over (32 bytes with the padding).
inline constexpr char kVRDPanelKey[32] = "Software\\Tarvo\\Vyn\\98.0\\Qandel";
inline constexpr uint32_t kVRDPanelFailedStatus = 5;

// Answers 1 unless the request computes a result (13 and 14: the operation's 16-bit answer;
// 7 after an error: 0).
uintptr_t VRDPanelCallback(TKcDialogIface* client, uint32_t request, void* data);
