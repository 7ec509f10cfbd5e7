// Between the files of the query-definition engine: allocation in the context's pool, the
// failure protocol of the DCL calls, the arrays rebuilt from their lists, and field lookups.
#pragma once

#include "query/dcl.h"

#include "framework/kernel/tkframe.h"

#include <cstdint>
#include <string>

void* DCLAlloc(DCLContext* c, uint32_t size);  // zeroed; raises kDCLErrNoMemory
char* DCLCopyText(DCLContext* c, const char* text);
void DCLFree(void* block);

// Posts code and raises it to the DCL call.
[[noreturn]] void DCLFail(DCLContext* c, uint32_t code, uint32_t underlying = 0);

// Runs body as a DCL call: 0, or 1 with the last-error record filled from the pending error
// (a raised code that was not posted is posted first).
template <typename Body>
uint32_t DCLCall(DCLContext* c, Body&& body)
{
    TKCaught caught = TKCatch(body);
    if (!caught) return 0;
    if (caught.code == kTKErrOutOfMemory)
        DCLPostError(c, kDCLErrNoMemory, 0, caught.code);
    else if (!c->pending.code)
        DCLPostError(c, caught.code, 0, 0);
    DCLSetLastError(c, 0, 0, 0);
    return 1;
}

DCLQueryDef* DCLCurrent(DCLContext* c);  // raises kDCLErrNoQuery when none
void DCLRebuildQueries(DCLContext* c);
void DCLRebuildFields(DCLContext* c, DCLQueryDef* q);
uint32_t DCLFieldIndex(DCLQueryDef* q, const DCLFieldEntry* field);  // raises kDCLErrFailed
DCLFieldEntry* DCLFieldByHandle(DCLQueryDef* q, uint32_t handle);  // null when none
uint32_t DCLNameHash(const char* name);
bool DCLSameName(const char* a, const char* b);  // equal ignoring the case of ASCII letters
void DCLDeleteQuery(DCLContext* c, DCLQueryDef* q);
// The open modify extract's request and what it holds freed; dropped (its kept records let go)
// when it is q's, or with q null whoever's it is.
void DCLFreeModify(DCLContext* c);
void DCLDropModify(DCLContext* c, const DCLQueryDef* q);
void DCLFreeTable(DCLTableEntry* t);
void DCLRefreshViews(DCLContext* c, DCLQueryDef* q);

// The field name the engine binds: the full name in the field's own form, or in form 4 for
// qualifications 1 and 2 when asked (tableQualified); raises kDCLErrTextRoom. A computed field's
// is its formula text, table-qualified for qualifications 7 and 8.
void DCLFullName(DCLContext* c, DCLFieldEntry* f, uint32_t qualification, char* buffer, uint32_t size);
// A computed field's formula text from its block, in form 0 (plain, which also becomes its name
// when it differs) or 4 (table-qualified); raises kDCLErrCompile or kDCLErrTextRoom.
void DCLComputedText(DCLContext* c, DCLFieldEntry* f, uint32_t mode, char* buffer, uint32_t size);
// Where compiled text is relative to: the output's first cell, else the current cell.
CMCellAddr DCLBaseAddress(DCLContext* c);
// Text compiled into a new block of kFMCodeBuffer bytes; raises kDCLErrCompile with the
// compiler's code.
FMCode* DCLCompileBlock(DCLContext* c, const char* text);
void DCLReleaseBlock(DCLQueryDef* q, FMCode* block);  // what its references hold, and the block
// The output's headings read back into the aliases before the fields change.
void DCLBringOutputIn(DCLContext* c, DCLQueryDef* q);
// A field put into the output before another field in it, or at the end (then the current field).
void DCLPlaceField(DCLQueryDef* q, DCLFieldEntry* field, const DCLFieldEntry* before);
void DCLCheckOutputRoom(DCLContext* c, DCLQueryDef* q);  // one more output column; kDCLErrColumn255
// A field entry unlinked from its definition and freed with its texts and block; the field
// array rebuilt and the current field kept on the same field.
void DCLDeleteField(DCLContext* c, DCLQueryDef* q, DCLFieldEntry* f);
void DCLFreeField(DCLQueryDef* q, DCLFieldEntry* f);  // its texts, block and the entry
// Whether a criteria entry of the matrix compares a field of the table (table given) or the
// field itself (field given) as a field-handle operand.
bool DCLMatrixUses(DCLQueryDef* q, uint32_t matrix, const DCLTableEntry* table, const DCLFieldEntry* field);
// The computed fields' blocks compiled again from their formula texts after a load, in field
// order; the first failure stops the walk (raised), the blocks made before it stay.
void DCLRecompileComputed(DCLContext* c, DCLQueryDef* q);

// The table's reference found again from its saved texts: its range name (an external table's
// by a use of the name), else its range text. False when neither names anything.
bool DCLResolveTable(DCLContext* c, DCLTableEntry* t);
// An external table whose range name names nothing attached again under it from the texts its
// entry keeps, and found; false when it cannot be. Only a run attaches: reading a file connects
// to no database.
bool DCLAttachExternal(DCLContext* c, DCLTableEntry* t);
// The compiled right operands of the filter and the join filter and the computed fields' code,
// compiled relative to one cell, compiled again relative to another when that lies on another
// sheet (the output moving); kDCLErrMatrix or kDCLErrCompile when one cannot be.
void DCLTranslateCompiled(DCLContext* c, DCLQueryDef* q, CMCellAddr from, CMCellAddr to);
bool DCLFindTable(DCLTableEntry* t);
bool DCLTableRange(
    const DCLTableEntry* t,
    CMRefRecord*
        out);  // a worksheet table's range  // as DCLResolveTable, into the record t->reference points at
// The range text of a worksheet table without a range name, kept as its table text.
void DCLKeepRangeText(DCLTableEntry* t);

// A reference that stands for an external table (a range name of an external database).
inline bool DCLIsExternal(const CMRefRecord* reference)
{
    const CMRefRecord* target = CMRefDeref(reference);
    return target && CMRefKind(target) == kCMRefAnalysisName;
}

inline bool DCLOverlap(const CMRefRecord& a, const CMRefRecord& b)
{
    return CMAddrSheet(a.first) <= CMAddrSheet(b.last) && CMAddrSheet(b.first) <= CMAddrSheet(a.last) &&
           CMAddrColumn(a.first) <= CMAddrColumn(b.last) && CMAddrColumn(b.first) <= CMAddrColumn(a.last) &&
           CMAddrRow(a.first) <= CMAddrRow(b.last) && CMAddrRow(b.first) <= CMAddrRow(a.last);
}

void DCLJoinGroup(DCLContext* c, DCLQueryDef* q, uint16_t file);
void DCLLeaveGroup(DCLContext* c, uint32_t index, uint16_t file);

// The input tables made ready for the engine: an external table whose range name lost it, as
// after a reopening, attached again; raises kDCLErrExternal.
void DCLResolveInputs(DCLContext* c, DCLQueryDef* q);
// The collection's steps behind the engine's callback: a value appended to the current
// definition's list unless the last one equals it (*goOn 0 once the list is full), and a copy
// of a text kept as its sample text (*goOn 0: one is enough). Raise kDCLErrNoMemory.
void DCLAppendValue(DCLContext* c, const char* text, uint32_t* goOn);
void DCLKeepSample(DCLContext* c, const char* text, uint32_t* goOn);
void DCLClearValues(DCLQueryDef* q);  // the value list and the sample text freed
// A heading cell's text: a label's or a string's, a number's in its cell's format (the default
// format as the general one, date and time forms as they are), else empty.
std::string DCLHeadingText(CMCellAddr a);

// CILCoreCallBack in the engine's form (its status word).
uint32_t DCLFieldCallback(void* context, uint32_t request, uintptr_t a, uintptr_t b, uintptr_t out);
