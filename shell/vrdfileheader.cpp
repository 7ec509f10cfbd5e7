// The worksheet file header: reading it and the record after it, the version table with its
// release checks, the header of files that carry none, and the loading class of a type code.
#include "shell/vrdfileheader.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"

#include <cstring>
#include <memory>

namespace {

// Turns the first records of a stream into a file type code or a refusal. ReadRecord copies a
// record's bytes out of the archive, Decode lays them into a VRDFileHeader, and VRDHeaderTypeCode
// judges its version and release. A name of type 32 takes another branch, where ProductHeader
// checks a signature and fills in a fixed header. TKFileDetectHeader ties this to a file name,
// whose type code changes only after acceptance. VRDLoadingClass works from the type code alone
// and needs no header.
enum : uint16_t { kTagHeader = 0, kTagSecond = 2, kTagClassicSecond = 75, kTagProductRecord = 256 };
constexpr uint16_t kProductRecordBytes = 64;
constexpr int32_t kTypeTranslated = 32;
constexpr int32_t kTypeClassicNamed33 = 33;

// Builds the number byte by byte, low byte first, so neither the host's byte order nor the
// alignment of p matters: the bytes 03 10 give 0x1003.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | uint32_t(Get16(p + 2)) << 16; }

// The cast keeps the low byte: a release word of 0x8D23 gives 35 here and 0x0D00 from LevelOf.
uint8_t ReleaseOf(const VRDFileHeader& h) { return uint8_t(h.release); }
// The further level as the word holds it (0x0100 to 0x7F00), 0 when the word is not negative.
uint16_t LevelOf(const VRDFileHeader& h) { return (h.release & 0x8000) ? uint16_t(h.release & 0x7F00) : 0; }

// Needs all 26 bytes of b, since the copy into rest runs from byte 18 to byte 25. ReadRecord
// zeroes the buffer first, so fields beyond a short record come out as 0.
void Decode(const uint8_t* b, VRDFileHeader* h)
{
    h->version = Get16(b);
    h->subKind = Get16(b + 2);
    h->data[0] = Get32(b + 4);
    h->data[1] = Get32(b + 8);
    h->revision = Get16(b + 12);
    h->release = Get16(b + 14);
    h->codePage = b[16];
    h->options = b[17];
    std::memcpy(h->rest, b + 18, sizeof h->rest);
}

struct ArchiveDeleter {
    void operator()(TKcStreamArchive* a) const { delete a; }
};

// The payload of the next record when it has the tag and at most size bytes (the rest of
// the buffer zeroed); false otherwise.
bool ReadRecord(TKcStreamArchive* archive, uint16_t wanted, uint8_t* buffer, uint16_t size)
{
    uint16_t tag = 0, length = 0;
    // Peek looks at the record without entering it, so a wrong tag or an oversized record is
    // turned down before BeginRecord. The length test also keeps the read below inside buffer.
    if (!archive->Peek(&tag, &length) || tag != wanted || length > size) return false;
    std::memset(buffer, 0, size);
    archive->BeginRecord(wanted);
    TKMemStreamRead(archive, buffer, length);
    archive->EndRecord();
    return true;
}

// The header of a file of type 32 that this product wrote.
bool ProductHeader(TKcStreamArchive* archive, bool writable, VRDFileHeader* header)
{
    uint8_t b[kProductRecordBytes];
    if (!ReadRecord(archive, kTagProductRecord, b, sizeof b)) return false;
    const uint32_t kind = Get32(b + 18);
    // Both the kind at byte 18 and the signature at byte 26 must match. In a shorter record these
    // bytes are 0 from the clearing in ReadRecord, so the test fails without a separate length
    // check.
    if ((kind != 4119 && kind != 4120) || Get32(b + 26) != kVRDProductSignature) return false;
    *header = {};
    // VRDHeaderTypeCode would refuse version 0x1001 as another format, so VRDDetectHeader must
    // answer for type 32 before it gets that far.
    header->version = 0x1001;
    header->subKind = 4;
    header->release = 13;
    header->codePage = 1;
    header->options = writable ? kVRDHeaderWritable : 0;
    return true;
}

}  // namespace

// Leaves *typeCode untouched on every refusal, so a caller may pass a variable that already holds
// a usable code. The release tests differ by version, and a level counts only at the exact release
// each case names.
uint32_t VRDHeaderTypeCode(const VRDFileHeader& h, int32_t extensionType, int32_t* typeCode)
{
    const uint8_t release = ReleaseOf(h);
    const uint16_t level = LevelOf(h);
    switch (h.version) {
    case 0x0404:
    case 0x0406:
        if (extensionType == kTypeClassicNamed33) return kVRDErrContainerTooOld;
        *typeCode = 10;
        return 0;
    case 0x0405:
        return kVRDErrContainerTooOld;
    case 0x0601:
        *typeCode = 43;
        return 0;
    case 0x0602:
        *typeCode = 44;
        return 0;
    case 0x1000:
        *typeCode = 8;
        return 0;
    case 0x1002:
        *typeCode = 7;
        return 0;
    case 0x1003:
        // Has to come before the release test: the same header with a level would otherwise be
        // refused as too old, and without one accepted as type 1.
        if (h.subKind == 5 && release == 33 && h.rest[0] == 36) return kVRDErrOtherVariant;
        // Release 33 passes only with level 0: the word 0x0021 is accepted, 0x8121 (release 33,
        // level 0x0100) is refused, and 0x8122 passes because its release is 34.
        if (release < 33 || (release == 33 && level)) return kVRDErrContainerTooOld;
        *typeCode = 1;
        return 0;
    case 0x1004:
        if (release < 34 || (release == 34 && level)) return kVRDErrContainerTooOld;
        *typeCode = 2;
        return 0;
    case 0x1005:
        // At release 35 only the levels 0x0100 to 0x0D00 are refused: 0x8D23 is too old, while
        // 0x8E23 (level 0x0E00) and 0x0023 (level 0) are accepted.
        if (release < 35 || (release == 35 && level >= 0x0100 && level <= 0x0D00))
            return kVRDErrContainerTooOld;
        *typeCode = 3;
        return 0;
    default:
        // Versions from 0x1004 up that reach this point start at 0x1006, as 0x1004 and 0x1005 have
        // their own cases. Thus 0x1006 is a newer format, and 0x0407 or 0x1001 is not this format.
        return h.version < 0x1004 ? kVRDErrNotThisFormat : kVRDErrNewerFormat;
    }
}

uint32_t VRDDetectHeader(TKcStream* stream, int32_t extensionType, bool writable, VRDFileHeader* header,
                         uint8_t second[kVRDSecondRecordBytes], int32_t* typeCode)
{
    std::unique_ptr<TKcStreamArchive, ArchiveDeleter> archive(new (kTKAllocUnmanaged, kTKGeneralPool)
                                                                  TKcStreamArchive(0));
    // Cleared before anything can fail, so second holds zeros on the refusals and for type 32,
    // which never reads it.
    std::memset(second, 0, kVRDSecondRecordBytes);
    bool found = false;
    // A damaged first record is a file without a header, whatever the archive says of it; a
    // container whose layer found it damaged is a damaged file, not one of another format.
    const TKCaught unread = TKCatch([&] {
        archive->Open(stream, kTKArchiveReading);
        if (extensionType == kTypeTranslated) {
            found = ProductHeader(archive.get(), writable, header);
            return;
        }
        uint8_t b[kVRDHeaderBytes];
        found = ReadRecord(archive.get(), kTagHeader, b, sizeof b);
        if (!found) return;
        Decode(b, header);
        const bool classic = header->version == 0x0404 || header->version == 0x0406 ||
                             header->version == 0x0601 || header->version == 0x0602;
        // The result is ignored on purpose: the second record is optional, and a record with
        // another tag leaves second at zero without refusing the file.
        ReadRecord(archive.get(), classic ? kTagClassicSecond : kTagSecond, second, kVRDSecondRecordBytes);
    });
    if (unread.code == kTKErrDamaged) TKThrow(unread.code);
    if (!found) return kVRDErrNotThisFormat;
    if (extensionType == kTypeTranslated) {
        *typeCode = kTypeTranslated;
        return 0;
    }
    return VRDHeaderTypeCode(*header, extensionType, typeCode);
}

uint32_t TKFileDetectHeader(VRDFileName* name, VRDFileHeader* header, uint8_t second[kVRDSecondRecordBytes],
                            TKcStream* stream, uint32_t* ok)
{
    *ok = 0;
    int32_t typeCode = name->GetTypeCode();
    // typeCode goes in by value as the extension's type and comes back through the pointer, so the
    // one variable serves both roles. A refusal returns before SetTypeCode and the name keeps its
    // type.
    const uint32_t answer = VRDDetectHeader(stream, typeCode, !name->IsReadOnly(), header, second, &typeCode);
    if (answer) return answer;
    name->SetTypeCode(typeCode);
    *ok = 1;
    return 0;
}

uint32_t VRDReadFileHeader(VRDFileName* name, TKcStream* stream)
{
    if (!name || !stream) return 0;
    VRDFileHeader header{};
    uint8_t second[kVRDSecondRecordBytes];
    uint32_t ok = 0;
    // The refusal code is dropped here; callers that must tell a newer format from a foreign one
    // need TKFileDetectHeader. A damaged container still raises.
    TKFileDetectHeader(name, &header, second, stream, &ok);
    return ok;
}

// Codes not listed fall to 0, which is how types 1, 2 and 3 from VRDHeaderTypeCode become native.
// Version 0x1002 gives type 7 and so class 1, and version 0x0601 gives type 43 and so class 9.
uint8_t VRDLoadingClass(int32_t t)
{
    if (t == 7 || t == 32) return 1;
    if (t == 8) return 2;
    if (t == 10) return 6;
    if (t == 13 || t == 15 || t == 48 || t == 49) return 4;
    if ((t >= 16 && t <= 21) || t == 45) return 5;
    if (t == 22) return 12;
    if (t == 23) return 14;
    if (t == 24) return 13;
    if (t == 38) return 8;
    if (t == 43 || t == 44) return 9;
    return 0;
}

// Of the values VRDLoadingClass returns, only 0 passes this test; 3, 7, 10, 11 and those above 14
// are accepted as well but do not come from it.
bool VRDLoadingClassIsNative(uint8_t c) { return c == 0 || c == 3 || c == 7 || c == 10 || c == 11 || c > 14; }
