// The registry: typed values, restarts, corrupt, deep and CR LF files, and access.
#include "platform/win32/w32registry.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Checks the registry calls against the text files that keep their data, user.reg for the user's
// root and machine.reg for the machine's. The fixture points both folders into a scratch folder,
// so a test can read, damage or replace a file directly. W32RegSeed stores a value in one call,
// W32RegReload forgets what is in memory so that the next call reads the file as a restarted
// program would, and Query reads a value back. Tests that need a second process or another user
// fork a child, which reports through its exit status.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class W32Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.Path().empty());
        root_ = folder_.Path();
        // Neither "user" nor "machine" exists yet, so the first change to a root has to make its
        // folder.
        folder_.SetEnv("XDG_CONFIG_HOME", root_ + "/user");
        W32RegSetMachineDir(root_ + "/machine");
    }
    // The default folder again, and the test's trees and handles forgotten.
    void TearDown() override { W32RegSetMachineDir(""); }

    // Returns the raw bytes, including a string's final zero, or a marker in angle brackets. An
    // empty value therefore reads as "" and can be told from a missing one, "<no value>", and from
    // a missing key, "<no key>".
    std::string Query(HKEY root, LPCSTR path, LPCSTR name, DWORD* type = nullptr)
    {
        HKEY key = 0;
        if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
        DWORD size = 0;
        std::string data;
        // With no buffer the call only reports the size, and the second call then fetches exactly
        // that many bytes.
        if (RegQueryValueExA(key, name, nullptr, type, nullptr, &size) == ERROR_SUCCESS) {
            data.resize(size);
            EXPECT_EQ(RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(data.data()), &size),
                      ERROR_SUCCESS);
        } else {
            data = "<no value>";
        }
        RegCloseKey(key);
        return data;
    }

    ScratchFolder folder_{"vyn-registry"};
    std::string root_;
};

const char kPrefs[] = "Software\\Tarvo\\Vyn\\98.0\\User Preferences";

// count names "Level" joined by backslashes.
std::string LevelsDeep(int count)
{
    // A count of 3 gives Level\Level\Level, with no backslash at either end.
    std::string path;
    for (int i = 0; i < count; ++i) path += i ? "\\Level" : "Level";
    return path;
}

// A registry file of the current form with one chain of keys count levels deep.
std::string ChainFile(int count)
{
    // Each line carries its depth and its own name only, so a key's parent is the nearest line
    // above that is one level higher. A count of 2 gives key 1 "Level", then key 2 "Level" inside
    // it.
    std::string text = "vyn-registry 2\n";
    for (int depth = 1; depth <= count; ++depth) text += "key " + std::to_string(depth) + " \"Level\"\n";
    return text + "end\n";
}

TEST_F(W32Registry, ValuesOfEveryTypeSurviveARestart)
{
    const DWORD number = 0x12345678;
    // The length is given because the data starts with a zero byte. The six bytes are 00 01 22 5c
    // 0a ff, the hex looked for in the file below.
    const std::string binary("\0\x01\"\\\n\xff", 6);
    const std::string text = "Arial \"bold\" \\ \t\xe9";
    const std::string multi("one\0two words\0", 15);  // with the list's final zero
    struct Case {
        HKEY root;
        LPCSTR name;
        DWORD type;
        std::string data;
        // What a query returns, which differs from data in one case: DefaultFontName is passed
        // without its final zero and reads back with one.
        std::string stored;
    } cases[] = {
        {HKEY_CURRENT_USER, "ShowWelcomeScreen", REG_DWORD,
         std::string(reinterpret_cast<const char*>(&number), 4),
         std::string(reinterpret_cast<const char*>(&number), 4)},
        {HKEY_CURRENT_USER, "DesktopWindowPlacement", REG_BINARY, binary, binary},
        {HKEY_CURRENT_USER, "DefaultFontName", REG_SZ, text, text + '\0'},
        {HKEY_CURRENT_USER, "MostRecentFileList", REG_MULTI_SZ, multi, multi},
        {HKEY_LOCAL_MACHINE, "", REG_SZ, std::string("C:\\VYN\0", 7), std::string("C:\\VYN\0", 7)},
        {HKEY_CLASSES_ROOT, "Empty", REG_BINARY, "", ""},
    };
    for (const Case& c : cases)
        ASSERT_EQ(
            W32RegSeed(c.root, kPrefs, c.name, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
            ERROR_SUCCESS)
            << c.name;
    // The file's form: quotes and backslashes escaped, control bytes as hex, others as they are.
    const std::string file = ReadAll(root_ + "/user/vyn/user.reg");
    EXPECT_NE(file.find("\nsz \"DefaultFontName\" \"Arial \\\"bold\\\" \\\\ \\x09\xe9\"\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("\nbinary \"DesktopWindowPlacement\" :0001225c0aff\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\nmulti \"MostRecentFileList\" \"one\" \"two words\"\n"), std::string::npos) << file;
    // From here the values can only come from the files, so this stands for the restart.
    W32RegReload();
    for (const Case& c : cases) {
        DWORD type = 0;
        EXPECT_EQ(Query(c.root, kPrefs, c.name, &type), c.stored) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    // Names keep the order they were made in, and match without regard to case.
    HKEY key = 0;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, "software\\TARVO\\vyn\\98.0\\user preferences", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    char name[64];
    // The first four cases are the ones stored under HKEY_CURRENT_USER, so index i of the key
    // matches cases[i].
    for (DWORD i = 0; i < 4; ++i) {
        // Reset on every pass, because the call replaces the buffer size with the length of the
        // name it found.
        DWORD size = sizeof name;
        ASSERT_EQ(RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
        EXPECT_STREQ(name, cases[i].name);
    }
    DWORD size = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 4, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

// The user's folders are made private by the first change, and again by a change after
// someone removed them (the key is a new one: the removed file took the first one with it).
TEST_F(W32Registry, AChangeMakesTheMissingFoldersOfItsFile)
{
    const std::string folder = root_ + "/user/vyn";
    for (const char* key : {kPrefs, "Software\\Tarvo\\Vyn\\98.0\\Later"}) {
        ASSERT_EQ(W32RegSeed(HKEY_CURRENT_USER, key, "Value", REG_SZ, "x", 2), ERROR_SUCCESS) << key;
        struct stat made {};
        ASSERT_EQ(stat(folder.c_str(), &made), 0) << key;
        // The mask drops the file type and keeps all permission bits, so the folder must be open
        // to its owner and nobody else.
        EXPECT_EQ(made.st_mode & 07777, 0700u) << key;
        EXPECT_EQ(Query(HKEY_CURRENT_USER, key, "Value"), std::string("x\0", 2)) << key;
        std::filesystem::remove_all(root_ + "/user");
    }
}

TEST_F(W32Registry, CorruptFileIsRefusedAndLeftAsItIs)
{
    ASSERT_EQ(W32RegSeed(HKEY_CURRENT_USER, kPrefs, "A", REG_SZ, "x", 2), ERROR_SUCCESS);
    const std::string file = root_ + "/user/vyn/user.reg";
    // Cutting the last four characters below removes the "end" line, which is how a file that was
    // only partly written is recognised.
    std::string good = ReadAll(file);
    const std::string emptyName = "vyn-registry 1\nkey \"A\\\\\\\\B\"\nend\n";  // "A\\B"
    // The older form puts the whole path on one line, so depth has to be checked there as well as
    // in the numbered form that ChainFile makes.
    const std::string tooDeepPath = "vyn-registry 1\nkey \"" + LevelsDeep(21000) + "\"\nend\n";
    const std::string skipsALevel = "vyn-registry 2\nkey 1 \"A\"\nkey 3 \"C\"\nend\n";
    // An existing file with no content counts as corrupt, unlike a missing file, which is simply
    // an empty registry. The chain of W32_REG_MAX_DEPTH + 1 is the shortest one that is too deep.
    for (const std::string& bad :
         {good.substr(0, good.size() - 4), std::string("garbage\n"), std::string(), emptyName, tooDeepPath,
          ChainFile(21000), ChainFile(W32_REG_MAX_DEPTH + 1), skipsALevel}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
        W32RegReload();
        HKEY key = 0;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kPrefs, 0, KEY_READ, &key), LONG(ERROR_REGISTRY_CORRUPT));
        // The change is refused too, because writing would replace data that could not be read.
        // The comparison after it proves that the file keeps every byte.
        EXPECT_EQ(W32RegSeed(HKEY_CURRENT_USER, kPrefs, "B", REG_SZ, "y", 2), LONG(ERROR_REGISTRY_CORRUPT));
        EXPECT_EQ(ReadAll(file), bad);
        // The other roots are not affected.
        EXPECT_EQ(W32RegSeed(HKEY_LOCAL_MACHINE, kPrefs, "B", REG_SZ, "y", 2), ERROR_SUCCESS);
    }
}

// Another process changes the file between two changes of ours (nothing reloaded in between):
// each change starts from the file as that process left it, even an edit of the same length.
TEST_F(W32Registry, AChangeStartsFromTheFileAsAnotherProcessLeftIt)
{
    const std::string file = root_ + "/user/vyn/user.reg";
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> edit;  // the other process's file
        LONG answer;
        std::string theirs;  // what "Theirs" then reads after a change that was kept
    } cases[] = {
        {"a value edited in place",
         [](std::string text) { return text.replace(text.find("Alpha"), 5, "Omega"); }, ERROR_SUCCESS,
         std::string("Omega", 6)},
        {"the file removed (with the key)", [](const std::string&) { return std::string(); },
         LONG(ERROR_KEY_DELETED), ""},
        {"the file damaged", [](const std::string&) { return std::string("garbage\n"); },
         LONG(ERROR_REGISTRY_CORRUPT), "<no key>"},
    };
    for (const Case& c : cases) {
        // Each case starts with nothing in memory and no file, so the damaged or removed file of
        // the case before has no effect.
        W32RegReload();
        std::remove(file.c_str());
        ASSERT_EQ(W32RegSeed(HKEY_CURRENT_USER, kPrefs, "Theirs", REG_SZ, "Alpha", 6), ERROR_SUCCESS);
        // An empty result stands for a removed file, not for a file of no length.
        const std::string edited = c.edit(ReadAll(file));
        if (edited.empty())
            std::remove(file.c_str());
        else
            std::ofstream(file, std::ios::binary | std::ios::trunc) << edited;
        EXPECT_EQ(W32RegSeed(HKEY_CURRENT_USER, kPrefs, "Ours", REG_SZ, "Beta", 5), c.answer) << c.what;
        if (c.answer != ERROR_SUCCESS) {
            // A refused change must not write. For the removed file both sides are empty, which
            // shows that it was not made again.
            EXPECT_EQ(ReadAll(file), edited) << c.what;
            continue;
        }
        W32RegReload();
        EXPECT_EQ(Query(HKEY_CURRENT_USER, kPrefs, "Theirs"), c.theirs) << c.what;
        EXPECT_EQ(Query(HKEY_CURRENT_USER, kPrefs, "Ours"), std::string("Beta", 5)) << c.what;
    }
}

TEST_F(W32Registry, ABatchWritesEachFileOnceWhenItEndsAndNoOtherProcessWritesBetween)
{
    const std::string user = root_ + "/user/vyn/user.reg", machine = root_ + "/machine/machine.reg";
    ASSERT_EQ(W32RegSeed(HKEY_CURRENT_USER, kPrefs, "Before", REG_SZ, "Old", 4), ERROR_SUCCESS);
    const std::string before = ReadAll(user);
    W32RegBeginBatch();
    W32RegBeginBatch();  // nested: the outer batch writes
    for (int i = 0; i < 20; ++i) {
        const std::string name = "Value" + std::to_string(i);
        ASSERT_EQ(W32RegSeed(HKEY_CURRENT_USER, kPrefs, name.c_str(), REG_SZ, "x", 2), ERROR_SUCCESS);
    }
    ASSERT_EQ(W32RegSeed(HKEY_LOCAL_MACHINE, kPrefs, "Machine", REG_SZ, "m", 2), ERROR_SUCCESS);
    // Ends only the inner batch. It reports success, but nothing has been written yet.
    EXPECT_EQ(W32RegEndBatch(), DWORD(ERROR_SUCCESS));
    // Calls in the batch read its changes; the files are as they were.
    EXPECT_EQ(Query(HKEY_CURRENT_USER, kPrefs, "Value19"), std::string("x", 2));
    EXPECT_EQ(ReadAll(user), before);
    EXPECT_FALSE(std::filesystem::exists(machine));
    // Another process changing the registry meanwhile waits for the batch's end.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child begins with a copy of this process's memory, unsaved changes included, so it
        // forgets them before making its own change.
        W32RegReload();
        _exit(W32RegSeed(HKEY_CURRENT_USER, kPrefs, "Theirs", REG_SZ, "t", 2) == ERROR_SUCCESS ? 0 : 1);
    }
    // Gives the child time to reach its change. A slow child can't make the next check fail, as
    // the file is then unchanged anyway.
    usleep(100 * 1000);
    EXPECT_EQ(ReadAll(user), before);
    // Has to come before waitpid: the child is waiting for the batch to end, so the other order
    // would leave both processes waiting for each other.
    EXPECT_EQ(W32RegEndBatch(), DWORD(ERROR_SUCCESS));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    W32RegReload();
    EXPECT_EQ(Query(HKEY_CURRENT_USER, kPrefs, "Before"), std::string("Old", 4));
    EXPECT_EQ(Query(HKEY_CURRENT_USER, kPrefs, "Value0"), std::string("x", 2));
    EXPECT_EQ(Query(HKEY_CURRENT_USER, kPrefs, "Value19"), std::string("x", 2));
    // The child's value and the batch's values are all there, so the child added to the file the
    // batch wrote and did not replace it with an older state.
    EXPECT_EQ(Query(HKEY_CURRENT_USER, kPrefs, "Theirs"), std::string("t", 2));
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kPrefs, "Machine"), std::string("m", 2));
}

TEST_F(W32Registry, DefaultUserIsThere)
{
    HKEY key = 0;
    // Nothing has been stored yet, so the key is there without anyone creating it.
    ASSERT_EQ(RegOpenKeyExA(HKEY_USERS, ".Default", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(W32RegSeed(HKEY_USERS, (std::string(".DEFAULT\\") + kPrefs).c_str(), "X", REG_SZ, "1", 2),
              ERROR_SUCCESS);
    W32RegReload();
    EXPECT_EQ(Query(HKEY_USERS, (std::string(".Default\\") + kPrefs).c_str(), "X"), std::string("1\0", 2));
    ASSERT_EQ(RegOpenKeyExA(HKEY_USERS, nullptr, 0, KEY_READ, &key), ERROR_SUCCESS);
    char name[16];
    DWORD size = sizeof name;
    ASSERT_EQ(RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // Storing through .DEFAULT found the existing key and made no second one. The key keeps its
    // own spelling, and index 1 is past the end.
    EXPECT_STREQ(name, ".Default");
    size = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(key, 1, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(W32Registry, FilesWithCrLfLineEndsAreRead)
{
    ASSERT_EQ(W32RegSeed(HKEY_CURRENT_USER, kPrefs, "Name", REG_SZ, "Vyn", 4), ERROR_SUCCESS);
    const std::string file = root_ + "/user/vyn/user.reg";
    std::string crlf;
    for (char c : ReadAll(file)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The older form, with the whole path on one key line and no depth number. Backslashes are
    // doubled in the file and doubled again in this literal.
    const std::string older =
        "vyn-registry 1\r\nkey \"Software\\\\Tarvo\\\\Vyn\\\\98.0\\\\User Preferences\"\r\n"
        "sz \"Name\" \"Vyn\"\r\nend\r\n";
    for (const std::string& text : {crlf, older}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        W32RegReload();
        EXPECT_EQ(Query(HKEY_CURRENT_USER, kPrefs, "Name"), std::string("Vyn\0", 4)) << text;
        // The next change writes the file in the current form.
        ASSERT_EQ(W32RegSeed(HKEY_CURRENT_USER, kPrefs, "Other", REG_DWORD, "\1\0\0\0", 4), ERROR_SUCCESS);
        W32RegReload();
        EXPECT_EQ(Query(HKEY_CURRENT_USER, kPrefs, "Name"), std::string("Vyn\0", 4));
        EXPECT_EQ(ReadAll(file).find('\r'), std::string::npos);
    }
}

TEST_F(W32Registry, KeysDeeperThanTheLimitAreRefusedAndTheFileIsKept)
{
    ASSERT_EQ(W32RegSeed(HKEY_CURRENT_USER, kPrefs, "A", REG_SZ, "x", 2), ERROR_SUCCESS);
    const std::string file = root_ + "/user/vyn/user.reg";
    const std::string before = ReadAll(file);
    HKEY key = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, LevelsDeep(21000).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              LONG(ERROR_BADKEY));
    // A refused creation leaves no handle behind.
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(ReadAll(file), before);

    // The deepest key there may be: made, written a line a key, read back; a key below it
    // is refused, whether the path is counted from the root or from the key.
    const std::string deepest = LevelsDeep(W32_REG_MAX_DEPTH);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, deepest.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    HKEY below = 0;
    EXPECT_EQ(RegCreateKeyExA(key, "Below", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr),
              LONG(ERROR_BADKEY));
    // Opening too deep a key answers the same error as creating it, not that the key is missing.
    EXPECT_EQ(RegOpenKeyExA(key, "Below", 0, KEY_READ, &below), LONG(ERROR_BADKEY));
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (deepest + "\\Below").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &below, nullptr),
              LONG(ERROR_BADKEY));
    RegCloseKey(key);
    const size_t written = ReadAll(file).size() - before.size();
    // A line such as key 100 "Level" takes 16 bytes with its line end, so 24 a key leaves room.
    // Whole paths would grow with every level and soon pass that.
    EXPECT_LT(written, W32_REG_MAX_DEPTH * 24);  // a short line a key, not its whole path
    W32RegReload();
    // A chain of exactly the greatest depth is readable again, while the corrupt file test refuses
    // one level more.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, deepest.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

// The checks of a folder that refuses writes, as a count of those that failed, so that a
// child process of another user can run them.
int DeniedWritesKeepNothing(const std::string& folder)
{
    // Choosing the folder here also lets the child process start from it with its own user's
    // rights.
    W32RegSetMachineDir(folder);
    int wrong = 0;
    HKEY key = 0;
    wrong += RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPrefs, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr) != LONG(ERROR_ACCESS_DENIED);
    wrong += key != 0;
    // HKEY_CLASSES_ROOT is kept in the machine folder as well, so the same locked folder refuses
    // it.
    wrong += W32RegSeed(HKEY_CLASSES_ROOT, "", "A", REG_SZ, "x", 2) != LONG(ERROR_ACCESS_DENIED);
    DWORD size = 0;
    // The refused value must not linger in memory, where this process would see something that no
    // file holds.
    wrong += RegQueryValueExA(HKEY_CLASSES_ROOT, "A", nullptr, nullptr, nullptr, &size) !=
             LONG(ERROR_FILE_NOT_FOUND);
    return wrong;
}

// The superuser writes anywhere, so run as root the checks are made by "nobody".
TEST_F(W32Registry, UnwritableFolderAnswersAccessDeniedAndKeepsNothing)
{
    const std::string folder = root_ + "/locked";
    ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);  // to be read, not written
    // An ordinary user is already stopped by the folder's mode, so the checks can run in this
    // process.
    if (geteuid() != 0) {
        EXPECT_EQ(DeniedWritesKeepNothing(folder), 0);
        return;
    }
    ASSERT_EQ(chmod(root_.c_str(), 0711), 0);  // the other user may pass through, no more
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group goes first, since after giving up the superuser's id the process may no longer
        // change it. Status 100 can't be mistaken for a count of failed checks, which is at most
        // 4.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
        // _exit skips the destructors and the test framework's own ending, which belong to the
        // parent, and so leaves the scratch folder alone.
        _exit(DeniedWritesKeepNothing(folder));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(W32Registry, QueriesHandlesAndDeletion)
{
    HKEY key = 0;
    DWORD disposition = 0;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, kPrefs, 0, nullptr, 0, 0x1F003F, nullptr, &key, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>("abcdef"), 7),
              ERROR_SUCCESS);
    // A REG_DWORD must be four bytes long, so two are refused.
    EXPECT_EQ(RegSetValueExA(key, "Bad", 0, REG_DWORD, reinterpret_cast<const BYTE*>("ab"), 2),
              LONG(ERROR_INVALID_PARAMETER));
    BYTE small[3];
    DWORD size = sizeof small, type = 0;
    // The value has 7 bytes, six letters and the zero, and the buffer 3. The call fails but sets
    // size to the 7 that are needed.
    EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, &type, small, &size), LONG(ERROR_MORE_DATA));
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, small, &size), LONG(ERROR_FILE_NOT_FOUND));

    HKEY reader = 0;
    // Opened for reading only, to show that rights belong to the handle: the same key can be
    // written through the other one. It is also kept open to see what happens after the key is
    // deleted.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kPrefs, 0, KEY_READ, &reader), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(reader, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2),
              LONG(ERROR_ACCESS_DENIED));

    EXPECT_EQ(RegDeleteValueA(key, "Name"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "Name"), LONG(ERROR_FILE_NOT_FOUND));
    // Software\Tarvo still has a key below it, and only a key without subkeys can be deleted.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tarvo"), LONG(ERROR_ACCESS_DENIED));
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, kPrefs), ERROR_SUCCESS);
    // The earlier query raised size to 7, more than the buffer holds.
    size = sizeof small;
    // A handle that outlives its key answers that the key was deleted, while opening the path
    // again answers that it is not found.
    EXPECT_EQ(RegQueryValueExA(reader, "Name", nullptr, &type, small, &size), LONG(ERROR_KEY_DELETED));
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kPrefs, 0, KEY_READ, &key), LONG(ERROR_FILE_NOT_FOUND));
    RegCloseKey(reader);
    // The deleted key's handle could still be closed once. A second close finds it no longer
    // valid.
    EXPECT_EQ(RegCloseKey(reader), LONG(ERROR_INVALID_HANDLE));
}

}  // namespace
