// The launcher against a main library without bootstrap.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <cstdio>
#include <string>

namespace {

TEST(Launcher, SaysWhenTheLibraryHasNoBootstrap)
{
    void* handle = dlopen(VYN_MAIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    bool hasBootstrap = dlsym(handle, "bootstrap") != nullptr;
    dlclose(handle);
    if (hasBootstrap) GTEST_SKIP() << "the library starts the application now";
    FILE* pipe = popen(VYN_LAUNCHER " 2>&1", "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(output.find("has no bootstrap"), std::string::npos) << output;
}

}  // namespace
