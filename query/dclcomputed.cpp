// Computed fields and aggregates of the current definition: a formula added as a field of its
// own and kept compiled, taken out of the output, purged, compiled again after a load; an
// aggregate text set and cleared. Neither may refer to a field that the other one changes.
#include "query/dcl_internal.h"

#include "core/dbase/dbhandlecode.h"
#include "core/dbase/dqc/dqc.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps computed fields as ordinary entries of the definition's field list that also own a
// compiled block, and keeps aggregates as a text and a flag on a field. Adding, deleting and
// aggregating scan the compiled blocks for field handles and refuse a change that would leave a
// formula naming a field it may not use. Deleting a computed field marks its entry and takes it
// out of the output; purging later unlinks and frees what is marked. The field list is the source
// and the field array its copy, so list changes are followed by DCLRebuildFields. Headings are
// read back through DCLBringOutputIn before fields are added, deleted or purged.
constexpr uint32_t kFormulaRoom = 512;

// Whether the block names the field; a scan that fails is kDCLErrCompile.
bool Uses(DCLContext* c, const FMCode* block, const DCLFieldEntry* field)
{
    uint32_t uses = 0;
    if (DBHandleScan(c, block, 0, field->handle, &uses, DCLFieldCallback)) DCLFail(c, kDCLErrCompile);
    return uses != 0;
}

bool Away(const DCLFieldEntry* f) { return f->flags & (kDCLFieldHidden | kDCLFieldDeleted); }

}  // namespace

void DCLComputedText(DCLContext* c, DCLFieldEntry* f, uint32_t mode, char* buffer, uint32_t size)
{
    // The first two bytes of the buffer carry the mode into DBHandleCodeToText, low byte first:
    // mode 4 gives the bytes 4 and 0. The conversion then writes its text over them.
    char text[kFormulaRoom] = {char(mode & 0xFF), char(mode >> 8)};
    uint32_t length = sizeof text;
    if (DBHandleCodeToText(c, text, &length, f->formula, DCLBaseAddress(c), DCLFieldCallback))
        DCLFail(c, kDCLErrCompile);
    // The plain text is the field's name, in the engine's own writing.
    if (mode == 0 && (!f->name || std::strcmp(f->name, text) != 0)) {
        // The copy is made before the old name goes, so running out of memory leaves the field
        // with its old name. Name and hash change together because lookups compare the hash first.
        char* name = DCLCopyText(c, text);
        DCLFree(f->name);
        f->name = name;
        f->nameHash = DCLNameHash(name);
    }
    // snprintf returns the length the whole text needs without its terminator, so a result equal
    // to size already means a cut text: 8 characters in a buffer of 8 raise kDCLErrTextRoom. The
    // field may have taken its new name by then.
    int n = std::snprintf(buffer, size, "%s", text);
    if (n < 0 || uint32_t(n) >= size) DCLFail(c, kDCLErrTextRoom);
}

void DCLFreeField(DCLQueryDef* q, DCLFieldEntry* f)
{
    // The block is released while the definition still has its output reference, since its code is
    // relative to the output's first cell. The caller has already taken the entry out of the list.
    DCLReleaseBlock(q, f->formula);
    for (void* p :
         {static_cast<void*>(f->name), static_cast<void*>(f->alias), static_cast<void*>(f->aggregate),
          static_cast<void*>(f->sample), static_cast<void*>(f->formats)})
        DCLFree(p);
    DCLFree(f);
}

void DCLDeleteField(DCLContext* c, DCLQueryDef* q, DCLFieldEntry* f)
{
    // Looking up the index first also checks that the entry belongs to this definition, before any
    // link is changed.
    uint32_t index = DCLFieldIndex(q, f);
    (f->previous ? f->previous->next : q->fields) = f->next;
    if (f->next) f->next->previous = f->previous;
    DCLFreeField(q, f);
    // A current field beyond the deleted one moves down with the array: with 5 current, deleting
    // index 2 makes it 4. The array is rebuilt last, from the list without the entry.
    if (q->currentField > index) --q->currentField;
    DCLRebuildFields(c, q);
}

uint32_t DCLAddComputedField(DCLContext* c, const char* text, DCLFieldEntry* before, DCLFieldEntry** out)
{
    // Block and definition are declared outside the call so that the release after it can still
    // reach them when a step inside raises.
    FMCode* block = nullptr;
    DCLQueryDef* q = nullptr;
    uint32_t rc = DCLCall(c, [&] {
        q = DCLCurrent(c);
        if (q->options & kDCLAllowsUpdates) DCLFail(c, kDCLErrUpdates);
        DCLCheckOutputRoom(c, q);
        // Called for its check alone: a field to insert before must belong to this definition, or
        // the call fails before anything is compiled.
        if (before) DCLFieldIndex(q, before);
        if (!q->tables) DCLFail(c, kDCLErrNoTables);
        block = DCLCompileBlock(c, text);
        for (DCLFieldEntry* f = q->fields; f; f = f->next) {
            // A formula may not name an aggregated field, nor, with unique records on, a hidden or
            // deleted one. DCLSetFieldAggregate enforces the first rule from the other side.
            bool kept = (f->flags & kDCLFieldAggregated) || ((q->options & kDCLUnique) && Away(f));
            if (kept && Uses(c, block, f)) DCLFail(c, kDCLErrComputedUses);
        }
        // The refusals above come first, so a rejected formula leaves the aliases and the field
        // list as they were.
        DCLBringOutputIn(c, q);
        auto* f = static_cast<DCLFieldEntry*>(DCLAlloc(c, sizeof(DCLFieldEntry)));
        f->name = DCLCopyText(c, text);
        f->formats = static_cast<uint32_t*>(DCLAlloc(c, 2 * sizeof(uint32_t)));
        f->nameHash = DCLNameHash(f->name);
        // A computed field belongs to no table of its own and takes the first one, which is why a
        // definition without tables was refused above.
        f->table = q->tables;
        f->qualification = 1;
        // Handles count up from 1 and deletion does not give them back, so compiled code that
        // holds an old handle cannot come to mean a newer field.
        f->handle = q->nextHandle++;
        f->flags = kDCLFieldSelected | kDCLFieldComputed;
        f->formula = block;
        DCLFieldEntry** tail = &q->fields;
        while (*tail) f->previous = *tail, tail = &(*tail)->next;
        *tail = f;
        // The field in the list owns the block from here; clearing the pointer keeps the release
        // after the call from freeing it a second time.
        block = nullptr;
        DCLRebuildFields(c, q);
        DCLPlaceField(q, f, before);
        if (out) *out = f;
    });
    // Reached with a block when a step failed between compiling and linking; q is set by then,
    // because compiling comes after it.
    if (block) DCLReleaseBlock(q, block);
    return rc;
}

uint32_t DCLDeleteComputedField(DCLContext* c, DCLFieldEntry* field)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        // With unique records on, a deleted field may not be named by a formula, so another
        // computed field that uses this one blocks the deletion. The field's own formula is not
        // looked at.
        if (q->options & kDCLUnique)
            for (DCLFieldEntry* f = q->fields; f; f = f->next)
                if (f != field && (f->flags & kDCLFieldComputed) && f->formula && Uses(c, f->formula, field))
                    DCLFail(c, kDCLErrUniqueUses);
        DCLBringOutputIn(c, q);
        // Position 0 means not in the output. Otherwise the later fields close the gap: with
        // positions 1, 2 and 3, deleting 2 turns 3 into 2.
        if (uint32_t p = field->outputPosition)
            for (DCLFieldEntry* f = q->fields; f; f = f->next)
                if (f->outputPosition > p) --f->outputPosition;
        // Taken before the deleted flag is set, since Away would be true afterwards. A field
        // already hidden or deleted is thus not subtracted from the count again.
        const bool counted = !Away(field);
        field->flags |= kDCLFieldDeleted;
        field->outputPosition = 0;
        if (counted && q->outputFieldCount) --q->outputFieldCount;
    });
}

uint32_t DCLPurgeComputedFields(DCLContext* c, DCLFieldEntry* field)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLBringOutputIn(c, q);
        auto purged = [](const DCLFieldEntry* f) { return (f->flags & kDCLFieldComputed) && Away(f); };
        if (field) {
            DCLFieldIndex(q, field);
            // A field that is not computed, or is still in use, is left alone and the call
            // succeeds.
            if (!purged(field)) return;
            // Criteria that compare the field keep it.
            if (DCLMatrixUses(q, q->filter, nullptr, field)) DCLFail(c, kDCLErrFilterUses);
            if (DCLMatrixUses(q, q->joinFilter, nullptr, field)) DCLFail(c, kDCLErrJoinFilterUses);
            return DCLDeleteField(c, q, field);
        }
        // The walk goes backward because each deletion rebuilds the array: the entries below i
        // keep their places, while those above it move down.
        for (uint32_t i = q->fieldCount; i-- > 0;)
            if (purged(q->fieldArray[i])) DCLDeleteField(c, q, q->fieldArray[i]);
    });
}

uint32_t DCLTableInUse(DCLContext* c, const DCLTableEntry* table, const DQACritEntry* entry, uint32_t* flag)
{
    *flag = 0;
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        // With a criteria entry the answer comes from its left operand alone, and an operand that
        // is not a field handle, or finds no field, gives 0. Without one, the formulas of the
        // computed fields are searched.
        if (entry) {
            const DCLFieldEntry* f = entry->leftKind == kDQAFieldHandleOperand
                                         ? DCLFieldByHandle(q, uint32_t(entry->leftValue))
                                         : nullptr;
            *flag = f && f->table == table;
            return;
        }
        for (const DCLFieldEntry* computed = q->fields; computed && !*flag; computed = computed->next) {
            if (!(computed->flags & kDCLFieldComputed) || !computed->formula) continue;
            // The computed field itself is left out, since its table is the first one by default
            // and says nothing about what its formula uses.
            for (const DCLFieldEntry* f = q->fields; f && !*flag; f = f->next)
                if (f != computed && f->table == table && Uses(c, computed->formula, f)) *flag = 1;
        }
    });
}

void DCLRecompileComputed(DCLContext* c, DCLQueryDef* q)
{
    for (DCLFieldEntry* f = q->fields; f; f = f->next) {
        if (!(f->flags & kDCLFieldComputed)) continue;
        // The name of a computed field is its formula text. The new block is made before the old
        // one is released, so a failed compile leaves the field's formula pointer as it was; after
        // a load there may be no old block, which DCLReleaseBlock accepts.
        FMCode* block = DCLCompileBlock(c, f->name);
        DCLReleaseBlock(q, f->formula);
        f->formula = block;
    }
}

uint32_t DCLSetFieldAggregate(DCLContext* c, DCLFieldEntry* field, const char* text)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        if (q->options & kDCLAllowsUpdates) DCLFail(c, kDCLErrUpdates);
        // A formula may not be built on an aggregated field, so one that already names this field
        // blocks the aggregate.
        for (DCLFieldEntry* f = q->fields; f; f = f->next)
            if ((f->flags & kDCLFieldComputed) && f->formula && Uses(c, f->formula, field))
                DCLFail(c, kDCLErrComputedUses);
        // A null or empty text clears the aggregate. The copy comes before the free, so a failed
        // allocation keeps the old text, and text may even be the field's own.
        char* copy = text && *text ? DCLCopyText(c, text) : nullptr;
        DCLFree(field->aggregate);
        field->aggregate = copy;
        field->flags = copy ? field->flags | kDCLFieldAggregated : field->flags & ~kDCLFieldAggregated;
    });
}

uint32_t DCLClearFieldAggregate(DCLContext* c, DCLFieldEntry* field)
{
    return DCLCall(c, [&] {
        // The formulas need no scan here: losing an aggregate cannot break the rule that formulas
        // name no aggregated field.
        DCLFieldIndex(DCLCurrent(c), field);
        DCLFree(field->aggregate);
        field->aggregate = nullptr;
        field->flags &= ~kDCLFieldAggregated;
    });
}
