// Helpers of the stream and archive tests: framework objects owned by a test, records built
// byte by byte, and archives over memory streams read back and refilled.
#pragma once

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"

#include <memory>
#include <string>

struct Deleter {
    void operator()(TKcObject* o) const { delete o; }
};
template <typename T>
using Owned = std::unique_ptr<T, Deleter>;

inline std::string Word(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
inline std::string Half(uint16_t v) { return {char(v), char(v >> 8)}; }
// A tagged record: {16-bit tag, 16-bit length, payload}.
inline std::string Record(uint16_t tag, const std::string& payload)
{
    return Half(tag) + Half(uint16_t(payload.size())) + payload;
}

// Closes the archive and answers every byte written to its memory stream.
inline std::string CloseAndReadBack(TKcStreamArchive* archive, TKcMemoryStream* stream)
{
    archive->Close();
    std::string out(stream->Size(), '\0');
    stream->Seek(0, kTKSeekStart);
    uint32_t got = 0;
    stream->Read(out.data(), uint32_t(out.size()), &got);
    return out;
}

// Puts bytes into the memory stream and opens the archive on them for reading.
inline void OpenForReading(TKcStreamArchive* archive, TKcMemoryStream* stream, const std::string& bytes)
{
    stream->Rewind();
    stream->Reset();
    stream->Write(bytes.data(), uint32_t(bytes.size()));
    stream->Seek(0, kTKSeekStart);
    archive->Open(stream, kTKArchiveReading);
}
