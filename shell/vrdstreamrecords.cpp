// Header, password, end, container and window records of the record stream.
#include "shell/vrdstreamrecords.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "shell/base/vrderror.h"

#include <cstring>

namespace {

[[noreturn]] void Fail(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

void Put16(TKcArchive* a, uint16_t v)
{
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    TKArchivePutBytes(a, b, 2);
}
void Put8(TKcArchive* a, uint8_t v) { TKArchivePutBytes(a, &v, 1); }
uint16_t Get16(TKcArchive* a)
{
    uint8_t b[2];
    TKMemStreamRead(a, b, 2);
    return uint16_t(b[0] | b[1] << 8);
}
uint8_t Get8(TKcArchive* a)
{
    uint8_t b;
    TKMemStreamRead(a, &b, 1);
    return b;
}

void Clear(void* bytes, size_t size)
{
    volatile auto* p = static_cast<volatile uint8_t*>(bytes);
    while (size--) *p++ = 0;
}

}  // namespace

VRDStreamHeader VRDStreamHeaderFor(uint8_t fileType, uint16_t revision, uint8_t charset)
{
    VRDStreamHeader h{};
    h.format = fileType == 1 ? 0x1003 : fileType == 2 ? 0x1004 : 0x1005;
    h.word = fileType == 36 ? 5 : 4;
    h.revision = revision;
    h.charset = charset;
    return h;
}

void VRDWriteStreamHeader(VRDcStreamArchive* archive, const VRDStreamHeader& h, VRDcFileCipher* password)
{
    VRDArchiveAttachCipher(archive, nullptr);
    const bool early = h.format == 0x1003;
    archive->BeginRecord(kVRDTagHeader);
    Put16(archive, h.format);
    Put16(archive, h.word);
    TKArchivePutWord(archive, h.engine[0]);
    TKArchivePutWord(archive, h.engine[1]);
    Put16(archive, h.revision);
    Put16(archive, early ? 0x0021 : 0x8D30);
    Put8(archive, h.charset);
    Put8(archive, h.flags);
    Put8(archive, early ? 0x30 : 0);
    Put8(archive, early ? 0x8D : 0);
    const uint8_t zero[6] = {};
    TKArchivePutBytes(archive, zero, sizeof zero);
    archive->EndRecord();
    if (!password) return;
    uint8_t block[kVRDCipherKeySize];
    VRDFileCheckBlock(password, block);
    archive->BeginRecord(kVRDTagPassword);
    TKArchivePutBytes(archive, block, sizeof block);
    archive->EndRecord();
    Clear(block, sizeof block);
    VRDArchiveAttachCipher(archive, password);
}

uint32_t VRDReadStreamHeader(VRDcStreamArchive* archive, VRDStreamHeader* h, VRDcFileCheck* check,
                             const char* password)
{
    VRDArchiveAttachCipher(archive, nullptr);
    archive->BeginRecord(kVRDTagHeader);
    h->format = Get16(archive);
    h->word = Get16(archive);
    h->engine[0] = TKArchiveGetWord(archive);
    h->engine[1] = TKArchiveGetWord(archive);
    h->revision = Get16(archive);
    Get16(archive);
    h->charset = Get8(archive);
    h->flags = Get8(archive);
    archive->cursor = archive->recordEnd;
    archive->EndRecord();
    if ((h->format != 0x1003 && h->format != 0x1004 && h->format != 0x1005) || (h->word != 4 && h->word != 5))
        Fail(kVRDErrNotThisFormat);
    archive->format = h->format;
    uint16_t tag = 0, length = 0;
    check->status = 0;
    if (!archive->Peek(&tag, &length) || tag != kVRDTagPassword) return 0;
    archive->BeginRecord(kVRDTagPassword);
    TKMemStreamRead(archive, check->stored, sizeof check->stored);
    archive->EndRecord();
    check->status = 1;
    if (!VRDFileCheckPassword(check, password)) return kVRDWarnWrongPassword;
    VRDArchiveAttachCipher(archive, check);
    return 0;
}

void VRDWriteStreamEnd(VRDcStreamArchive* archive)
{
    archive->BeginRecord(kVRDTagEnd);
    archive->EndRecord();
}

uint32_t VRDCounterNext(VRDCounterTable* t, uint32_t key, uint32_t initial)
{
    uint32_t i = 0;
    while (i < t->count && t->entries[i].key != key) ++i;
    if (i == t->count) {
        if (t->count == t->capacity) {
            if (t->capacity > 0xFFFF - 16) Fail(kTKErrOutOfMemory);
            const uint32_t capacity = t->capacity + 16u;
            auto* grown = static_cast<VRDCounter*>(
                TKMemAlloc(kTKGeneralPool, capacity * sizeof(VRDCounter), 0, kTKCleanupKeep));
            if (t->count) std::memcpy(grown, t->entries, t->count * sizeof(VRDCounter));
            TKMemFree(t->entries);
            t->entries = grown;
            t->capacity = uint16_t(capacity);
        }
        t->entries[t->count++] = {key, initial};
    }
    return t->entries[i].next++;
}

void VRDCounterFree(VRDCounterTable* t)
{
    TKMemFree(t->entries);
    *t = {};
}

void VRDWriteContainerRecord(VRDcStreamArchive* archive, const VRDContainerRecord& r)
{
    archive->BeginRecord(kVRDTagContainer);
    TKArchivePutWord(archive, r.version);
    Put16(archive, r.flags);
    TKArchivePutBytes(archive, r.seal, sizeof r.seal);
    Put16(archive, r.counters.count);
    // A table too long for one record is refused here rather than cut.
    for (uint32_t i = 0; i < r.counters.count; ++i) {
        TKArchivePutWord(archive, r.counters.entries[i].key);
        TKArchivePutWord(archive, r.counters.entries[i].next);
    }
    archive->EndRecord();
}

void VRDReadContainerRecord(VRDcStreamArchive* archive, VRDContainerRecord* r)
{
    archive->BeginRecord(kVRDTagContainer);
    const uint32_t version = TKArchiveGetWord(archive);
    if (version < kVRDOldestContainerVersion) Fail(kVRDErrContainerTooOld);
    const uint16_t flags = Get16(archive);
    uint8_t seal[16];
    TKMemStreamRead(archive, seal, sizeof seal);
    const uint16_t count = Get16(archive);
    if (uint32_t(archive->recordEnd - archive->cursor) < count * 8u) Fail(kTKErrReadFailed);
    VRDCounterFree(&r->counters);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t key = TKArchiveGetWord(archive);
        const uint32_t next = TKArchiveGetWord(archive);
        VRDCounterNext(&r->counters, key, next);
        r->counters.entries[r->counters.count - 1].next = next;
    }
    archive->EndRecord();
    r->version = version;
    r->flags = flags;
    std::memcpy(r->seal, seal, sizeof seal);
}

void VRDWriteWindowRecord(VRDcStreamArchive* archive, const VRDWindowRecord& w)
{
    const uint32_t length = uint32_t(strnlen(w.caption, sizeof w.caption - 1));
    archive->BeginRecord(kVRDTagWindow);
    TKArchivePutWord(archive, uint32_t(w.left));
    TKArchivePutWord(archive, uint32_t(w.top));
    TKArchivePutWord(archive, uint32_t(w.width));
    TKArchivePutWord(archive, uint32_t(w.height));
    Put16(archive, w.number);
    Put16(archive, uint16_t(length));
    if (length) {
        TKArchivePutBytes(archive, w.caption, length);
        Put8(archive, 0);
    }
    archive->EndRecord();
}

void VRDReadWindowRecord(VRDcStreamArchive* archive, uint32_t streamVersion, VRDWindowRecord* w)
{
    archive->BeginRecord(kVRDTagWindow);
    w->left = int32_t(TKArchiveGetWord(archive));
    w->top = int32_t(TKArchiveGetWord(archive));
    w->width = int32_t(TKArchiveGetWord(archive));
    w->height = int32_t(TKArchiveGetWord(archive));
    w->caption[0] = 0;
    if (streamVersion > kVRDCaptionVersion) {
        w->number = Get16(archive);
        const uint16_t length = Get16(archive);
        if (length) {
            // The caption is bounded by the record and by the caption buffer.
            if (length >= sizeof w->caption || uint32_t(archive->recordEnd - archive->cursor) < length + 1u)
                Fail(kTKErrReadFailed);
            TKMemStreamRead(archive, w->caption, length + 1u);
            w->caption[length] = 0;
        }
    }
    archive->cursor = archive->recordEnd;
    archive->EndRecord();
}
