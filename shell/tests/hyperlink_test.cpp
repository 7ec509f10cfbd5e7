// Button actions: the hyperlink record's kind and destination, its record 929 saved and read
// back, and presses: the owner's Click event through the "Button Press" task, web addresses
// through the default-browser launch, files handed to the desktop's opener as one argument,
// programs refused, files opened only after the user agrees.
#include "testsupport/kernel/notice_log.h"
#include "testsupport/shell/app_fixture.h"

#include "shell/vrdarchive.h"
#include "shell/vrdhyperlink.h"
#include "shell/vrdsystem.h"

#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstring.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32process.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<uint32_t> gReported;
void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }

// A drawn object that carries a hyperlink and tells its listeners.
class Button : public TKcNRoot, public TKcLinkIface {
public:
    // The link gets the button as its owner, the object whose listeners hear the Click event.
    Button() : TKcNRoot(nullptr), link(this) { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override
    {
        if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
        return TKcNRoot::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return this; }
    VRDcHyperlink link;
};

class HyperlinkTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Drive D stands for the test's own folder, so "D:\\notes.txt" is the file that
        // File("notes.txt") makes. It is set before Start and taken away after the application has
        // ended.
        W32SetDrive('D', root);
        Start();
        button = new (kTKAllocUnmanaged, kTKGeneralPool) Button;
        // Throws away program starts recorded while the application came up, so Opened returns
        // just those a test causes.
        W32TakeProgramStarts();
        gReported.clear();
        previous = TKSetErrorReportHook(Record);
    }
    void TearDown() override
    {
        TKSetErrorReportHook(previous);
        // Runs for tests that never linked clicks too, so having nothing to remove must be fine
        // here.
        button->RemoveLinksTo(&clicks, kTKAnyCode, 0);
        delete button;
        AppTest::TearDown();
        W32SetDrive('D', {});
    }
    // What the opener was given for each start: its argument after the program.
    static std::vector<std::string> Opened()
    {
        std::vector<std::string> out;
        // Taking the starts also empties the record, so each call tells what was opened since the
        // one before. A start without an argument gives an empty text.
        for (const W32ProgramStart& s : W32TakeProgramStarts())
            out.push_back(s.argv.size() > 1 ? s.argv[1] : "");
        return out;
    }
    void Press(uint16_t kind, const char* destination)
    {
        // Setting and pressing are one step here, but what follows differs by kind: a web address
        // opens once RunTasks has run, a plain file within the press.
        VRDHyperlinkSet(&button->link, kind, destination);
        VRDHyperlinkPress(&button->link);
    }
    void File(const char* name, mode_t mode)
    {
        const std::string path = root + "/" + name;
        std::ofstream(path) << "x";
        // The mode is set explicitly because a newly created file gets its rights from the
        // process's mask. The execute bit is what sets run.sh apart from notes.txt.
        chmod(path.c_str(), mode);
    }

    Button* button = nullptr;
    NoticeLog clicks;
    TKErrorReportHook previous = nullptr;
};

TEST_F(HyperlinkTest, AScriptPressPostsTheClickEventOnlyToAnOwnerWithListeners)
{
    EXPECT_EQ(button->link.kind, kVRDLinkScript);
    VRDHyperlinkPress(&button->link);
    // Runs out whatever the first press may have posted before clicks is linked, so the single
    // event expected at the end can come from the second press alone.
    RunTasks();
    button->AddLink(&clicks, 0, 0);
    VRDHyperlinkPress(&button->link);
    EXPECT_TRUE(clicks.heard.empty()) << "told by the task, not during the press";
    RunTasks();
    EXPECT_EQ(clicks.heard, std::vector<uint32_t>{kCEEventFirstCell});
}

TEST_F(HyperlinkTest, ThePressThatLayersBelowHandOverIsTheApplications)
{
    button->AddLink(&clicks, 0, 0);
    // True means that the application took the press over. The outcome is the same single Click
    // event that VRDHyperlinkPress leads to.
    EXPECT_TRUE(VRDFollowHyperlink(&button->link));
    RunTasks();
    EXPECT_EQ(clicks.heard, std::vector<uint32_t>{kCEEventFirstCell});
}

TEST_F(HyperlinkTest, WebAddressesGoToTheDefaultBrowserLaunchWhichRefusesOtherSchemes)
{
    mkdir((root + "/site").c_str(), 0700);
    File("site/INDEX.HTML", 0644);
    Press(kVRDLinkWeb, "https://example.org/a b;echo x");
    EXPECT_TRUE(Opened().empty()) << "the launch task opens it, not the press";
    RunTasks();
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/a b;echo x"});
    Press(kVRDLinkFile, "D:\\site\\INDEX.HTML");  // a local web page, once agreed
    // Queued after the press and before the tasks run: for a local web page the question comes
    // from the launch task, whereas for notes.txt in the next test it comes during the press.
    W32QueueMessageBoxAnswer(IDYES);
    RunTasks();
    // The opener gets the path in the host's form, with the drive replaced by the folder it stands
    // for and the slashes turned.
    EXPECT_EQ(Opened(), std::vector<std::string>{root + "/site/INDEX.HTML"});
    Press(kVRDLinkWeb, "javascript:alert(1)");
    RunTasks();
    EXPECT_TRUE(Opened().empty());
    // The list is not emptied during this test, so a single code also shows that the presses
    // before the refused one reported nothing.
    EXPECT_EQ(gReported, std::vector<uint32_t>{kVRDErrNoBrowser});
    // Without a destination the launch opens the program's own web address.
    Press(kVRDLinkWeb, "");
    RunTasks();
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://www.tarvo.example/vyn/"});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

TEST_F(HyperlinkTest, AFileOpensAfterTheUserAgreesAndAProgramNever)
{
    File("notes.txt", 0644);
    File("run.sh", 0755);
    File("start.desktop", 0644);
    // The answer must be waiting before Press, since the question is asked during the press
    // itself.
    W32QueueMessageBoxAnswer(IDNO);
    Press(kVRDLinkFile, "D:\\notes.txt");
    EXPECT_TRUE(Opened().empty());
    W32QueueMessageBoxAnswer(IDYES);
    Press(kVRDLinkFile, "D:\\notes.txt");
    ASSERT_EQ(Opened().size(), 1u);
    // No answer is queued for the two programs: they are refused without a question, and a message
    // box would turn up in the check at the end. The .desktop file is refused although it has no
    // execute bit.
    Press(kVRDLinkFile, "D:\\run.sh");
    Press(kVRDLinkFile, "D:\\start.desktop");
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(gReported, (std::vector<uint32_t>{kVRDWarnProgramRefused, kVRDWarnProgramRefused}));
    Press(kVRDLinkFile, "");
    EXPECT_EQ(gReported.back(), kVRDWarnCannotOpen);
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

TEST_F(HyperlinkTest, ANamedDestinationThatNamesNothingIsReported)
{
    // The error is both raised to the caller and reported, so the press is caught here and the
    // code is also looked for in gReported. An empty name counts as one that names nothing.
    EXPECT_EQ(TKCatch([&] { Press(kVRDLinkObject, "NO_SUCH_RANGE"); }).code, kVRDErrNoSuchObject);
    EXPECT_EQ(TKCatch([&] { Press(kVRDLinkObject, ""); }).code, kVRDErrNoSuchObject);
    EXPECT_EQ(gReported, (std::vector<uint32_t>{kVRDErrNoSuchObject, kVRDErrNoSuchObject}));
}

TEST_F(HyperlinkTest, WebPagesAreToldByTheirLastExtension)
{
    const struct {
        const char* text;
        bool page;
    } cases[] = {
        {"a.HTML", true}, {"b.htm", true}, {"c.html.bak", false}, {"noextension", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(VRDIsWebPagePath(c.text), c.page) << c.text;
}

TEST_F(HyperlinkTest, AKindChangeEmptiesTheDestinationAndTheRecordComesBack)
{
    VRDHyperlinkSet(&button->link, kVRDLinkWeb, "http://example.org");
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, kVRDLinkWeb, kTKValShort);
    VRDHyperlinkTypeAccess(&button->link, &v, 32);
    EXPECT_STREQ(button->link.destination->Text(), "http://example.org") << "the same kind";
    // Going from web to file empties the destination, as an address of one kind means nothing for
    // another. VRDHyperlinkSet, used below, sets kind and destination together.
    TKValueSet(&v, kVRDLinkFile, kTKValShort);
    VRDHyperlinkTypeAccess(&button->link, &v, 32);
    EXPECT_STREQ(button->link.destination->Text(), "");
    TKValueClear(&v);

    VRDHyperlinkSet(&button->link, kVRDLinkFile, "D:\\plan.vyn");
    TKcMemoryStream stream(0);
    VRDcStreamArchive archive(0);
    const auto write = [&](uint16_t format) {
        // The one stream serves every write, so it is emptied first and the size returned is that
        // of this write alone.
        stream.Rewind();
        stream.Reset();
        archive.Open(&stream, kTKArchiveWriting);
        // The save goes by this format, so it is set before VRDHyperlinkSave: 0x1004 writes
        // nothing and reports a code, 0x1005 writes the record.
        archive.format = format;
        VRDHyperlinkSave(&button->link, &archive);
        archive.Close();
        return stream.Size();
    };
    EXPECT_EQ(write(0x1004), 0u) << "an older stream holds no link";
    EXPECT_EQ(gReported, std::vector<uint32_t>{0x4000C148});
    ASSERT_GT(write(0x1005), 0u);
    Button other;
    // The write left the stream at its end, so it has to go back to the start before the record
    // can be read.
    stream.Seek(0, kTKSeekStart);
    archive.Open(&stream, kTKArchiveReading);
    VRDHyperlinkLoad(&other.link, &archive);
    EXPECT_EQ(other.link.kind, kVRDLinkFile);
    ASSERT_NE(other.link.destination, nullptr);
    EXPECT_STREQ(other.link.destination->Text(), "D:\\plan.vyn");
    // Nothing of another record is taken.
    VRDHyperlinkLoad(&other.link, &archive);
    EXPECT_EQ(other.link.kind, kVRDLinkFile);
    archive.Close();
    // The script kind writes nothing.
    button->link.kind = kVRDLinkScript;
    EXPECT_EQ(write(0x1005), 0u);
}

}  // namespace
