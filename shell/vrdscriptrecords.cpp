// The holder records of an attached script: the sizes record, the handled events as texts
// (member names, or decimal ids) and the two chunked streams, written and read back.
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstream.h"
#include "framework/kernel/tkstring.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrddocfile.h"
#include "shell/vrdscriptholder.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void Damaged()
{
    TKReportError(kTKErrReadFailed, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(kTKErrReadFailed);
}

constexpr uint8_t kEventTextKind = 3;  // the system's code page
constexpr uint32_t kClassBits = 0x1FE00;
constexpr uint32_t kClassIdBit = 0x20000;
constexpr uint32_t kMemberBit = 0x1000000;

uint32_t Length(const TKcChunkStream* stream) { return stream ? stream->total : 0; }
uint32_t Chunks(const TKcChunkStream* stream) { return stream ? TKChunkStreamCount(stream) : 0; }

// The file type of the owner's document, 255 when it has none.
int32_t OwnerFileType(TKcObject* owner)
{
    auto* root = TKCastTo<TKcNRoot>(owner, kTKcNRootId);
    // An owner without a container or file name ends up with kVRDTypeNone, which is not
    // kSCTypeNoSource, so its source is still written.
    TKcNRoot* container = root ? root->GetContainer() : nullptr;
    VRDFileName* name = container ? VRDDocGetFileName(container) : nullptr;
    return name ? name->GetTypeCode() : kVRDTypeNone;
}

}  // namespace

void IDEEventIdText(uint32_t id, char* buffer, uint32_t size)
{
    const char* name = nullptr;
    // For example, 0x0100C600 has class bits 0xC600, bit 17 clear and bit 24 set, so its name is
    // looked up; 512 (0x200) lacks bit 24 and is written as "512".
    if ((id & kClassBits) && !(id & kClassIdBit) && (id & kMemberBit)) {
        TKQuietSection quiet;
        (void)TKCatch([&] { name = TKMemberName(id); });
    }
    // A lookup that threw has left the name null, so such an id is written in decimal as well.
    if (name && *name)
        std::snprintf(buffer, size, "%s", name);
    else
        std::snprintf(buffer, size, "%u", id);
}

uint32_t IDEEventIdFromText(const char* text)
{
    uint32_t id = 0;
    bool isCommand = false;
    TKQuietSection quiet;
    (void)TKCatch([&] { id = TKIdByName(text, nullptr, &isCommand); });
    // Names are tried first. "512", when no member is called that, leaves id at 0 and is parsed to
    // 512; a text that is neither a name nor a number gives 0.
    return id ? id : uint32_t(std::strtoul(text, nullptr, 10));
}

void SCScriptHolderWrite(TKArchiveRecord* record, TKcChunkStream* source, TKcChunkStream* compiled,
                         TKcObjList* events, TKcObject* owner)
{
    TKcArchive* a = record->saving;
    // Cleared before the sizes are taken, so the record states length 0 and 0 chunks for the
    // source and the reader does not look for its stream.
    if (OwnerFileType(owner) == kSCTypeNoSource) source = nullptr;
    a->BeginRecord(kSCTagHolderSizes);
    for (uint32_t word :
         {kSCHolderFormat, Length(source), Chunks(source), Length(compiled), Chunks(compiled)})
        TKArchivePutWord(a, word);
    a->EndRecord();
    // Events are written only beside a part with content. A file of type 36 whose script has
    // source alone gets the words 1, 0, 0, 0, 0 and no events record.
    if (Length(source) || Length(compiled)) {
        a->BeginRecord(kSCTagHolderEvents);
        // The count comes first because the reader loads exactly that many texts; it must agree
        // with the events the loop below writes.
        TKArchivePutWord(a, events ? TKListCount(events) : 0);
        for (TKListLink* link = events ? events->First() : nullptr; link && link->object; link = link->next) {
            char text[kSCEventTextBytes];
            IDEEventIdText(static_cast<TKcScriptEvent*>(TKNodeOfLink(link))->id, text, sizeof text);
            TKcString string(nullptr, 0, false, 0);
            // The length passed includes the closing zero. The string is saved within the same
            // pass, while the text buffer it was given still exists.
            TKStringAttachText(&string, text, uint32_t(std::strlen(text)) + 1, kEventTextKind, 0);
            TKArchiveSaveString(a, &string);
        }
        a->EndRecord();
    }
    SCScriptStreamWrite(record, source);
    SCScriptStreamWrite(record, compiled);
}

void SCScriptHolderRead(TKArchiveRecord* record, TKcChunkStream** source, TKcChunkStream** compiled,
                        TKcObject*, TKcObjList* events)
{
    TKcArchive* a = record->loading;
    a->BeginRecord(kSCTagHolderSizes);
    uint32_t words[5];
    for (uint32_t& word : words) word = TKArchiveGetWord(a);
    a->EndRecord();
    // The same condition as in SCScriptHolderWrite, taken from the two lengths: the events record
    // is opened only when one was written.
    if (words[1] || words[3]) {
        a->BeginRecord(kSCTagHolderEvents);
        const uint32_t count = TKArchiveGetWord(a);
        for (uint32_t i = 0; i < count; ++i) {
            TKcFixedString<kSCEventTextBytes> string;
            TKArchiveLoadString(a, &string);
            auto* event =
                new (kTKAllocTracked, kTKGeneralPool) TKcScriptEvent(IDEEventIdFromText(string.Text()), 0);
            events->Append(&event->link, 0);
        }
        a->EndRecord();
    }
    // The source is read first, as it was written first. It stays in a local owner until the
    // compiled stream is read too, so a refusal there leaves both out parts untouched, though the
    // events are already in the list.
    std::unique_ptr<TKcChunkStream> read(SCScriptStreamRead(record, words[1], words[2]));
    *compiled = SCScriptStreamRead(record, words[3], words[4]);
    *source = read.release();
}

void SCScriptStreamWrite(TKArchiveRecord* record, TKcChunkStream* stream)
{
    // An empty stream leaves nothing in the archive; its zero length in the sizes record tells the
    // reader so.
    if (!Length(stream)) return;
    TKChunkStreamSaveHeader(stream, record);
    TKChunkStreamSaveBody(stream, record);
}

TKcChunkStream* SCScriptStreamRead(TKArchiveRecord* record, uint32_t length, uint32_t count)
{
    if (!length) return nullptr;
    // A stream with content has at least one chunk, so a length without chunks is refused before
    // anything is allocated or read.
    if (!count) Damaged();
    std::unique_ptr<TKcChunkStream> stream(new (kTKAllocTracked, kTKGeneralPool) TKcChunkStream(0));
    uint32_t lengths[kTKChunkLengthsInHeader] = {};
    TKChunkStreamLoadHeader(stream.get(), record, lengths, count);
    TKChunkStreamLoadBody(stream.get(), record, lengths, count);
    // The total can be compared with the sizes record only after the body is loaded. The stream is
    // released to the caller once they agree.
    if (stream->total != length) Damaged();
    return stream.release();
}
