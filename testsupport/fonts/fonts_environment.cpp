// Every test of a program that links the fonts kit draws with the private font configuration.
#include "testsupport/fonts/testfonts.h"

#include <gtest/gtest.h>

namespace {

class PrivateFonts : public ::testing::Environment {
public:
    void SetUp() override { UseTestFonts(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new PrivateFonts);

}  // namespace
