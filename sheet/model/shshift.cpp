// Inserting and deleting indexes of one level: every dimension keeps its extent, so what is
// inserted pushes the last indexes off the end, and what is deleted leaves default indexes
// at the end. Outer levels are walked over the block's spans, their shared lists made
// private first.
#include "sheet/model/shcomponent.h"

#include <algorithm>

namespace {

// Calls f on every list of the target level that the block's outer spans reach.
template <typename F>
void EachTargetList(SHcCadbComponent* c, SHcCadbRunList* list, uint32_t level, uint32_t target,
                    const SHCadbBlock& b, bool undo, F& f)
{
    if (level == target) {
        f(list);
        return;
    }
    if (c->Innermost(level)) return;  // values below, no lists: the target is not a level of c
    uint32_t first = uint32_t(b.pair[level][0]);
    uint32_t last = std::min(uint32_t(b.pair[level][1]), c->Extent(level) - 1);
    if (first > last) return;
    SHcCadbNode* run = SHRunListIsolate(c, list, first, last, false, true, undo);
    for (uint32_t start = first; run && start <= last; start += run->Length(), run = run->Next())
        EachTargetList(c, static_cast<SHcCadbBranch*>(run)->Sub(), level + 1, target, b, undo, f);
}

// Takes count indexes off the end of a list.
void DropTail(SHcCadbComponent* c, SHcCadbRunList* list, uint32_t count, bool undo)
{
    while (count && list->tail) {
        SHcCadbNode* t = list->tail;
        if (t->Length() <= count) {
            count -= t->Length();
            SHRunListRemove(c, list, t, undo);
        } else {
            SHRunSetLength(c, list, t, t->Length() - count, undo);
            count = 0;
        }
    }
}

}  // namespace

void SHcCadbComponent::InsertIndexes(uint32_t level, const SHCadbBlock& block, uint32_t at, uint32_t count,
                                     bool repeat, bool undo)
{
    uint32_t extent = Extent(level);
    if (!root || count == 0 || at >= extent) return;
    count = std::min(count, extent - at);
    auto insert = [&](SHcCadbRunList* list) {
        if (repeat && at > 0) {
            SHcCadbNode* before = SHRunListFind(list, at - 1);
            SHRunSetLength(this, list, before, before->Length() + count, undo);
        } else {
            SHcCadbNode* fresh = NewDefaultRun(level, count);
            if (at == 0) {
                SHRunListInsertFirst(this, list, fresh, undo);
            } else {
                uint32_t start;
                SHcCadbNode* holder = SHRunListFind(list, at, &start);
                if (start < at) {
                    SHRunListSplit(this, list, holder, at - start, true, undo);
                } else {
                    holder = SHRunListBefore(list, holder);
                }
                SHRunListInsertAfter(this, list, holder, fresh, undo);
            }
        }
        DropTail(this, list, count, undo);
        JoinEqual(list, at ? at - 1 : 0, std::min(at + count, extent - 1), nullptr, level, undo);
    };
    EachTargetList(this, root, 0, level, block, undo, insert);
}

void SHcCadbComponent::DeleteIndexes(uint32_t level, const SHCadbBlock& block, uint32_t at, uint32_t count,
                                     bool undo)
{
    uint32_t extent = Extent(level);
    if (!root || count == 0 || at >= extent) return;
    count = std::min(count, extent - at);
    auto cut = [&](SHcCadbRunList* list) {
        uint32_t start;
        SHcCadbNode* run = SHRunListFind(list, at, &start);
        if (start + run->Length() == extent && run->IsDefault()) return;  // a default tail: nothing moves
        if (start < at) {
            run = SHRunListSplit(this, list, run, at - start, true, undo);
            start = at;
        }
        for (uint32_t left = count; left && run;) {
            if (run->Length() <= left) {
                left -= run->Length();
                run = SHRunListRemove(this, list, run, undo);
            } else {
                SHRunSetLength(this, list, run, run->Length() - left, undo);
                left = 0;
            }
        }
        SHcCadbNode* tail = list->tail;
        if (tail && tail->IsDefault()) {
            SHRunSetLength(this, list, tail, tail->Length() + count, undo);
        } else {
            SHRunListInsertAfter(this, list, tail, NewDefaultRun(level, count), undo);
        }
        JoinEqual(list, at ? at - 1 : 0, std::min(at, extent - 1), nullptr, level, undo);
    };
    EachTargetList(this, root, 0, level, block, undo, cut);
}
