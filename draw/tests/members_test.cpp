// The drawing's member table: the push button's Click event is known by its scripting name both
// ways while the table is registered.
#include "draw/drmembers.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DrawMembers, TheButtonsClickIsNamedWhileTheTableIsRegistered)
{
    DRRegisterMembers();
    ASSERT_NE(TKMemberName(kCEEventFirstCell), nullptr);
    EXPECT_EQ(std::string(TKMemberName(kCEEventFirstCell)), "Click");
    EXPECT_EQ(TKMemberName(kCEEventFirstCell + 1), nullptr) << "no other event";
    EXPECT_EQ(TKIdByName("Click", nullptr, nullptr), kCEEventFirstCell);
    EXPECT_EQ(TKCatch([] { TKPropertyEntryOf(kCEEventFirstCell); }).code, kTKErrBadProperty)
        << "an event is no property";
    DRWithdrawMembers();
    EXPECT_NE(TKCatch([] { TKMemberName(kCEEventFirstCell); }).code, 0u) << "no table without the drawing";
}

}  // namespace
