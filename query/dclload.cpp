// Loading saved query definitions from a plain stream: the header, the directory, and each
// definition's records, checked as outside input: a record longer than its block or not of the
// type asked, a text without its terminator in its place, an operator without its zero, a table
// or field number outside the lists, or a matrix past the criteria matrices' capacity refuses the
// whole load, and nothing is read past a record.
#include "query/dcl_internal.h"
#include "query/dclrecords_internal.h"

#include "core/dbase/dbhandlecode.h"
#include "core/dbase/dqc/dqc.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkstream.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kCompiledRoom = 1300;
constexpr uint32_t kMostCells = 0xFFFF;  // the criteria matrices count in 16 bits

[[noreturn]] void Refuse(DCLContext* c, uint32_t underlying = 0) { DCLFail(c, kDCLErrSaved, underlying); }

class RecordReader {
public:
    RecordReader(DCLContext* c, TKcStream* stream) : c_(c), stream_(stream) {}

    void Bytes(void* out, uint32_t n)
    {
        uint32_t got = 0;
        if (TKCaught caught = TKCatch([&] { stream_->Read(out, n, &got); })) {
            bool refused = caught.code == kTKErrReadFailed || caught.code == kTKErrTruncateFailed ||
                           caught.code == kTKErrCannotOpen;
            if (!refused) DCLFail(c_, caught.code);
            Refuse(c_, caught.code);
        }
        if (got != n) Refuse(c_);
    }
    // The next record, which must be of the type asked and at least min bytes long.
    void Record(uint8_t type, uint32_t min)
    {
        uint8_t head[kDCLRecordHead];
        Bytes(head, sizeof head);
        length_ = DCLGet32(head + 1);
        if (head[0] != type || length_ > kDCLRecordBlock || length_ < min) Refuse(c_);
        std::memset(data_, 0, sizeof data_);
        Bytes(data_, length_);
    }
    uint32_t Byte(uint32_t at) const { return data_[at]; }
    uint32_t Word(uint32_t at) const { return DCLGet16(data_ + at); }
    uint32_t Long(uint32_t at) const { return DCLGet32(data_ + at); }
    // A text from at, its terminator within room bytes and within the record; *next after it.
    const char* Text(uint32_t at, uint32_t room, uint32_t* next = nullptr) const
    {
        uint32_t end = at + room < length_ ? at + room : length_;
        for (uint32_t i = at; i < end; ++i)
            if (!data_[i]) {
                if (next) *next = i + 1;
                return reinterpret_cast<const char*>(data_ + at);
            }
        Refuse(c_);
    }
    uint32_t length() const { return length_; }

private:
    DCLContext* c_;
    TKcStream* stream_;
    uint8_t data_[kDCLRecordBlock];
    uint32_t length_ = 0;
};

void CopyText(char* out, const char* text, uint32_t room) { std::snprintf(out, room, "%s", text); }

DCLTableEntry* ReadTable(DCLContext* c, RecordReader& r)
{
    r.Record(kDCLRecordTable, kDCLTableBody);
    auto* t = static_cast<DCLTableEntry*>(DCLAlloc(c, sizeof(DCLTableEntry)));
    t->otherFile = r.Byte(3);
    t->kind = r.Byte(4);
    CopyText(t->rangeName, r.Text(5, kDCLRangeNameRoom), kDCLRangeNameRoom);
    CopyText(t->tableText, r.Text(25, kDCLTableTextRoom), kDCLTableTextRoom);
    CopyText(t->fileText, r.Text(78, kDCLSavedFileRoom), kDCLFileTextRoom);
    return t;
}

uint32_t ReadMatrix(DCLContext* c, RecordReader& r, DCLQueryDef* q)
{
    r.Record(kDCLRecordMatrix, kDCLMatrixBody);
    uint32_t columns = r.Word(2), rows = r.Word(4);
    if (!rows && !columns) return 0;
    if (rows * columns > kMostCells) Refuse(c);
    uint32_t m = 0;
    auto check = [&](uint32_t rc) {
        if (rc) DCLFail(c, rc == kDQCNoMemory ? uint32_t(kDCLErrNoMemory) : uint32_t(kDCLErrMatrixRead), rc);
    };
    check(DQC_CreateMatrix(kDCLFilterTag, &m, rows, columns));
    TKCaught caught = TKCatch([&] {
        for (uint32_t i = 0; i < rows; ++i) check(DQC_AddRow(m, 0));
        for (uint32_t i = 0; i < columns; ++i) check(DQC_AddColumn(m, 0));
        for (uint32_t n = 0; n < rows * columns; ++n) {
            r.Record(kDCLRecordCell, kDCLCellBody);
            uint32_t leftKind = r.Byte(4), rightKind = r.Byte(9);
            uint32_t column = r.Word(12), row = r.Word(14);
            if (!column || column > columns || !row || row > rows) Refuse(c);
            r.Text(16, 3);
            if (leftKind == kDCLEmptyCell && rightKind == kDCLEmptyCell) continue;
            if (leftKind != kDQAFieldHandleOperand || r.Word(2) >= q->fieldCount) Refuse(c);
            DQACritEntry e{};
            e.leftKind = kDQAFieldHandleOperand;
            e.leftLength = r.Word(5);
            e.leftValue = q->fieldArray[r.Word(2)]->handle;
            std::memcpy(e.op, r.Text(16, 3), 3);
            e.rightKind = uint8_t(rightKind);
            FMCode code[kCompiledRoom];
            if (rightKind == kDQAFieldHandleOperand) {
                if (r.Word(7) >= q->fieldCount) Refuse(c);
                e.rightLength = r.Word(10);
                e.rightValue = q->fieldArray[r.Word(7)]->handle;
            } else if (rightKind == kDQATextOperand) {
                const char* text = r.Text(19, r.length());
                e.rightLength = uint32_t(std::strlen(text));
                e.rightValue = reinterpret_cast<uintptr_t>(text);
            } else if (rightKind == kDQABinaryOperand) {
                uint32_t length = sizeof code;
                CMCellAddr base = q->outputReference ? q->outputReference->first : 0;
                if (uint32_t rc = DBTextToHandleCode(c, code, &length, r.Text(19, r.length()), 0, base,
                                                     DCLFieldCallback))
                    DCLFail(c, kDCLErrCompile, rc);
                e.rightLength = length;
                e.rightValue = reinterpret_cast<uintptr_t>(code);
            } else if (rightKind != kDQANoOperand) {
                Refuse(c);
            }
            check(DQC_SetDQACell(m, row, column, &e));
        }
    });
    if (caught) {
        DQC_DeleteMatrix(&m);
        TKThrow(caught.code);
    }
    return m;
}

void ReadQuery(DCLContext* c, RecordReader& r, uint16_t file)
{
    r.Record(kDCLRecordQuery, kDCLQueryBody);
    uint32_t tables = r.Word(22), fields = r.Word(24), outputFields = r.Word(26), limit = r.Word(28);
    uint32_t runFlags = r.Byte(30), saved = r.Word(31), options = r.Long(33);
    const char* name = r.Text(2, kDCLSavedNameRoom);
    if (DCLNewQuery(c)) TKThrow(c->pending.code);
    DCLQueryDef* q = c->current;
    q->name = DCLCopyText(c, name);
    q->nameHash = DCLNameHash(q->name);
    q->recordsLimit = limit;
    q->runFlags = runFlags;
    q->savedMatrices = saved;
    q->options = options & ~kDCLAllowsUpdates;
    DCLTableEntry* last = nullptr;
    for (uint32_t i = 0; i < tables; ++i) {
        DCLTableEntry* t = ReadTable(c, r);
        t->previous = last;
        (last ? last->next : q->tables) = t;
        last = t;
        ++q->tableCount;
    }
    for (DCLTableEntry* t = q->tables; t; t = t->next) {
        if (t->kind != kCMRefAnalysisName) continue;
        r.Record(kDCLRecordExternal, 3);
        uint32_t at = 3;
        const char* driver = r.Text(at, r.length(), &at);
        const char* table = r.Text(at, r.length(), &at);
        const char* database = r.Text(at, r.length(), &at);
        t->driver = DCLCopyText(c, driver);
        t->table = DCLCopyText(c, table);
        t->database = DCLCopyText(c, database);
    }
    q->output = ReadTable(c, r);
    q->output->fileId = file;
    DCLJoinGroup(c, q, file);
    DCLFieldEntry* lastField = nullptr;
    for (uint32_t k = 0; k < fields; ++k) {
        r.Record(kDCLRecordField, kDCLFieldBody);
        uint32_t tableNumber = r.Byte(2);
        if (tableNumber >= q->tableCount || r.Word(3) != k) Refuse(c);
        auto* f = static_cast<DCLFieldEntry*>(DCLAlloc(c, sizeof(DCLFieldEntry)));
        f->previous = lastField;
        (lastField ? lastField->next : q->fields) = f;
        lastField = f;
        f->tableNumber = uint8_t(tableNumber);
        f->table = q->tables;
        for (uint32_t i = 0; i < tableNumber; ++i) f->table = f->table->next;
        f->outputPosition = r.Word(5);
        f->column = r.Word(7);
        f->qualification = r.Byte(9);
        f->sortPosition = r.Word(10);
        f->sortDirection = char(r.Byte(12));
        f->dataType = r.Word(13);
        f->flags = r.Long(19) | kDCLFieldSelected;
        f->formats = static_cast<uint32_t*>(DCLAlloc(c, 2 * sizeof(uint32_t)));
        f->formats[0] = r.Long(23);
        f->formats[1] = r.Long(27);
        f->inOutputRange = r.Byte(31);
        f->handle = q->nextHandle++;
        uint32_t at = kDCLFieldBody;
        f->name = DCLCopyText(c, r.Text(at, r.length(), &at));
        f->nameHash = DCLNameHash(f->name);
        if (f->flags & kDCLFieldAliased) {
            f->alias = static_cast<char*>(DCLAlloc(c, kDCLAliasRoom));
            CopyText(f->alias, r.Text(at, kDCLAliasRoom, &at), kDCLAliasRoom);
        }
        if (f->flags & kDCLFieldAggregated) f->aggregate = DCLCopyText(c, r.Text(at, r.length(), &at));
    }
    DCLRebuildFields(c, q);
    q->outputFieldCount = outputFields;
    // The tables found again: a worksheet table by its range name or range text, an external
    // one by its range name; the definition runs once they are.
    for (DCLTableEntry* t = q->tables; t; t = t->next) DCLResolveTable(c, t);
    if (DCLResolveTable(c, q->output)) {
        q->outputReference = q->output->reference;
        q->options |= kDCLOutputResolved;
        // The records the output shows are those of the run before the save.
        q->recordsFound = CMAddrRow(q->outputReference->last) - CMAddrRow(q->outputReference->first);
    }
    q->options |= kDCLCaptureFormats;
    // The computed fields' code, relative to the output found again; a formula that no longer
    // compiles leaves its field without code, and the run says so.
    DCLQueryDef* current = c->current;
    c->current = q;
    DCLPending before = c->pending;
    TKCatch([&] { DCLRecompileComputed(c, q); });
    c->pending = before;
    c->current = current;
    if (saved & 1) q->filter = ReadMatrix(c, r, q);
    if (saved & 2) q->joinFilter = ReadMatrix(c, r, q);
}

}  // namespace

uint32_t DCLLoadQueries(DCLContext* c, uint32_t* count, TKcStream* stream)
{
    uint32_t first = c->count;
    uint32_t loaded = 0;
    bool nothing = false;
    RecordReader r(c, stream);
    uint32_t rc = DCLCall(c, [&] {
        uint64_t start = stream->Tell();
        uint8_t header[kDCLPlainHeader];
        r.Bytes(header, sizeof header);
        if (!DCLGet32(header)) {
            nothing = true;
            TKThrow(kDCLErrSaved);
        }
        uint64_t directoryAt = start + DCLGet32(header + 4);
        if (DCLGet32(header + 4) < kDCLPlainHeader || directoryAt + kDCLDirectoryHead > stream->Size())
            Refuse(c);
        stream->Seek(int64_t(directoryAt), kTKSeekStart);
        uint8_t head[kDCLDirectoryHead];
        r.Bytes(head, sizeof head);
        uint32_t n = DCLGet16(head), current = DCLGet16(head + 2);
        if (!n) return;
        if (directoryAt + kDCLDirectoryHead + uint64_t(n) * kDCLDirectoryEntry > stream->Size()) Refuse(c);
        std::vector<uint8_t> directory(n * kDCLDirectoryEntry);
        r.Bytes(directory.data(), uint32_t(directory.size()));
        uint64_t after = stream->Tell();
        stream->Seek(int64_t(start + kDCLPlainHeader), kTKSeekStart);
        uint16_t file = c->doc ? c->doc->CurrentFile() : 0;
        for (; loaded < n; ++loaded) ReadQuery(c, r, file);
        uint32_t pick = first + (current < n ? current : 0);
        c->current = c->array[pick];
        c->currentIndex = pick;
        stream->Seek(int64_t(after), kTKSeekStart);
    });
    if (!rc) {
        if (count) *count = loaded;
        return 0;
    }
    if (nothing) {
        DCLPostError(c, 0, 0, 0);
        c->lastError = {};
        return 1;
    }
    // What was read of a refused file goes again.
    DCLPending refused = c->pending;
    while (c->count > first) DCLDeleteQuery(c, c->array[c->count - 1]);
    c->pending = refused;
    DCLSetLastError(c, 0, 0, 0);
    return 1;
}
