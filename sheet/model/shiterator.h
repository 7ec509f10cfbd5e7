// Walks over the value runs of a component that meet a block, descending into list runs and
// moving the outer levels on when an inner one is exhausted (SHCellIterator over three levels,
// SHBandIterator over two). Each run comes with where it starts on every level. The
// component must not change while it walks.
#pragma once

#include "sheet/model/shcomponent.h"

class SHCellIterator {
public:
    SHCellIterator(SHcCadbComponent* c, const SHCadbBlock& block);
    SHcCadbNode* Next();  // null at the end
    // Where the run given last starts on a level (outermost 0); the span it covers there is
    // from max(start, the block's first) to min(start + length - 1, the block's last).
    uint32_t Start(uint32_t level) const { return start_[level]; }
    uint32_t First(uint32_t level) const;  // the run's first index inside the block
    uint32_t Last(uint32_t level) const;  // and its last

private:
    bool Descend(uint32_t level);  // finds the first run of the level's list inside the block

    SHcCadbComponent* c_;
    SHCadbBlock block_;
    SHcCadbRunList* list_[kSHMaxDims] = {};
    SHcCadbNode* run_[kSHMaxDims] = {};
    uint32_t start_[kSHMaxDims] = {};
    bool started_ = false;
    bool done_ = false;
};
using SHBandIterator = SHCellIterator;
