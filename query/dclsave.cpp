// Saving the query definitions of the current file: each definition as its typed records (the
// definition, its input tables, the texts of its external tables, its output table, its fields,
// and the cells of its filter and join filter), then the directory; in one plain stream after an
// 8-byte header that gives the count and where the directory starts.
#include "query/dcl_internal.h"
#include "query/dclrecords_internal.h"

#include "core/dbase/dbhandlecode.h"
#include "core/dbase/dqc/dqc.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkstream.h"

#include <algorithm>
#include <string>

namespace {

// Writes the definitions of the current file to a stream so that a directory can locate them.
// DCLSaveQueries reserves a zeroed header, makes each member of the file's group current in turn,
// and has WriteQuery send its records through a RecordWriter. The byte counts that come back go
// into the directory, which follows the last definition, and the header is then filled in by
// seeking back. Failures throw out of the save, and the definition that was current before is
// restored either way.
constexpr uint32_t kOperandRoom = 1300;
constexpr uint32_t kFormulaTextRoom = 512;

// The write buffer of one definition: whole records, flushed when the next does not fit; a
// record larger than the buffer is written by itself.
class RecordWriter {
public:
    // Neither pointer is owned, and no destructor flushes: the caller must call Flush at the end,
    // or the last records are lost.
    RecordWriter(DCLContext* c, TKcStream* stream) : c_(c), stream_(stream) {}
    // A record is its type byte, the body's length in four bytes and the body. The length leaves
    // out those five bytes, so a body of 20 gives a record of 25.
    void Record(uint8_t type, const std::vector<uint8_t>& body)
    {
        std::vector<uint8_t> record{type};
        DCLPut32(record, uint32_t(body.size()));
        record.insert(record.end(), body.begin(), body.end());
        // This flush also comes before an oversized record, which is then written directly, so
        // records reach the stream in the order they were added.
        if (buffer_.size() + record.size() > kDCLRecordBlock) Flush();
        if (record.size() > kDCLRecordBlock)
            Write(record);
        else
            buffer_.insert(buffer_.end(), record.begin(), record.end());
    }
    void Flush()
    {
        Write(buffer_);
        buffer_.clear();
    }
    // Counts bytes that reached the stream, not those still in the buffer, so it is complete only
    // after Flush.
    uint32_t written = 0;

private:
    void Write(const std::vector<uint8_t>& bytes)
    {
        if (bytes.empty()) return;
        if (TKCaught caught = TKCatch([&] { stream_->Write(bytes.data(), uint32_t(bytes.size())); })) {
            // A refused write or truncation is reported as a save error, other codes pass
            // unchanged, and the stream's own code goes along as the detail.
            bool refused = caught.code == kTKErrWriteFailed || caught.code == kTKErrTruncateFailed;
            DCLFail(c_, refused ? uint32_t(kDCLErrSaved) : caught.code, caught.code);
        }
        written += uint32_t(bytes.size());
    }
    DCLContext* c_;
    TKcStream* stream_;
    std::vector<uint8_t> buffer_;
};

// Handles in a matrix are turned into field indexes for the file, and a handle with no field in
// the definition stops the save.
uint32_t FieldIndexOf(DCLContext* c, DCLQueryDef* q, uint32_t handle)
{
    DCLFieldEntry* f = DCLFieldByHandle(q, handle);
    if (!f) DCLFail(c, kDCLErrFailed);
    return f->index;
}

// Input tables and the output share this layout. Passing 2 as otherFile marks the output, which is
// written without range name or file text. A null table still gives a record, with kind 0 and no
// texts.
void WriteTable(RecordWriter& w, uint32_t index, uint32_t position, uint32_t otherFile,
                const DCLTableEntry* t)
{
    std::vector<uint8_t> b;
    DCLPut16(b, index);
    b.push_back(uint8_t(position));
    b.push_back(uint8_t(otherFile));
    b.push_back(uint8_t(t ? t->kind : 0));
    DCLPutText(b, t && t->kind != kCMRefDefinedName && otherFile != 2 ? t->rangeName : nullptr,
               kDCLSavedNameRoom);
    DCLPutText(b, t ? t->tableText : nullptr, kDCLTableTextRoom);
    DCLPutText(b, t && otherFile != 2 ? t->fileText : nullptr, kDCLSavedFileRoom);
    w.Record(kDCLRecordTable, b);
}

void WriteMatrix(DCLContext* c, RecordWriter& w, DCLQueryDef* q, uint32_t index, uint32_t matrix)
{
    uint32_t tag, rows, columns, rowCapacity, columnCapacity;
    if (DQC_GetMatrixInfo(matrix, &tag, &rows, &columns, &rowCapacity, &columnCapacity))
        DCLFail(c, kDCLErrMatrixRead);
    std::vector<uint8_t> head;
    DCLPut16(head, index);
    DCLPut16(head, columns);
    DCLPut16(head, rows);
    w.Record(kDCLRecordMatrix, head);
    // Cells go out column by column, empty ones included, so a matrix of 2 columns and 3 rows
    // gives one matrix record and six cell records.
    for (uint32_t column = 1; column <= columns; ++column)
        for (uint32_t row = 1; row <= rows; ++row) {
            std::vector<uint8_t> b;
            DCLPut16(b, index);
            uint32_t type = 0, length = 0;
            if (DQC_GetCellInfo(matrix, row, column, &type, &length)) DCLFail(c, kDCLErrMatrixRead);
            if (!length) {
                // An empty cell keeps the field order of a filled one, with its column and row in
                // the same places and three zero bytes for the operator.
                DCLPut16(b, 0), b.push_back(kDCLEmptyCell), DCLPut16(b, 0), DCLPut16(b, 0);
                b.push_back(kDCLEmptyCell), DCLPut16(b, 0), DCLPut16(b, column), DCLPut16(b, row);
                b.insert(b.end(), 3, 0);
                w.Record(kDCLRecordCell, b);
                continue;
            }
            DQACritEntry e{};
            // The first query only describes the cell, so that its kinds and operand length can be
            // checked before anything is copied into the buffer.
            if (type != kDQCCellEntry || DQC_GetDQACellInfo(matrix, row, column, &e) ||
                e.leftKind != kDQAFieldHandleOperand || e.rightKind > kDQATextOperand)
                DCLFail(c, kDCLErrMatrixRead);
            std::vector<uint8_t> right(kOperandRoom);
            if (e.rightKind == kDQABinaryOperand || e.rightKind == kDQATextOperand) {
                if (e.rightLength > kOperandRoom) DCLFail(c, kDCLErrMatrixRead);
                // The entry now carries the address of the local buffer for DQC_GetDQACell to
                // fill. Other operand kinds keep their value in rightValue itself.
                e.rightValue = reinterpret_cast<uintptr_t>(right.data());
            }
            if (DQC_GetDQACell(matrix, row, column, &e)) DCLFail(c, kDCLErrMatrixRead);
            std::string operand;
            if (e.rightKind == kDQATextOperand) {
                // The length bounds the scan, so a text without a terminating zero is still read
                // correctly.
                operand.assign(reinterpret_cast<const char*>(right.data()),
                               strnlen(reinterpret_cast<const char*>(right.data()), e.rightLength));
            } else if (e.rightKind == kDQABinaryOperand) {
                char text[kFormulaTextRoom] = {};
                uint32_t n = sizeof text;
                // A binary operand is formula code and is saved as text, read relative to the
                // output's first cell, or to address 0 when there is no output.
                CMCellAddr base = q->outputReference ? q->outputReference->first : 0;
                if (uint32_t rc = DBHandleCodeToText(
                        c, text, &n, reinterpret_cast<const FMCode*>(right.data()), base, DCLFieldCallback))
                    DCLFail(c, kDCLErrCompile, rc);
                operand = text;
            }
            bool hasOperand = e.rightKind == kDQATextOperand || e.rightKind == kDQABinaryOperand;
            DCLPut16(b, FieldIndexOf(c, q, uint32_t(e.leftValue)));
            b.push_back(e.leftKind);
            DCLPut16(b, e.leftLength & 0xFFFF);
            DCLPut16(b,
                     e.rightKind == kDQAFieldHandleOperand ? FieldIndexOf(c, q, uint32_t(e.rightValue)) : 0);
            b.push_back(e.rightKind);
            // The length counts one more than the text: "Paris" is saved as 6 and an empty text as
            // 1, which keeps it apart from 0, no operand text at all.
            DCLPut16(b, hasOperand ? uint32_t(operand.size() + 1) : 0);
            DCLPut16(b, column);
            DCLPut16(b, row);
            DCLPutText(b, e.op, 3);
            if (hasOperand) DCLPutString(b, operand.c_str());
            w.Record(kDCLRecordCell, b);
        }
}

// Handle 0, a failed query and a matrix of no rows and no columns all count as having nothing to
// save.
bool HasCells(uint32_t matrix)
{
    uint32_t tag, rows = 0, columns = 0, rc, cc;
    return matrix && !DQC_GetMatrixInfo(matrix, &tag, &rows, &columns, &rc, &cc) && (rows || columns);
}

// One definition's records; the bytes written.
uint32_t WriteQuery(DCLContext* c, TKcStream* stream, uint32_t index)
{
    DCLQueryDef* q = c->current;
    RecordWriter w(c, stream);
    // Bit 1 stands for the filter and bit 2 for the join filter, so both give 3. The same bits
    // decide below which matrices are written, which keeps the saved mask and the records in step.
    q->savedMatrices = (HasCells(q->filter) ? 1 : 0) | (HasCells(q->joinFilter) ? 2 : 0);
    // Cleared in the definition itself, not just in its record, so saving also turns updates off
    // for the open query.
    q->options &= ~kDCLAllowsUpdates;
    std::vector<uint8_t> b;
    DCLPut16(b, index);
    DCLPutText(b, q->name, kDCLSavedNameRoom);
    DCLPut16(b, q->tableCount);
    DCLPut16(b, q->fieldCount);
    DCLPut16(b, q->outputFieldCount);
    DCLPut16(b, (q->options & kDCLRecordsLimited) ? q->recordsLimit : 0xFFFF);
    b.push_back(uint8_t(q->runFlags));
    DCLPut16(b, q->savedMatrices);
    DCLPut32(b, q->options);
    DCLPut32(b, q->nameHash);
    w.Record(kDCLRecordQuery, b);
    uint32_t position = 0;
    for (DCLTableEntry* t = q->tables; t; t = t->next) WriteTable(w, index, position++, t->otherFile, t);
    position = 0;
    // The second pass counts positions over all tables, skipped ones too, so that each external
    // record carries the position of its table record.
    for (DCLTableEntry* t = q->tables; t; t = t->next, ++position) {
        if (t->kind != kCMRefAnalysisName) continue;
        b.clear();
        DCLPut16(b, index);
        b.push_back(uint8_t(position));
        DCLPutString(b, t->driver);
        DCLPutString(b, t->table);
        DCLPutString(b, t->database);
        w.Record(kDCLRecordExternal, b);
    }
    WriteTable(w, index, 0, 2, q->output);
    for (DCLFieldEntry* f = q->fields; f; f = f->next) {
        b.clear();
        DCLPut16(b, index);
        b.push_back(f->tableNumber);
        DCLPut16(b, f->index);
        DCLPut16(b, f->outputPosition);
        DCLPut16(b, f->column);
        b.push_back(uint8_t(f->qualification));
        DCLPut16(b, f->sortPosition);
        b.push_back(uint8_t(f->sortDirection));
        DCLPut16(b, f->dataType);
        DCLPut32(b, 0);
        DCLPut32(b, f->flags);
        DCLPut32(b, f->formats ? f->formats[0] : 0);
        DCLPut32(b, f->formats ? f->formats[1] : 0);
        b.push_back(uint8_t(f->inOutputRange));
        DCLPut32(b, f->nameHash);
        DCLPutString(b, f->name);
        // Alias and aggregate are present only when their flags are set, so the flags written
        // earlier in the record tell how many texts follow.
        if (f->flags & kDCLFieldAliased) DCLPutString(b, f->alias);
        if (f->flags & kDCLFieldAggregated) DCLPutString(b, f->aggregate);
        w.Record(kDCLRecordField, b);
    }
    if (q->savedMatrices & 1) WriteMatrix(c, w, q, index, q->filter);
    if (q->savedMatrices & 2) WriteMatrix(c, w, q, index, q->joinFilter);
    // Must come before the count is read, as the directory stores it as this definition's length.
    w.Flush();
    return w.written;
}

// Bytes outside the definitions' records (the header and the directory), in blocks of 2048.
void WriteBytes(DCLContext* c, TKcStream* stream, const std::vector<uint8_t>& bytes)
{
    for (size_t at = 0; at < bytes.size(); at += kDCLRecordBlock) {
        size_t n = std::min<size_t>(bytes.size() - at, kDCLRecordBlock);
        if (TKCaught caught = TKCatch([&] { stream->Write(bytes.data() + at, uint32_t(n)); }))
            DCLFail(c, caught.code == kTKErrWriteFailed ? uint32_t(kDCLErrSaved) : caught.code, caught.code);
    }
}

}  // namespace

uint32_t DCLSaveQueries(DCLContext* c, TKcStream* stream)
{
    // The loop below changes the current definition, and these two values put it back after
    // DCLCall, on failure as well.
    DCLQueryDef* before = c->current;
    uint32_t beforeIndex = c->currentIndex;
    uint16_t file = c->doc ? c->doc->CurrentFile() : 0;
    DCLQueryGroup* g = nullptr;
    for (DCLQueryGroup* at = c->groups; at && !g; at = at->next)
        if (at->fileId == file) g = at;
    uint32_t rc = DCLCall(c, [&] {
        uint64_t start = stream->Tell();
        // Holds the header's place until the member count and the directory's position are known.
        WriteBytes(c, stream, std::vector<uint8_t>(kDCLPlainHeader, 0));
        if (!g) return;
        std::vector<uint8_t> directory;
        DCLPut16(directory, g->memberCount);
        DCLPut16(directory, 0);
        directory.push_back(4);
        directory.push_back(2);
        for (uint32_t i = 0; i < g->memberCount; ++i) {
            uint32_t index = g->members[i];
            c->current = c->array[index];
            c->currentIndex = index;
            uint32_t length = WriteQuery(c, stream, index);
            DCLPut16(directory, index);
            DCLPut32(directory, length);
            DCLPutText(directory, c->current->name, kDCLSavedNameRoom);
        }
        uint64_t at = stream->Tell();
        std::vector<uint8_t> header;
        DCLPut32(header, g->memberCount);
        // The position is relative to where the save began: with a start of 100 and 300 bytes of
        // records after the 8-byte header, the directory is at 408 and the header holds 308.
        DCLPut32(header, uint32_t(at - start));
        stream->Seek(int64_t(start), kTKSeekStart);
        WriteBytes(c, stream, header);
        // Returns to the end of the records, since writing the header left the stream just after
        // it and the directory would overwrite the first definition.
        stream->Seek(int64_t(at), kTKSeekStart);
        WriteBytes(c, stream, directory);
        // Comes last, so a write that throws leaves the file not reported as saved.
        c->doc->Saved(file);
    });
    c->current = before;
    c->currentIndex = beforeIndex;
    // A file without definitions has only the header, and the call answers 1 without an error.
    return g ? rc : 1;
}
