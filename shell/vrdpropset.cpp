// Reading the property streams of a file: the record of one property, one property of a file
// without its document, and the document information a container loads.
#include "shell/vrdpropset.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "platform/codepage/cplibrary.h"
#include "shell/base/vrdfilename.h"
#include "shell/base/vrdlanguage.h"
#include "shell/vrddocinfo.h"
#include "shell/vrddocprops.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kStreamType = 784;
constexpr uint16_t kNativeBase = 384;
constexpr uint32_t kEditingTimeStream = 792;
constexpr uint32_t kLastPrintedStream = 797;
// Caps the data kept from each record that VRDLoadDocInfo reads, whichever property it holds.
constexpr uint32_t kRevisionsLimit = 2049;
constexpr TKCodePage kFileCodePage = 4;
constexpr TKCodePage kInterfaceCodePage = 1;

bool IsNative(int32_t t) { return t == 1 || t == 2 || t == 3 || t == 6 || t == 36; }

// Property number to stream, by numbering: native (and unknown types) and type 7.
constexpr uint32_t kNativeStreams[13] = {786, 787, 788, 789, 790, 791, 792, 0, 0, 795, 0, 0, 796};
// A 0 marks a number without a stream. The two tables differ only at numbers 7 and 10, which are 0
// for native files and 793 and 794 here.
constexpr uint32_t kType7Streams[13] = {786, 787, 788, 789, 790, 791, 792, 793, 0, 795, 794, 0, 796};

// The document-information table: the text member, its stream, its limit.
struct InfoEntry {
    uint32_t member;
    uint32_t stream;
};
constexpr InfoEntry kInfo[] = {
    {kVRDDocDescription, 786}, {kVRDDocTitle, 787},  {kVRDDocSubject, 788},    {kVRDDocKeywords, 789},
    {kVRDDocRevisions, 790},   {kVRDDocAuthor, 795}, {kVRDDocLastEditor, 791},
};

// The low byte comes first, whatever the machine's own order: bytes 0x84 0x01 give 0x0184 = 388,
// which is property 4 in the native numbering (384 + 4).
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | uint32_t(Get16(p + 2)) << 16; }

uint32_t ReadSome(TKcStream* stream, void* buffer, uint32_t count)
{
    uint32_t got = 0;
    stream->Read(buffer, count, &got);
    return got;
}

// The number a file of the type gives the property, or -1 for a type without property streams.
int32_t FileNumber(uint16_t number, int32_t typeCode)
{
    // Types 0 and 255 are numbered as native files are. Property 2 is thus 386 for them and for
    // native types, but plain 2 in type 7.
    if (IsNative(typeCode) || typeCode == 0 || typeCode == 255) return kNativeBase + number;
    if (typeCode == 7) return number;
    return -1;
}

// The record of a stream as it stands: number, length field and the bytes that follow (at
// most limit of them); false when not even the header is there.
bool ReadWhole(TKcStream* stream, uint16_t* number, uint16_t* length, std::string* data, uint32_t limit)
{
    uint8_t head[4];
    if (ReadSome(stream, head, 4) != 4) return false;
    *number = Get16(head);
    *length = Get16(head + 2);
    data->assign(std::min<uint32_t>(*length, limit), '\0');
    // Shrunk to the bytes that really came. A record that states 10 bytes but holds 6 gives 6 and
    // still answers true, so callers that need a fixed size must check it.
    data->resize(ReadSome(stream, data->data(), uint32_t(data->size())));
    return true;
}

// The text converted from the file's code page into the interface's, or as it stands when
// the conversion fails.
std::string Converted(const std::string& text)
{
    // Room for the largest growth of each byte, plus the terminator that kCPLTerminate asks for;
    // the result is then read back up to its first zero byte.
    std::vector<char> out(text.size() * kTKMaxConvertedCharBytes + 1);
    uint32_t size = uint32_t(out.size());
    if (TKCharConvert(text.data(), int32_t(text.size()), kFileCodePage, out.data(), &size, kCPLTerminate,
                      kInterfaceCodePage, nullptr) != 0)
        return text;
    return std::string(out.data());
}

struct StorageDeleter {
    void operator()(TKcRootStorage* s) const { delete s; }
};

}  // namespace

std::string VRDToolText(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadStringFrom(TKLoadLanguageModule("VR", true, nullptr), id, &length);
    // Copied before the resource is released, since the loaded text must not be used after that.
    std::string out = text ? text : "";
    if (text) TKResourceRelease(text);
    return out;
}

// Types 0 and 255 answer false although they share the native numbering, so VRDReadDocProperty
// opens them with the stream storage.
bool VRDUsesCompoundStorage(int32_t t) { return IsNative(t) || t == 7; }

uint32_t VRDPropStreamId(uint16_t number, int32_t typeCode)
{
    // Both tables have 13 entries, so 12 is the last valid index.
    if (number > 12) return 0;
    if (typeCode == 7) return kType7Streams[number];
    if (FileNumber(number, typeCode) < 0) return 0;
    return kNativeStreams[number];
}

uint32_t VRDReadPropRecord(TKcStream* stream, char* buffer, uint32_t size, uint16_t number, bool terminate)
{
    uint8_t word[2];
    if (ReadSome(stream, word, 2) != 2 || Get16(word) != number) return 0;
    if (ReadSome(stream, word, 2) != 2) return 0;
    const uint16_t length = Get16(word);
    // With terminate, one byte is held back for the zero: a buffer of 256 takes 255 bytes at most,
    // and without it 256. A record of length 0 is refused, so an empty property reads as a missing
    // one.
    if (!length || (terminate ? length >= size : length > size)) return 0;
    if (ReadSome(stream, buffer, length) != length) return 0;
    if (terminate) buffer[length] = '\0';
    return 1;
}

TKcStream* VRDOpenPropStream(TKcStorageRoot* root, uint32_t resourceId, uint32_t mode)
{
    const std::string name = VRDToolText(resourceId), type = VRDToolText(kStreamType);
    if (name.empty() || type.empty()) return nullptr;
    TKcStream* stream = nullptr;
    const TKCaught caught = TKCatch([&] {
        stream = mode == 2 ? root->OpenStream(name.c_str(), type.c_str())
                           : root->CreateStream(name.c_str(), type.c_str());
    });
    // A stream that cannot be opened counts as one that does not exist; other errors are raised
    // again.
    if (caught.code == kTKErrCannotOpen) return nullptr;
    if (caught) TKThrow(caught.code);
    return stream;
}

uint32_t VRDReadDocProperty(TKPathRecord* name, int32_t typeCode, char* buffer, uint32_t size,
                            uint16_t number)
{
    const int32_t fileNumber = FileNumber(number, typeCode);
    const uint32_t streamId = VRDPropStreamId(number, typeCode);
    if (!name || !buffer || !size || fileNumber < 0 || !streamId) return 0;
    TKQuietSection quiet;
    uint32_t read = 0;
    // The result of the catch is dropped on purpose: after any failure read is still 0, which is
    // all the caller learns.
    TKCatch([&] {
        std::unique_ptr<TKcRootStorage, StorageDeleter> storage(
            VRDUsesCompoundStorage(typeCode)
                ? static_cast<TKcRootStorage*>(new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0))
                : new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamRootStorage(0));
        TKcStorageRoot* root = storage->Attach(name, kTKAccessRead);
        storage->Open(false, true);
        if (TKcStream* stream = VRDOpenPropStream(root, streamId, 2))
            read = VRDReadPropRecord(stream, buffer, size, uint16_t(fileNumber), true);
    });
    // A short read may have left part of the value in the buffer, so a failure always hands back
    // an empty text.
    if (!read) buffer[0] = '\0';
    return read;
}

uint32_t TKFileReadDocProperty(VRDFileName* name, char* buffer, uint32_t size, uint16_t number)
{
    if (!name || !buffer || !size || !name->IsAccessible()) return 0;
    return VRDReadDocProperty(name, name->GetTypeCode(), buffer, size, number);
}

uint32_t VRDLoadDocInfo(VRDcCNVardle* doc, TKcStorageRoot* root, int32_t typeCode, bool convert)
{
    if (doc->flags & kVRDDocFlagNoDocInfo) {
        doc->info.revision = 0;
        return 1;
    }
    TKQuietSection quiet;
    uint32_t complete = 1;
    const auto each = [&](uint32_t streamId, uint16_t number, auto&& take) {
        // A missing stream is normal and leaves complete at 1; only a stream too short for its
        // header sets it to 0.
        TKcStream* stream = VRDOpenPropStream(root, streamId, 2);
        if (!stream) return;
        uint16_t found = 0, length = 0;
        std::string data;
        const TKCaught caught = TKCatch([&] {
            if (!ReadWhole(stream, &found, &length, &data, kRevisionsLimit)) complete = 0;
        });
        // Deleted before the error is raised again, so that the stream is released on both paths.
        delete stream;
        if (caught) TKThrow(caught.code);
        // A record of another number belongs to no property of this file.
        const int32_t wanted = FileNumber(number, typeCode);
        // Once complete is 0 it stays so, and the values of all later streams are ignored as well;
        // what was taken before stays in the document.
        if (complete && wanted >= 0 && found == uint16_t(wanted)) take(data);
    };
    for (const InfoEntry& e : kInfo) {
        // The member's text slot serves as its property number in the file, so renumbering the
        // slots would change which records are accepted.
        const uint16_t number = uint16_t(VRDDocTextSlot(e.member));
        each(e.stream, number, [&](const std::string& text) {
            VRDDocSetText(doc, (convert && !text.empty() ? Converted(text) : text).c_str(), e.member);
        });
    }
    each(kEditingTimeStream, 6, [&](const std::string& data) {
        // Taken only at exactly four bytes, low byte first: 5A 00 00 00 gives 90 minutes. Any
        // other size leaves the field as it was.
        if (data.size() == 4) doc->info.editingMinutes = Get32(reinterpret_cast<const uint8_t*>(data.data()));
    });
    if (typeCode != 7)
        each(kLastPrintedStream, 13, [&](const std::string& data) {
            // The date is 10 bytes: one 32-bit number and three 16-bit ones, at offsets 0, 4, 6
            // and 8. The size test keeps the reads below inside the data.
            if (data.size() != 10) return;
            const auto* b = reinterpret_cast<const uint8_t*>(data.data());
            doc->info.dates[2] = VRDDocSerialOf({Get32(b), Get16(b + 4), Get16(b + 6), Get16(b + 8)});
        });
    return complete;
}
