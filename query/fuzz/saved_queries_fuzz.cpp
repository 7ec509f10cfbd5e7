// Any bytes as saved query definitions in a plain stream, loaded into a new context over the
// query tests' table: either every definition comes back and saves again, or the load is
// refused and leaves no definition behind.
#include "query/tests/query_fixture.h"

#include "framework/kernel/tkmemstream.h"

#include <cstdlib>

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

class Harness final : public DefinitionTest {
public:
    Harness() { SetUp(); }
    void TestBody() override {}

    void Run(const uint8_t* data, size_t size)
    {
        DCLContext* c = DCLCreateContext(0, &doc_);
        Require(c != nullptr);
        TKcMemoryStream in(0);
        in.Write(data, uint32_t(size));
        in.Seek(0, kTKSeekStart);
        uint32_t count = 0;
        if (DCLLoadQueries(c, &count, &in) == 0) {
            Require(c->count == count);
            TKcMemoryStream out(0);
            Require(DCLSaveQueries(c, &out) <= 1);
        } else {
            Require(c->count == 0 && c->groups == nullptr);
        }
        DCLFreeContext(c);
        Require(FMNStackDepth() == 0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness* harness = new Harness;
    if (size > 16384) return 0;
    harness->Run(data, size);
    return 0;
}
