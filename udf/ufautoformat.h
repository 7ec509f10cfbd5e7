// The automatic format of formula results: the format word that a formula's operators and
// @functions imply for its result, inferred in one walk over its compiled code with a stack of
// format words beside the value stack. Data entry asks it when a formula goes into a cell of
// the general format; the engine document keeps one inference object.
#pragma once

#include "cellengine/ceautoformatctx.h"
#include "cellengine/cedoc.h"
#include "core/formula/fmcode.h"
#include "framework/kernel/tkptrarray.h"

#include <cstdint>

class UFcFmtMgr;

// Result categories of the operator tables: 0 general, 1 numbers (fixed, comma), 2 currency,
// 3 ISO currency or percent, 4 date, 5 time, 6 special, 7 scientific; 9 no result.
inline constexpr uint8_t kCEAutoNone = 9;

// One pushed format word.
class CEAutoFormatItem final : public TKcObject {
public:
    explicit CEAutoFormatItem(uint32_t word);
    uint32_t word;
};

// The inference object of a document: the stack, the document whose cells give the formats of
// references (through the worksheet tool's display services), the format manager of the
// number-format interface (null while the UDF tool's catalogue is not registered), and the
// walk's cursor.
class CEAutoFormatCtx final : public TKcPtrArrayBase {
public:
    explicit CEAutoFormatCtx(const CEDocument* document);
    ~CEAutoFormatCtx() override;  // empties the stack

    const CEDocument* document;
    UFcFmtMgr* manager;
    int16_t fileId;  // compact references are decoded relative to this file
    const FMCode* current = nullptr;
    const FMCode* previous = nullptr;
    const FMCode* next = nullptr;
    bool ended = false;
};

// A new inference object for a document's file (the caller deletes it).
CEAutoFormatCtx* CEAutoFormatCtxNew(const CEDocument* document);
// How engine documents make and free their inference objects (static); the UDF tool registers
// it with the engine.
const CEAutoFormatHooks* CEAutoFormatCtxHooks();
// The format word the compiled formula implies; 0x71 (general) when none can be inferred.
uint32_t CEAutoFormatOfFormula(CEAutoFormatCtx* context, const FMCode* code);
// The category of a format word as the operator tables count it.
uint32_t CEAutoFormatCategory(uint32_t word);
