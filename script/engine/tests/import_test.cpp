// A script file imported into a module: read whole and added to its source, or refused whole
// with the file named (one that cannot be opened) or with the place of its syntax error;
// an editor open on the module shows what came in and keeps it as the user leaves it.
#include "script/engine/tests/engine_fixture.h"

#include "platform/win32/w32path.h"
#include "script/engine/seeditor.h"

#include <sys/stat.h>
#include <fstream>

namespace {

class Import : public EngineTest {
protected:
    // The DOS form of a file of the test's folder, as the product names files.
    std::string Write(const char* name, const char* text)
    {
        const std::string path = root + "/" + name;
        if (text) std::ofstream(path, std::ios::binary) << text;
        return W32LinuxToDos(path);
    }
};

TEST_F(Import, AFileIsTakenWholeOrRefusedWithWhatStoppedIt)
{
    ASSERT_EQ(SetSource(u"Sub Kept\r\nEnd Sub\r\n"), 0);
    mkdir((root + "/folder.kvs").c_str(), 0700);
    const struct {
        const char* name;
        const char* text;  // null: none written
        uint16_t number;
        const char* told;  // in the error's text
    } cases[] = {
        {"missing.kvs", nullptr, 53, "File not found: "},
        {"folder.kvs", nullptr, 53, "File not found: "},  // a folder is no file to read
        {"broken.kvs", "Sub Two\r\n    If Then\r\nEnd Sub\r\n", 1103, "line 2, column"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.name, c.text);
        EXPECT_EQ(runtime->Import(word, kSEImportScriptFile, path.c_str(), 0), c.number) << c.name;
        const std::string text = ErrorText(c.number);
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        if (c.number != 1103) {
            EXPECT_NE(text.find(path), std::string::npos) << text;
        }
        EXPECT_EQ(Stream(kSESourcePart), "Sub Kept\r\nEnd Sub\r\n") << c.name;
    }
    const std::string whole = Write("whole.kvs", "Sub Added\r\nEnd Sub\r\n");
    ASSERT_EQ(runtime->Import(word, kSEImportScriptFile, whole.c_str(), 0), 0);
    EXPECT_EQ(Stream(kSESourcePart), "Sub Kept\r\nEnd Sub\r\nSub Added\r\nEnd Sub\r\n");
}

TEST_F(Import, AnOpenEditorShowsTheImportAndKeepsItWhenLeft)
{
    ASSERT_EQ(runtime->ShowEditor(word, 0), 0);
    SEcEditor* editor = runtime->Scripts(word)->editor.get();
    ASSERT_NE(editor, nullptr);
    const std::string path = Write("fill.kvs", "Function Nine()\r\n    Nine = 9\r\nEnd Function\r\n");
    ASSERT_EQ(runtime->Import(word, kSEImportScriptFile, path.c_str(), 0), 0);
    EXPECT_EQ(editor->Text(), u"Function Nine()\r\n    Nine = 9\r\nEnd Function\r\n");
    EXPECT_EQ(editor->Leave(), 0);
    ASSERT_EQ(Drive(runtime->CallByName(word, 0, "Nine", 0, nullptr, 0)), 0);
    SCValue last;
    runtime->LastValue(&last);
    EXPECT_EQ(last.payload, 9u);
}

}  // namespace
