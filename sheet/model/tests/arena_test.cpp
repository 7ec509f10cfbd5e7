// The arena of display components: cells keep the alignment of their size, and their numbers
// lead back to them across arenas, also after a block has gone and another took its place.
#include "framework/kernel/tkframe.h"
#include "sheet/model/shnodearena.h"
#include "sheet/model/tests/model_fixture.h"

#include <vector>

namespace {

class Arena : public ModelTest {};

TEST_F(Arena, CellNumbersLeadBackToTheirCellsAcrossArenas)
{
    TKPoolId pool = TKPoolCreate(0, 0, "CADB", kTKCleanupKeep);
    auto* first = new SHNodeArena(pool);
    auto* other = new SHNodeArena(pool);
    SHNodeArena& second = *other;
    const size_t sizes[] = {12, 20, 24, 48, 128};
    std::vector<void*> kept;
    for (int i = 0; i < 3000; ++i) {
        size_t size = sizes[i % 5];
        void* cell = (i % 2 ? first : &second)->Alloc(size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(cell) % (size % 8 == 0 ? 8 : 4), 0u) << size;
        EXPECT_NE(SHArenaCellNumber(cell), 0u);
        EXPECT_EQ(SHArenaCellAt(SHArenaCellNumber(cell)), cell);
        if (i % 2 == 0) kept.push_back(cell);
    }
    EXPECT_EQ(SHArenaCellNumber(nullptr), 0u);
    EXPECT_EQ(SHArenaCellAt(0), nullptr);
    delete first;  // its blocks leave the directory
    for (int i = 0; i < 3000; ++i) kept.push_back(second.Alloc(sizes[i % 5]));
    for (void* cell : kept) ASSERT_EQ(SHArenaCellAt(SHArenaCellNumber(cell)), cell);
    // A freed cell comes back for the next cell of its size.
    void* cell = second.Alloc(20);
    second.Free(cell, 20);
    EXPECT_EQ(second.Alloc(20), cell);
    EXPECT_EQ(second.CellsInUse(), 1500u + 3000u + 1u);
    delete other;
    TKPoolDestroy(pool);
}

}  // namespace
