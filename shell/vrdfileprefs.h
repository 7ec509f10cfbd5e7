// A document's own file preferences (class 0x01760400): nine view flags (interface 0x01740600,
// properties 0x01740600 to 0x01740606, 0x01740608 and 0x01740609 as bits 0 to 8), the zoom
// number 0x01740607, the three sheet display bits that the worksheet reads through interface
// 0x0100AA00 and the grid-line colour. Loaded from the document's stream, changed by property
// id with undo, shown in the document's menu and told with notice 0x2000006.
#pragma once

#include "framework/ids/ids.h"
#include "shell/base/vrdprefobject.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

inline constexpr uint16_t kPREFTagFilePrefs = 1920;
// Streams of an older format than this lack the flag of bit 7, which the desktop gives.
inline constexpr uint16_t kPREFFilePrefsFormat = 4101;
inline constexpr uint32_t kPREFZoomMenuItem = 32950;
inline constexpr uint32_t kPREFZoomText = 856;  // the menu text, %1 the number
inline constexpr unsigned kPREFFileFlagCount = 9;
inline constexpr unsigned kPREFSheetBitCount = 3;  // sheet frame, grid lines, drawing layer

class PREFcFilePrefs : public TKcNRoot, public TKcLinkIface {
public:
    PREFcFilePrefs(TKcNRoot* owner, uint16_t mode);
    ~PREFcFilePrefs() override;  // asks the first cell's object to close, releases both cells
    // Its class, the link part, then the parts 0x0100AA00 (the display settings the worksheet
    // reads) and 0x01740600, then the named root's.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kPREFcFilePrefsId; }
    TKcObject* GetNamedObject() override { return this; }
    // The header, then record 1920: the view flags and the sheet bits (32 bits each), the grid
    // colour and the zoom (16 bits each).
    void Save(TKArchiveRecord* record) override;
    // PREFFilePrefsLoad: the header, then record 1920 with the view flags and the sheet bits
    // (both with undo; bit 7 from the desktop for older streams), the grid colour and the zoom.
    void Load(TKArchiveRecord* record) override;
    // Its initialisation: the desktop's sheet display bits, view bits, grid colour and zoom
    // (each with undo), then the zoom shown as after a load.
    void Hook() override;

    bool FlagBit(unsigned bit) const { return (flags >> bit) & 1; }  // the bit test of 0x01740600
    bool SheetBit(unsigned bit) const { return (sheetBits >> bit) & 1; }  // of 0x0100AA00

    // The part of the view flags and the zoom: PREFFilePrefsProperty.
    class ViewPart : public TKcMemberIface {
    public:
        explicit ViewPart(PREFcFilePrefs* prefs) : owner(prefs) {}
        void Invoke(TKMemberCall& call) override;
        PREFcFilePrefs* owner;
    };
    // What the worksheet reads of the display settings.
    class DisplayPart : public VRDDisplaySettings {
    public:
        explicit DisplayPart(PREFcFilePrefs* prefs) : owner(prefs) {}
        bool Option(TKClassId iface, uint32_t number) override;
        uint32_t GridColor() override { return owner->gridColor; }
        TKcLinkIface* SettingsLink() override { return owner; }
        PREFcFilePrefs* owner;
    };

    uint32_t sheetBits = 0;  // bits 0 to 2: sheet frame, grid lines, drawing layer
    uint32_t flags = 0;  // the nine view flags
    uint32_t gridColor = 0;  // 16 bits
    uint32_t zoom = 0;  // 16 bits: property 0x01740607
    TKPtrCell cells[2] = {};
    ViewPart view{this};
    DisplayPart display{this};
};

// The bit of a view flag's property id; kPREFFileFlagCount for one that is not a flag.
unsigned PREFFileFlagBitOf(uint32_t id);
// PREFShowFilePrefNumber: the zoom shown in item 32950 of the document's frame (text 856).
void PREFShowFilePrefNumber(PREFcFilePrefs* prefs, uint16_t undoMode);
