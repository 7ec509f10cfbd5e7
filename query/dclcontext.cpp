// The query-definition context: its pool, the pending error and the last-error record that every
// DCL call fills when it fails, and the readers of that record.
#include "query/dcl_internal.h"
#include "query/dqa.h"

#include "core/dbase/dqc/dqc.h"
#include "framework/kernel/tkreport.h"

#include <cstring>

namespace {

// Makes one pool per context, with the context itself inside it, and carries errors from where
// they arise to the caller. DCLFail posts a pending error and throws; DCLCall catches it and has
// DCLSetLastError copy it into the last-error record. DQAStatusCode then turns that record and the
// call's answer into one code and clears what it used, and DQACheck throws or reports the result.
// The name hash and comparison at the end follow one case rule and must change together.
constexpr uint32_t kSignature = 0x11081989;
constexpr uint32_t kVersion = 10;

}  // namespace

void* DCLAlloc(DCLContext* c, uint32_t size)
{
    void* block = nullptr;
    // A request for 0 bytes becomes 1, so an empty request still gets a block. Whether the pool
    // raises or returns null, the caller sees kDCLErrNoMemory.
    if (TKCaught caught = TKCatch([&] { block = TKMemAlloc(c->pool, size ? size : 1, kTKMemZeroFill, 0); }))
        DCLFail(c, kDCLErrNoMemory, caught.code);
    if (!block) DCLFail(c, kDCLErrNoMemory, kTKErrOutOfMemory);
    return block;
}

char* DCLCopyText(DCLContext* c, const char* text)
{
    size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(DCLAlloc(c, uint32_t(n + 1)));
    // The terminator is not copied: the block has n + 1 zeroed bytes, so the last one already ends
    // the text.
    std::memcpy(copy, text, n);
    return copy;
}

void DCLFree(void* block) { TKMemFree(block); }

void DCLFail(DCLContext* c, uint32_t code, uint32_t underlying)
{
    // Posted before the throw, because the thrown code alone would lose the underlying one.
    DCLPostError(c, code, 0, underlying);
    TKThrow(code);
}

DCLContext* DCLCreateContext(uint32_t toolWord, DCLDocIface* doc)
{
    TKPoolId pool = TKPoolCreate(0, 0, "DQADCLCILHeap", 0);
    if (!pool) return nullptr;
    DCLContext* c = nullptr;
    // What was caught is dropped on purpose; a null c tells the failure, and the pool is destroyed
    // so that nothing is left behind.
    TKCatch([&] { c = static_cast<DCLContext*>(TKMemAlloc(pool, sizeof(DCLContext), kTKMemZeroFill, 0)); });
    if (!c) {
        TKPoolDestroy(pool);
        return nullptr;
    }
    c->pool = pool;
    c->toolWord = toolWord;
    c->doc = doc;
    c->signature = kSignature;
    c->version = kVersion;
    return c;
}

void DCLFreeContext(DCLContext* c)
{
    if (!c) return;
    // The open modify extract goes first, while the definitions its records refer to still exist.
    DCLDropModify(c, nullptr);
    while (c->list) DCLDeleteQuery(c, c->list);
    // The context lives in this pool, so c is gone after this line.
    TKPoolDestroy(c->pool);
}

void DCLFreeModify(DCLContext* c)
{
    for (void* p : {static_cast<void*>(c->modifyRequest), static_cast<void*>(c->modifyCriteria),
                    static_cast<void*>(c->modifyInputs), static_cast<void*>(c->modifyOutput)})
        DCLFree(p);
    // A null modifyRequest is how DCLDropModify knows that no extract is open, so the pointers are
    // cleared along with the blocks.
    c->modifyRequest = nullptr;
    c->modifyCriteria = nullptr;
    c->modifyInputs = nullptr;
    c->modifyOutput = nullptr;
    c->modifyQuery = nullptr;
}

void DCLDropModify(DCLContext* c, const DCLQueryDef* q)
{
    if (!c->modifyRequest || (q && c->modifyQuery != q)) return;
    // The cancel needs the request, so it comes before the blocks are freed.
    DBQueryModifyCancel(c->modifyRequest);
    DCLFreeModify(c);
}

void DCLPostError(DCLContext* c, uint32_t code, uint32_t second, uint32_t underlying)
{
    // Code 0 clears the pending error, whatever the other two arguments hold.
    c->pending = code ? DCLPending{code, second, underlying} : DCLPending{};
}

void DCLSetLastError(DCLContext* c, uint8_t kind, uint32_t second, uint32_t code)
{
    DCLLastError& e = c->lastError;
    // The record is emptied first, so either the explicit or the engine fields are filled, not a
    // mix with an earlier failure. A code of 0 means the pending error is to be taken.
    e = {};
    if (code) {
        e.kind = kind;
        e.code = e.explicitCode = code;
        e.second = e.explicitSecond = second;
        return;
    }
    e.kind = c->pending.code >= 0xE100 ? 1 : 0;
    e.code = e.engineCode = c->pending.code;
    e.second = e.engineSecond = c->pending.second;
    e.underlying = c->pending.underlying;
}

uint32_t DCLGetLastError(DCLContext* c, DCLLastError** out)
{
    *out = &c->lastError;
    return 0;
}

uint32_t DQAStatusCode(DCLContext* c, uint32_t rc)
{
    if (!rc) return 0;
    uint32_t code = rc;
    // A context that could not be made holds no last error: the call's answer stands.
    if (c) {
        // The most specific code wins: the underlying one, then the engine's, then the explicit
        // one, then rc. With rc 1 and just an engine code recorded, the engine code is returned.
        DCLLastError& e = c->lastError;
        // After the end of data the call's own answer stands.
        if (e.kind != 2)
            code = e.underlying     ? e.underlying
                   : e.engineCode   ? e.engineCode
                   : e.explicitCode ? e.explicitCode
                                    : rc;
        // The codes are used up here, so a later failure that records nothing is not reported with
        // this one's code.
        e.kind = 0;
        e.underlying = e.engineCode = e.explicitCode = 0;
    }
    // 1 is the plain failure answer of a DCL call and no code of its own, so it becomes
    // kDCLErrFailed, as does -1.
    if (code == 1 || code == 0xFFFFFFFF) code = kDCLErrFailed;
    return code;
}

void DQACheck(DCLContext* c, uint32_t rc)
{
    uint32_t code = DQAStatusCode(c, rc);
    if (code == 4096) code = kDCLErrFailed;
    // The driver layer has shown its own message for a table it could not open.
    if (code == kDQAErrDriverShown) TKThrow(code);
    if (code) TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
}

uint32_t DCLNameHash(const char* name)
{
    uint32_t hash = 0;
    // Names are compared ignoring the case of ASCII letters, so their hash is too.
    for (const char* p = name; *p; ++p) hash += uint8_t(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
    return hash;
}

bool DCLSameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        char x = *a >= 'a' && *a <= 'z' ? char(*a - 32) : *a;
        char y = *b >= 'a' && *b <= 'z' ? char(*b - 32) : *b;
        if (x != y) return false;
    }
    // The loop ends with the shorter name, so both must end here: "Tax" against "Taxes" compares
    // the terminator with "e" and is false.
    return *a == *b;
}

DCLQueryDef* DCLCurrent(DCLContext* c)
{
    if (!c->current) DCLFail(c, kDCLErrNoQuery);
    return c->current;
}

void DCLRefreshViews(DCLContext* c, DCLQueryDef* q)
{
    if (q->output && c->doc) c->doc->RefreshViews(q->output->fileId, 1);
}
