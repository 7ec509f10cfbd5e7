// What the display components' saves and loads are given: the archive with its flags,
// version word and date, and the little-endian fields of their records at the archive's
// cursor. Reading past a record's end raises kTKErrReadFailed (the archive checks it).
#pragma once

#include "framework/kernel/tkarchive.h"

#include <cstdint>

struct TKArchiveRecord;

// Archive flags the components test.
enum : uint32_t {
    kSHArchiveClipboard = 0x02,  // a copy for the clipboard or a transfer
    kSHArchiveRangeCopy = 0x08,  // a range copy inside a document
    kSHArchiveKeepAll = 0x02000000,  // a clipboard copy that keeps everything
};

// Version words: 4100 (0x1004) the old form with 8192 rows and sizes in tenths, 4101 current.
inline constexpr uint16_t kSHVersionOld = 0x1004;
inline constexpr uint16_t kSHVersionCurrent = 0x1005;
// Date stamps switch older record layouts; what this system writes is later than every switch.
inline constexpr uint32_t kSHDateCurrent = 990101;

struct SHStream {
    TKcArchive* archive;
    uint32_t flags = 0;
    uint16_t version = kSHVersionCurrent;
    uint32_t date = kSHDateCurrent;  // the writer's date as YYMMDD
    // The save or load the records belong to, whose numbering object references use; null for
    // records written or read on their own (transfers, copies), which carry no references.
    TKArchiveRecord* record = nullptr;

    bool OldForm() const { return version < kSHVersionCurrent; }
    // Format codes are stored in the older catalogue numbering (not for keep-all copies).
    bool OldNumbering() const { return version <= kSHVersionOld && !(flags & kSHArchiveKeepAll); }
    // A clipboard copy without its keep-all flag, or a range copy: the sheet group is not saved.
    bool DropsGroup() const
    {
        return ((flags & kSHArchiveClipboard) && !(flags & kSHArchiveKeepAll)) ||
               (flags & kSHArchiveRangeCopy);
    }

    void Begin(uint16_t tag) { archive->BeginRecord(tag); }
    void End() { archive->EndRecord(); }
    bool NextIs(uint16_t tag);  // the next record has the tag
    void PutU16(uint16_t v);
    void PutU32(uint32_t v);
    void PutBytes(const void* data, uint32_t count);
    void PutDouble(double v);
    uint16_t GetU16();
    uint32_t GetU32();
    void GetBytes(void* data, uint32_t count);
    double GetDouble();
    // The zero-terminated text at the cursor into buffer (size bytes, always terminated, a
    // longer text cut); the cursor moves past the stored text.
    void GetText(char* buffer, uint32_t size);
};
