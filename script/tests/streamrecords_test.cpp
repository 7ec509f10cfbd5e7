// The debugger's stream records: found by id in list order, freed with their streams.
#include "script/tests/module_fixture.h"

#include "framework/kernel/tknew.h"
#include "script/idestreamrecords.h"

namespace {

TKcChunkStream* NewStream() { return new (kTKAllocTracked, kTKGeneralPool) TKcChunkStream(0); }

using StreamRecordsTest = ModuleTest;

TEST_F(StreamRecordsTest, FindGivesTheFirstOfAnIdAndFreeTakesItWithItsStream)
{
    IDEStreamRecords& records = module->streamRecords;
    TKcChunkStream* first = NewStream();
    records.Add(7, first);
    records.Add(9, nullptr);
    records.Add(7, NewStream());
    ASSERT_EQ(records.Count(), 3u);
    EXPECT_EQ(records.Find(7)->stream.get(), first);
    EXPECT_EQ(records.Find(9)->stream, nullptr);
    EXPECT_EQ(records.Find(8), nullptr);

    EXPECT_TRUE(records.Free(7));
    ASSERT_EQ(records.Count(), 2u);
    EXPECT_EQ(records.records.front().id, 9u);
    EXPECT_NE(records.Find(7), nullptr);  // the later record of the id stays
    EXPECT_FALSE(records.Free(8));
    // what is left goes with the module
}

}  // namespace
