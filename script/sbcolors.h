// The Colors collection of the sub-object tool (class 0x01A21400, VirtualColorList): one
// detached colour object per palette entry, made when it is first asked for and kept with the
// collection, found by position, walked in palette order, and the position of an RGB value.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkcolorpart.h"
#include "framework/kernel/tkiter.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkptrcell.h"
#include "script/sbpalette.h"

#include <cstdint>

inline constexpr uint32_t kSBColorsOleTag = 0x29130066;

class VirtualColorList final : public TKcNRoot {
public:
    // Its colours and walks are made from pool, the one it was made from.
    VirtualColorList(TKcNRoot* owner, TKPoolId pool, uint16_t mode);
    ~VirtualColorList() override;  // the colours it made go with it
    using TKcObject::operator delete;
    static void operator delete(void* block);  // sbpool: its pool may go with it
    // Its collection part (0x01FC5000), its colour part (0x01009600), then the named root's.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kVRDColorsClass; }
    uint32_t GetOleClassTag() override { return kSBColorsOleTag; }
    // It goes with its last counted reference (undoably in mode 0x2000).
    void LastRelease(uint16_t mode) override;

    // GetColour: the detached colour of the entry, made on first ask; null from 246 on.
    TKcObject* Colour(uint32_t index);

private:
    class Items final : public TKcEnumIface {
    public:
        explicit Items(VirtualColorList* list) : list_(list) {}
        TKcIterIface* NewIterator() override;  // from entry 0
        void DeleteObject(TKcObject* object) override;  // the iterator; null ignored
        // Positions (kinds 2 and 3) give the colour there; names find nothing (the colours
        // have no name texts here).
        TKcObject* FindItem(const TKEnumKey* key) override;
        uint32_t Count() override { return kSBPaletteSize; }

    private:
        VirtualColorList* list_;
    };
    class ColourPart final : public TKcColorPart {
    public:
        void Invoke(TKMemberCall&) override {}  // the collection has no colour members
        uint16_t NearestIndex(uint32_t rgb) override { return SBNearestIndex(rgb); }
    };

    TKPoolId pool_;
    Items items_{this};
    ColourPart colour_;
    TKPtrCell colours_[kSBPaletteSize]{};
};
