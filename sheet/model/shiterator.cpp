// The walk over the value runs that meet a block.
#include "sheet/model/shiterator.h"

#include <algorithm>

// The block's last indexes are clamped to the component's extents; an empty range, a negative
// first index or a missing root ends the walk before it starts, so Next gives null at once.
SHCellIterator::SHCellIterator(SHcCadbComponent* c, const SHCadbBlock& block) : c_(c), block_(block)
{
    for (uint32_t l = 0; l < c->dims; ++l) {
        block_.pair[l][1] = std::min(block_.pair[l][1], int32_t(c->Extent(l)) - 1);
        if (block_.pair[l][0] > block_.pair[l][1] || block_.pair[l][0] < 0) done_ = true;
    }
    if (!c->root) done_ = true;
}

uint32_t SHCellIterator::First(uint32_t level) const
{
    return std::max(start_[level], uint32_t(block_.pair[level][0]));
}

uint32_t SHCellIterator::Last(uint32_t level) const
{
    return std::min(start_[level] + run_[level]->Length() - 1, uint32_t(block_.pair[level][1]));
}

// Deeper levels take their list from the run just found, so only list_[level] must be set before
// the call.
bool SHCellIterator::Descend(uint32_t level)
{
    for (;; ++level) {
        run_[level] = SHRunListFind(list_[level], uint32_t(block_.pair[level][0]), &start_[level]);
        if (c_->Innermost(level)) return true;
        list_[level + 1] = static_cast<SHcCadbBranch*>(run_[level])->Sub();
    }
}

SHcCadbNode* SHCellIterator::Next()
{
    if (done_) return nullptr;
    uint32_t inner = c_->dims - 1;
    if (!started_) {
        started_ = true;
        list_[0] = c_->root;
        Descend(0);
        return run_[inner];
    }
    // Innermost level first: an outer level moves on only when the levels inside it have no
    // further run in the block. The new outer run then starts its inner levels again at the
    // block's first index.
    for (int32_t level = int32_t(inner); level >= 0; --level) {
        SHcCadbNode* r = run_[level];
        uint32_t next = start_[level] + r->Length();
        if (r->Next() && next <= uint32_t(block_.pair[level][1])) {
            run_[level] = r->Next();
            start_[level] = next;
            if (uint32_t(level) == inner) return run_[inner];
            list_[level + 1] = static_cast<SHcCadbBranch*>(run_[level])->Sub();
            Descend(uint32_t(level) + 1);
            return run_[inner];
        }
    }
    done_ = true;
    return nullptr;
}
