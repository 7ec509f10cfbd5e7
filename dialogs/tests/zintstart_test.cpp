// The ZintMaster start dialog over our dialog component: the ZintMaster files of the preference's
// directory listed by their document titles after the fixed first entry, read once, and the
// description and file name of the chosen one; the factory makes it for its id, and a plain
// dialog for another.
#include "testsupport/shell/shell_fixture.h"

#include "dialogs/dialogs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknroot.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwstartup.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32text.h"
#include "platform/win32/w32window.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdcontainerfile.h"
#include "shell/vrddocinfo.h"
#include "shell/vrdpropset.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The preferences' class of ZintMasterPath (group 29, class 2), member 0x21 a readable text.
constexpr uint32_t kPrefsGroup = TKClassGroup(kTKPropZintMasterPath);
const TKToolTable* PrefsTool()
{
    // The static tables are built on the first call and live until the program ends, which the
    // returned pointer needs, since it leads into all of them.
    static const std::vector<TKPropertyEntry> members = [] {
        // Members are found by index, so 0x22 entries are needed for 0x21 to be the last one; the
        // others stay blank.
        std::vector<TKPropertyEntry> m(0x22, TKPropertyEntry{"", 0, {0, 0}, 0});
        m[0x21] = {"ZintMasterPath", 0, {kTKMemberReadable, TKTypeWord(1, 1)}, 0};
        return m;
    }();
    // Class 2 takes the second row, so an empty row has to stand before it.
    static const TKClassTable classes[] = {
        {nullptr, 0, nullptr, 0, nullptr, 0},
        {nullptr, 0, members.data(), uint16_t(members.size()), nullptr, 0}};
    static const TKToolTable tool = {2, classes};
    return &tool;
}

// The preferences as the dialog's owner: they answer the ZintMaster directory.
class Preferences final : public TKcNRoot {
public:
    Preferences() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    void* QueryIface(TKClassId id) override
    {
        // Clearing the low nine bits of the property id removes the member number, 0x21, and
        // leaves the id of its class. Other ids get null, so the object offers the dialog nothing
        // but this interface.
        return id == (kTKPropZintMasterPath & ~0x1FFu) ? static_cast<TKcMemberIface*>(&part) : nullptr;
    }
    struct Part final : TKcMemberIface {
        void Invoke(TKMemberCall& call) override
        {
            // Other reasons and other members leave the caller's value as it was.
            if (call.reason == kTKCallGet && call.id == kTKPropZintMasterPath)
                TKValueSetString(call.value, path.c_str(), 0);
        }
        std::string path;
    } part;
};

class ZintMasterStart : public ShellLanguageTest {
protected:
    void SetUp() override
    {
        ShellLanguageTest::SetUp();
        ASSERT_EQ(TKWindowsStartup(), 0u);
        // The setting outlasts the test, so TearDown puts Pango back.
        W32SetTextBackend(W32TextBackend::FixedMetric);
        TKRegisterToolTable(kPrefsGroup, PrefsTool());
        TKSetZintMasterFileServices(VRDZintMasterFiles());
        std::filesystem::create_directory(root + "/zm");
        prefs = new (kTKAllocUnmanaged, kTKGeneralPool) Preferences;
        // This is the directory created above under root, as a path on drive D.
        prefs->part.path = "D:\\zm";
    }
    void TearDown() override
    {
        // The dialog goes before the preferences that own it, and both go before the file services
        // and the tool table are withdrawn. The pointer is null when a test opened no dialog, and
        // deleting null does nothing.
        delete dialog;
        delete prefs;
        TKSetZintMasterFileServices(nullptr);
        TKRegisterToolTable(kPrefsGroup, nullptr);
        TKWindowsShutdown();
        W32SetTextBackend(W32TextBackend::Pango);
        ShellLanguageTest::TearDown();
    }
    // A ZintMaster file with its title and description.
    void Write(const char* file, const char* title, const char* description)
    {
        VRDDocInfo info;
        info.texts[kTKZintDescription] = description;
        info.texts[kTKZintTitle] = title;
        VRDFileName name(("D:\\zm\\" + std::string(file)).c_str(), 0, kVRDParseAll);
        VRDContainerSave save{6, 1, 1, nullptr, &info};
        // The callback writes no content, as the tests read nothing but the title and description
        // from a file.
        VRDContainerWriteFile(&name, save, [](VRDcStreamArchive*) {});
    }
    void Open()
    {
        // The cast is unchecked and relies on the factory making this class for this id, which the
        // last test covers.
        dialog = static_cast<DLGcZintMasterStart*>(
            DLGCreateDialog(nullptr, kDLGZintStartDialog, prefs, 0, nullptr));
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->iface.client, nullptr);
        // Showing the dialog builds the list and chooses the first entry; until then the selection
        // is -1 and there are no entries.
        dialog->Show(1);
    }
    HWND Item(uint32_t id) { return GetDlgItem(dialog->nativeWindow, int(id)); }
    std::vector<std::string> Entries()
    {
        std::vector<std::string> out;
        // The texts come from the native list box and not from the dialog's collection, so the
        // tests compare what a user would see, in the same order.
        const LRESULT n = SendMessageA(Item(kTKZintItemList), LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char text[800] = {};
            SendMessageA(Item(kTKZintItemList), LB_GETTEXT, WPARAM(i), LPARAM(text));
            out.push_back(text);
        }
        return out;
    }
    std::string Text(uint32_t id)
    {
        char text[800] = {};
        GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    // The user picks the entry of the text in the list.
    void Choose(const std::string& entry)
    {
        const std::vector<std::string> entries = Entries();
        auto at = std::find(entries.begin(), entries.end(), entry);
        ASSERT_NE(at, entries.end()) << entry;
        HWND list = Item(kTKZintItemList);
        // LB_SETCURSEL moves the selection without notifying the parent, so the WM_COMMAND that a
        // click would cause is sent by hand, with the item id in the low word and LBN_SELCHANGE in
        // the high word.
        SendMessageA(list, LB_SETCURSEL, WPARAM(at - entries.begin()), 0);
        SendMessageA(dialog->nativeWindow, WM_COMMAND, WPARAM(kTKZintItemList | (LBN_SELCHANGE << 16)),
                     LPARAM(list));
    }
    using Names = std::vector<std::string>;

    Preferences* prefs = nullptr;
    DLGcZintMasterStart* dialog = nullptr;
};

TEST_F(ZintMasterStart, ListsTheZintMastersByTitleAfterTheFirstEntry)
{
    // Three files are written but only two are listed: the text file is left out, and the empty
    // title appears as "(untitled)".
    Write("BUDGET.VYM", "Budget 2027", "Quarterly budget with forecasts");
    Write("PLAIN.VYM", "", "");
    std::ofstream(root + "/zm/NOTES.TXT") << "not a ZintMaster";
    Open();
    EXPECT_EQ(dialog->selection, 0);
    Names entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], "Blank workbook");
    // The first entry has a fixed place. The rest are sorted so that the test does not depend on
    // the order in which the files are found; "(" sorts before "B".
    std::sort(entries.begin() + 1, entries.end());
    EXPECT_EQ(entries, (Names{"Blank workbook", "(untitled)", "Budget 2027"}));
    EXPECT_EQ(Text(kTKZintItemDescription), "");
    EXPECT_EQ(Text(kTKZintItemFileName), "");

    // Put there by hand, so that the empty text checked below must come from the choice.
    dialog->shortText[0] = 'x';
    Choose("Budget 2027");
    EXPECT_EQ(Text(kTKZintItemDescription), "Quarterly budget with forecasts");
    EXPECT_EQ(Text(kTKZintItemFileName), "BUDGET.VYM");
    EXPECT_EQ(dialog->shortText[0], '\0');
    // The first entry stands for no file, as when nothing is chosen.
    Choose("Blank workbook");
    EXPECT_EQ(dialog->selection, 0);
    EXPECT_EQ(Text(kTKZintItemDescription), "");
    EXPECT_EQ(Text(kTKZintItemFileName), "");
    EXPECT_STREQ(dialog->directory, "D:\\zm");
}

TEST_F(ZintMasterStart, TheDirectoryIsReadOnceAndAMissingOneListsTheFirstEntryAlone)
{
    Write("BUDGET.VYM", "Budget 2027", "");
    Open();
    EXPECT_EQ(Entries().size(), 2u);
    Write("LATER.VYM", "Later", "");
    TKDlgRefreshItem(&dialog->iface, kTKZintItemList, 0);
    EXPECT_EQ(Entries().size(), 2u);  // the same entries as before
    // The pointer is cleared so that TearDown does not delete the dialog again if the next Open
    // fails early. A new dialog is needed because this one keeps the entries it has read.
    delete dialog;
    dialog = nullptr;

    prefs->part.path = "D:\\nowhere";
    Open();
    EXPECT_EQ(Entries(), Names{"Blank workbook"});
}

TEST_F(ZintMasterStart, NothingIsChosenUntilTheListIsBuiltAndTheFactoryMakesItsClassForItsIdOnly)
{
    // The factory reports 0 or 1, so starting from 7 shows that it wrote the result.
    uint32_t hasClass = 7;
    UIMScDialog* plain = DLGCreateDialog(nullptr, 1001, prefs, 0, &hasClass);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(hasClass, 0u);
    EXPECT_EQ(dynamic_cast<DLGcZintMasterStart*>(plain), nullptr);
    // The caller owns a dialog the factory returns; this one is not kept in the fixture, so it is
    // deleted here.
    delete plain;
    dialog =
        static_cast<DLGcZintMasterStart*>(DLGCreateDialog(nullptr, kDLGZintStartDialog, prefs, 0, &hasClass));
    EXPECT_EQ(hasClass, 1u);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selection, -1);
    EXPECT_EQ(dialog->entries, nullptr);
    EXPECT_EQ(dialog->ownList, nullptr);
    dialog->Show(1);
    EXPECT_EQ(dialog->selection, 0);
    ASSERT_NE(dialog->entries, nullptr);
    // No file was written to the directory in this test, so the one entry is the fixed first one.
    EXPECT_EQ(dialog->entries->Count(), 1u);
    EXPECT_EQ(dialog->entries->Item(0)->itemFlags, kTKZintFirstFlags);
}

}  // namespace
