// The search steps of a range for find and replace: a walk over the range's non-blank cells that
// passes over cells the worksheet does not show, the text of the cell reached when it is of a
// kind the search looks at, its replacement and the cell shown; and the range's %TextFindable
// part (trait 0x01006800) through which the SPELLFIND tool finds, replaces and spells in them.
#pragma once

#include "core/cellmgr/cmiter.h"
#include "shell/vrdspellfind.h"

#include <cstdint>

class SHcMVDS;
class TDcRange;

// The range's find state: the walk over its cells and the label prefix of the cell last read.
struct SHRangeFindState {
    CMRangeIter iterator{};
    char prefix = 0;
};

// What a search looks at (SHFindCellText's options).
enum : uint32_t { kSHFindLabels = 1, kSHFindFormulas = 2, kSHFindValues = 4 };

// SHFindStep: the walk begins again at the range's first non-blank cell; 1 when a shown cell is
// reached (from that cell on, as SHFindNextShown), 0 when none is.
uint32_t SHFindStep(TDcRange* range);
// SHFindNextShown: from the walk's current cell on, the first cell that is shown: sheets whose
// worksheet is hidden are passed over whole, cells in hidden rows or columns one by one. 1 on
// it, 0 when the walk ends first (or the range has no owner worksheet).
uint32_t SHFindNextShown(TDcRange* range);
// SHFindCellText: when the current cell is a label (kSHFindLabels), a number (kSHFindValues) or
// a formula (kSHFindFormulas) the options ask for, its entry text without a label prefix (the
// prefix kept in the find state, or cleared with clearPrefix) and its length with the NUL in
// *length, copied into the buffer when one is given that holds it; 1 when the cell may be
// replaced (it is not protected), else 0. Any other cell: length 0 and 0.
uint32_t SHFindCellText(TDcRange* range, char* buffer, uint32_t size, uint32_t options, uint32_t* length,
                        uint32_t clearPrefix);
// ReplaceFound: the walk's current cell takes the text as an entry, with the label prefix of
// the text last read put back before it (a label stays a label with its alignment); an empty
// text clears the cell. A text longer than 511 bytes reports 0x800CC12D; the entry's refusals
// raise. 1.
uint32_t SHRangeReplaceFound(TDcRange* range, const char* text);
// GoToFound: the book turns to the page of the walk's current cell, the worksheet's cell
// pointer goes to it, and a range over it is activated and shown in the view.
void SHRangeGoToFound(TDcRange* range);

// The worksheet's searchable part: that of a range over its own range, made on first use and
// kept by the worksheet (SHSetSheetFindHook); null for a worksheet without one.
void* SHSheetFindPart(SHcMVDS* ws);

// The range's %TextFindable part: the items are the range's shown non-blank cells (SHFindStep,
// then CERangeIterNext and SHFindNextShown), their texts SHFindCellText's.
class SHcRangeFindPart final : public SPcTextFindable {
public:
    explicit SHcRangeFindPart(TDcRange* range) : range_(range) {}
    void* CastTo(TKClassId id) override;  // the range's
    TKcObject* GetNamedObject() override;
    uint32_t TKSpellTargetIsReady() override { return 1; }
    uint32_t TKSpellTargetPrepare(uint32_t kinds) override;
    bool FindNextItem(uint32_t kinds) override;
    bool FindReadText(char* buffer, uint32_t capacity, uint32_t kind, uint32_t* length,
                      bool findMode) override;
    bool FindReplaceText(const char* text) override;
    void FindSelect(uint32_t first, uint32_t last) override;  // the cell, whatever the characters

private:
    TDcRange* range_;
};
