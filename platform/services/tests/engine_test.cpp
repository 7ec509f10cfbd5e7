// The script engine's parts: 'ADPT' only while an engine lends it, counted until released;
// the engine mark and its end.
#include "platform/services/services.h"

#include <gtest/gtest.h>

namespace {

// Lends a stub adapter service and a counting mark to the library and checks what lookups give
// before, during and after the loan. Lookups and releases of the adapter share its uses count. The
// stubs live on the test's stack, so the parts are set back to null before the test ends.
class Adapters final : public SvcAdapterService {
public:
    uint32_t CreateAdapter(SvcAdapter** out, void*) override
    {
        *out = nullptr;
        return 0;
    }
    void DestroyAdapter(SvcAdapter*) override {}
};
class NineMark final : public SvcEngineMark {
public:
    uint32_t Mark() override { return 9; }
    void Released() override { ++released; }
    int released = 0;
};

TEST(SvcEngine, AdapterAndMarkOnlyWhileAnEngineLendsThem)
{
    EXPECT_EQ(SvcGetService(kSvcTagAdapter), nullptr) << "no engine: no adapter";
    EXPECT_EQ(SvcScriptEngineMark(), nullptr);
    SvcScriptEngineMarkEnd();
    SvcReleaseService(kSvcTagAdapter);

    Adapters adapters;
    NineMark mark;
    SvcScriptEngineParts parts{&adapters, &mark};
    SvcSetScriptEngineParts(&parts);
    EXPECT_EQ(SvcGetService(kSvcTagAdapter), &adapters);
    EXPECT_EQ(SvcGetService(kSvcTagAdapter)->Tag(), kSvcTagAdapter);
    // The two lookups above each counted one use; the third release below finds the count at zero
    // and leaves it there.
    EXPECT_EQ(adapters.uses, 2u);
    for (int i = 0; i < 3; ++i) SvcReleaseService(kSvcTagAdapter);
    EXPECT_EQ(adapters.uses, 0u) << "a release without a lookup counts nothing";
    EXPECT_EQ(SvcScriptEngineMark()->Mark(), 9u);
    SvcScriptEngineMarkEnd();
    EXPECT_EQ(mark.released, 1);

    // Parts that lend nothing must look the same to a lookup as no parts at all.
    SvcScriptEngineParts without{nullptr, nullptr};
    SvcSetScriptEngineParts(&without);
    EXPECT_EQ(SvcGetService(kSvcTagAdapter), nullptr);
    SvcSetScriptEngineParts(nullptr);
}

}  // namespace
