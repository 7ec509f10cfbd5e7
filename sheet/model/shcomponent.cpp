// The component base: its dimensions and lists, the memory of its runs, cell lookup, the
// used extent and the equality of a block.
#include "sheet/model/shcomponent.h"

#include <algorithm>
#include <cassert>

void* operator new(size_t size, SHcCadbComponent* c) { return c->arena.Alloc(size); }
// Only a constructor that raises calls it; its cell stays in the arena until the arena goes.
void operator delete(void*, SHcCadbComponent*) {}

// No list exists yet: dims is 0 and root null until AddDimension runs. The base constructor cannot
// make lists itself, because they need NewValue, which only the derived class supplies.
SHcCadbComponent::SHcCadbComponent(TKPoolId pool) : TKcObject(kTKModeBase), pool(pool), arena(pool)
{
    token = SHUndoTokenNew();
}

SHcCadbComponent::~SHcCadbComponent()
{
    // The arena gives the memory back at once; only what runs hold elsewhere needs letting go.
    if (root) DeleteList(root);
    if (scratch_) DeleteNode(scratch_);
    SHUndoTokenEnd(token);
}

void SHcCadbComponent::DeleteNode(SHcCadbNode* run)
{
    run->Dispose(this);
    // The size is asked while the run is still alive, since ByteSize is a call on the run itself
    // and the arena needs the size to take the cell back. Dispose comes first for the same reason.
    size_t size = run->ByteSize();
    run->Destroy();
    arena.Free(run, size);
}

void SHcCadbComponent::DeleteList(SHcCadbRunList* list)
{
    for (SHcCadbNode* r = list->head; r;) {
        SHcCadbNode* next = r->Next();
        DeleteNode(r);
        r = next;
    }
    list->~SHcCadbRunList();
    arena.Free(list, sizeof(SHcCadbRunList));
}

// There is one scratch value per component, so whoever fills it overwrites what the last user left
// there. It belongs to the component and must not be linked into a list.
SHcCadbNode* SHcCadbComponent::Scratch()
{
    if (!scratch_) scratch_ = NewValue();
    return scratch_;
}

// This and NewDefaultList call each other down the levels. With three dimensions, a default list
// at level 0 is one branch over all sheets, over one branch for all columns, over one value for
// all rows.
SHcCadbNode* SHcCadbComponent::NewDefaultRun(uint32_t level, uint32_t length)
{
    SHcCadbNode* run;
    if (Innermost(level)) {
        run = NewValue();
    } else {
        SHcCadbRunList* below = NewDefaultList(level + 1);
        run = new (this) SHcCadbBranch(below);
        --below->useCount;  // the branch holds the only use
    }
    run->SetLength(length);
    return run;
}

SHcCadbRunList* SHcCadbComponent::NewDefaultList(uint32_t level)
{
    return SHRunListNew(this, NewDefaultRun(level, Extent(level)));
}

void SHcCadbComponent::AddDimension(uint32_t extent)
{
    assert(dims < kSHMaxDims && extent <= kSHMaxRunLength);
    // Dimensions are added innermost first. Adding 100, then 20, then 3 gives extents {100, 20,
    // 3}, and Extent(0) reads extents[2], the 3.
    extents[dims++] = extent;
    if (extent == 0) return;  // the loader builds the lists from the stream
    if (!root) {
        SHcCadbNode* run = NewValue();
        run->SetLength(extent);
        root = SHRunListNew(this, run);
        return;
    }
    // Everything built so far goes under a single run, so all indexes of the new level start out
    // sharing one list.
    auto* branch = new (this) SHcCadbBranch(root);
    --root->useCount;  // the branch takes the root's use
    branch->SetLength(extent);
    root = SHRunListNew(this, branch);
}

void SHcCadbComponent::InitLists()
{
    if (root) DeleteList(root);
    root = dims ? NewDefaultList(0) : nullptr;
}

// The run returned stands for its whole length, and for every outer index that shares its list, so
// writing to it directly changes more than one cell. Each index must lie within its level's
// extent, as the run found is used unchecked.
SHcCadbNode* SHcCadbComponent::CellAt(const uint32_t* indexes)
{
    SHcCadbRunList* list = root;
    for (uint32_t level = 0;; ++level) {
        SHcCadbNode* run = SHRunListFind(list, indexes[level]);
        if (Innermost(level)) return run;
        list = static_cast<SHcCadbBranch*>(run)->Sub();
    }
}

SHcCadbNode* SHCadbCellAt(SHcCadbComponent* c, uint32_t sheet, uint32_t column, uint32_t row)
{
    const uint32_t at[3] = {sheet, column, row};
    return c->CellAt(at);
}

namespace {

// Every value run that meets the block, level by level; false as soon as visit says so.
template <typename Visit>
bool EachRun(SHcCadbComponent* c, SHcCadbRunList* list, uint32_t level, const SHCadbBlock& b, Visit& visit)
{
    uint32_t first = uint32_t(b.pair[level][0]), last = uint32_t(b.pair[level][1]);
    uint32_t start;
    SHcCadbNode* run = SHRunListFind(list, first, &start);
    // The first run may begin before the block, so start is the run's own first index. With runs
    // of 10 and 5 and a block of 8 to 12, the walk visits starts 0 and 10 and ends at 15.
    for (; run && start <= last; start += run->Length(), run = run->Next()) {
        if (c->Innermost(level)) {
            if (!visit(run)) return false;
        } else if (!EachRun(c, static_cast<SHcCadbBranch*>(run)->Sub(), level + 1, b, visit)) {
            return false;
        }
    }
    return true;
}

bool NotDefault(const SHcCadbNode* run) { return !run->IsDefault(); }

void RaiseUsed(SHcCadbComponent* c, SHcCadbRunList* list, uint32_t level, uint32_t* indexes, bool* found)
{
    uint32_t start = 0;
    for (const SHcCadbNode* r = list->head; r; start += r->Length(), r = r->Next()) {
        if (!NotDefault(r)) continue;
        // Each level keeps its highest index over all branches, so the result is a corner, not
        // necessarily a used cell. If column 2 is used to row 9 and column 5 to row 3, the answer
        // is column 5, row 9. Indexes passed in are only raised, so the caller sets where they
        // start.
        indexes[level] = std::max(indexes[level], start + r->Length() - 1);
        *found = true;
        if (!c->Innermost(level))
            RaiseUsed(c, static_cast<const SHcCadbBranch*>(r)->Sub(), level + 1, indexes, found);
    }
}

}  // namespace

bool SHCadbBlockEqual(SHcCadbComponent* c, const SHCadbBlock& block, SHcCadbNode** out)
{
    uint32_t at[3] = {};
    for (uint32_t l = 0; l < c->dims; ++l) at[l] = uint32_t(block.pair[l][0]);
    SHcCadbNode* first = c->CellAt(at);
    if (out) *out = first;
    // Branches can share a list, so the same run may be met many times; comparing pointers first
    // spares the content comparison.
    auto same = [first](SHcCadbNode* run) { return run == first || run->Equals(first); };
    return EachRun(c, c->root, 0, block, same);
}

bool SHCadbLastUsed(SHcCadbComponent* c, uint32_t* indexes, uint32_t fixed)
{
    if (!c->root) return false;
    SHcCadbRunList* list = c->root;
    for (uint32_t level = 0; level < fixed; ++level) {
        SHcCadbNode* run = SHRunListFind(list, indexes[level]);
        // When the fixed levels reach down to a value, the answer concerns that one run and the
        // indexes stay as given.
        if (c->Innermost(level)) return NotDefault(run);
        list = static_cast<SHcCadbBranch*>(run)->Sub();
    }
    bool found = false;
    RaiseUsed(c, list, fixed, indexes, &found);
    return found;
}

void SHComponentGroupSheets(SHcCadbComponent* c, uint32_t first, uint32_t last, uint32_t templateSheet,
                            bool undo)
{
    if (!c->root || first > last || last >= c->Extent(0) || templateSheet >= c->Extent(0)) return;
    // The template may lie inside first..last, so its content is copied before that span is turned
    // into one run.
    SHcCadbNode* model = SHRunListFind(c->root, templateSheet)->Clone(c);
    SHcCadbNode* span = SHRunListIsolate(c, c->root, first, last, true, false, undo);
    span->TakeContent(c, model, undo);
    c->DeleteNode(model);
    // The range reaches one sheet past the span on both sides, clamped to the extent, so that the
    // new run can join an equal neighbour. Sheets 2 to 4 of 6 are checked as 1 to 5.
    c->JoinEqual(c->root, first ? first - 1 : 0, std::min(last + 1, c->Extent(0) - 1), nullptr, 0, undo);
}
