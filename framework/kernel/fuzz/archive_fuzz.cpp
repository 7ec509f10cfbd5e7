// Any bytes as a stream archive: records walked with their texts, words and blocks, then
// objects loaded through the load map with their fix-ups. Nothing is read out of bounds and
// every byte a load took comes back, whether it went through or was refused.
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tktool.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr uint16_t kTagNode = 0x4000;  // a node's id, its watched and its plain cell

// A node of a graph: a watched cell to one node and a plain one to another.
class Node : public TKcSafeObj {
public:
    static constexpr TKClassId kId = TKMakeClassId(13, 1);

    Node() { TKConstructed(this, 0); }
    ~Node() override
    {
        TKPtrHolderDtor(&next, 2);
        TKPtrFree(&other, 0);
    }
    TKClassId GetClassId() override { return kId; }
    void Load(TKArchiveRecord* record) override
    {
        TKcSafeObj::Load(record);
        TKcArchive* a = record->loading;
        a->BeginRecord(kTagNode);
        id = TKArchiveGetWord(a);
        TKPtrReadWatched(&next, record);
        TKPtrReadPlain(&other, record);
        a->EndRecord();
    }

    uint32_t id = 0;
    TKPtrCell next;
    TKPtrCell other;
};

class Tool final : public TKcTool {
public:
    Tool() : TKcTool(0, 0) {}
    TKcObject* CreateObject(TKClassId classId, TKcObject*, TKcObject*, uint16_t) override
    {
        return classId == Node::kId ? new (kTKAllocUnmanaged, kTKGeneralPool) Node : nullptr;
    }
};

void StartOnce()
{
    static bool started = false;
    if (started) return;
    started = true;
    TKMMInit();
    TKSetUpCodePages(1, 0, "", 1252, "");
    TKSetErrorReportHook(TKQuietReportHook);
    TKStringServicesInit();
    TKStringReserveConvBuffer(nullptr, 64);
    static TKToolEntry entry{
        TKToolIdOf(Node::kId), 0, nullptr, nullptr, nullptr, new (kTKAllocUnmanaged, kTKGeneralPool) Tool};
    static TKToolRegistry registry;
    registry.tools = &entry;
    registry.toolCount = 1;
    TKSetAppToolRegistry(&registry);
}

// Every record in turn, its payload read as texts, words or a block by its tag.
void Walk(TKcArchive* a)
{
    uint16_t tag = 0, length = 0;
    while (a->Peek(&tag, &length)) {
        if (tag == kTKTagBlockPiece) {
            std::vector<uint8_t> block(length + (tag & 7) * 1024u);
            TKArchiveReadBlock(a, block.data(), uint32_t(block.size()));
            continue;
        }
        a->BeginRecord(tag);
        char text[24];
        switch (tag & 3) {
        case 0:
            a->ReadText(text, sizeof text);
            break;
        case 1:
            TKArchiveGetText(a, text, sizeof text);
            break;
        case 2:
            while (a->cursor + 4 <= a->recordEnd) TKArchiveGetWord(a);
            break;
        default: {
            uint8_t bytes[8];
            TKMemStreamRead(a, bytes, length & 7);
        }
        }
        a->EndRecord();
    }
}

// Nodes while object records follow, then a root cell; the fix-ups end the load.
void LoadGraph(TKArchiveRecord* record, std::vector<TKcObject*>& nodes, TKPtrCell* root)
{
    TKcArchive* a = record->loading;
    uint16_t tag = 0;
    while (a->Peek(&tag, nullptr) && tag == kTKTagObjectBegin)
        nodes.push_back(TKArchiveReadObject(record, nullptr));
    if (a->Peek(&tag, nullptr)) {
        a->BeginRecord(tag);
        TKPtrReadWatched(root, record);
        a->EndRecord();
    }
    TKResolveLoadFixups(record->loadMap);
}

void DeleteAll(std::vector<TKcObject*>& nodes, TKPtrCell* root)
{
    TKPtrHolderDtor(root, 0);
    for (TKcObject* n : nodes) TKPtrClear(&static_cast<Node*>(n)->other);
    for (TKcObject* n : nodes) TKObjectDelete(nullptr, n, 0);
    nodes.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size < 1 || size > 65536) return 0;
    const size_t before = TKPoolBytesInUse(kTKGeneralPool);
    auto* stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
    auto* archive = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0);
    stream->Write(data + 1, uint32_t(size - 1));

    stream->Seek(0, kTKSeekStart);
    archive->Open(stream, kTKArchiveReading);
    archive->flags = (data[0] & 1) ? kTKArchiveConvertTexts : 0;
    (void)TKCatch([&] { Walk(archive); });

    stream->Seek(0, kTKSeekStart);
    archive->Open(stream, kTKArchiveReading);
    TKObjectNumbers numbers;
    TKLoadMap map;
    TKArchiveRecord record{(data[0] & 2) ? kTKPersistDeep : 0u, 1, archive, nullptr, &numbers, &map};
    std::vector<TKcObject*> nodes;
    TKPtrCell root;
    if (TKCatch([&] { LoadGraph(&record, nodes, &root); })) TKLoadMapFree(&map);
    if (map.entries || map.fixups) std::abort();
    DeleteAll(nodes, &root);

    delete archive;
    delete stream;
    if (TKPoolBytesInUse(kTKGeneralPool) != before) std::abort();
    return 0;
}
