// The engine's own record stream read back into the store: cells through the file records'
// handler, sheet names, cells' attached entries, and the names and column occupancy through the
// engine's readers.
#include "core/cellmgr/cmsave_internal.h"

#include "core/cellmgr/cmattach.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"

#include <cstring>

namespace {

constexpr uint32_t kFullLoad = 1, kNotesToo = 2, kNamesToo = 4;
constexpr uint32_t kHead = 4;

bool IsCell(uint16_t type)
{
    switch (type) {
    case kCMSaveErr:
    case kCMSaveNA:
    case kCMSaveLabel:
    case kCMSaveShortPacked:
    case kCMSaveString:
    case kCMSavePacked:
    case kCMSaveNumber:
    case kCMSaveFormula:
        return true;
    default:
        return false;
    }
}

// One record (its bytes after kHead bytes of room): 0, or the error that ends the reading.
uint32_t Dispatch(uint16_t type, uint8_t* buffer, uint16_t length, CMLoadContext* context, uint32_t flags)
{
    const CMSaveHooks* h = CMSaveGetHooks();
    const uint8_t* bytes = buffer + kHead;
    bool names = type == 9 || (type == 10 && (flags & kFullLoad));
    if (names && ((flags & kFullLoad) || (flags & kNamesToo)))
        return h && h->nameRecord ? h->nameRecord(type, bytes, length, context) : 0;
    if (type == kCMSaveAttached && (flags & (kFullLoad | kNotesToo))) {
        std::memcpy(buffer, &type, 2);
        std::memcpy(buffer + 2, &length, 2);
        // Notes come back only when asked for; the display layer's entries with every full load.
        uint32_t kinds = kCMAttachDisplay | kCMAttachText | ((flags & kNotesToo) ? kCMAttachNote : 0);
        return CMFileAttachRecord(buffer, kHead + length, context, kinds);
    }
    if (!(flags & kFullLoad)) return 0;
    if (IsCell(type)) {
        std::memcpy(buffer, &type, 2);
        std::memcpy(buffer + 2, &length, 2);
        int32_t rc = CMFileCellRecord(buffer, kHead + length, context);
        return rc == -1 ? 0 : uint32_t(rc);  // a link read past its target has all it wants
    }
    if (type == kCMSaveColumn)
        return h && h->columnRecord
                   ? h->columnRecord(bytes, length, int16_t(context->fileNumber), context->mode)
                   : 0;
    if (type == kCMSaveSheetName)
        return CMLoadSheetName(bytes, length, int16_t(context->fileNumber), context->mode);
    return 0;
}

}  // namespace

uint32_t CMReadEngineRecords(TKcArchive* archive, CMLoadContext* context, uint32_t flags)
{
    uint32_t rc = 0;
    // The archive refuses records longer than its piece size, which the buffer holds.
    static uint8_t buffer[kHead + kTKArchivePieceSize];
    if (TKCaught caught = TKCatch([&] {
            uint16_t type, length;
            while (!rc && archive->Peek(&type, &length)) {
                if (length > kTKArchivePieceSize) {
                    rc = kCMErrBadRecord;
                    break;
                }
                archive->BeginRecord(type);
                TKMemStreamRead(archive, buffer + kHead, length);
                archive->EndRecord();
                rc = Dispatch(type, buffer, length, context, flags);
            }
        }))
        rc = caught.code;
    TKCatch([archive] { archive->Close(); });
    return rc;
}
