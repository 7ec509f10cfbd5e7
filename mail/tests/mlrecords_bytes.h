// Routing records written into bytes and read back from bytes, through the kernel's stream
// archive over a memory stream (the records' tests and the reader's fuzz target).
#pragma once

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "mail/mlslip.h"

#include <functional>
#include <memory>
#include <string>

// The bytes that write puts into an archive.
inline std::string MLRecordBytes(const std::function<void(TKcArchive*)>& write)
{
    TKcMemoryStream stream(0);
    TKcStreamArchive archive(0);
    archive.Open(&stream, kTKArchiveWriting);
    write(&archive);
    archive.Close();
    std::string out(stream.Size(), '\0');
    stream.Seek(0, kTKSeekStart);
    uint32_t got = 0;
    stream.Read(out.data(), uint32_t(out.size()), &got);
    return out;
}

// Reads the routing state and, for mode 1, the slip from bytes; the code raised, or 0.
inline uint32_t MLReadRecords(const std::string& bytes, MailRoutingState* state,
                              std::unique_ptr<MailSlip>* slip)
{
    TKcMemoryStream stream(0);
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, kTKSeekStart);
    TKcStreamArchive archive(0);
    TKCaught caught = TKCatch([&] {
        archive.Open(&stream, kTKArchiveReading);
        *state = MLLoadRoutingState(&archive);
        if (state->mode == 1) *slip = MLLoadSlip(&archive);
    });
    return caught ? caught.code : 0;
}
