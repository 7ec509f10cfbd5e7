// Scratch folders: a test's folder goes when its guard goes, also when the test asserts; the
// program's folder goes when the program ends, also when a sanitizer stops it; the temporary
// folder is the one the environment names.
#include "testsupport/scratchfolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Kept outside the function because the path is needed after the guard has gone, and
// EXPECT_FATAL_FAILURE takes no statement that uses local variables.
std::string gAsserted;

// ASSERT_TRUE returns from the function it stands in, so the guard's destructor runs on that early
// return.
void MakeAndAssert()
{
    ScratchFolder folder("asserted");
    gAsserted = folder.Path();
    // A file inside makes the removal deal with a folder that is not empty.
    std::ofstream(folder.Path() + "/left.txt") << "x";
    ASSERT_TRUE(false) << "the test stops here";
}

// The program's folder as a child process makes it afresh and ends: the path it made.
template <typename End>
std::string MadeByAChildThat(End end)
{
    // The child has its own copy of memory after the fork, so the path it makes comes back through
    // a pipe.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // The fork copied the parent's root; clearing it makes ScratchRoot create a new folder for
        // the child.
        scratch_detail::TheRoot() = {};
        const std::string made = ScratchRoot();
        std::ofstream(made + "/left.txt") << "x";
        if (write(pipeEnds[1], made.data(), made.size()) != ssize_t(made.size())) _exit(2);
        close(pipeEnds[1]);
        end();
        // Reached only if end returns; _exit runs no exit handlers, so it does not stand in for
        // the ending under test.
        _exit(3);
    }
    // With its own write end open, the parent's read loop would never see the end of the pipe.
    close(pipeEnds[1]);
    std::string made;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) made.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    // Callers check whether the folder exists, which means something only once the child has
    // ended.
    waitpid(child, &status, 0);
    return made;
}

TEST(ScratchFolder, ATestsFolderGoesWithItsGuardAlsoWhenTheTestAsserts)
{
    EXPECT_FATAL_FAILURE(MakeAndAssert(), "the test stops here");
    ASSERT_FALSE(gAsserted.empty());
    EXPECT_EQ(fs::path(gAsserted).parent_path(), fs::path(ScratchRoot()));
    EXPECT_FALSE(fs::exists(gAsserted));
    EXPECT_TRUE(fs::exists(ScratchRoot())) << "the program's folder stays while the program runs";
}

TEST(ScratchFolder, EnvironmentVariablesPointedIntoItGetTheirOldValuesBack)
{
    // One variable with a value and one without cover both ways back: set again, and unset.
    setenv("VYN_SCRATCH_PROBE", "before", 1);
    unsetenv("VYN_SCRATCH_UNSET");
    {
        ScratchFolder folder("env");
        folder.SetEnv("VYN_SCRATCH_PROBE", folder.Path());
        folder.SetEnv("VYN_SCRATCH_UNSET", folder.Path());
        EXPECT_EQ(std::getenv("VYN_SCRATCH_PROBE"), folder.Path());
    }
    EXPECT_STREQ(std::getenv("VYN_SCRATCH_PROBE"), "before");
    EXPECT_EQ(std::getenv("VYN_SCRATCH_UNSET"), nullptr);
    unsetenv("VYN_SCRATCH_PROBE");
}

TEST(ScratchFolder, TheProgramsFolderLiesInTheTemporaryFolderAndGoesAtTheEnd)
{
    ScratchFolder outer("outer");
    // The child inherits this environment, so its new root is made inside the outer folder.
    outer.SetEnv("TMPDIR", outer.Path());
    const std::string made = MadeByAChildThat([] { std::exit(0); });
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(fs::path(made).parent_path(), fs::path(outer.Path()));
    EXPECT_EQ(fs::path(made).filename().string().rfind("vyn_", 0), 0u) << made;
    EXPECT_FALSE(fs::exists(made));
}

TEST(ScratchFolder, TheProgramsFolderGoesWhenASanitizerStopsTheProgram)
{
#ifndef VYN_SCRATCH_SANITIZED
    GTEST_SKIP() << "built without the sanitizers";
#else
    ScratchFolder outer("outer");
    outer.SetEnv("TMPDIR", outer.Path());
    const std::string made = MadeByAChildThat([] {
        // The report is not this test's output.
        std::freopen("/dev/null", "w", stderr);
        // The volatile pointer keeps the compiler from dropping the write past the one-byte block,
        // which the sanitizer must see.
        char* volatile block = static_cast<char*>(std::malloc(1));
        block[1] = 1;
    });
    ASSERT_FALSE(made.empty());
    EXPECT_FALSE(fs::exists(made));
#endif
}

TEST(ScratchFolder, AChildProcessLeavesTheFolderOfItsParent)
{
    // Made before the fork, so the child holds the same path when its exit handlers run.
    const std::string root = ScratchRoot();
    const pid_t child = fork();
    if (child == 0) std::exit(0);
    int status = 0;
    // Without the wait, the check could pass before the child had finished exiting.
    waitpid(child, &status, 0);
    EXPECT_TRUE(fs::exists(root));
}

}  // namespace
