// Archives: objects saved and loaded as tagged records {16-bit tag, 16-bit length,
// payload}, little-endian, one after another through a stream. Records are begun and
// ended one at a time; the record's owner writes and reads its payload at the cursor.
// Input is checked: a record that runs past the data, a payload longer than a record can
// be, or reading past the record's end is refused with kTKErrReadFailed; an unexpected tag with
// kTKErrTruncateFailed. User-interface thread only.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkstream.h"

#include <cstdint>

// Tags the kernel writes.
enum : uint16_t {
    kTKTagPersistHeader = 256,  // the object's number (32 bits)
    kTKTagBlockPiece = 269,  // one piece of a block
    kTKTagChunkLengths = 773,  // chunk lengths of a chunked memory stream (32 bits each)
};

inline constexpr uint32_t kTKArchiveBlockSize = 4096;
inline constexpr uint32_t kTKArchivePieceSize = 2048;  // the largest payload of any record
inline constexpr uint32_t kTKArchiveRecordHead = 4;
inline constexpr uint32_t kTKArchiveBufferSize =
    kTKArchiveBlockSize + kTKArchiveRecordHead + kTKArchivePieceSize;

enum : uint8_t { kTKArchiveReading = 1, kTKArchiveWriting = 2 };
enum : uint32_t { kTKArchiveConvertTexts = 0x01 };  // texts are stored in QMBCS of the file's group

// The payload cipher of protected files: transforms a payload in place.
class TKArchiveCipher {
public:
    virtual ~TKArchiveCipher() = default;
    virtual void Encipher(uint8_t* payload, uint16_t length) = 0;  // before a record is appended
    virtual void Decipher(uint8_t* payload, uint16_t length) = 0;  // after a record is read
};

class TKcArchive : public TKcObject {
public:
    TKcObject* GetNamedObject() override { return this; }

    // Opens on a stream for reading or writing; the positions start again.
    virtual void Open(TKcStream* on, uint8_t mode) = 0;
    virtual void Close() = 0;  // a writing archive writes what its buffer still holds
    // Whether a next record follows, with its tag and length (either may be null).
    virtual bool Peek(uint16_t* tag, uint16_t* length) = 0;
    // Writing: starts a record of the tag. Reading: takes the next record, which must have
    // the tag. The cursor stands at the payload.
    virtual void BeginRecord(uint16_t tag) = 0;
    virtual void EndRecord() = 0;
    virtual uint32_t PieceSize() = 0;
    // The zero-terminated text at the cursor into buffer (size bytes, always terminated);
    // the cursor moves past it. The base copies it as it stands (TKArchiveGetText).
    virtual void ReadText(char* buffer, uint32_t size);

    uint8_t* cursor = nullptr;  // in the open record's payload
    uint8_t* recordEnd = nullptr;  // the payload's end (reading) or its limit (writing)
    uint16_t tag = 0;  // of the open record
    uint32_t flags = 0;
    uint8_t mode = 0;
    uint8_t group = 1;  // the QMBCS group of the file's texts
    TKcStream* stream = nullptr;
    TKArchiveCipher* cipher = nullptr;  // not owned
    uint64_t progress = 0;  // bytes moved through the stream in whole blocks and at the end

protected:
    TKcArchive() : TKcObject(kTKModeBase) {}
};

// The archive over a buffer of 6148 bytes: whole blocks of 4096 bytes go to the stream,
// and the reader never splits a record.
class TKcStreamArchive : public TKcArchive {
public:
    explicit TKcStreamArchive(uint16_t mode);
    ~TKcStreamArchive() override;  // frees the buffer (a writer must Close first)

    void Open(TKcStream* on, uint8_t mode) override;
    void Close() override;
    bool Peek(uint16_t* tag, uint16_t* length) override;
    void BeginRecord(uint16_t tag) override;
    void EndRecord() override;
    uint32_t PieceSize() override { return kTKArchivePieceSize; }
    void ReadText(char* buffer, uint32_t size) override;  // converts when texts are stored converted

    uint8_t* buffer;
    uint32_t readPos = 0;  // reading: the next record; writing: unused
    uint32_t writePos = 0;  // reading: the end of the data held; writing: the open record
    bool atEnd = false;  // reading: the stream has nothing more
    bool open = false;  // a record is open
};

// Writes tag and length in front of the payload at the write position and moves past the
// record; whole blocks go to the stream.
void TKArchiveAppendRecord(TKcStreamArchive* archive, uint16_t tag, uint16_t length);
inline uint32_t TKArchivePieceSize(TKcArchive* archive) { return archive->PieceSize(); }

// Copies count bytes at the cursor and advances it; past the record's limit: kTKErrWriteFailed.
void TKArchivePutBytes(TKcArchive* archive, const void* data, uint32_t count);
// Copies count bytes from the cursor and advances it; past the record's end: kTKErrReadFailed.
void TKMemStreamRead(TKcArchive* archive, void* buffer, uint32_t count);
// 32-bit little-endian words at the cursor.
void TKArchivePutWord(TKcArchive* archive, uint32_t word);
uint32_t TKArchiveGetWord(TKcArchive* archive);

// A block in pieces of tag 269 of the piece size: length / size + 1 pieces, the last one
// holding length mod size bytes (empty when it divides). Returns the pieces written.
uint32_t TKArchiveWriteBlock(TKcArchive* archive, const void* data, uint32_t length);
// Reads such a block of length bytes into buffer; returns the pieces read.
uint32_t TKArchiveReadBlock(TKcArchive* archive, void* buffer, uint32_t length);
// Reads one piece of a block: a record of tag 269 whose payload is at least count bytes.
void TKArchiveReadPiece(TKcArchive* archive, void* buffer, uint32_t count);

// The text at the cursor as it stands, into buffer (size bytes; a longer text is cut at a
// character and terminated); the cursor moves past the stored text.
void TKArchiveGetText(TKcArchive* archive, char* buffer, uint32_t size);
// Copies the zero-terminated text at *cursor (which must end before end) into buffer of
// size bytes, terminator included, and advances *cursor past it; returns the end of the
// copy, or null when the text has no terminator before end or does not fit.
char* TKCopyTextAtCursor(const uint8_t** cursor, const uint8_t* end, char* buffer, uint32_t size);
