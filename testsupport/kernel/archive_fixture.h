// A memory archive for the engine's save and load tests: objects written into a memory stream
// through the kernel's stream archive and read back from its bytes.
#pragma once

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"

#include <functional>
#include <string>

class MemoryArchive {
public:
    MemoryArchive()
        : stream_(new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0)),
          archive_(new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0))
    {
    }
    ~MemoryArchive()
    {
        TKLoadMapFree(&map_);
        delete archive_;
        delete stream_;
    }
    MemoryArchive(const MemoryArchive&) = delete;
    MemoryArchive& operator=(const MemoryArchive&) = delete;

    // The bytes of what write saves (flags of the archive record).
    std::string Write(uint32_t flags, const std::function<void(TKArchiveRecord*)>& write)
    {
        stream_->Rewind();
        stream_->Reset();
        archive_->Open(stream_, kTKArchiveWriting);
        TKArchiveRecord record{flags, 1, nullptr, archive_, &numbers_, &map_};
        write(&record);
        archive_->Close();
        std::string out(stream_->Size(), '\0');
        stream_->Seek(0, kTKSeekStart);
        uint32_t got = 0;
        stream_->Read(out.data(), uint32_t(out.size()), &got);
        return out;
    }
    // Reads the bytes back through read; the load's fix-ups are completed at the end. A load
    // that fails lets go of what its map holds before the error passes on.
    void Read(const std::string& bytes, uint32_t flags, const std::function<void(TKArchiveRecord*)>& read)
    {
        stream_->Rewind();
        stream_->Reset();
        stream_->Write(bytes.data(), uint32_t(bytes.size()));
        stream_->Seek(0, kTKSeekStart);
        archive_->Open(stream_, kTKArchiveReading);
        TKArchiveRecord record{flags, 2, archive_, nullptr, &numbers_, &map_};
        if (const TKCaught failed = TKCatch([&] { read(&record); })) {
            TKLoadMapFree(&map_);
            archive_->Close();
            TKThrow(failed.code);
        }
        TKResolveLoadFixups(&map_);
        map_ = TKLoadMap{};
        archive_->Close();
    }

private:
    TKcMemoryStream* stream_;
    TKcStreamArchive* archive_;
    TKObjectNumbers numbers_;
    TKLoadMap map_;
};
