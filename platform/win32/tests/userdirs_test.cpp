// The per-user folders and the XDG variables.
#include "platform/win32/w32userdirs.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <string>

namespace {

TEST(W32UserDirs, FollowTheXdgVariables)
{
    ScratchFolder folder("vyn-userdirs");
    const std::string& root = folder.Path();
    ASSERT_FALSE(root.empty());
    folder.SetEnv("XDG_CONFIG_HOME", root + "/cfg");
    folder.SetEnv("XDG_DATA_HOME", root + "/data");
    folder.SetEnv("XDG_RUNTIME_DIR", root + "/run");
    EXPECT_EQ(W32UserConfigDir(), root + "/cfg/vyn");
    EXPECT_EQ(W32UserDataDir(), root + "/data/vyn");
    EXPECT_EQ(W32UserRuntimeDir(), root + "/run/vyn");
    struct stat st {};
    ASSERT_EQ(stat((root + "/run/vyn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(W32UserDirs, RefusesARuntimeFolderOpenToOthers)
{
    ScratchFolder folder("vyn-userdirs");
    const std::string& root = folder.Path();
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(mkdir((root + "/vyn").c_str(), 0700), 0);
    ASSERT_EQ(chmod((root + "/vyn").c_str(), 0777), 0);
    folder.SetEnv("XDG_RUNTIME_DIR", root);
    EXPECT_EQ(W32UserRuntimeDir(), "");
}

}  // namespace
