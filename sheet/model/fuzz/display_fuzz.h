// What the display database fuzzers share: the kernel and one display database, made once per
// fuzzing process, and an input's bytes after its first as an archive to read.
#pragma once

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/sheetmodel.h"

#include <cstddef>
#include <cstdint>

inline SHcCADB* StartDisplayFuzz()
{
    static SHcCADB* cadb = nullptr;
    if (cadb) return cadb;
    TKMMInit();
    TKSetUpCodePages(1, 0, "", 1252, "");
    TKSetErrorReportHook(TKQuietReportHook);
    W32SetTextBackend(W32TextBackend::FixedMetric);
    cadb = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
    cadb->InitForOwner(nullptr);
    return cadb;
}

// Calls load with an archive reading data[1..size); the first byte is the input's choices.
template <typename F>
void ReadDisplayFuzzInput(const uint8_t* data, size_t size, F&& load)
{
    auto* stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
    auto* archive = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0);
    stream->Write(data + 1, uint32_t(size - 1));
    stream->Seek(0, 0);
    archive->Open(stream, kTKArchiveReading);
    load(archive);
    delete archive;
    delete stream;
}
