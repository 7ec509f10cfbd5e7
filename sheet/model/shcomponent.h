// The root of every display component: a run-length map of one to three dimensions
// (sheets; sheets and an index; sheets, columns and rows), outermost level first, whose runs
// and lists live in the component's arena in the display database's pool. The block
// operations set values over blocks with equal neighbours joined, merge equal neighbours,
// insert and delete indexes, and find the used extent; every change is undo-logged when
// asked for.
#pragma once

#include "framework/kernel/tkobject.h"
#include "sheet/model/shnodearena.h"
#include "sheet/model/shrun.h"
#include "sheet/model/shundo.h"

#include <cstdint>

struct SHStream;

inline constexpr uint32_t kSHMaxDims = 3;

// A block of a component: {first, last} per level, outermost first, inclusive; for a cell
// layer {first sheet, last sheet, first column, last column, first row, last row}. Notices
// 0, 1 and 0x16000004 carry it.
struct SHCadbBlock {
    int32_t pair[kSHMaxDims][2];
};
// The block of sheets s1..s2, columns c1..c2, rows r1..r2.
inline SHCadbBlock SHBlock(int32_t s1, int32_t c1, int32_t r1, int32_t s2, int32_t c2, int32_t r2)
{
    return {{{s1, s2}, {c1, c2}, {r1, r2}}};
}

class SHcCadbComponent : public TKcObject {
public:
    explicit SHcCadbComponent(TKPoolId pool);
    ~SHcCadbComponent() override;  // the lists released, the token let go

    TKcObject* GetNamedObject() override { return this; }

    // Sets a value over a block: the change record applied to every run, or without one the
    // content of value; equal neighbours joined at the innermost level (SHCadbApply).
    virtual void Apply(const SHCadbBlock& block, const void* change, SHcCadbNode* value, bool undo);
    // Joins equal neighbours over the block at every level, widening the block to what was
    // joined; true when anything was (SHCadbMerge).
    virtual bool Merge(SHCadbBlock* block, bool undo);
    virtual void InitLists();  // one default run on every level (SHCadbInitLists)
    // The runs over the block (null: the whole extent) as records 2052 and 2048 to 2051.
    virtual void SaveRuns(SHStream& s, const SHCadbBlock* part);
    // Reads what SaveRuns wrote; a component without lists takes its levels from the stream.
    virtual void LoadRuns(SHStream& s);
    // A new default value run of the component's class, of length 0.
    virtual SHcCadbNode* NewValue() = 0;
    // Gives a loaded value what it needs in this component (named styles, style ids).
    virtual void RemapLoaded(SHcCadbNode*) {}

    // Adds a dimension as the new outermost level (the first one makes the root list).
    void AddDimension(uint32_t extent);
    uint32_t Extent(uint32_t level) const { return extents[dims - 1 - level]; }
    // Whether a level holds values rather than lists: the last of the component's levels, and
    // never one past the most a component has, so that walks down the levels stay in bounds.
    bool Innermost(uint32_t level) const { return level + 1 >= dims || level + 1 >= kSHMaxDims; }
    // The value run of a cell (indexes outermost first), each level through its cursor.
    SHcCadbNode* CellAt(const uint32_t* indexes);
    // A default run for a level: a value, or a list run over a fresh default list below.
    SHcCadbNode* NewDefaultRun(uint32_t level, uint32_t length);
    SHcCadbRunList* NewDefaultList(uint32_t level);
    // Deletes a run outright: its content's holdings go, then its memory.
    void DeleteNode(SHcCadbNode* run);
    void DeleteList(SHcCadbRunList* list);  // its runs too, whatever its use count
    SHcCadbNode* Scratch();  // the component's scratch value, made on first use

    // Inserts count indexes at the level's index at (outer levels over the block's spans);
    // repeat: the new indexes repeat the run before them (at 0 they start default). The
    // last count indexes of the level fall off.
    void InsertIndexes(uint32_t level, const SHCadbBlock& block, uint32_t at, uint32_t count, bool repeat,
                       bool undo);
    // Deletes count indexes at the level's index at; count default indexes come at the end.
    void DeleteIndexes(uint32_t level, const SHCadbBlock& block, uint32_t at, uint32_t count, bool undo);

    // Joins the runs of a list that equal their predecessor, among those holding from..to.
    bool JoinEqual(SHcCadbRunList* list, uint32_t from, uint32_t to, SHCadbBlock* widen, uint32_t level,
                   bool undo);

    uint32_t dims = 0;
    SHcCadbRunList* root = nullptr;
    uint32_t extents[kSHMaxDims] = {};  // innermost first
    TKPoolId pool;
    SHNodeArena arena;
    SHUndoToken* token;

protected:
    void ApplyLevel(SHcCadbRunList* list, uint32_t level, const SHCadbBlock& block, const void* change,
                    SHcCadbNode* value, bool undo);
    bool MergeLevel(SHcCadbRunList* list, uint32_t level, SHCadbBlock* block, bool undo);

    SHcCadbNode* scratch_ = nullptr;
};

// Placement of runs in their component's arena: `new (c) SHcCadbFoo(...)`.
void* operator new(size_t size, SHcCadbComponent* c);
void operator delete(void* cell, SHcCadbComponent* c);

// The sheet level of any component: the runs of sheets first..last become one run holding
// the template sheet's content (SHComponentGroupSheets, without the group fields).
void SHComponentGroupSheets(SHcCadbComponent* c, uint32_t first, uint32_t last, uint32_t templateSheet,
                            bool undo);
// SHCadbCellAt for a three-dimensional component: sheet, column, row.
SHcCadbNode* SHCadbCellAt(SHcCadbComponent* c, uint32_t sheet, uint32_t column, uint32_t row);
// The first cell's run goes to out; true when every run of the block equals it.
bool SHCadbBlockEqual(SHcCadbComponent* c, const SHCadbBlock& block, SHcCadbNode** out);
// The used extent: the first fixed levels are descended at indexes[]; below them each
// level's index is raised to the last index of the last run holding something that is not
// default. indexes are outermost first; false when everything below is default.
bool SHCadbLastUsed(SHcCadbComponent* c, uint32_t* indexes, uint32_t fixed);
