// String objects: kinds, flags, buffers, copying out and logging.
#include "framework/kernel/tkstring_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

// TKStringKindOf indexes this table by kind, so the rows of TK_STRING_KINDS must stay in the order
// of the kind values.
const TKStringKindInfo kKinds[] = {
#define TK_STRING_KIND_ROW(kind, codePage, serviceCode, terminator) {codePage, serviceCode, terminator},
    TK_STRING_KINDS(TK_STRING_KIND_ROW)
#undef TK_STRING_KIND_ROW
};

// Own buffers are undoable allocations in mode 8192 and plain ones otherwise: a mode that
// ties blocks to a frame would free a buffer that the string still shows.
uint16_t AllocationKind(const TKcString* string)
{
    return TKStringLogs(string) ? kTKCleanupUndo : uint16_t(kTKCleanupKeep);
}

// Without a buffer there is no text either.
void DropBuffer(TKcString* string)
{
    TKStringSetBuffer(string, nullptr, 0);
    TKStringSetLength(string, 0);
}

// Run by the destructors of strings that can own a buffer. Without the growable flag the buffer is
// borrowed and is left to its owner.
void ReleaseOwn(TKcString* string)
{
    if (!(string->bufferFlags & kTKStringGrowable)) return;
    TKStringFreeOwn(string, string->buffer);
    string->buffer = nullptr;
    string->capacity = 0;
    string->length = 0;
}

void SetFlags(TKcString* string, uint8_t flags)
{
    if (TKStringLogs(string)) TKUndoSaveByte(&string->bufferFlags, kTKUndoMode);
    string->bufferFlags = flags;
}

}  // namespace

// A kind beyond the last one reads row 0, so the lookup stays inside the table.
const TKStringKindInfo& TKStringKindOf(uint8_t kind) { return kKinds[kind <= kTKKindBytes ? kind : 0]; }

bool TKStringLogs(const TKcString* string) { return string->mode == kTKStringUndoable; }

// This and the other setters save the old value before storing the new one. Code that changes a
// live undoable string should go through them, or undo cannot restore the field.
void TKStringSetLength(TKcString* string, uint32_t length)
{
    if (TKStringLogs(string)) TKUndoSaveLong(&string->length, kTKUndoMode);
    string->length = length;
}

void TKStringSetKind(TKcString* string, uint8_t kind)
{
    if (TKStringLogs(string)) TKUndoSaveByte(&string->kind, kTKUndoMode);
    string->kind = kind;
}

// Buffer and capacity are saved together, since undo must bring back a matching pair. The previous
// buffer is not freed here; callers keep its pointer and free it afterwards.
void TKStringSetBuffer(TKcString* string, char* buffer, uint32_t capacity)
{
    if (TKStringLogs(string)) {
        TKUndoSaveWord(&string->buffer, kTKUndoMode);
        TKUndoSaveLong(&string->capacity, kTKUndoMode);
    }
    string->buffer = buffer;
    string->capacity = capacity;
}

// Must be called before the bytes are overwritten. The range is clamped to the buffer: with
// capacity 10, from 8 and bytes 5, two bytes are saved. An attached resource text has capacity 0,
// so nothing is saved for it.
void TKStringLogText(TKcString* string, uint32_t from, uint32_t bytes)
{
    if (!TKStringLogs(string) || !string->buffer || from >= string->capacity) return;
    if (bytes > string->capacity - from) bytes = string->capacity - from;
    if (bytes) TKUndoSaveBlock(string->buffer + from, bytes, true);
}

void TKStringFreeOwn(TKcString* string, char* block)
{
    // Once the string services have ended, the pool has been destroyed along with its blocks, so a
    // string that dies later must not free its own again.
    if (!block || TKStringPoolGone()) return;
    TKUndoFree(block, TKStringLogs(string) ? kTKUndoMode : 0);
}

// Overwrites the last bytes that the length covers, so the length must already include the
// terminator and lie within the buffer.
void TKStringTerminate(TKcString* string)
{
    uint32_t term = TKStringTerm(string->kind);
    if (string->length < term) return;
    TKStringLogText(string, string->length - term, term);
    memset(string->buffer + string->length - term, 0, term);
}

// A new string has no kind and compares exactly, with case, accents and width all counting. The
// growable flag decides whether the buffer counts as the string's own.
TKcString::TKcString(char* buffer_, uint32_t capacity_, bool growable, uint16_t mode_)
    : mode(mode_),
      capacity(capacity_),
      buffer(buffer_),
      kind(kTKKindNone),
      length(0),
      options(kTKCompareCase | kTKCompareAccents | kTKCompareWidth),
      bufferFlags(growable ? kTKStringGrowable | kTKStringFlagSet : 0)
{
}

// The base class frees nothing; derived classes release what they hold in their own destructors,
// which run before this one.
TKcString::~TKcString()
{
    buffer = nullptr;
    capacity = 0;
}

TKcDynString::TKcDynString(uint16_t mode_) : TKcString(nullptr, 0, true, mode_) {}

TKcDynString::TKcDynString(uint32_t id, uint16_t mode_) : TKcString(nullptr, 0, true, mode_)
{
    TKStringSetFromRes(this, id);
}

TKcDynString::TKcDynString(const TKcString& other, uint16_t mode_) : TKcString(nullptr, 0, true, mode_)
{
    TKStringAssign(this, &other);
}

// A growable string frees its buffer when it is destroyed, also while an error unwinds past
// it, so its lifetime need not nest with the frames around it. The fields of a dying string
// are not logged (undo must not write into it); the free itself is.
TKcDynString::~TKcDynString() { ReleaseOwn(this); }

TKcHeapString::TKcHeapString(uint16_t mode_) : TKcString(nullptr, 0, true, mode_) {}

TKcHeapString::~TKcHeapString() { ReleaseOwn(this); }

TKcResString::TKcResString(uint32_t id) : TKcString(nullptr, 0, false, 0) { TKStringAttachRes(this, id); }

TKcResString::~TKcResString()
{
    // The flag tells a text that came from TKLoadString, which has to be given back, from no text
    // at all.
    if ((resFlags & kTKResStringLoaded) && buffer) TKResourceRelease(buffer);
}

// Returns zero-filled memory and runs no constructor. Type 16 is replaced by kTKCleanupKeep; other
// values go to the allocator as they are.
void* TKStringNew(size_t size, uint16_t type, uint32_t pool)
{
    return TKMemAlloc(pool, uint32_t(size), kTKMemZeroFill, type == 16 ? uint16_t(kTKCleanupKeep) : type);
}

void TKStringDtor(TKcString* string, uint32_t flags)
{
    string->~TKcString();
    if (flags & 1) TKStringDelete(string);
}

// The sense is inverted: 0 sets the bit and makes case count, while any other value clears it and
// case is ignored. The next two functions work the same way for accents and width.
void TKStringCompareOption1(TKcString* string, int flag)
{
    string->options = flag == 0 ? string->options | kTKCompareCase : string->options & ~kTKCompareCase;
}

void TKStringCompareOption2(TKcString* string, int flag)
{
    string->options = flag == 0 ? string->options | kTKCompareAccents : string->options & ~kTKCompareAccents;
}

void TKStringCompareOption4(TKcString* string, int flag)
{
    string->options = flag == 0 ? string->options | kTKCompareWidth : string->options & ~kTKCompareWidth;
}

// A change of ownership always loses the current text; asking for the state the string is already
// in keeps it.
void TKStringSetGrowable(TKcString* string, int growable)
{
    bool own = string->bufferFlags & kTKStringGrowable;
    if (growable && !own) {
        DropBuffer(string);
    } else if (!growable && own) {
        // DropBuffer clears the field, so the pointer is kept aside to be freed afterwards.
        char* old = string->buffer;
        DropBuffer(string);
        TKStringFreeOwn(string, old);
    }
    if (growable)
        SetFlags(string, string->bufferFlags | kTKStringGrowable | kTKStringFlagSet);
    else
        SetFlags(string, string->bufferFlags & ~kTKStringGrowable);
}

void TKStringFreeBuffer(TKcString* string)
{
    if (!(string->bufferFlags & kTKStringGrowable) || !string->buffer) return;
    char* old = string->buffer;
    DropBuffer(string);
    TKStringFreeOwn(string, old);
}

TKcString* TKStringSetCodePageFlag(TKcString* string, int flag)
{
    SetFlags(string, flag ? string->bufferFlags | kTKStringFlagSet : string->bufferFlags & ~kTKStringFlagSet);
    return string;
}

TKcString* TKStringAttachText(TKcString* string, const char* text, uint32_t length, uint8_t kind,
                              uint32_t codePage)
{
    // Comes before the flag is cleared, because TKStringFreeBuffer frees only while the string is
    // still marked growable.
    TKStringFreeBuffer(string);
    SetFlags(string, string->bufferFlags & ~kTKStringGrowable);
    string->codePage = codePage;
    TKStringSetCodePageFlag(string, codePage != 0);
    // The text is borrowed, so the caller must keep it alive as long as the string shows it. Its
    // length becomes the capacity, and since the string cannot grow, a longer text set later is
    // cut to it.
    TKStringSetBuffer(string, const_cast<char*>(text), length);
    TKStringSetLength(string, length);
    TKStringSetKind(string, kind);
    return string;
}

void* TKMemZero(size_t count, void* address)
{
    if (count) memset(address, 0, count);
    return address;
}

// Here kind is the cleanup kind of the new block, not a text kind. The copy includes the
// terminator when the length counts one, and an empty string gives null.
char* TKStringCopyOut(const TKcString* string, uint16_t kind)
{
    if (string->length == 0) return nullptr;
    auto* copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, string->length, 0, kind));
    if (copy) memcpy(copy, string->buffer, string->length);
    return copy;
}

bool TKStringReserve(TKcString* string, uint32_t n)
{
    // A fixed buffer that is large enough also succeeds; false means only that a fixed one is too
    // small.
    if (string->capacity >= n) return true;
    if (!(string->bufferFlags & kTKStringGrowable)) return false;
    // The new buffer is taken first, so running out of memory leaves the string as it was.
    auto* grown = static_cast<char*>(TKMemAlloc(TKStringPool(), n, 0, AllocationKind(string)));
    // Only the bytes in use are copied, so anything past the length is lost when the buffer grows.
    if (string->buffer && string->length) memcpy(grown, string->buffer, string->length);
    char* old = string->buffer;
    TKStringSetBuffer(string, grown, n);
    TKStringFreeOwn(string, old);
    return true;
}

uint32_t TKStringCharFloor(const char* text, uint32_t n, uint8_t kind)
{
    // Units are two bytes, so an odd offset is rounded down: 7 becomes 6.
    if (kind == kTKKindUnits) return n & ~1u;
    const TKCharsetRecord* record = TKStringRecordOf(kind);
    // Kinds without a character-set record can be cut at any byte.
    if (!record || n == 0) return n;
    // The character that holds byte n, the first one left out, is where the cut goes.
    return TKStrCharStart(text + n, text, TKCodePageOf(record));
}
