// Registry keys of the kernel: the key table and typed values.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"

#include "platform/win32/w32registry.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Exercises the registry-key functions against files in a scratch folder. The fixture points the
// per-user and machine-wide stores there, reloads the registry layer and installs a hook that
// counts error reports in a global. Tests seed raw values or write them through TKRegWrite, then
// read them back by record number through a descriptor. Calls expected to raise run under TKCatch
// and are compared by error code. Environment, machine folder, hook and language are process-wide,
// so teardown has to put them back.
int gReports = 0;
void CountReports(uint8_t, uint32_t, const char*, uint16_t, uint8_t) { ++gReports; }

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, not an error.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RegKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        root_ = folder_.Path();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // The value is copied before setenv, which may invalidate the pointer from getenv.
        // hadHome_ is kept apart because a variable that was set but empty must not come back as
        // unset.
        oldHome_ = old ? old : "";
        hadHome_ = old != nullptr;
        setenv("XDG_CONFIG_HOME", (root_ + "/user").c_str(), 1);
        fs::create_directories(root_ + "/machine");
        W32RegSetMachineDir(root_ + "/machine");
        // The reload follows both changes of location, so that values loaded for an earlier test
        // do not answer for this one.
        W32RegReload();
        gReports = 0;
        previous_ = TKSetErrorReportHook(CountReports);
    }
    void TearDown() override
    {
        TKSetErrorReportHook(previous_);
        // Some tests switch to DE or FR. Left that way, the next test would look for its strings
        // under the wrong value name.
        TKRegSetLanguageCode("EN");
        if (hadHome_)
            setenv("XDG_CONFIG_HOME", oldHome_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        // With XDG_CONFIG_DIRS unset this gives "/etc/xdg/vyn".
        W32RegSetMachineDir(
            std::string(std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "/etc/xdg") +
            "/vyn");
        W32RegReload();
        TKMMTerm();
    }
    static uint32_t Code(const std::function<void()>& body) { return TKCatch(body).code; }

    ScratchFolder folder_{"regkey"};
    std::string root_, oldHome_;
    bool hadHome_ = false;
    TKErrorReportHook previous_ = nullptr;
};

// Describes memory of the caller, marked by kind 1, where numbers travel in the descriptor itself
// with kind 0. The descriptor does not own the memory, so the buffer must outlive it.
TKRegData Pointing(void* data)
{
    TKRegData d{};
    d.data = data;
    d.kind = 1;
    return d;
}

TEST(RegKeyTable, KeysAndRecords)
{
    EXPECT_STREQ(TKRegKeyPath(0), "Software\\Tarvo\\Vyn\\98.0\\ConfigCache");
    EXPECT_STREQ(TKRegKeyPath(41), "http\\shell\\open\\command");
    EXPECT_EQ(TKRegKeyPath(43), nullptr);
    const TKRegRecord* showWelcome = TKRegRecordOf(21);
    ASSERT_NE(showWelcome, nullptr);
    EXPECT_STREQ(showWelcome->name, "ShowWelcomeScreen");
    EXPECT_EQ(showWelcome->type, kTKRegNumber);
    EXPECT_EQ(showWelcome->root, HKEY_CURRENT_USER);
    EXPECT_STREQ(TKRegRecordOf(167)->name, "OnSeparatePages");
    EXPECT_EQ(TKRegRecordOf(208)->root, HKEY_LOCAL_MACHINE);
    EXPECT_EQ(TKRegRecordOf(237)->root, HKEY_CLASSES_ROOT);
    EXPECT_EQ(TKRegRecordOf(0)->root, HKEY_CURRENT_USER);  // the tool cache is per user
    // Record 213 is a gap: 208 and 237 on either side exist. A caller must therefore test for null
    // even for numbers inside the table's range.
    EXPECT_EQ(TKRegRecordOf(213), nullptr);
    EXPECT_EQ(TKRegRecordOf(238), nullptr);
}

// Takes each value through its whole life: write, query, read, delete, then every way of asking
// for a value that is gone.
TEST_F(RegKeyTest, EveryTypeWrittenReadCopiedAndDeleted)
{
    struct Case {
        uint16_t record;
        uint8_t type;
        // The lengths are spelled out so that zeros inside and at the end are kept. For the list,
        // 5 + 1 + 5 + 1 letters and terminators plus the closing zero make 13 bytes.
        std::string bytes;
    } cases[] = {
        {40, kTKRegString, std::string("Sans\0", 5)},
        {216, kTKRegBinary, std::string("\x01\x02\x00\x04\x05", 5)},
        {39, kTKRegMulti, std::string("a.wk4\0b.wk4\0\0", 13)},
        {204, kTKRegString, std::string("EN\0", 3)},  // machine-wide
    };
    for (const Case& c : cases) {
        std::string bytes = c.bytes;
        TKRegData in = Pointing(bytes.data());
        EXPECT_EQ(TKRegWrite(c.record, &in, uint32_t(bytes.size()), false), 1) << c.record;
        uint32_t size = 0;
        // Starts at a value no case expects, so a query that leaves the type unset fails the
        // comparison.
        uint8_t type = 0xFF;
        EXPECT_EQ(TKRegQuery(c.record, &size, &type), 1) << c.record;
        EXPECT_EQ(size, bytes.size());
        EXPECT_EQ(type, c.type);
        char buffer[64] = {};
        TKRegData out = Pointing(buffer);
        // The size works both ways: room in the buffer on entry, bytes delivered on return.
        size = sizeof buffer;
        EXPECT_EQ(TKRegRead(c.record, &out, &size), c.type);
        EXPECT_EQ(std::string(buffer, size), bytes) << c.record;
        EXPECT_EQ(TKRegCopyDefault(c.record), 1);  // present: nothing to copy
        EXPECT_EQ(TKRegDelete(c.record), 1);
        // Absence is an ordinary answer here: query, a second delete and the read-if-present all
        // return 0, and the count after the loop shows that nothing was reported.
        EXPECT_EQ(TKRegQuery(c.record, &size, &type), 0);
        EXPECT_EQ(TKRegDelete(c.record), 0);
        EXPECT_EQ(TKRegReadIfPresent(c.record, &out, &size), 0);
    }
    EXPECT_EQ(gReports, 0);
}

// A number is written with size 0 because its value sits in the descriptor. On reading, the
// offered buffer is ignored: kind changes from 1 to 0, the value arrives in number and the size
// becomes 4.
TEST_F(RegKeyTest, NumbersAlwaysGoThroughTheDescriptor)
{
    TKRegData in{};
    in.number = 1;
    in.kind = 0;
    ASSERT_EQ(TKRegWrite(21, &in, 0, false), 1);
    char unused[16];
    TKRegData out = Pointing(unused);
    uint32_t size = sizeof unused;
    EXPECT_EQ(TKRegRead(21, &out, &size), kTKRegNumber);
    EXPECT_EQ(out.kind, 0u);
    EXPECT_EQ(out.number, 1u);
    EXPECT_EQ(size, 4u);
}

TEST_F(RegKeyTest, DefaultUsersValueIsCopiedWhenMissing)
{
    DWORD value = 7;
    W32RegSeed(HKEY_USERS, ".Default\\Software\\Tarvo\\Vyn\\98.0\\User Preferences", "ShowWelcomeScreen",
               REG_DWORD, &value, 4);
    // With its terminator the string takes 901 bytes, and the query at the end must find that full
    // size in the user's own key.
    std::string big(900, 'x');  // beyond the local buffer
    W32RegSeed(HKEY_USERS, ".Default\\Software\\Tarvo\\Vyn\\98.0\\User Preferences", "DefaultFontName",
               REG_SZ, big.c_str(), DWORD(big.size() + 1));
    // The answer 1 means the user has the value now, whether it was just copied, as here, or was
    // there already.
    EXPECT_EQ(TKRegCopyDefault(21), 1);
    EXPECT_EQ(TKRegCopyDefault(40), 1);
    EXPECT_EQ(TKRegCopyDefault(13), 0);  // nothing to copy from
    TKRegData out{};
    uint32_t size = 0;
    TKRegRead(21, &out, &size);
    EXPECT_EQ(out.number, 7u);
    uint8_t type = 0;
    EXPECT_EQ(TKRegQuery(40, &size, &type), 1);
    EXPECT_EQ(size, big.size() + 1);
}

// Plain reads raise where TKRegReadIfPresent answers 0. A missing value and a number without a
// record give the same code; a stored value of another type gives its own.
TEST_F(RegKeyTest, MissingValuesAndOtherTypesAreRefused)
{
    EXPECT_EQ(Code([] {
                  TKRegData d{};
                  uint32_t s = 0;
                  TKRegRead(204, &d, &s);
              }),
              kTKErrRegRead);
    // Record 204 is a string, so a DWORD stored under its name must be refused rather than
    // delivered as four bytes of text.
    DWORD number = 5;
    W32RegSeed(HKEY_LOCAL_MACHINE, "Software\\Tarvo\\Vyn\\98.0\\Languages", "Default", REG_DWORD, &number, 4);
    char buffer[16];
    EXPECT_EQ(Code([&] {
                  TKRegData d = Pointing(buffer);
                  uint32_t s = sizeof buffer;
                  TKRegRead(204, &d, &s);
              }),
              kTKErrRegType);
    EXPECT_EQ(Code([] {
                  TKRegData d{};
                  uint32_t s = 0;
                  TKRegRead(213, &d, &s);
              }),
              kTKErrRegRead);
}

TEST_F(RegKeyTest, CorruptFileIsRefusedAndKept)
{
    TKRegData in{};
    in.number = 1;
    // A good write comes first so that there is a real file to find and damage.
    ASSERT_EQ(TKRegWrite(21, &in, 4, false), 1);
    std::string file;
    for (auto& e : fs::recursive_directory_iterator(root_ + "/user"))
        if (e.path().filename() == "user.reg") file = e.path();
    // Stops here if no file was found, as the next line would otherwise open an empty path.
    ASSERT_FALSE(file.empty());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(file, std::ios::binary) << "not a registry \x01\x02 file";
    std::string before = FileText(file);
    W32RegReload();
    EXPECT_EQ(Code([] {
                  TKRegData d{};
                  uint32_t s = 0;
                  TKRegRead(21, &d, &s);
              }),
              kTKErrRegRead);
    // The last argument of TKRegWrite chooses how this failure shows: false raises the error, true
    // turns it into the answer 0.
    EXPECT_EQ(Code([&] { TKRegWrite(21, &in, 4, false); }), kTKErrRegCreateKey);
    EXPECT_EQ(TKRegWrite(21, &in, 4, true), 0);
    EXPECT_EQ(TKRegCopyDefault(21), 0);
    // Neither the refused writes nor the copy may replace the damaged file, so that its contents
    // are not lost.
    EXPECT_EQ(FileText(file), before);
}

// The superuser writes into read-only folders, so run as root the write is made by "nobody".
TEST_F(RegKeyTest, AccessDeniedWritesAnswerZeroWithoutReport)
{
    // Execute permission stays so that the folder can still be entered; write permission is
    // missing for everyone.
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(root_ + "/machine", readOnly);
    W32RegReload();
    // The checks that fail, counted, so that a child process can make them.
    auto deniedWrite = [] {
        TKRegData in = Pointing(const_cast<char*>("EN"));
        // Starts at -1 so that a write that raises, and so never assigns it, also counts as a
        // wrong answer.
        int answer = -1;
        bool raised = TKCatch([&] { answer = TKRegWrite(204, &in, 3, false); }).raised;
        // The result is the number of failed checks, 0 to 3. It has to include gReports, because
        // after a fork the child's counter is not the parent's.
        return int(raised) + int(answer != 0) + int(gReports != 0);
    };
    if (geteuid() != 0) {
        EXPECT_EQ(deniedWrite(), 0);
    } else {
        fs::permissions(root_, fs::perms::others_exec, fs::perm_options::add);  // to pass through, no more
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The group goes first: once the user is no longer root, the process may not change
            // its group. Exit code 100 cannot be mistaken for a count of failed checks. _exit
            // leaves without running the exit handlers inherited from the test program.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
            _exit(deniedWrite());
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The exit status has a meaning only if the child ended normally and was not killed by a
        // signal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // Gives write permission back, without which an ordinary user could not delete what the folder
    // holds.
    fs::permissions(root_ + "/machine", fs::perms::owner_all);
}

TEST_F(RegKeyTest, LanguageNamedStrings)
{
    TKRegSetLanguageCode("DE");
    uint32_t size = 0;
    EXPECT_EQ(TKRegHasLangString(26, &size), 0);
    std::string text = "Symbole";
    TKRegData in = Pointing(text.data());
    EXPECT_EQ(TKRegWriteLangString(26, &in, uint32_t(text.size() + 1), false), 1);
    EXPECT_EQ(TKRegHasLangString(26, &size), 1);
    EXPECT_EQ(size, text.size() + 1);
    HKEY key = 0;
    // Goes past the TKReg functions to show how the string is stored: under the record's key, with
    // the language code "DE" as the value name.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, TKRegKeyPath(26), 0, KEY_READ, &key), 0);
    char buffer[32] = {};
    DWORD type = 0, got = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "DE", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &got), 0);
    RegCloseKey(key);
    EXPECT_STREQ(buffer, "Symbole");
    TKRegData out = Pointing(buffer);
    size = sizeof buffer;
    // Cleared so that text left by the direct read above cannot satisfy the next comparison.
    std::memset(buffer, 0, sizeof buffer);
    TKRegReadLangString(26, &out, &size);
    EXPECT_STREQ(buffer, "Symbole");
    // The German string is still stored, but the lookup now uses the name "FR" and finds nothing.
    TKRegSetLanguageCode("FR");
    EXPECT_EQ(TKRegHasLangString(26, &size), 0);
}

TEST_F(RegKeyTest, ALanguageNamedDefaultIsCopiedWhenMissing)
{
    TKRegSetLanguageCode("DE");
    const std::string defaults = std::string(".Default\\") + TKRegKeyPath(26);
    // The default lies under the same key path as the user's value, below ".Default". Its 8 bytes
    // are seven letters and the terminator.
    W32RegSeed(HKEY_USERS, defaults.c_str(), "DE", REG_SZ, "Symbole", 8);
    EXPECT_EQ(TKRegCopyDefaultLangString(26), 1);
    char buffer[16] = {};
    TKRegData out = Pointing(buffer);
    uint32_t size = sizeof buffer;
    TKRegReadLangString(26, &out, &size);
    EXPECT_STREQ(buffer, "Symbole");
    TKRegSetLanguageCode("FR");
    EXPECT_EQ(TKRegCopyDefaultLangString(26), 0);  // no default in that language
    TKRegSetLanguageCode("EN");
}

// The alternative components folder when the machine names one, else the program's folder.
TEST_F(RegKeyTest, TheConfigPathIsTheAlternativeComponentsFolder)
{
    char path[64];
    VRDReadConfigPath(path, sizeof path);
    // An empty path would make the index on the next line wrap below zero.
    ASSERT_NE(path[0], 0);
    EXPECT_EQ(path[std::strlen(path) - 1], '\\');
    const TKRegRecord* alt = TKRegRecordOf(208);
    W32RegSeed(HKEY_LOCAL_MACHINE, TKRegKeyPath(alt->key), "AltComponents", REG_SZ, "Z:\\opt\\vyn\\", 14);
    VRDReadConfigPath(path, sizeof path);
    EXPECT_STREQ(path, "Z:\\opt\\vyn\\");
    // Room for 4 means three characters and the terminator, so the path is cut to fit and still
    // ends properly.
    VRDReadConfigPath(path, 4);
    EXPECT_STREQ(path, "Z:\\");
}

}  // namespace
