// The two streams of the module's holder: the compiled stream written beside the source and
// loaded in the next session without compiling, a stream of another version compiled again
// from the source, and a holder with only such a stream refused with the load error.
#include "script/engine/tests/engine_fixture.h"

#include "script/engine/lang/selang.h"

#include <cstring>

namespace {

constexpr const char16_t* kSource = u"Function Answer() As Long\r\n    Answer = 42\r\nEnd Function\r\n";

// A stream whose version word this engine does not know.
std::string OtherVersion()
{
    std::string bytes(16, '\x5A');
    const uint32_t version = kSECompiledVersion + 7;
    std::memcpy(bytes.data(), &version, sizeof version);
    return bytes;
}

uint32_t VersionOf(const std::string& bytes)
{
    uint32_t version = 0;
    if (bytes.size() >= sizeof version) std::memcpy(&version, bytes.data(), sizeof version);
    return version;
}

TEST_F(EngineTest, TheCompiledStreamIsWrittenBesideTheSourceAndLoadedAgain)
{
    ASSERT_EQ(SetSource(kSource), 0);
    const std::string compiled = Stream(kSECompiledPart);
    ASSERT_FALSE(compiled.empty());
    std::shared_ptr<const SEModule> loaded;
    ASSERT_EQ(SELoadCompiled(reinterpret_cast<const uint8_t*>(compiled.data()), compiled.size(), &loaded),
              SELoad::Loaded);
    EXPECT_NE(Stream(kSESourcePart).find("Answer = 42"), std::string::npos);

    // The next session runs the compiled stream alone: a source that no longer compiles shows
    // that nothing was compiled again.
    WriteStream(kSESourcePart, "Sub (");
    ReopenRuntime();
    ASSERT_EQ(Drive(runtime->CallByName(word, 0, "Answer", 0, nullptr, 0)), 0);
    SCValue last;
    runtime->LastValue(&last);
    EXPECT_EQ(last.payload, 42u);
    EXPECT_EQ(Stream(kSECompiledPart), compiled);
}

TEST_F(EngineTest, AStreamOfAnotherVersionIsCompiledAgainFromTheSource)
{
    ASSERT_EQ(SetSource(kSource), 0);
    WriteStream(kSECompiledPart, OtherVersion());
    ReopenRuntime();
    ASSERT_EQ(Drive(runtime->CallByName(word, 0, "Answer", 0, nullptr, 0)), 0);
    SCValue last;
    runtime->LastValue(&last);
    EXPECT_EQ(last.payload, 42u);
    EXPECT_EQ(VersionOf(Stream(kSECompiledPart)), kSECompiledVersion) << "written again in this version";
}

struct RefusedCase {
    const char* name;
    std::string compiled;
};

class Refused : public EngineTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, AHolderWithOnlyAStreamItCannotReadIsRefusedAndNeverRun)
{
    WriteStream(kSECompiledPart, GetParam().compiled);
    ReopenRuntime();
    const uint16_t state = runtime->CallByName(word, 0, "Answer", 0, nullptr, 0);
    EXPECT_EQ(state, kSEErrLoad);
    EXPECT_FALSE(ErrorText(state).empty());
    EXPECT_EQ(runtime->RunningTest(word), 0u);
    EXPECT_EQ(Stream(kSECompiledPart), GetParam().compiled) << "the stream is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Engine, Refused,
                         ::testing::Values(RefusedCase{"other_version", OtherVersion()},
                                           RefusedCase{"damaged", std::string("\x01\x00\x00\x00\xFF", 5)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
