// Temporary record stores: records of 18-byte slots and their value bytes in pages of 32768
// bytes, one page in memory and the others in a private spill file; the temporary relation kind
// and its cursors.
#include "core/dbase/dbtemp_internal.h"

#include "core/dbase/dbcrit_internal.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkframe.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

// Keeps records in a page buffer whose slots grow from the front and value bytes from the back,
// with an end slot behind the last record. Appending fills the page and writes it to a spill file
// when the next record does not fit; reading brings pages back into the same buffer, so unsaved
// records must be flushed before a rewind. The relation and cursor operations are thin layers over
// these page routines. Live stores are chained from this head, newest first, so that their spill
// files can be closed and deleted together.
DBTempFile* gLive = nullptr;

// Page integers are stored low byte first and handled byte by byte, since 18-byte slots leave them
// unaligned: 0x1234 is stored as 34 12.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void Put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}

// The end slot takes a full 18 bytes, which is why the room checks for a record add one more slot.
void MarkEnd(uint8_t* page, uint32_t at) { DBSlotWrite(page, at, {0, 0, kDBSlotEnd, 0, 0, 0}); }

// The listed flag makes linking twice harmless; a second insertion would otherwise break the
// chain.
void Link(DBTempFile* s)
{
    if (s->listed) return;
    s->link = gLive;
    gLive = s;
    s->listed = true;
}

void Unlink(DBTempFile* s)
{
    if (!s->listed) return;
    for (DBTempFile** at = &gLive; *at; at = &(*at)->link)
        if (*at == s) {
            *at = s->link;
            break;
        }
    s->listed = false;
}

// Bytes an element needs at the back of the page: 8 for a number, the length plus terminator for
// text, so "abc" needs 4. Blanks, errors and NA live in the slot alone, as do elements that are
// not plain.
uint32_t ValueBytes(const DBXElem& e)
{
    if (!DBElemPlain(e)) return 0;
    switch (e.type) {
    case kDBValueNumber:
        return 8;
    case kDBValueLabel:
    case kDBValueText:
    case kDBValueRaw:
        return uint32_t(std::strlen(e.text ? e.text : "")) + 1;
    default:
        return 0;
    }
}

// The slot of an element's field in a record of the cursor's store.
bool SlotOf(const DBCursor* c, const DBXElem& e, uint32_t* slot)
{
    const DBFieldRef* f = e.source && e.source->relation == c->relation ? e.source : nullptr;
    if (!f && e.source) f = DBFindFieldRef(nullptr, e.source->id, c->relation);
    if (!f) return false;
    *slot = f->slot;
    return true;
}

// --- Relation operations ---

DBCursor* OpenCursor(TKChunkList* relations, TKChunkList* fields, DBCritNode* criteria, uint32_t flags,
                     TKChunkList* sortKeys, TKChunkList* sortKeys2, DBFilterFn filter, uint32_t)
{
    DBCursor* c = DBNewCursor(relations, fields, criteria, flags, sortKeys, sortKeys2, filter);
    DBTempFile* s = c->relation->store;
    c->store = s;
    s->readOffset = kDBPageHeader;
    s->recordSize = s->fields * kDBSlotSize;
    return c;
}

uint32_t BindField(const char*, uint32_t, DBRelation*, DBFieldRef**) { return 0; }

const char* FieldName(DBRelation* r, uint32_t index)
{
    auto* f = static_cast<DBFieldRef*>(DBAt(r->fields, index));
    if (!f || !f->name) TKThrow(kDBErrNoField);
    return f->name;
}

uint16_t Capabilities(DBRelation*) { return 0x6000; }
void BindAll(TKChunkList*, TKChunkList*, DBRelation*) { TKThrow(kDBErrNotSupported); }
void Prepare(DBCursor*) {}

// --- Cursor operations ---

uint32_t Finish(DBCursor* c)
{
    c->state = false;
    return 0;
}
// Deleting raises the error, while updating and moving return it to the caller.
uint32_t Unsupported(DBCursor*) { TKThrow(kDBErrNotSupported); }
uint32_t Refused(DBCursor*) { return kDBErrNotSupported; }
uint32_t RefusedMove(DBCursor*, int32_t) { return kDBErrNotSupported; }
uint32_t LockTable(DBCursor*, uint32_t) { return 0; }

// Reads records until the filter accepts one. The filter tests the elements, so they are filled
// before it is called.
uint32_t Fetch(DBCursor* c)
{
    DBTempFile* s = c->store;
    for (;;) {
        uint32_t at;
        if (!DBTempNextRecord(s, &at)) return kDBErrNoMoreRecords;
        TKChunkIter it;
        DBChunkIterBegin(c->fields, &it);
        while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
            uint32_t slot;
            // Elements that are not plain, or have no field in this store, keep what they held.
            if (!DBElemPlain(*e) || !SlotOf(c, *e, &slot)) continue;
            DBSlot v = DBSlotRead(s->page, at + slot);
            // Old owned text is freed before the element is pointed into the page. The new text is
            // only borrowed and is lost once another page is read into the buffer, so a caller
            // that needs it longer must copy it.
            if (e->owned) TKMemFree(const_cast<char*>(e->text));
            e->owned = false;
            e->type = uint8_t(v.type);
            e->format = v.format, e->format2 = v.format2, e->format3 = v.format3;
            e->text = nullptr;
            e->number = 0;
            // There is no source cell here, so a later DBSheetWriteRecord applies the stored
            // format code without copying a cell's style.
            e->cell = 0;
            e->formatFromCell = false;
            if (v.type == kDBValueNumber)
                std::memcpy(&e->number, s->page + v.offset, 8);
            else if (v.length)
                e->text = reinterpret_cast<const char*>(s->page + v.offset);
        }
        if (!c->filter || c->filter(c)) return 0;
    }
}

uint32_t Append(DBCursor* c) { return DBTempAppendRecord(c->store, c->fields); }

// Empties the store for writing: the old spill file goes, and zero pagesWritten makes the next
// flush write at the front of a new file.
uint32_t Start(DBCursor* c)
{
    DBTempFile* s = c->store;
    s->fields = DBCount(c->relation->fields);
    s->recordSize = s->fields * kDBSlotSize;
    DBTempCloseFile(s);
    s->pagesWritten = 0;
    DBTempResetPage(s);
    // DBTempResetPage leaves this word alone, so the count of records in earlier pages is cleared
    // here.
    DBPageSetWord(s->page, 0, 0);
    c->state = true;
    return 0;
}

// The position argument is ignored; seeking goes back to the first record.
uint32_t Seek(DBCursor* c, uint32_t)
{
    DBTempRewind(c);
    return 0;
}

// Closes and deletes the spill file. The page buffer came from the store's pool and is not freed
// here.
uint32_t Close(DBCursor* c)
{
    DBTempFree(c->store);
    DBCursorDropScreen(c);
    return 0;
}

const DBRelationOps kRelationOps{.openCursor = OpenCursor,
                                 .bindField = BindField,
                                 .fieldName = FieldName,
                                 .capabilities = Capabilities,
                                 .bindAllFields = BindAll,
                                 .prepareCursor = Prepare};
const DBCursorOps kCursorOps{
    .finish = Finish,
    .deleteCurrent = Unsupported,
    .deleteMatching = Unsupported,
    .fetch = Fetch,
    .append = Append,
    .start = Start,
    .update = Refused,
    .seek = Seek,
    .move = RefusedMove,
    .fetchByTarget = Fetch,
    .lockTable = LockTable,
    .close = Close,
};

}  // namespace

// The kind that DBTempFromFields gives its relations, which routes their cursors to the operations
// above.
const DBRelationKind kDBTempKind{&kRelationOps, &kCursorOps};

DBSlot DBSlotRead(const uint8_t* page, uint32_t at)
{
    const uint8_t* p = page + at;
    return {Get16(p), Get16(p + 2), Get16(p + 4), Get32(p + 6), Get32(p + 10), Get32(p + 14)};
}

// Lays the slot out in 18 bytes: length, offset and type in 2 bytes each, then three formats in 4
// each. DBSlotRead must use the same positions.
void DBSlotWrite(uint8_t* page, uint32_t at, const DBSlot& slot)
{
    uint8_t* p = page + at;
    Put16(p, slot.length);
    Put16(p + 2, slot.offset);
    Put16(p + 4, slot.type);
    Put32(p + 6, slot.format);
    Put32(p + 10, slot.format2);
    Put32(p + 14, slot.format3);
}

uint32_t DBPageWord(const uint8_t* page, uint32_t at) { return Get32(page + at); }
void DBPageSetWord(uint8_t* page, uint32_t at, uint32_t value) { Put32(page + at, value); }
bool DBTempAtEnd(const uint8_t* page, uint32_t at) { return Get16(page + at + 4) == kDBSlotEnd; }

DBTempFile* DBTempNewStore(TKPoolId pool)
{
    auto* s = static_cast<DBTempFile*>(DBAlloc(pool, sizeof(DBTempFile)));
    // 0 is a valid descriptor, so the lack of a file has to be marked by -1.
    s->fd = -1;
    s->page = static_cast<uint8_t*>(DBAlloc(pool, kDBPageSize));
    DBTempResetPage(s);
    s->readOffset = kDBPageHeader;
    Link(s);
    return s;
}

// Makes the page empty by moving the offsets and putting the end slot right behind the header; old
// bytes are not cleared. Word 4 counts the page's records. Word 0, the records in earlier pages,
// is left to the caller.
void DBTempResetPage(DBTempFile* s)
{
    s->writeOffset = kDBPageHeader;
    s->readOffset = kDBPageHeader;
    s->valueStart = kDBPageSize;
    s->dirty = false;
    DBPageSetWord(s->page, 4, 0);
    DBPageSetWord(s->page, 8, 0);
    MarkEnd(s->page, kDBPageHeader);
}

uint32_t DBTempAppendRecord(DBTempFile* s, TKChunkList* fields)
{
    uint32_t bytes = 0;
    TKChunkIter it;
    DBChunkIterBegin(fields, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) bytes += ValueBytes(*e);
    // A record must fit an empty page together with the header and end slot. Three fields need 12
    // + 54 + 18 = 84 bytes, which leaves 32684 for values.
    if (kDBPageHeader + s->recordSize + kDBSlotSize + bytes > kDBPageSize) TKThrow(kDBErrRecordTooLarge);
    // Slots and values grow towards each other, so the record fits only if its slots, the end slot
    // and its values stay below valueStart. After a flush it does, because of the check before.
    if (s->writeOffset + s->recordSize + kDBSlotSize + bytes > s->valueStart) DBTempFlushPage(s);
    uint32_t at = s->writeOffset;
    DBChunkIterBegin(fields, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
        uint32_t n = ValueBytes(*e);
        // Values are packed downwards: in an empty page a number goes to 32760 and a following
        // "abc" to 32756.
        s->valueStart -= n;
        DBSlot slot{uint16_t(n),
                    uint16_t(n ? s->valueStart : 0),
                    uint16_t(DBElemPlain(*e) ? e->type : uint8_t(kDBValueBlank)),
                    e->format,
                    e->format2,
                    e->format3};
        if (e->type == kDBValueNumber && n)
            std::memcpy(s->page + s->valueStart, &e->number, 8);
        else if (n)
            std::memcpy(s->page + s->valueStart, e->text ? e->text : "", n);
        DBSlotWrite(s->page, at, slot);
        at += kDBSlotSize;
        // The page now holds a copy, so owned text can be released.
        if (e->owned) {
            TKMemFree(const_cast<char*>(e->text));
            e->text = nullptr;
            e->owned = false;
        }
    }
    // Overwrites the position of the old end slot's successor record; the next append will in turn
    // overwrite this one.
    MarkEnd(s->page, at);
    s->writeOffset = at;
    s->dirty = true;
    DBPageSetWord(s->page, 4, DBPageWord(s->page, 4) + 1);
    return 0;
}

// Takes a record as raw slots and bytes, without elements. The source must not be the output
// store's own page, because a flush here resets that page before the values are copied.
void DBTempCopyRecord(DBTempFile* out, const uint8_t* page, uint32_t at, uint32_t recordSize)
{
    uint32_t bytes = 0;
    for (uint32_t k = 0; k < recordSize; k += kDBSlotSize) bytes += DBSlotRead(page, at + k).length;
    if (out->writeOffset + recordSize + kDBSlotSize + bytes > out->valueStart) DBTempFlushPage(out);
    uint32_t to = out->writeOffset;
    for (uint32_t k = 0; k < recordSize; k += kDBSlotSize) {
        DBSlot slot = DBSlotRead(page, at + k);
        if (slot.length) {
            out->valueStart -= slot.length;
            std::memcpy(out->page + out->valueStart, page + slot.offset, slot.length);
            // The value has moved, so its slot needs the new offset; type, length and formats
            // carry over unchanged.
            slot.offset = uint16_t(out->valueStart);
        }
        DBSlotWrite(out->page, to + k, slot);
    }
    out->writeOffset = to + recordSize;
    MarkEnd(out->page, out->writeOffset);
    out->dirty = true;
    DBPageSetWord(out->page, 4, DBPageWord(out->page, 4) + 1);
}

// Gives the record's offset in the page and moves past it. Loading a page resets the read offset,
// and the loop then tests that page too. Without a spill file the page in memory is the whole
// store, so its end slot ends the reading.
bool DBTempNextRecord(DBTempFile* s, uint32_t* at)
{
    while (DBTempAtEnd(s->page, s->readOffset)) {
        if (s->fd < 0 || DBTempReadPage(s)) return false;
    }
    *at = s->readOffset;
    s->readOffset += s->recordSize;
    return true;
}

void DBTempFlushPage(DBTempFile* s)
{
    uint32_t records = DBPageWord(s->page, 4);
    // An empty page is not written, so calling this twice adds nothing to the file.
    if (!records) return;
    MarkEnd(s->page, s->writeOffset);
    if (s->fd < 0) {
        s->fd = DBTempOpenSpill(s->fileName, sizeof s->fileName);
        if (s->fd < 0) TKThrow(kTKErrCannotOpen);
    }
    // Pages lie at their number times 32768, so the third page starts at 65536. The explicit
    // position keeps writes independent of where reading stands.
    off_t position = off_t(s->pagesWritten) * kDBPageSize;
    if (pwrite(s->fd, s->page, kDBPageSize, position) != ssize_t(kDBPageSize)) TKThrow(kTKErrWriteFailed);
    ++s->pagesWritten;
    uint32_t before = DBPageWord(s->page, 0);
    DBTempResetPage(s);
    // Carries the running total forward: after pages of 100 and 80 records, the next page starts
    // with 180 in word 0.
    DBPageSetWord(s->page, 0, before + records);
}

// Replaces the page in memory, so unsaved records must have been flushed. A short read raises an
// error instead of passing as the end.
uint32_t DBTempReadPage(DBTempFile* s)
{
    if (s->fd < 0 || s->nextPage >= s->pagesWritten) return kDBEndOfFile;
    off_t position = off_t(s->nextPage) * kDBPageSize;
    if (pread(s->fd, s->page, kDBPageSize, position) != ssize_t(kDBPageSize)) TKThrow(kTKErrReadFailed);
    s->readOffset = kDBPageHeader;
    ++s->nextPage;
    return 0;
}

void DBTempSeekStart(DBTempFile* s) { s->nextPage = 0; }

void DBTempRewind(DBCursor* c)
{
    DBTempFile* s = c->store;
    // Word 0 of zero with nextPage 1 means the first page is already in memory and only the offset
    // needs resetting. Otherwise a dirty page is written out first, or its records would be lost
    // under the page read in.
    if (s->fd >= 0 && (DBPageWord(s->page, 0) != 0 || s->nextPage != 1)) {
        if (s->dirty) DBTempFlushPage(s);
        DBTempSeekStart(s);
        DBTempReadPage(s);
        s->dirty = false;
    }
    s->readOffset = kDBPageHeader;
}

// Builds a relation with one field for each element, in list order, at slot offsets 0, 18, 36 and
// so on. Name and id come from the source field, else the target; with neither, the name is null
// and FieldName raises kDBErrNoField.
DBRelation* DBTempFromFields(TKChunkList* fields, TKPoolId pool)
{
    DBRelation* r = DBNewRelation(&kDBTempKind, pool);
    r->store = DBTempNewStore(pool);
    uint32_t index = 0;
    TKChunkIter it;
    DBChunkIterBegin(fields, &it);
    while (auto* e = static_cast<DBXElem*>(DBChunkIterNext(&it))) {
        const DBFieldRef* from = e->source ? e->source : e->target;
        DBFieldRef* f = DBNewFieldRef(from ? from->name : nullptr, from ? from->id : 0, r);
        f->flags = e->flags;
        f->slot = index++ * kDBSlotSize;
        f->rowOffset = from ? from->rowOffset : 0;
    }
    r->store->fields = index;
    r->store->recordSize = index * kDBSlotSize;
    return r;
}

TKChunkList* DBTempRelationList(TKChunkList* fields, TKPoolId pool)
{
    TKChunkList* list = DBNewList(sizeof(void*), 2, pool);
    DBPush(list, DBTempFromFields(fields, pool));
    return list;
}

// A borrowed file belongs to another store, so it is neither closed nor deleted, only forgotten.
// pagesWritten is left alone; Start clears it separately.
void DBTempCloseFile(DBTempFile* s)
{
    if (s->fd >= 0 && !s->borrowed) {
        close(s->fd);
        unlink(s->fileName);
    }
    s->fd = -1;
    s->nextPage = 0;
    s->fileName[0] = 0;
    s->borrowed = false;
}

void DBTempFree(DBTempFile* s)
{
    if (!s) return;
    Unlink(s);
    DBTempCloseFile(s);
}

void DBTempFreeAll() { DBTempFreeDownTo(nullptr); }

DBTempFile* DBTempLiveHead() { return gLive; }

// Frees the stores created after the mark, as new ones go to the head of the chain. The mark
// itself stays; a null mark frees the whole chain. The loop ends because DBTempFree takes the head
// off.
void DBTempFreeDownTo(DBTempFile* mark)
{
    while (gLive && gLive != mark) DBTempFree(gLive);
}

// A store taken off the chain is passed over by DBTempFreeAll and DBTempFreeDownTo, so it then has
// to be freed through DBTempFree, for example by closing its cursor.
void DBTempUnlist(DBCursor* c) { Unlink(c->store); }
bool DBTempIsUnique(const DBCursor* c) { return c->store && c->store->unique; }

// Exchanges only the files, their page counts and names. Page buffers and read positions stay
// where they are, so a store must be repositioned before it reads its new file.
void DBTempSwapFiles(DBTempFile* a, DBTempFile* b)
{
    std::swap(a->fd, b->fd);
    std::swap(a->pagesWritten, b->pagesWritten);
    char name[sizeof a->fileName];
    std::memcpy(name, a->fileName, sizeof name);
    std::memcpy(a->fileName, b->fileName, sizeof name);
    std::memcpy(b->fileName, name, sizeof name);
}

void DBSlotPush(const uint8_t* page, uint32_t slotAt)
{
    DBSlot s = DBSlotRead(page, slotAt);
    switch (s.type) {
    case kDBValueNumber: {
        double x;
        // Values are packed without alignment, so the number is copied out instead of being read
        // in place.
        std::memcpy(&x, page + s.offset, 8);
        NStackPushReal(x);
        break;
    }
    case kDBValueLabel:
        // Skips the label's prefix byte, so that the evaluator sees only the text.
        FMNStackPushStringRef(s.length ? reinterpret_cast<const char*>(page + s.offset) + 1 : "");
        break;
    case kDBValueText:
    case kDBValueRaw:
        FMNStackPushStringRef(s.length ? reinterpret_cast<const char*>(page + s.offset) : "");
        break;
    case kDBValueErr:
        FMNStackPushErr();
        break;
    case kDBValueNA:
        FMNStackPushNA();
        break;
    default:
        FMNStackPushBlank();
        break;
    }
}
