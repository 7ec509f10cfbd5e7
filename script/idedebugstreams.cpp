// The debugger's streams: the module's stream records, made as it writes, and their use count.
#include "script/idedebug.h"

#include "framework/kernel/tknew.h"
#include "framework/kernel/tkstreamchunk.h"
#include "script/idemodule.h"

namespace {

constexpr uint8_t kRead = 0;
constexpr uint8_t kWrite = 1;

}  // namespace

void IDEcDebugSupport::StreamUseUp(uintptr_t word)
{
    // A word that names no module leaves every count alone.
    if (IDEcMViewDSet* module = IDEDebugModule(tool, word)) ++module->streamRecords.useCount;
}

void IDEcDebugSupport::StreamUseDown(uintptr_t word, uint32_t id)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    if (!module) return;
    // The count stops at zero, so an unmatched release cannot take it below. The record of the id
    // is freed whatever count remains.
    if (module->streamRecords.useCount) --module->streamRecords.useCount;
    module->streamRecords.Free(id);
}

TKcChunkStream* IDEcDebugSupport::OpenStream(uintptr_t word, uint32_t id, uint32_t write)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    if (!module) return nullptr;
    IDEStreamRecord* record = module->streamRecords.Find(id);
    // Only a nonzero write may make a record; reading an unknown id gives null.
    if (!record && write == 0) return nullptr;
    if (!record) record = module->streamRecords.Add(id, nullptr);
    if (!record->stream) record->stream.reset(new (kTKAllocTracked, kTKGeneralPool) TKcChunkStream(0));
    // Each open starts the stream again through TKChunkStreamBegin. Only 1 selects writing: a
    // write value of 2 could make the record, yet begins it for reading.
    TKChunkStreamBegin(record->stream.get(), write == 1 ? kWrite : kRead, 0);
    return record->stream.get();
}

uint32_t IDEcDebugSupport::WriteStream(TKcChunkStream* stream, const void* data, uint32_t length)
{
    if (!stream || (!data && length)) return 0;
    // The answer is all or nothing: the full length or 0, never a partial count.
    return TKChunkStreamAppend(stream, data, length) ? length : 0;
}

uint32_t IDEcDebugSupport::ReadStream(TKcChunkStream* stream, void* buffer, uint32_t length)
{
    uint32_t got = 0;
    if (stream && buffer) TKChunkStreamRead(stream, buffer, length, &got);
    return got;
}

uint32_t IDEcDebugSupport::SeekStream(TKcChunkStream* stream, uint32_t position)
{
    if (!stream) return 1;
    // Beginning again before the skip makes the position absolute, and leaves the stream in read
    // mode.
    TKChunkStreamBegin(stream, kRead, 0);
    return TKChunkStreamSkip(stream, position);
}

uint32_t IDEcDebugSupport::StreamLength(TKcChunkStream* stream) { return stream ? stream->total : 0; }

// The record keeps the stream after this, so a later OpenStream with the same id finds it until
// StreamUseDown frees the record.
uint32_t IDEcDebugSupport::CloseStream(TKcChunkStream* stream)
{
    if (stream) TKChunkStreamEnd(stream);
    return 0;
}
