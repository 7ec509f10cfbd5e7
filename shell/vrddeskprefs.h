// The desktop preferences object (class 0x01760200), in the part the window framework uses:
// it keeps the maximised flag and the placement of the last document window, which the
// application reads from registry records 215 and 216 at start-up and writes back there at
// its end, and the desk preferences that the window layer's loader fills from the registry
// (PREFDeskPrefsLoad). The preferences tool grows it.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwdeskprefs.h"

#include <cstdint>

class PREFcDeskPrefs : public TKcBasicObject, public TKcPlacementPrefs, public TKDeskPrefs {
public:
    explicit PREFcDeskPrefs(uint16_t mode);
    ~PREFcDeskPrefs() override;  // the texts, favourites and block the fields own
    void* CastTo(TKClassId id) override;  // itself for 0, the placement part for 0x01760200
    TKClassId GetClassId() override { return kTKIfaceDeskPrefs; }
    // TKPrefsRememberPlacement: stores the flag and copies the eight words.
    void RememberPlacement(bool maximised, const int32_t placement[8]) override;

    bool maximised = false;
    int32_t words[8] = {};  // normal rectangle (left, top, right, bottom), minimised, maximised
    bool remembered = false;
};

// Reads "PreviouslyMaximized" (215) and "DesktopWindowPlacement" (216) into the preferences
// and hands them to the window layer for the next main frame; missing values leave them unset.
void VRDReadWindowPlacement(PREFcDeskPrefs* prefs);
// Writes them back (quietly: a registry that refuses them loses only the placement).
void VRDSaveWindowPlacement(const PREFcDeskPrefs* prefs);
