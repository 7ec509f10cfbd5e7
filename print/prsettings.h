// The print settings of a document (%PrintSet, trait 0x1400200) as far as printing reads
// them: the option bits with their defaults, the row- and column-title ranges and the style
// ids of the formula and cell-note listings, served by id through the dispatcher.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

// Option bits that cannot be set: the paper is the printer's own.
inline constexpr uint32_t kPROptionPaperSizeCustom = 1u << 12;
// AllPagesPrint, ChartsPicturesAndDrawPrint, ButtonsPrint, SheetDataPrint, FitLargestHeader,
// FitLargestFooter and CollectionsOnSeparatePages.
inline constexpr uint32_t kPRDefaultOptions = 0x1 | 0x10 | 0x20 | 0x100 | 0x10000 | 0x20000 | 0x40000;
inline constexpr uint16_t kPRFormulaFontSID = 6;
inline constexpr uint16_t kPRCellNotesFontSID = 8;

// The option bit of a property id, or -1 for another id.
int32_t PROptionBit(uint32_t id);

class PRcPrintSettings final : public TKcSafeObj {
public:
    explicit PRcPrintSettings(uint16_t mode);
    ~PRcPrintSettings() override;
    void* CastTo(TKClassId id) override;  // the %PrintSet part, then the object's

    bool Option(uint32_t id) const;  // an option bit by its property id

    // Gets and sets by id: option bits as truth values, title ranges as objects (an empty
    // value clears one), the two style ids read only.
    class SetPart final : public TKcMemberIface {
    public:
        explicit SetPart(PRcPrintSettings* settings) : settings_(settings) {}
        void Invoke(TKMemberCall& call) override;

    private:
        PRcPrintSettings* settings_;
    };

    SetPart setPart{this};
    uint32_t options = kPRDefaultOptions;
    TKPtrCell columnTitles;  // watched: a title range dies out of the settings
    TKPtrCell rowTitles;
};

// The member table of the print tool's traits, as the dispatcher knows them.
void PRRegisterMembers();
void PRUnregisterMembers();
