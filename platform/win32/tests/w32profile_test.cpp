// Profile strings in user and private files.
#include "platform/win32/w32profile.h"
#include "platform/win32/w32path.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class W32Profile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.Path().empty());
        root_ = folder_.Path();
        folder_.SetEnv("XDG_CONFIG_HOME", root_);
        folder_.SetEnv("CUPS_SERVER", root_ + "/no-cups.sock");  // the PDF file printer alone
        ASSERT_EQ(mkdir((root_ + "/vyn").c_str(), 0700), 0);
    }
    void WriteFile(const std::string& name, const std::string& text)
    {
        std::ofstream(root_ + "/vyn/" + name) << text;
    }
    std::string ReadFile(const std::string& name)
    {
        std::ifstream in(root_ + "/vyn/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ScratchFolder folder_{"vyn-profile"};
    std::string root_;
};

TEST_F(W32Profile, MissingValuesGiveTheDefaults)
{
    char buf[16];
    // Until the user names one, the default printer is the printing system's.
    char device[64];
    EXPECT_EQ(GetProfileStringA("windows", "device", ",,,", device, sizeof device), 18u);
    EXPECT_STREQ(device, "PDF File,PDF,FILE:");
    EXPECT_EQ(GetProfileStringA("TARVO", "VYNNETPATH", "", buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(GetProfileStringA("TARVO", "VYNNETPATH", nullptr, buf, sizeof buf), 0u);
    EXPECT_EQ(GetProfileIntA("intl", "iCountry", 0), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Database Options", "QbbAnimation", 7, "Rida4.ini"), 7u);
    // A default longer than the buffer is cut and still ended.
    EXPECT_EQ(GetProfileStringA("x", "y", "0123456789abcdefXYZ", buf, sizeof buf), 15u);
    EXPECT_STREQ(buf, "0123456789abcde");
}

TEST_F(W32Profile, ReadsUserAndPrivateFiles)
{
    WriteFile("win.ini",
              "; user profile\r\n[intl]\r\niCountry=49\r\nsLanguage = deu \r\n"
              "[windows]\r\ndevice=\"PDF,pdf,FILE:\"\r\n");
    WriteFile("Rida4.ini", "[Database Options]\nQbbAnimation=1\nLimit=-5\nText=abc\n");
    char buf[64];
    EXPECT_EQ(GetProfileIntA("INTL", "icountry", 0), 49u);
    EXPECT_EQ(GetProfileStringA("intl", "sLanguage", "", buf, 8), 3u);
    EXPECT_STREQ(buf, "deu");
    EXPECT_EQ(GetProfileStringA("windows", "device", ",,,", buf, sizeof buf), 13u);
    EXPECT_STREQ(buf, "PDF,pdf,FILE:");
    EXPECT_EQ(GetPrivateProfileIntA("Database Options", "QbbAnimation", 0, "Rida4.ini"), 1u);
    EXPECT_EQ(GetPrivateProfileIntA("Database Options", "Limit", 0, "rida4.ini") + 0, 0u - 5u);
    EXPECT_EQ(GetPrivateProfileIntA("Database Options", "Text", 9, "Rida4.ini"), 0u);
    // The user profile is not a private file of the same section name.
    EXPECT_EQ(GetProfileIntA("Database Options", "QbbAnimation", 3), 3u);

    // Key and section lists.
    char list[64];
    EXPECT_EQ(GetPrivateProfileStringA("Database Options", nullptr, "", list, sizeof list, "Rida4.ini"), 24u);
    EXPECT_EQ(std::string(list, 25), std::string("QbbAnimation\0Limit\0Text\0\0", 25));
    EXPECT_EQ(GetProfileStringA(nullptr, nullptr, "", list, sizeof list), 13u);
    EXPECT_EQ(std::string(list, 14), std::string("intl\0windows\0\0", 14));
    // A list cut by the buffer still ends with two zeros.
    EXPECT_EQ(GetProfileStringA(nullptr, nullptr, "", list, 8), 6u);
    EXPECT_EQ(std::string(list, 8), std::string("intl\0w\0\0", 8));
}

TEST_F(W32Profile, WritesKeepOtherLines)
{
    WriteFile("win.ini", "; keep me\n[intl]\niCountry=1\n\n[windows]\nload=\n");
    EXPECT_TRUE(WriteProfileStringA("intl", "sLanguage", "enu"));
    EXPECT_TRUE(WriteProfileStringA("INTL", "ICOUNTRY", "44"));
    EXPECT_TRUE(WriteProfileStringA("TARVO", "VYNNETPATH", "Z:\\net"));
    EXPECT_TRUE(WriteProfileStringA("windows", "load", nullptr));
    EXPECT_EQ(ReadFile("win.ini"),
              "; keep me\n[intl]\nICOUNTRY=44\nsLanguage=enu\n\n"
              "[windows]\n[TARVO]\nVYNNETPATH=Z:\\net\n");
    EXPECT_TRUE(WriteProfileStringA("windows", nullptr, nullptr));
    EXPECT_EQ(GetProfileIntA("intl", "iCountry", 0), 44u);
    char buf[32];
    EXPECT_EQ(GetProfileStringA(nullptr, nullptr, "", buf, sizeof buf), 11u);
    // A value with a line break would make a line of its own: refused.
    EXPECT_FALSE(WriteProfileStringA("intl", "x", "1\n[evil]"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // A private file named by a DOS path.
    W32SetDrive('Q', root_);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "Q:\\private.ini"));
    EXPECT_EQ(GetPrivateProfileStringA("S", "K", "", buf, sizeof buf, "q:\\PRIVATE.INI"), 1u);
    EXPECT_STREQ(buf, "v");
    W32SetDrive('Q', "");
}

// Two processes writing one file: each write reads the file again under the lock, so no
// process's keys are lost to another's rewrite.
TEST_F(W32Profile, TwoProcessesWritingOneFileKeepEveryKey)
{
    constexpr int kKeys = 200;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t writers[2];
    for (int p = 0; p < 2; ++p) {
        writers[p] = fork();
        ASSERT_GE(writers[p], 0);
        if (writers[p] == 0) {
            close(go[1]);
            char c = 0;
            if (read(go[0], &c, 1) != 0) _exit(99);  // both start when the pipe closes
            for (int i = 0; i < kKeys; ++i) {
                std::string key = "P" + std::to_string(p) + "K" + std::to_string(i);
                if (!WritePrivateProfileStringA("Shared", key.c_str(), std::to_string(i).c_str(), "Race.ini"))
                    _exit(1);
            }
            _exit(0);
        }
    }
    close(go[0]);
    close(go[1]);
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int missing = 0;
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kKeys; ++i) {
            std::string key = "P" + std::to_string(p) + "K" + std::to_string(i);
            missing += GetPrivateProfileIntA("Shared", key.c_str(), -1, "Race.ini") != UINT(i);
        }
    EXPECT_EQ(missing, 0);
}

}  // namespace
