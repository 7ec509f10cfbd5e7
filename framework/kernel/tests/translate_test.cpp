// The translation storage: files of a foreign format opened through a translator library the
// build makes, written back through a temporary file renamed into place, and refused when the
// library or its entry is missing.
#include "framework/kernel/tests/tkstream_fixture.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkstorage.h"
#include "framework/kernel/tktranslate.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Saves and loads files through a translation storage and checks, from the translator's own log,
// how it was called. Save creates a storage, writes one stream and closes it, which sends the
// working file through the translator in mode 201; Load opens an existing file, which goes through
// it in mode 102 first. The fixture points the temporary folder, the machine registry folder and
// the library search into places the test controls, and TearDown puts them back. UseLibrary has to
// run before a storage is made, because making one already loads the library.
std::string ReadAll(TKcStream* s)
{
    std::string out(s->Size(), '\0');
    uint32_t got = 0;
    s->Read(out.data(), uint32_t(out.size()), &got);
    // A short read cuts the string to the bytes that arrived, so no padding zeros reach a
    // comparison.
    out.resize(got);
    return out;
}

class TranslateTest : public StreamTest {
protected:
    void SetUp() override
    {
        StreamTest::SetUp();
        // This folder and tmp lie inside the root, so they count as two of the entries when a test
        // counts what the root holds.
        fs::create_directories(root + "/machine");
        fs::create_directories(root + "/tmp");
        // Set before UseLibrary seeds the registry, so that the value goes to the test's own
        // machine settings.
        W32RegSetMachineDir(root + "/machine");
        UseLibrary("translator");
        setenv("VYN_TRANSLATE_LOG", (root + "/log").c_str(), 1);
        const char* temp = std::getenv("TMPDIR");
        // Kept apart from the value, because a variable that was not set must be unset again and
        // not left empty.
        hadTemp_ = temp != nullptr;
        // Copied now, since the setenv below can invalidate the pointer that getenv returned.
        if (temp) savedTemp_ = temp;
        setenv("TMPDIR", (root + "/tmp").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("VYN_TRANSLATE_LOG");
        // Cleared here as well, so that a test which ends early does not make the translator fail
        // in the next one.
        unsetenv("VYN_TRANSLATE_FAIL");
        if (hadTemp_)
            setenv("TMPDIR", savedTemp_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        W32SetLibraryFolders({});
        W32RegSetMachineDir(
            std::string(std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "/etc/xdg") +
            "/vyn");
        StreamTest::TearDown();
    }
    // Component 15 from one of the libraries the build makes.
    void UseLibrary(const std::string& kind)
    {
        std::string folder = std::string(VYN_TRANSLATOR_FOLDER) + "/" + kind;
        W32SetLibraryFolders({folder});
        // The registry value holds the folder as a DOS path, while the search folder is set as a
        // Linux path.
        std::string dos = W32LinuxToDos(folder);
        W32RegSeed(HKEY_LOCAL_MACHINE, "Software\\Tarvo\\Vyn\\98.0", "AltComponents", REG_SZ, dos.c_str(),
                   DWORD(dos.size() + 1));
    }
    // Gives the translator calls since the last time it was asked, since the file is removed after
    // reading. The two paths are dropped because they differ from run to run: "201 /a /b null"
    // becomes "201 null". Fields are split at white space, so the paths must contain none. With no
    // log file the result is empty.
    std::vector<std::string> Log()
    {
        std::ifstream in(root + "/log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string mode, source, target, rest;
            fields >> mode >> source >> target;
            std::getline(fields, rest);
            lines.push_back(mode + rest);
        }
        fs::remove(root + "/log");
        return lines;
    }
    using Storage = std::unique_ptr<TKcTranslateStorage, void (*)(TKcTranslateStorage*)>;
    // The pointer owns the storage, so it is also deleted when an error leaves the test body
    // early.
    static Storage Make(const uint32_t* options)
    {
        return Storage(new (kTKAllocUnmanaged, kTKGeneralPool) TKcTranslateStorage(options, 0),
                       [](TKcTranslateStorage* s) { delete s; });
    }
    void Save(const std::string& file, const std::string& value)
    {
        Storage storage = Make(nullptr);
        std::unique_ptr<TKPathRecord> name(Name(file));
        TKcStorageRoot* r = storage->AttachNew(name.get());
        storage->Open(true, false);
        TKcStream* s = r->CreateStream("Doc", "Vyn Property");
        s->Write(value.data(), uint32_t(value.size()));
        // Closing is what translates the file back, so a failure of the translator leaves Save
        // from here.
        storage->Close();
    }
    std::string Load(const std::string& file, const uint32_t* options)
    {
        Storage storage = Make(options);
        std::unique_ptr<TKPathRecord> name(Name(file));
        TKcStorageRoot* r = storage->Attach(name.get(), 1);
        storage->Open(false, true);
        // The text is copied out of the stream before the storage is closed.
        std::string value = ReadAll(r->OpenStream("Doc", "Vyn Property"));
        storage->Close();
        return value;
    }
    bool hadTemp_ = false;
    std::string savedTemp_;

    // Counts files and folders directly inside the folder, without going into subfolders.
    size_t Entries(const std::string& folder)
    {
        return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
    }
};

TEST_F(TranslateTest, AFileGoesThroughTheTranslatorBothWays)
{
    Save("book.xlt", "the workbook's bytes");
    // A new file is never translated in; closing it translates it back, with no options.
    EXPECT_EQ(Log(), std::vector<std::string>{"201 null"});
    // The first eight bytes are the translator's mark, which shows that the file on disk is the
    // translated one and not the working container.
    EXPECT_EQ(Contents("book.xlt").substr(0, 8), "XLATFILE");
    const uint32_t options[4] = {1, 2, 3, 4};
    EXPECT_EQ(Load("book.xlt", options), "the workbook's bytes");
    // Read-only: translated in with the options, never back.
    EXPECT_EQ(Log(), std::vector<std::string>{"102 1 2 3 4"});
    EXPECT_EQ(Load("book.xlt", nullptr), "the workbook's bytes");
    // Without options the translator still receives four zeros on the way in, whereas on the way
    // back it receives a null pointer.
    EXPECT_EQ(Log(), std::vector<std::string>{"102 0 0 0 0"});
    // No temporary is left beside the file, and no working file in the temporary folder.
    EXPECT_EQ(Entries(root), 3u);  // book.xlt, machine and tmp
    EXPECT_EQ(Entries(root + "/tmp"), 0u);
}

TEST_F(TranslateTest, AnUpdateReplacesTheFileOnlyWhenTheTranslationSucceeds)
{
    Save("book.xlt", "first");
    std::string before = Contents("book.xlt");
    // Throws away the call logged by the first save.
    Log();
    // From here the translator returns 1 before it writes anything, so the second save fails as it
    // closes.
    setenv("VYN_TRANSLATE_FAIL", "1", 1);
    uint32_t code = Raised([&] { Save("book.xlt", "second"); });
    EXPECT_EQ(code, kTKErrCannotOpen);
    unsetenv("VYN_TRANSLATE_FAIL");
    EXPECT_EQ(Contents("book.xlt"), before);
    EXPECT_EQ(Load("book.xlt", nullptr), "first");
    EXPECT_EQ(Entries(root + "/tmp"), 0u);
    size_t files = 0;
    // Folders are left out, so a temporary file that was not removed would make the count 3.
    for (const auto& e : fs::directory_iterator(root)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);  // book.xlt and the log
}

TEST_F(TranslateTest, AFileTheTranslatorCannotReadIsRefusedAndStaysClosed)
{
    // The text does not start with XLATFILE, so the translator returns 3 and the opening fails.
    Put("plain.xlt", "no translation mark");
    Storage storage = Make(nullptr);
    std::unique_ptr<TKPathRecord> name(Name("plain.xlt"));
    storage->Attach(name.get(), 2);
    EXPECT_EQ(Raised([&] { storage->Open(false, false); }), kTKErrTranslateIn);
    // Mode 0 means the storage is not open after the refusal.
    EXPECT_EQ(storage->mode, 0);
    EXPECT_EQ(Contents("plain.xlt"), "no translation mark");
}

// Without its library, or with a library that lacks the entry, the file is refused at error
// severity and the program goes on.
TEST_F(TranslateTest, AMissingLibraryOrEntryRefusesTheFile)
{
    UseLibrary("none");
    // Reports from before this point are dropped, so the last one shown comes from this test.
    capture.shown().clear();
    // Nothing is attached or opened: making the storage is enough to look for the library and
    // raise.
    EXPECT_EQ(Raised([] { Make(nullptr); }), kTKErrLibraryLoad);
    // This library loads but exports another function, so the failure moves from the loading to
    // the search for the entry.
    UseLibrary("noentry");
    EXPECT_EQ(Raised([] { Make(nullptr); }), kTKErrNoTranslateEntry);
    ASSERT_FALSE(capture.shown().empty());
    EXPECT_EQ(capture.shown().back().severity, 2);
    EXPECT_EQ(capture.shown().back().code, uint32_t(kTKErrNoTranslateEntry));
    EXPECT_EQ(Entries(root + "/tmp"), 0u);
}

}  // namespace
