// What the file-layer tests share: a kernel with its code pages and quiet reports, framework
// objects owned by a test, records built byte by byte and memory streams read back.
#pragma once

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Gives tests framework objects with automatic release, little-endian record bytes to load, and
// the bytes a stream holds after a save. Make creates an object whose Owned pointer deletes it
// through this deleter, as a TKcObject. Record output goes into a stream with FillStream and comes
// back with StreamBytes. KernelTest starts the memory manager and code pages around each test, so
// objects made in a test must be gone before its TearDown.
struct ObjectDeleter {
    void operator()(TKcObject* o) const { delete o; }
};
template <typename T>
using Owned = std::unique_ptr<T, ObjectDeleter>;

// Adds a trailing 0 to the arguments given, so T needs a constructor whose last parameter accepts
// it.
template <typename T, typename... Args>
Owned<T> Make(Args... args)
{
    return Owned<T>(new (kTKAllocUnmanaged, kTKGeneralPool) T(args..., 0));
}

inline std::string Word(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
inline std::string Half(uint16_t v) { return {char(v), char(v >> 8)}; }
// The size field counts the payload alone and has 16 bits, so a payload may hold at most 65535
// bytes. Record(300, "ab") gives 2C 01 02 00 61 62.
inline std::string Record(uint16_t tag, const std::string& payload)
{
    return Half(tag) + Half(uint16_t(payload.size())) + payload;
}

// The code a body raised, or 0.
template <typename Body>
uint32_t Raised(Body&& body)
{
    TKCaught caught = TKCatch(body);
    return caught ? caught.code : 0;
}

inline std::string StreamBytes(TKcMemoryStream* stream)
{
    std::string out(stream->Size(), '\0');
    stream->Seek(0, kTKSeekStart);
    uint32_t got = 0;
    stream->Read(out.data(), uint32_t(out.size()), &got);
    return out;
}

// Ends at position 0, so the next read starts with the first byte written.
inline void FillStream(TKcMemoryStream* stream, const std::string& bytes)
{
    stream->Rewind();
    stream->Reset();
    stream->Write(bytes.data(), uint32_t(bytes.size()));
    stream->Seek(0, kTKSeekStart);
}

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        quiet_ = TKSetErrorReportHook(TKQuietReportHook);
    }
    void TearDown() override
    {
        TKSetErrorReportHook(quiet_);
        TKMMTerm();
    }

private:
    TKErrorReportHook quiet_ = nullptr;
};
