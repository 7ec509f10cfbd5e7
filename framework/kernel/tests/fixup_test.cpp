// Load fix-ups: a reference forward in a file waits for its object and then lets go of
// everything it held, however many loads a session makes.
#include "testsupport/kernel/archive_bytes.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"

#include <string>

namespace {

constexpr uint16_t kTagCell = 0x4000;

class Target : public TKcSafeObj {
public:
    Target() { TKConstructed(this, 0); }
};

using FixupTest = KernelObjectTest;

// Every fix-up is a finished construction: more forward references than the kernel can
// hold half-built objects at once still load, and a new object can be made afterwards.
TEST_F(FixupTest, ManyForwardReferencesLeaveNoConstructionOpen)
{
    // A cell naming object 1, then object 1's header.
    const std::string bytes = Record(kTagCell, Word(1)) + Record(256, Word(1));
    for (int load = 0; load < 300; ++load) {
        SCOPED_TRACE(load);
        auto* stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
        auto* archive = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0);
        stream->Write(bytes.data(), uint32_t(bytes.size()));
        stream->Seek(0, kTKSeekStart);
        archive->Open(stream, kTKArchiveReading);
        TKObjectNumbers numbers;
        TKLoadMap map;
        TKArchiveRecord record{0, 1, archive, nullptr, &numbers, &map};
        TKPtrCell cell;
        Target* target = nullptr;
        const TKCaught caught = TKCatch([&] {
            archive->BeginRecord(kTagCell);
            TKPtrReadWatched(&cell, &record);  // number 1 is not loaded yet
            archive->EndRecord();
            target = new (kTKAllocUnmanaged, kTKGeneralPool) Target;
            TKPersistLoadHeader(target, &record);
            TKResolveLoadFixups(&map);
        });
        ASSERT_FALSE(caught) << std::hex << caught.code;
        EXPECT_EQ(cell.object, target);
        TKPtrHolderDtor(&cell, 0);
        delete target;
        delete archive;
        delete stream;
    }
}

// A cell that dies while the load runs (its holder was loaded and then dropped) is left
// alone when the fix-ups are resolved; a live cell beside it still gets its object.
TEST_F(FixupTest, AFixupWhoseCellDiedIsNotWritten)
{
    const std::string bytes = Record(kTagCell, Word(1)) + Record(kTagCell, Word(1)) + Record(256, Word(1));
    auto* stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
    auto* archive = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0);
    stream->Write(bytes.data(), uint32_t(bytes.size()));
    stream->Seek(0, kTKSeekStart);
    archive->Open(stream, kTKArchiveReading);
    TKObjectNumbers numbers;
    TKLoadMap map;
    TKArchiveRecord record{0, 1, archive, nullptr, &numbers, &map};
    TKPtrCell live;
    auto* dying = static_cast<TKPtrCell*>(TKMemAlloc(kTKGeneralPool, sizeof(TKPtrCell), kTKMemZeroFill, 0));
    Target* target = nullptr;
    const TKCaught caught = TKCatch([&] {
        for (TKPtrCell* cell : {dying, &live}) {
            archive->BeginRecord(kTagCell);
            TKPtrReadWatched(cell, &record);
            archive->EndRecord();
        }
        TKPtrHolderDtor(dying, 1);
        target = new (kTKAllocUnmanaged, kTKGeneralPool) Target;
        TKPersistLoadHeader(target, &record);
        TKResolveLoadFixups(&map);
    });
    ASSERT_FALSE(caught) << std::hex << caught.code;
    EXPECT_EQ(live.object, target);
    EXPECT_EQ(target->cells, &live);
    EXPECT_EQ(live.next, nullptr);
    TKPtrHolderDtor(&live, 0);
    delete target;
    delete archive;
    delete stream;
}

}  // namespace
