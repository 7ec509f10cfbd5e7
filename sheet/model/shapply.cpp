// Setting values over blocks and merging equal neighbours: the walk of SHCadbApply down the
// levels of a block, splitting at its edges and making shared lists private, and the joins
// of SHCadbMerge that widen the block to what they joined.
#include "sheet/model/shcomponent.h"

#include <algorithm>

namespace {

// Whether applying the change (or setting value) would change run; the would-be value is
// worked out in the scratch run.
bool WouldChange(SHcCadbComponent* c, const SHcCadbNode* run, const void* change, SHcCadbNode* value,
                 SHcCadbNode* scratch)
{
    if (!change) return !value->Equals(run);
    // The trial runs on the scratch run without undo, so the layer's own runs stay as they are
    // until the result is known to differ.
    scratch->TakeContent(c, run, false);
    scratch->ApplyChange(c, change, false);
    return !scratch->Equals(run);
}

}  // namespace

void SHcCadbComponent::Apply(const SHCadbBlock& block, const void* change, SHcCadbNode* value, bool undo)
{
    if (root) ApplyLevel(root, 0, block, change, value, undo);
}

void SHcCadbComponent::ApplyLevel(SHcCadbRunList* list, uint32_t level, const SHCadbBlock& block,
                                  const void* change, SHcCadbNode* value, bool undo)
{
    uint32_t first = uint32_t(block.pair[level][0]);
    // The cast makes a negative end reach to the edge: -1 becomes 0xFFFFFFFF and is cut to the
    // last index.
    uint32_t last = std::min(uint32_t(block.pair[level][1]), Extent(level) - 1);
    if (first > last) return;
    uint32_t start;
    SHcCadbNode* run = SHRunListFind(list, first, &start);
    if (!Innermost(level)) {
        if (start < first) {
            run = SHRunListSplit(this, list, run, first - start, true, undo);
            start = first;
        }
        for (; run && start <= last; start += run->Length(), run = run->Next()) {
            if (start + run->Length() - 1 > last)
                SHRunListSplit(this, list, run, last - start + 1, true, undo);
            // Other runs may share this sublist; going down without a private copy would change
            // their cells too.
            run->MakePrivate(this, undo);
            ApplyLevel(static_cast<SHcCadbBranch*>(run)->Sub(), level + 1, block, change, value, undo);
        }
        return;
    }
    SHcCadbNode* scratch = change ? Scratch() : nullptr;
    bool changed = false;
    for (; run && start <= last; start += run->Length(), run = run->Next()) {
        if (!WouldChange(this, run, change, value, scratch)) continue;
        // Cutting waits until a run is known to change, so an apply without effect splits nothing
        // at this level. Setting 3..5 in a run 0..9: the first split, at offset 3, answers the run
        // 3..9; the second, at 5 - 3 + 1 = 3, leaves run as 3..5, which alone is changed.
        if (start < first) {
            run = SHRunListSplit(this, list, run, first - start, true, undo);
            start = first;
        }
        if (start + run->Length() - 1 > last) SHRunListSplit(this, list, run, last - start + 1, true, undo);
        if (change)
            run->ApplyChange(this, change, undo);
        else
            run->TakeContent(this, value, undo);
        changed = true;
    }
    // One index on either side is taken in, so changed runs can join equal neighbours outside the
    // block. The levels above are not joined here; Merge does that.
    if (changed) JoinEqual(list, first ? first - 1 : 0, last + 1, nullptr, level, undo);
}

bool SHcCadbComponent::JoinEqual(SHcCadbRunList* list, uint32_t from, uint32_t to, SHCadbBlock* widen,
                                 uint32_t level, bool undo)
{
    uint32_t start;
    SHcCadbNode* run = SHRunListFind(list, from, &start);
    bool joined = false;
    while (run && start <= to) {
        SHcCadbNode* end = run->Next();
        uint32_t length = run->Length();
        // The next run must begin at or before to. For equal runs 0..2 and 3..5 before a different
        // 6..9, with from 2 and to 6, length grows from 3 to 6, the runs become 0..5 and widen is
        // stretched to take that in.
        while (end && start + length <= to && end->Equals(run)) {
            length += end->Length();
            end = end->Next();
        }
        if (end != run->Next()) {
            SHRunListJoin(this, list, run, end, undo);
            joined = true;
            if (widen) {
                widen->pair[level][0] = std::min(widen->pair[level][0], int32_t(start));
                widen->pair[level][1] = std::max(widen->pair[level][1], int32_t(start + length - 1));
            }
        }
        start += run->Length();
        run = run->Next();
    }
    return joined;
}

bool SHcCadbComponent::Merge(SHCadbBlock* block, bool undo)
{
    return root && MergeLevel(root, 0, block, undo);
}

bool SHcCadbComponent::MergeLevel(SHcCadbRunList* list, uint32_t level, SHCadbBlock* block, bool undo)
{
    uint32_t extent = Extent(level);
    uint32_t first = uint32_t(block->pair[level][0]);
    uint32_t last = std::min(uint32_t(block->pair[level][1]), extent - 1);
    if (first > last) return false;
    bool changed = false;
    if (!Innermost(level)) {
        uint32_t start;
        SHcCadbNode* run = SHRunListFind(list, first, &start);
        // Inner lists come first, because outer runs can be joined once their sublists have become
        // equal. The inner pair may be widened on the way, and the next run's sublist is then
        // merged over the wider range.
        for (; run && start <= last; start += run->Length(), run = run->Next())
            changed |= MergeLevel(static_cast<SHcCadbBranch*>(run)->Sub(), level + 1, block, undo);
    }
    changed |= JoinEqual(list, first ? first - 1 : 0, std::min(last + 1, extent - 1), block, level, undo);
    return changed;
}
