// Any bytes as a range's transfer stream on the clipboard, pasted into a block of a document of
// three sheets whose first cells hold a number, a text and a formula: the first byte chooses
// the target block, the rest is the stream. A paste goes through or is refused without reading
// out of bounds; either way undo puts the document back, and nothing leaks.
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "testsupport/range/range_fixture.h"

#include <memory>
#include <string>

namespace {

class Harness final : public RangeTest {
public:
    Harness()
    {
        SetUp();
        const char* texts[] = {"1", "'a", "+A1*2"};
        for (uint16_t column = 0; column < 3; ++column) Enter(column, 0, texts[column]);
        EndUndoLog();
    }
    void TestBody() override {}

    void Paste(const uint8_t* data, size_t size)
    {
        static constexpr uint16_t kTargets[][6] = {
            {0, 0, 0, 0, 0, 0}, {1, 1, 0, 3, 3, 0}, {0, 0, 1, 2, 2, 2}, {250, 65530, 0, 255, 65535, 0}};
        const uint16_t* e = kTargets[data[0] % 4];
        std::unique_ptr<SHcRange> target(SHRangeOver(doc_, e, 0));
        TKcMemoryStream stream(kTKModeNotNew);
        stream.Write(data + 1, uint32_t(size - 1));
        stream.Seek(0, kTKSeekStart);
        TKcStreamArchive archive(kTKModeNotNew);
        archive.Open(&stream, kTKArchiveReading);
        TKLoadMap map;
        TKArchiveRecord record{0x1A, TKPersistNewPass(), &archive, nullptr, nullptr, &map};
        auto* part = static_cast<TKcDataTransferPart*>(target->CastTo(kTKTraitDataTransferPart));
        TKUndoStep* step = Command([&] {
            TKCatch([&] {
                part->ReadTransfer(&record);
                TKResolveLoadFixups(&map);
            });
        });
        TKLoadMapFree(&map);
        archive.Close();
        if (step) TKUndoPerform(step);
        target.reset();
        EndUndoLog();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness* harness = new Harness;
    if (size < 2 || size > 65536) return 0;
    harness->Paste(data, size);
    return 0;
}
