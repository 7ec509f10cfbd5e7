// The road tests' fixture: the whole application (road_app.h) set up and taken down around
// each test.
#pragma once

#include "road_app.h"

#include <gtest/gtest.h>

class RoadTest : public ::testing::Test, public RoadApp {
protected:
    void SetUp() override { Prepare(); }
    void TearDown() override { Clean(); }
};
