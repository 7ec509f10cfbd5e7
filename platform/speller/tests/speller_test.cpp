// The speller library's entries, reached by number as the spelling commands reach them.
#include "platform/speller/speller.h"

#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// MAKEINTRESOURCEA carries the ordinal in the pointer argument, where a name would otherwise go.
// The cast is unchecked: F must be the signature of the entry with that number, and an ordinal the
// module lacks comes back as a null pointer.
template <typename F>
F Get(HMODULE module, WORD ordinal)
{
    return reinterpret_cast<F>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

// GoogleTest builds a new fixture for each test, so the work area, the user dictionary and the
// scratch folder are not shared between tests.
class SpellerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SPRegisterSpeller();
        module_ = LoadLibraryA("C:\\SPELL\\CUMRAV81.DLL");
        ASSERT_NE(module_, 0u);
        folder_ = scratch_.Path();
        ASSERT_FALSE(folder_.empty());
        // The main dictionary is opened for 1033, en_US; the tests' words are chosen for it.
        ASSERT_EQ(Get<SPOpenMainFn>(module_, 22)(&work_, "", 1033), 1u);
    }
    void TearDown() override
    {
        // The user dictionary goes first, because closing it still needs the work area. A test
        // that closed it itself has left user_ null, and the call is skipped.
        if (user_) Get<SPCloseAuxFn>(module_, 33)(&work_, &user_);
        Get<SPCloseMainFn>(module_, 32)(&work_);
        EXPECT_EQ(work_, nullptr);
        FreeLibrary(module_);
    }
    // Options default to 1; the repeat test passes 17, which is 16 + 1. The buffer starts empty,
    // so a suggestion is empty unless the entry writes one.
    uint32_t Check(const char* word, uint32_t options = 1, std::string* suggestion = nullptr)
    {
        char out[kSPWordBytes] = "";
        uint32_t answer = Get<SPCheckFn>(module_, 24)(&work_, word, 0, options, out);
        if (suggestion) *suggestion = out;
        return answer;
    }
    std::vector<std::string> Alternatives(const char* word)
    {
        char out[20][kSPAlternativeBytes] = {};
        uint32_t n = Get<SPAlternativesFn>(module_, 25)(&work_, word, 0, out, 20, 3);
        // The range runs over rows of the array, and each row becomes a string up to its
        // terminator. The count must therefore not exceed the 20 rows offered.
        return {out, out + n};
    }
    std::string Dos(const std::string& name) { return W32LinuxToDos(folder_ + "/" + name); }
    // On success the handle lands in user_, which TearDown closes; a second dictionary needs a
    // pointer of its own.
    uint32_t OpenUser(const std::string& name)
    {
        return Get<SPOpenAuxFn>(module_, 23)(&work_, &user_, Dos(name).c_str(), 0, "C:\\");
    }
    // Entry 31 starts the listing and entry 30 gives one word a call until it answers 0. A listing
    // that does not start also comes back as an empty vector.
    std::vector<std::string> UserWords()
    {
        std::vector<std::string> words;
        if (!Get<SPListStartFn>(module_, 31)(&work_, &user_)) return words;
        char word[kSPWordBytes];
        uint32_t unused = 0;
        while (Get<SPListNextFn>(module_, 30)(&work_, &user_, word, &unused)) words.push_back(word);
        return words;
    }

    HMODULE module_ = 0;
    void* work_ = nullptr;  // the work area and the user dictionary's area: one pointer each
    void* user_ = nullptr;
    ScratchFolder scratch_{"speller"};
    std::string folder_;
};

TEST_F(SpellerTest, AreasAreSizedForTheirHandles)
{
    EXPECT_GE(Get<SPAreaSizeFn>(module_, 20)(), sizeof(void*));
    EXPECT_GE(Get<SPAreaSizeFn>(module_, 21)(), sizeof(void*));
    // These numbers lie among the used ordinals but must stay without an entry.
    for (WORD unused : {26, 37, 38}) EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(unused)), nullptr);
}

TEST_F(SpellerTest, ChecksWordsAgainstTheMainDictionary)
{
    EXPECT_EQ(Check("receive"), kSPCorrect);
    EXPECT_EQ(Check("recieve"), kSPMisspelled);
    EXPECT_EQ(Check(""), kSPCorrect);
    std::string tooLong(600, 'x');
    EXPECT_EQ(Check(tooLong.c_str()), kSPCorrect);  // not a word the speller takes
}

TEST_F(SpellerTest, AlternativesAreHunspellsSuggestions)
{
    std::vector<std::string> alternatives = Alternatives("recieve");
    ASSERT_FALSE(alternatives.empty());
    EXPECT_NE(std::find(alternatives.begin(), alternatives.end(), "receive"), alternatives.end());
    // Strictly less, so that the terminator fits in the row too.
    for (const std::string& a : alternatives) EXPECT_LT(a.size(), kSPAlternativeBytes);
}

TEST_F(SpellerTest, RepeatsAreFlaggedOnlyWithTheOptionAndUntilAReset)
{
    EXPECT_EQ(Check("the"), kSPCorrect);
    EXPECT_EQ(Check("the", 1), kSPCorrect);
    // The same word twice passed with option 1; with 17 it is a repeat, and "The" counts as "the".
    // After the reset the identical call is correct again.
    EXPECT_EQ(Check("The", 17), kSPRepeated);
    Get<SPResetFn>(module_, 29)(&work_, 1);
    EXPECT_EQ(Check("The", 17), kSPCorrect);
}

TEST_F(SpellerTest, SkipAndReplaceListsLastTheSession)
{
    EXPECT_EQ(Get<SPSkipAllFn>(module_, 28)(&work_, "C:\\", "Vynx", 0), 1u);
    EXPECT_EQ(Check("Vynx"), kSPCorrect);
    char word[kSPWordBytes], replacement[kSPWordBytes];
    // Preparing strips the blanks around a word, so " teh " enters the replace list as "teh", the
    // form checked later.
    Get<SPPrepareFn>(module_, 35)(&work_, " teh ", 0, word);
    Get<SPPrepareFn>(module_, 35)(&work_, "the", 0, replacement);
    EXPECT_STREQ(word, "teh");
    EXPECT_EQ(Get<SPReplaceAllFn>(module_, 34)(&work_, "C:\\", word, 0, replacement), 1u);
    std::string suggestion;
    EXPECT_EQ(Check("teh", 1, &suggestion), kSPReplacement);
    EXPECT_EQ(suggestion, "the");
    // Nothing of the lists reaches a file.
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(SpellerTest, UserDictionaryWordsAreAcceptedKeptAndListed)
{
    ASSERT_EQ(OpenUser("custom.dic"), 1u);
    EXPECT_TRUE(UserWords().empty());
    // Misspelled before it is added, so the later acceptance can only come from the user
    // dictionary.
    EXPECT_EQ(Check("Qandelbrook"), kSPMisspelled);
    auto add = Get<SPAddUserFn>(module_, 27);
    EXPECT_EQ(add(&work_, &user_, "Qandelbrook", 0, 0, 0), kSPDone);
    EXPECT_EQ(add(&work_, &user_, "zorvat", 0, 0, 0), kSPDone);
    // The file holds one word a line, so a word with a line feed would read back as two.
    EXPECT_EQ(add(&work_, &user_, "two\nlines", 0, 0, 0), kSPRefused);
    EXPECT_EQ(Check("Qandelbrook"), kSPCorrect);
    EXPECT_EQ(UserWords(), (std::vector<std::string>{"Qandelbrook", "zorvat"}));

    // Kept in the file: a new session reads it back.
    Get<SPCloseAuxFn>(module_, 33)(&work_, &user_);
    EXPECT_EQ(user_, nullptr);
    // Closing the dictionary withdraws its words from the session, though the file keeps them.
    EXPECT_EQ(Check("Qandelbrook"), kSPMisspelled);
    ASSERT_EQ(OpenUser("custom.dic"), 1u);
    EXPECT_EQ(Check("zorvat"), kSPCorrect);

    auto remove = Get<SPRemoveUserFn>(module_, 36);
    EXPECT_EQ(remove(&work_, &user_, "zorvat", 0), kSPDone);
    EXPECT_EQ(remove(&work_, &user_, "zorvat", 0), kSPRefused);
    EXPECT_EQ(Check("zorvat"), kSPMisspelled);
    std::ifstream in(folder_ + "/custom.dic");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The dictionary is still open here, so the removal must reach the file at once and not wait
    // for the close.
    EXPECT_EQ(text, "Qandelbrook\n");
}

TEST_F(SpellerTest, AUserDictionaryLetGoKeepsTheMainDictionarysWords)
{
    // "house" is the main dictionary's; "Qandelbrook" only the user dictionaries'.
    std::ofstream(folder_ + "/custom.dic") << "house\nQandelbrook\nhouse\n\n";
    std::ofstream(folder_ + "/second.dic") << "Qandelbrook\n";
    ASSERT_EQ(OpenUser("custom.dic"), 1u);
    // Four lines give two words: the second "house" and the blank line are dropped, and the file's
    // order is kept.
    EXPECT_EQ(UserWords(), (std::vector<std::string>{"house", "Qandelbrook"}));
    void* second = nullptr;
    ASSERT_EQ(Get<SPOpenAuxFn>(module_, 23)(&work_, &second, Dos("second.dic").c_str(), 0, "C:\\"), 1u);
    EXPECT_EQ(Get<SPRemoveUserFn>(module_, 36)(&work_, &user_, "house", 0), kSPDone);
    EXPECT_EQ(Check("house"), kSPCorrect);
    Get<SPCloseAuxFn>(module_, 33)(&work_, &user_);
    EXPECT_EQ(Check("Qandelbrook"), kSPCorrect) << "the second dictionary still holds it";
    Get<SPCloseAuxFn>(module_, 33)(&work_, &second);
    // The word goes only with the last dictionary holding it.
    EXPECT_EQ(Check("Qandelbrook"), kSPMisspelled);
    EXPECT_EQ(Check("house"), kSPCorrect);
}

TEST_F(SpellerTest, AUserDictionaryThatIsNoFileIsRefused)
{
    EXPECT_EQ(Get<SPOpenAuxFn>(module_, 23)(&work_, &user_, "", 0, "C:\\"), 0u);
    fs::create_directory(folder_ + "/folder.dic");
    EXPECT_EQ(OpenUser("folder.dic"), 0u);
    // A refused open leaves the handle null, so TearDown has nothing to close.
    EXPECT_EQ(user_, nullptr);
}

TEST_F(SpellerTest, LanguagesAreTheDictionariesOfTheFolder)
{
    SPLanguageList list{};
    Get<SPLanguagesFn>(module_, 39)(&list, "");
    EXPECT_NE(std::find(list.ids, list.ids + list.count, 1033), list.ids + list.count);

    // A folder with English only and another file that names no language.
    fs::create_symlink("/usr/share/hunspell/en_US.aff", folder_ + "/en_US.aff");
    fs::create_symlink("/usr/share/hunspell/en_US.dic", folder_ + "/en_US.dic");
    std::ofstream(folder_ + "/notes.aff") << "SET UTF-8\n";
    std::ofstream(folder_ + "/de_DE.aff") << "SET UTF-8\n";  // no .dic beside it
    Get<SPLanguagesFn>(module_, 39)(&list, W32LinuxToDos(folder_).c_str());
    // Of three .aff files only en_US counts: "notes" is no language name and de_DE has no .dic.
    // The list is reused, so this also shows that a call replaces the earlier result.
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.ids[0], 1033);

    void* other = nullptr;
    // 1031 is de_DE, the language with half its files, so the open fails; 1033 then opens through
    // the same pointer.
    EXPECT_EQ(Get<SPOpenMainFn>(module_, 22)(&other, W32LinuxToDos(folder_).c_str(), 1031), 0u);
    EXPECT_EQ(Get<SPOpenMainFn>(module_, 22)(&other, W32LinuxToDos(folder_).c_str(), 1033), 1u);
    // This work area is separate from the fixture's, and TearDown does not know of it.
    Get<SPCloseMainFn>(module_, 32)(&other);
}

}  // namespace
