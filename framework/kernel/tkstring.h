// String objects: a counted, zero-terminated text in one of five character-set kinds, in a
// buffer that is either supplied by its owner (fixed: text is cut to fit, always terminated)
// or owned and grown by the string from the pool "TKcString". In mode 8192 every change is
// written to the undo log first, so a string inside an undoable object rolls back with the
// step. User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class TKcArchive;

// Character-set kinds of a string's text.
enum TKStringKind : uint8_t {
    kTKKindNone = 0,  // never set
    kTKKindInterface = 1,  // QMBCS of the user interface (code page 1)
    kTKKindWestern = 2,  // QMBCS of group 1 (code page 4)
    kTKKindSystem = 3,  // the system's code page (code page 2)
    kTKKindUnits = 4,  // 16-bit units; ends with two zero bytes
    kTKKindBytes = 5,  // plain bytes: never converted, compared byte by byte
};

inline constexpr uint16_t kTKStringUndoable = 0x2000;  // mode: log every change
inline constexpr uint8_t kTKStringGrowable = 0x02;  // buffer flags: the string owns its buffer
inline constexpr uint8_t kTKStringFlagSet = 0x01;
// Comparison options (each set: that difference counts; all set by construction).
inline constexpr uint32_t kTKCompareCase = 0x01;
inline constexpr uint32_t kTKCompareAccents = 0x02;
inline constexpr uint32_t kTKCompareWidth = 0x04;

// A string over a buffer of its owner (or its own, when growable). Destruction forgets a
// supplied buffer and frees an own one.
class TKcString {
public:
    TKcString(char* buffer, uint32_t capacity, bool growable, uint16_t mode);  // TKStringCtor
    virtual ~TKcString();
    TKcString(const TKcString&) = delete;
    TKcString& operator=(const TKcString&) = delete;

    const char* Text() const { return buffer; }

    uint16_t mode;
    uint32_t capacity;  // bytes available in the buffer
    char* buffer;
    uint8_t kind;
    uint32_t length;  // bytes of the text with its terminator; 0: never set
    uint32_t options;  // comparison options
    uint8_t bufferFlags;
    uint32_t codePage = 0;  // of an attached text; 0: the kind's own
};

// A string that owns a growable buffer from the string pool.
class TKcDynString : public TKcString {
public:
    explicit TKcDynString(uint16_t mode = 0);  // TKDynStringCtor
    TKcDynString(uint32_t id, uint16_t mode);  // TKDynStringCtorFromRes
    TKcDynString(const TKcString& other, uint16_t mode);  // TKDynStringCtorCopy
    ~TKcDynString() override;  // TKDynStringDtor
};

// A string whose own buffer outlives the string pool: destroyed after shutdown, it leaves it.
class TKcHeapString : public TKcString {
public:
    explicit TKcHeapString(uint16_t mode = 0);
    ~TKcHeapString() override;  // TKHeapStringDtor
};

// A string over a buffer of N bytes inside the object (260 for paths).
template <uint32_t N>
class TKcFixedString : public TKcString {
public:
    explicit TKcFixedString(uint16_t mode = 0) : TKcString(storage_, N, false, mode) {}

private:
    char storage_[N];
};

// A string that shows a loaded resource text without copying it.
class TKcResString : public TKcString {
public:
    explicit TKcResString(uint32_t id);  // TKResStringCtor
    ~TKcResString() override;  // TKResStringDtor
    uint8_t resFlags = 0;  // kTKResStringLoaded: the buffer is a resource text to release
};
inline constexpr uint8_t kTKResStringLoaded = 0x01;

// --- Memory ---
// Memory for a string object of size bytes (zero-filled), tied to the frame or the undo log
// by type (16: untied); the mode, 8192 for type 8192, is given to the constructor run on it.
void* TKStringNew(size_t size, uint16_t type, uint32_t pool);
void TKStringDtor(TKcString* string, uint32_t flags);  // destroys; flags bit 0 also frees the memory
void TKStringCompareOption1(TKcString* string, int flag);  // flag 0 sets option 0x01, else clears it
void TKStringCompareOption2(TKcString* string, int flag);  // option 0x02
void TKStringCompareOption4(TKcString* string, int flag);  // option 0x04
// Switching on forgets a supplied buffer; switching off frees an own one (both logged).
void TKStringSetGrowable(TKcString* string, int growable);
void TKStringFreeBuffer(TKcString* string);  // frees an own buffer (logged in mode 8192)
// Sets (flag non-zero) or clears bit 0 of the buffer flags, which marks an attached text's code
// page; answers the string.
TKcString* TKStringSetCodePageFlag(TKcString* string, int flag);
// Shows the text without copying it: an own buffer is freed and no longer owned; then the code
// page (its flag set when it is not 0), the text, its byte length and kind. The text stays the
// caller's and must outlive the string's use of it. Answers the string.
TKcString* TKStringAttachText(TKcString* string, const char* text, uint32_t length, uint8_t kind,
                              uint32_t codePage);
void* TKMemZero(size_t count, void* address);  // zeroes the bytes; answers address
// A copy of the text with its terminator in the general pool under the clean-up kind; the
// caller owns it. Null for a string that was never set.
char* TKStringCopyOut(const TKcString* string, uint16_t kind);
// Whether the buffer holds n bytes, growing an own buffer to exactly n when it does not.
bool TKStringReserve(TKcString* string, uint32_t n);

// --- Setting and changing text (lengths in bytes) ---
// Stores the bytes (terminated or not) in the kind; a fixed buffer keeps what fits, cut at a
// character and terminated.
void TKStringSetText(TKcString* string, const char* source, uint32_t length, uint8_t kind);
void TKStringAssign(TKcString* string, const TKcString* other);
void TKStringSetFromRes(TKcString* string, uint32_t id);  // the resource text, kind 1
void TKStringAttachRes(TKcResString* string, uint32_t id);  // shows the resource text itself
void TKStringSetConverted(TKcString* string, const char* source, uint32_t length, uint8_t sourceKind,
                          uint8_t targetKind);
void TKStringConvertTo(TKcString* string, uint8_t kind);
// Appends bytes of a kind (converted into the string's kind); false, with nothing written,
// when the buffer cannot hold the result.
bool TKStringAppend(TKcString* string, const char* bytes, uint32_t length, uint8_t kind);
bool TKStringAppendRes(TKcString* string, uint32_t id);
// Shortens the text to n bytes with its terminator, never splitting a character.
void TKStringTruncate(TKcString* string, uint32_t n);
void TKStringClear(TKcString* string, uint8_t kind);  // the empty text of a kind
void TKStringChangeCase(TKcString* string, int upper);
void TKStringSplitLines(TKcString* string);  // CR becomes a space, LF a 0
void TKStringJoinLines(TKcString* string, int crlf);  // interior 0s become CR LF (or spaces)

// --- Comparing: 0 equal, else negative or positive; strings of different kinds answer 1 ---
int TKStringCompare(const TKcString* a, const TKcString* b);
int TKStringCompareText(const TKcString* string, const char* text);
int TKStringCompareRes(const TKcString* string, uint32_t id);  // 0 when the text cannot be loaded
int TKStringCompareBytes(const TKcString* string, const char* bytes, uint32_t length, uint32_t options);

// --- The shared conversion buffer (valid until the next conversion; owned by the pool) ---
char* TKStringReserveConvBuffer(void* ignored, uint32_t n);  // holds at least 3n + 1 bytes
char* TKStringConvBuffer();
uint32_t TKStringConvBufferSize();
// Converts into the conversion buffer; answers the bytes of the result, terminator included.
uint32_t TKStringConvertKinds(const char* source, uint32_t length, uint8_t sourceKind, uint8_t targetKind);
uint32_t TKStrSizeInCharSet(void* ignored, const char* text, uint8_t kind);  // bytes with terminator

// --- Life of the string services ---
void TKStringServicesInit();  // the pool "TKcString"; called once at start-up
void TKStringServicesTerm();  // deletes the pool; heap strings then keep their buffers

// A text kept in code pages 1 and 2 at once (inside larger records). Copies in the general pool.
struct TKTextHolder {
    char* text;  // code page 1
    uint32_t count;  // its characters
    char* second;  // code page 2
    uint32_t secondSize;  // its bytes
    uint32_t words[2];  // cleared on every change
};
void TKTextHolderSet(TKTextHolder* holder, const char* text);  // null empties both

// --- In archives, at the cursor of the open record (answer the archive) ---
// The length and the kind as 16 bits each, then the bytes with their terminator. A text too
// long for that (64 KB or more, or more than the record holds) is written as length 0xFFFF,
// the kind and the 32-bit length, ending the record there; its bytes follow as block pieces
// and the record goes on under its tag in a new record.
TKcArchive* TKArchiveSaveString(TKcArchive* archive, TKcString* string);
// Reads what TKArchiveSaveString wrote (kind 1 converted from the file's texts when the
// archive says so); a fixed buffer keeps what fits. Always terminated. A length that runs
// past the record, an unknown kind or a long form cut short is refused with kTKErrReadFailed.
TKcArchive* TKArchiveLoadString(TKcArchive* archive, TKcString* string);
