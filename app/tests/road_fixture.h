// The road tests' fixture: the whole application (road_app.h) set up and taken down around
// each test.
#pragma once

#include "road_app.h"

#include "framework/kernel/tknew.h"

#include <gtest/gtest.h>

class RoadTest : public ::testing::Test, public RoadApp {
protected:
    void SetUp() override { Prepare(); }
    void TearDown() override
    {
        Clean();
        // What a start made is gone with its stop, so the next start begins as this one did.
        EXPECT_EQ(TKConstructionsInProgress(), 0u) << "constructions left open by the application";
    }
};
