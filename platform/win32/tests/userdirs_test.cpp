// The per-user folders and the XDG variables.
#include "platform/win32/w32userdirs.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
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
    // An empty text means that no folder was refused.
    EXPECT_EQ(W32UserRuntimeRefused(), "");
    struct stat st {};
    ASSERT_EQ(stat((root + "/run/vyn").c_str(), &st), 0);
    // The test did not make this folder: asking for it did, and open to its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Each case puts something unfit where the runtime folder would be. The refused path is reported,
// and a private folder under the cache is given instead.
TEST(W32UserDirs, ARuntimeFolderNotOursAloneIsRefusedForOneUnderTheCache)
{
    ScratchFolder folder("vyn-userdirs");
    const std::string& root = folder.Path();
    ASSERT_FALSE(root.empty());
    folder.SetEnv("XDG_CACHE_HOME", root + "/cache");
    const struct {
        const char* name;
        std::function<bool(const std::string&)> make;
    } cases[] = {
        {"open to others",
         [](const std::string& d) { return mkdir(d.c_str(), 0700) == 0 && chmod(d.c_str(), 0777) == 0; }},
        {"a link to a folder of ours",
         [&](const std::string& d) {
             // The folder linked to is private and ours, so being a link is the only ground for
             // refusal.
             return mkdir((root + "/elsewhere").c_str(), 0700) == 0 &&
                    symlink((root + "/elsewhere").c_str(), d.c_str()) == 0;
         }},
        {"a file",
         [](const std::string& d) { return close(open(d.c_str(), O_CREAT | O_WRONLY, 0600)) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index, taken from its address in the array, gives each a base of its own: the
        // second uses run-1. This needs c to be a reference.
        const std::string base = root + "/run-" + std::to_string(&c - cases);
        ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
        ASSERT_TRUE(c.make(base + "/vyn"));
        folder.SetEnv("XDG_RUNTIME_DIR", base);
        EXPECT_EQ(W32UserRuntimeRefused(), base + "/vyn");
        EXPECT_EQ(W32UserRuntimeDir(), root + "/cache/vyn");
        struct stat st {};
        // Looks at the entry itself without following a link.
        ASSERT_EQ(lstat((root + "/cache/vyn").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // A cache folder that is not ours either leaves no folder at all.
    ASSERT_EQ(chmod((root + "/cache/vyn").c_str(), 0755), 0);
    // XDG_RUNTIME_DIR still names the last case's base, so both choices are now unfit.
    EXPECT_EQ(W32UserRuntimeDir(), "");
}

TEST(W32UserDirs, AnotherUsersRuntimeFolderIsRefused)
{
    // Only root may give a folder away with chown.
    if (getuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    ScratchFolder folder("userdirs");
    const std::string& root = folder.Path();
    ASSERT_FALSE(root.empty());
    folder.SetEnv("XDG_CACHE_HOME", root + "/cache");
    folder.SetEnv("XDG_RUNTIME_DIR", root);
    // Made with the right mode, so that its owner is the only thing wrong with it.
    ASSERT_EQ(mkdir((root + "/vyn").c_str(), 0700), 0);
    ASSERT_EQ(chown((root + "/vyn").c_str(), 65534, 65534), 0);
    EXPECT_EQ(W32UserRuntimeRefused(), root + "/vyn");
    EXPECT_EQ(W32UserRuntimeDir(), root + "/cache/vyn");
}

}  // namespace
