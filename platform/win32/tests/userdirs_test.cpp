// The per-user folders and the XDG variables.
#include "platform/win32/w32userdirs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <string>

namespace {

std::string TempRoot()
{
    char tmpl[] = "/tmp/vyn-userdirs-XXXXXX";
    return mkdtemp(tmpl);
}

}  // namespace

TEST(W32UserDirs, FollowTheXdgVariables)
{
    std::string root = TempRoot();
    setenv("XDG_CONFIG_HOME", (root + "/cfg").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
    EXPECT_EQ(W32UserConfigDir(), root + "/cfg/vyn");
    EXPECT_EQ(W32UserDataDir(), root + "/data/vyn");
    EXPECT_EQ(W32UserRuntimeDir(), root + "/run/vyn");
    struct stat st {};
    ASSERT_EQ(stat((root + "/run/vyn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(W32UserDirs, RefusesARuntimeFolderOpenToOthers)
{
    std::string root = TempRoot();
    mkdir((root + "/vyn").c_str(), 0777);
    chmod((root + "/vyn").c_str(), 0777);
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    EXPECT_EQ(W32UserRuntimeDir(), "");
}
