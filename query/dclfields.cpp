// The fields of the current definition: found by name or handle, listed by selector, shown
// and hidden in the output, sorted, aliased and named in their forms.
#include "query/dcl_internal.h"

#include "core/cellmgr/cellmgr.h"

#include <cstdio>
#include <cstring>

void DCLRebuildFields(DCLContext* c, DCLQueryDef* q)
{
    DCLFree(q->fieldArray);
    q->fieldArray = nullptr;
    uint32_t n = 0;
    for (DCLFieldEntry* f = q->fields; f; f = f->next) ++n;
    q->fieldCount = n;
    if (!n) return;
    q->fieldArray = static_cast<DCLFieldEntry**>(DCLAlloc(c, n * sizeof(DCLFieldEntry*)));
    n = 0;
    for (DCLFieldEntry* f = q->fields; f; f = f->next) f->index = n, q->fieldArray[n++] = f;
}

uint32_t DCLFieldIndex(DCLQueryDef* q, const DCLFieldEntry* field)
{
    for (uint32_t i = 0; i < q->fieldCount; ++i)
        if (q->fieldArray[i] == field) return i;
    TKThrow(kDCLErrFailed);
}

DCLFieldEntry* DCLFieldByHandle(DCLQueryDef* q, uint32_t handle)
{
    for (uint32_t i = 0; i < q->fieldCount; ++i)
        if (q->fieldArray[i]->handle == handle) return q->fieldArray[i];
    return nullptr;
}
uint32_t DCLGetFields(DCLContext* c, uint32_t* count, DCLFieldEntry*** out)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        *count = q->fieldCount;
        *out = q->fieldArray;
    });
}

uint32_t DCLFindField(DCLContext* c, const DCLTableEntry* table, const char* name, DCLFieldEntry** out)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        uint32_t hash = DCLNameHash(name);
        for (DCLFieldEntry* f = q->fields; f; f = f->next) {
            if ((table && f->table != table) || f->nameHash != hash || !DCLSameName(f->name, name)) continue;
            if (!table && f->qualification != 1) DCLFail(c, kDBErrAmbiguous);
            *out = f;
            return;
        }
        DCLFail(c, kDCLErrNotFound);
    });
}

void DCLFullName(DCLContext* c, DCLFieldEntry* f, uint32_t qualification, char* buffer, uint32_t size)
{
    if ((f->flags & kDCLFieldComputed) && f->formula)
        return DCLComputedText(c, f, qualification == 7 || qualification == 8 ? 4 : 0, buffer, size);
    char file[kDCLFileTextRoom] = {};
    if (qualification == 7 && c->doc &&
        c->doc->FileName(f->table->fileId, 0, 1, file, sizeof file) >= sizeof file)
        DCLFail(c, kDCLErrTextRoom);
    const char* table = f->table->rangeName[0] ? f->table->rangeName : f->table->tableText;
    int n = qualification == 1   ? std::snprintf(buffer, size, "%s", f->name)
            : qualification == 8 ? std::snprintf(buffer, size, "%s.%s", table, f->name)
                                 : std::snprintf(buffer, size, "%s%s.%s", file, table, f->name);
    if (n < 0 || uint32_t(n) >= size) DCLFail(c, kDCLErrTextRoom);
}

uint32_t DCLGetFieldName(DCLContext* c, DCLFieldEntry* field, char* buffer, uint32_t size, uint32_t form)
{
    TKCaught caught = TKCatch([&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        uint32_t qualification = form == 0 ? 7 : form == 2 ? 1 : form == 4 ? 8 : field->qualification;
        DCLFullName(c, field, qualification, buffer, size);
    });
    return caught ? caught.code : 0;
}

uint32_t DCLListFields(DCLContext* c, uint32_t selector, DCLFieldEntry** array, uint32_t* count)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        uint32_t n = 0;
        for (DCLFieldEntry* f = q->fields; f; f = f->next) {
            bool out = !(f->flags & (kDCLFieldHidden | kDCLFieldDeleted)) &&
                       (!(f->flags & kDCLFieldComputed) || f->outputPosition);
            bool aggregated = f->flags & kDCLFieldAggregated;
            switch (selector) {
            case 1:
                if (out && f->outputPosition && f->outputPosition <= q->fieldCount)
                    array[f->outputPosition - 1] = f, ++n;
                break;
            case 2:
                if ((f->flags & kDCLFieldSortKey) && f->sortPosition && f->sortPosition <= q->fieldCount)
                    array[f->sortPosition - 1] = f, ++n;
                break;
            case 3:
                if (f->flags & (kDCLFieldHidden | kDCLFieldDeleted)) array[n++] = f;
                break;
            case 4:
                if (!(f->flags & kDCLFieldSortKey)) array[n++] = f;
                break;
            case 5:
                if (aggregated) array[n++] = f;
                break;
            case 6:
                if (!aggregated) array[n++] = f;
                break;
            default:
                break;
            }
        }
        *count = n;
    });
}

uint32_t DCLGetFieldFlags(DCLContext* c, DCLFieldEntry* field, uint32_t* out)
{
    return DCLCall(c, [&] {
        DCLFieldIndex(DCLCurrent(c), field);
        *out = field->flags;
    });
}

uint32_t DCLGetFieldPosition(DCLContext* c, DCLFieldEntry* field, uint32_t* out)
{
    return DCLCall(c, [&] {
        DCLFieldIndex(DCLCurrent(c), field);
        *out = field->outputPosition;
    });
}

uint32_t DCLFieldAtCursor(DCLContext* c, DCLFieldEntry** out)
{
    *out = nullptr;
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        if (!q->outputReference) return;
        CMRefRecord range{}, at{};
        CMCellAddr cell = 0;
        const bool pointed = c->doc && c->doc->CurrentCell(&cell);
        CMRefMakeRange(&at, cell, cell);
        if (!pointed || CMRefResolve(q->outputReference, &range, 0) || !DCLOverlap(range, at))
            DCLFail(c, kDCLErrNotFound);
        const uint32_t position = CMAddrColumn(cell) - CMAddrColumn(range.first) + 1;
        for (DCLFieldEntry* f = q->fields; f && !*out; f = f->next)
            if (f->outputPosition == position) *out = f;
    });
}

uint32_t DCLGetOutputFieldCount(DCLContext* c, uint32_t* out)
{
    return DCLCall(c, [&] { *out = DCLCurrent(c)->outputFieldCount; });
}

uint32_t DCLSetCurrentField(DCLContext* c, uint32_t index)
{
    return DCLCall(c, [&] { DCLCurrent(c)->currentField = index; });
}

uint32_t DCLGetCurrentField(DCLContext* c, uint32_t* out)
{
    return DCLCall(c, [&] { *out = DCLCurrent(c)->currentField; });
}

uint32_t DCLSetFieldPosition(DCLContext* c, DCLFieldEntry* field, uint32_t value)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        field->outputPosition = value;
        if (value && (field->flags & kDCLFieldHidden)) {
            field->flags = (field->flags & ~kDCLFieldHidden) | kDCLFieldSelected;
            ++q->outputFieldCount;
        }
    });
}

uint32_t DCLShowField(DCLContext* c, DCLFieldEntry* field, DCLFieldEntry* before)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        DCLCheckOutputRoom(c, q);
        if (field->outputPosition) DCLFail(c, kDCLErrDuplicate);
        field->flags &= ~(kDCLFieldHidden | kDCLFieldDeleted);
        DCLBringOutputIn(c, q);
        DCLPlaceField(q, field, before);
    });
}

void DCLCheckOutputRoom(DCLContext* c, DCLQueryDef* q)
{
    if (q->outputReference && CMAddrColumn(q->outputReference->first) + q->outputFieldCount >= kDCLMaxColumn)
        DCLFail(c, kDCLErrColumn255);
}

void DCLPlaceField(DCLQueryDef* q, DCLFieldEntry* field, const DCLFieldEntry* before)
{
    uint32_t target = before && before->outputPosition ? before->outputPosition : 0;
    ++q->outputFieldCount;
    if (!target) {
        field->outputPosition = q->outputFieldCount;
        q->currentField = field->index;
    } else {
        for (DCLFieldEntry* f = q->fields; f; f = f->next)
            if (f != field && f->outputPosition >= target) ++f->outputPosition;
        field->outputPosition = target;
    }
    field->flags |= kDCLFieldSelected;
}

uint32_t DCLHideField(DCLContext* c, DCLFieldEntry* field)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        if (!(q->options & kDCLRemovedWithFile)) DCLBringOutputIn(c, q);
        uint32_t p = field->outputPosition;
        if (!(field->flags & kDCLFieldDeleted) && p)
            for (DCLFieldEntry* f = q->fields; f; f = f->next)
                if (f->outputPosition > p) --f->outputPosition;
        if (uint32_t s = field->sortPosition) {
            bool other = false;
            for (DCLFieldEntry* f = q->fields; f; f = f->next) {
                if (f != field && f->sortPosition > s) --f->sortPosition;
                other = other || (f != field && f->sortPosition);
            }
            if (!other) q->options &= ~kDCLHasSortKeys;
        }
        if ((field->flags & kDCLFieldSelected) && !(field->flags & (kDCLFieldDeleted | kDCLFieldHidden)) &&
            q->outputFieldCount)
            --q->outputFieldCount;
        field->outputPosition = field->sortPosition = 0;
        field->sortDirection = 0;
        field->flags = (field->flags & ~(kDCLFieldSelected | kDCLFieldSortKey)) | kDCLFieldHidden;
    });
}

uint32_t DCLRestoreField(DCLContext* c, DCLFieldEntry* field)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        if (!(field->flags & kDCLFieldDeleted)) return;
        field->flags &= ~kDCLFieldDeleted;
        if (!(field->flags & kDCLFieldHidden)) ++q->outputFieldCount;
    });
}

uint32_t DCLSetSortKey(DCLContext* c, DCLFieldEntry* field, char direction, uint32_t position)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        if ((position & 0x8000) || position > 255) DCLFail(c, kDCLErrSortPosition);
        if (direction != 0 && direction != 'A' && direction != 'D') DCLFail(c, kDCLErrSortDirection);
        if (position) {
            if (field->flags & kDCLFieldSortKey) DCLFail(c, kDCLErrSortPosition);
            bool previous = position == 1;
            for (DCLFieldEntry* f = q->fields; f; f = f->next) {
                if (f->sortPosition == position) f->sortPosition = 0, f->flags &= ~kDCLFieldSortKey;
                previous = previous || f->sortPosition == position - 1;
            }
            if (!previous) DCLFail(c, kDCLErrSortPosition);
            field->sortPosition = position;
            field->sortDirection = direction ? direction : 'A';
            field->flags |= kDCLFieldSortKey;
            q->options |= kDCLHasSortKeys;
            return;
        }
        uint32_t s = field->sortPosition;
        bool other = false;
        for (DCLFieldEntry* f = q->fields; f; f = f->next) {
            if (f == field) continue;
            if (s && f->sortPosition > s) --f->sortPosition;
            other = other || f->sortPosition;
        }
        field->sortPosition = 0;
        field->sortDirection = 0;
        field->flags &= ~kDCLFieldSortKey;
        if (!other) q->options &= ~kDCLHasSortKeys;
    });
}

uint32_t DCLGetSortKey(DCLContext* c, DCLFieldEntry* field, char* direction, uint32_t* position)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        *direction = 0;
        *position = 0;
        if (!(field->flags & kDCLFieldSelected) || !(field->flags & kDCLFieldSortKey))
            DCLFail(c, kDCLErrSortPosition);
        *direction = field->sortDirection;
        *position = field->sortPosition;
    });
}

uint32_t DCLSetFieldAlias(DCLContext* c, DCLFieldEntry* field, const char* text, uint32_t reread)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        char heading[kDCLAliasRoom];
        if (text && *text) {
            if (!field->alias) field->alias = static_cast<char*>(DCLAlloc(c, kDCLAliasRoom));
            std::snprintf(field->alias, kDCLAliasRoom, "%s", text);
            field->flags |= kDCLFieldAliased;
            std::snprintf(heading, sizeof heading, "%s", field->alias);
        } else {
            field->flags &= ~kDCLFieldAliased;
            DCLFullName(c, field, field->qualification, heading, sizeof heading);
        }
        if (reread && q->outputReference && field->outputPosition) {
            CMCellAddr cell = q->outputReference->first + (CMCellAddr(field->outputPosition - 1) << 24);
            if (uint32_t rc = CMPutLabel(cell, heading, '\'')) DCLFail(c, kDCLErrCellStore, rc);
        }
    });
}

uint32_t DCLGetFieldAlias(DCLContext* c, DCLFieldEntry* field, const char** out)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        DCLFieldIndex(q, field);
        DCLBringOutputIn(c, q);
        if (!(field->flags & kDCLFieldAliased)) DCLFail(c, kDCLNoAlias);
        *out = field->alias;
    });
}

void DCLBringOutputIn(DCLContext* c, DCLQueryDef* q)
{
    if (!q->outputReference || !(q->options & kDCLHeadingsWritten)) return;
    q->options &= ~kDCLHeadingsWritten;
    const CMRefRecord& out = *q->outputReference;
    uint32_t width = CMAddrColumn(out.last) - CMAddrColumn(out.first) + 1;
    for (DCLFieldEntry* f = q->fields; f; f = f->next) {
        if (!f->outputPosition || f->outputPosition > width) continue;
        CMCellAddr cell = out.first + (CMCellAddr(f->outputPosition - 1) << 24);
        const char* label = CMLabelText(cell);
        if (!CMCellTypeByte(cell)) {
            f->flags &= ~kDCLFieldAliased;
            continue;
        }
        if (!label || (f->flags & kDCLFieldAggregated)) continue;
        char current[kDCLAliasRoom];
        if (f->flags & kDCLFieldAliased)
            std::snprintf(current, sizeof current, "%s", f->alias);
        else
            DCLFullName(c, f, f->qualification, current, sizeof current);
        if (DCLSameName(current, label + 1)) continue;
        if (!f->alias) f->alias = static_cast<char*>(DCLAlloc(c, kDCLAliasRoom));
        std::snprintf(f->alias, kDCLAliasRoom, "%s", label + 1);
        f->flags |= kDCLFieldAliased;
    }
}
