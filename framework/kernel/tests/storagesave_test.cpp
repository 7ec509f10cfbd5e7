// Saves of container documents: one killed part way or meeting a full disk leaves the previous
// file whole and opening as it was; a saved file holds exactly its new contents; a file that an
// in-place change left half written is put back when opened; damaged files are refused.
#include "framework/kernel/tests/storage_fixture.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkstorage.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Bytes that do not repeat, so that a page of them is found only where it was written.
std::string Noise(size_t size, uint32_t seed)
{
    std::string out(size, '\0');
    for (char& c : out) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    return out;
}

uint32_t Be32(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
}

class SaveTest : public StorageTest {
protected:
    // The files a save writes beside the one it replaces ("VYN<number>.TMP").
    std::vector<std::string> NewFiles()
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            if (entry.path().extension() == ".TMP") found.push_back(entry.path().string());
        return found;
    }
    // A container file made by another program in the layout containers are stored in, without
    // checksums (as every file saved before them), its value "Doc" of type "Vyn Property".
    void PutStoredContainer(const std::string& file, const char* type, const std::string& text)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((root + "/" + file).c_str(), &db), SQLITE_OK);
        const std::string sql =
            "CREATE TABLE container(type TEXT NOT NULL);"
            "CREATE TABLE types(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
            "CREATE TABLE vals(id INTEGER PRIMARY KEY, object TEXT NOT NULL, type INTEGER NOT NULL,"
            " size INTEGER NOT NULL, data BLOB NOT NULL, UNIQUE(object, type));"
            "INSERT INTO container VALUES('" +
            std::string(type) + "'); INSERT INTO types VALUES(1, 'Vyn Property');" +
            "INSERT INTO vals(object, type, size, data) VALUES('Doc', 1, " + std::to_string(text.size()) +
            ", CAST('" + text + "' AS BLOB));";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
};

// A save in a child process, cut short: killed by a signal when its new file passes a size
// (the limit on file sizes, or kill -9 from here), or refused further bytes as on a full disk.
TEST_F(SaveTest, ASaveKilledOrOnAFullDiskLeavesThePreviousFileWhole)
{
    SaveDocument("book.vyn", "old property", "old other");
    const std::string before = Contents("book.vyn");
    const std::string big = Noise(3u << 20, 7);
    const struct {
        const char* what;
        rlim_t limit;  // of the file sizes the child may write
        bool fullDisk;  // past the limit writes fail instead of killing the child
        uint64_t killAt;  // kill -9 once the new file holds this many bytes
    } cases[] = {
        {"killed at its first byte", 1, false, 0},
        {"killed after one page", 4097, false, 0},
        {"killed half way", 1500000, false, 0},
        {"killed near the end", 3100000, false, 0},
        {"full disk at the first byte", 1, true, 0},
        {"full disk half way", 1500000, true, 0},
        {"kill -9 at 64 KB", RLIM_INFINITY, false, 65536},
        {"kill -9 at 2 MB", RLIM_INFINITY, false, 2u << 20},
    };
    for (const auto& c : cases) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit none{0, 0}, files{c.limit, c.limit};
            setrlimit(RLIMIT_CORE, &none);
            setrlimit(RLIMIT_FSIZE, &files);
            if (c.fullDisk) signal(SIGXFSZ, SIG_IGN);
            ReportCapture::shown().clear();
            const uint32_t code = Raised([&] { SaveDocument("book.vyn", big, "new other"); });
            // 2: the save failed and said so; 3: it failed without a word.
            _exit(code == 0 ? 0 : ReportCapture::shown().empty() ? 3 : 2);
        }
        int status = 0;
        while (c.killAt && waitpid(child, &status, WNOHANG) == 0) {
            for (const std::string& file : NewFiles()) {
                std::error_code ignored;
                if (std::filesystem::file_size(file, ignored) >= c.killAt) kill(child, SIGKILL);
            }
            usleep(50);
        }
        if (!c.killAt) {
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        if (c.fullDisk) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.what << " " << status;
            EXPECT_TRUE(NewFiles().empty()) << c.what;
        } else if (!c.killAt) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << c.what << " " << status;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            // The kill came too late: the new file is whole in its place.
            EXPECT_EQ(LoadValue("book.vyn", "Doc", "Vyn Property"), big) << c.what;
            SaveDocument("book.vyn", "old property", "old other");
        } else {
            EXPECT_TRUE(Contents("book.vyn") == before) << c.what;
            EXPECT_EQ(LoadValue("book.vyn", "Doc", "Vyn Property"), "old property") << c.what;
            EXPECT_EQ(LoadValue("book.vyn", "Doc", "Other"), "old other") << c.what;
        }
        // What a killed save leaves beside the file is its unfinished new file, nothing else.
        for (const std::string& file : NewFiles()) std::filesystem::remove(file);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 1) << c.what;
    }
}

// A smaller document saved over a larger one: the file is exactly the new container (every page
// in use, none of the old bytes), with the permissions the old file had; a new file gets those
// of any new file.
TEST_F(SaveTest, ASavedFileHoldsExactlyItsNewContents)
{
    std::string labels;
    for (int i = 0; labels.size() < (1u << 20); ++i) labels += "old label " + std::to_string(i) + ";";
    SaveDocument("book.vyn", labels, "old other");
    const size_t larger = Contents("book.vyn").size();
    ASSERT_EQ(chmod((root + "/book.vyn").c_str(), 0640), 0);
    SaveDocument("book.vyn", "new", "new other");
    const std::string file = Contents("book.vyn");
    EXPECT_LT(file.size() * 20, larger);
    const uint32_t pageSize = uint32_t(uint8_t(file[16])) << 8 | uint8_t(file[17]);
    EXPECT_EQ(file.size(), size_t(Be32(file, 28)) * pageSize);  // the pages the header counts
    EXPECT_EQ(Be32(file, 36), 0u);  // none of them free
    EXPECT_EQ(file.find("old label"), std::string::npos);
    EXPECT_EQ(LoadValue("book.vyn", "Doc", "Vyn Property"), "new");
    struct stat st {};
    ASSERT_EQ(stat((root + "/book.vyn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_TRUE(NewFiles().empty());

    const mode_t mask = umask(022);
    umask(mask);
    SaveDocument("fresh.vyn", "p", "o");
    ASSERT_EQ(stat((root + "/fresh.vyn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

// A save under a name that leads elsewhere replaces the file it leads to and keeps the link.
TEST_F(SaveTest, ASaveThroughALinkReplacesTheFileItLeadsTo)
{
    std::filesystem::create_directory(root + "/real");
    SaveDocument("real\\book.vyn", "old property", "old other");
    std::filesystem::create_symlink(root + "/real/book.vyn", root + "/link.vyn");
    SaveDocument("link.vyn", "new property", "new other");
    EXPECT_TRUE(std::filesystem::is_symlink(root + "/link.vyn"));
    EXPECT_EQ(LoadValue("real\\book.vyn", "Doc", "Vyn Property"), "new property");
    EXPECT_TRUE(NewFiles().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root + "/real"), {}), 1);
}

// A change written into the file in place (as every save did before saves wrote a new file) and
// cut short leaves the old pages in its journal: opening the file puts them back, or, when the
// file cannot be written now, refuses it and leaves file and journal as they are.
TEST_F(SaveTest, AFileAnInPlaceChangeLeftHalfWrittenIsPutBackWhenOpened)
{
    SaveDocument("book.vyn", "old property", "old other");
    const std::string journal = root + "/book.vyn-journal";
    const std::string big = Noise(1u << 20, 3);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Past the old file's end the process is stopped by the limit on file sizes.
        const rlim_t end = rlim_t(Contents("book.vyn").size() + 1);
        const rlimit none{0, 0}, files{end, end};
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &files);
        auto storage = Make<TKcBentoRootStorage>();
        std::unique_ptr<TKPathRecord> name(Name("book.vyn"));
        TKcStorageRoot* values = storage->Attach(name.get(), 2);
        storage->Open(false, false);
        Write(values->OpenStream("Doc", "Vyn Property"), big);
        storage->Close();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    ASSERT_TRUE(std::filesystem::exists(journal));
    const std::string halfWritten = Contents("book.vyn");

    // Another writer holds the file: it cannot be put back now, and nothing changes.
    {
        auto writer = Make<TKcStreamRootStorage>();
        std::unique_ptr<TKPathRecord> name(Name("book.vyn"));
        writer->Attach(name.get(), 2);
        writer->Open(false, false);
        EXPECT_EQ(Raised([&] { LoadValue("book.vyn", "Doc", "Vyn Property"); }), kTKErrSharing);
    }
    EXPECT_TRUE(Contents("book.vyn") == halfWritten);
    EXPECT_TRUE(std::filesystem::exists(journal));

    EXPECT_EQ(LoadValue("book.vyn", "Doc", "Vyn Property"), "old property");
    EXPECT_EQ(LoadValue("book.vyn", "Doc", "Other"), "old other");
    EXPECT_FALSE(std::filesystem::exists(journal));
}

TEST_F(SaveTest, ADamagedContainerIsRefusedAsDamaged)
{
    SaveDocument("book.vyn", Noise(100000, 5), "other");
    std::string bytes = Contents("book.vyn");
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x04);
    Put("book.vyn", bytes);
    EXPECT_EQ(Raised([&] { LoadValue("book.vyn", "Doc", "Vyn Property"); }), kTKErrDamaged);

    // Files saved before checksums open; one of another container type is no document file.
    PutStoredContainer("stored.vyn", "WK3", "stored property");
    EXPECT_EQ(LoadValue("stored.vyn", "Doc", "Vyn Property"), "stored property");
    PutStoredContainer("other.vyn", "XYZ", "stored property");
    EXPECT_EQ(Raised([&] { LoadValue("other.vyn", "Doc", "Vyn Property"); }), kTKErrDamaged);
}

}  // namespace
