// Every test draws with the private font configuration of the display tests (DejaVu only),
// set before anything asks fontconfig for a font.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class PrivateFonts : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", VYN_SOURCE_ROOT "/platform/display/tests/fonts.conf", 1);
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new PrivateFonts);

}  // namespace
