// Damaged workbook files opened with File > Open, as a person opens a file someone sent: each
// opens with exactly the data that was saved, or is refused with one box that names the file
// and says it is damaged; nothing the failed open made is used after it is gone, and the
// application goes on (the next file opens).
#include "road_damaged.h"
#include "road_fixture.h"

#include "shell/vrdopenqueue.h"

#include <algorithm>
#include <cctype>

namespace {

struct Format {
    const char* file;  // the name it is saved under, of D:
    const char* value;  // the container value of its contents
    const char* type;
    // Opened with File > Open, or as a second start (vyn BOOK.WK4) hands it to this one.
    bool byDialog;
};
constexpr Format kNative{"BOOK.VYN", "Vyn Property", "Vyn", true};
constexpr Format kWk4{"BOOK.WK4", "WK3 Property", "WK3", false};

bool Contains(std::string text, std::string part)
{
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    };
    lower(text);
    lower(part);
    return text.find(part) != std::string::npos;
}

// The first line in which two contents differ, as "saved | read".
std::string FirstDifference(const std::string& saved, const std::string& read)
{
    size_t at = 0;
    while (at < saved.size() && at < read.size() && saved[at] == read[at]) ++at;
    const size_t from = saved.rfind('\n', at) == std::string::npos ? 0 : saved.rfind('\n', at) + 1;
    auto line = [from](const std::string& s) { return s.substr(from, s.find('\n', from) - from); };
    return line(saved) + " | " + line(read);
}

class RoadDamaged : public RoadTest {
protected:
    // Sheet A: numbers, labels and formulas (one with the name RATE), A1 bold and A5:A6 with
    // three decimals; sheet B: a number, a formula and a label. Saved as BOOK.VYN, then as
    // BOOK.WK4 with File > Save As.
    void MakeWorkbook()
    {
        ASSERT_TRUE(Start());
        Click(MainWindow(), 300, 300);
        Stroke(VK_HOME, false, true);
        for (const char* entry : {"12", "30", "+A1*A2", "'Total sales", "1.5e10", "-0.125", "+@SUM(A1..A2)",
                                  "Label two", "+@IF(A1>10;\"big\";\"small\")", "44000"}) {
            Enter(entry);
            Stroke(VK_DOWN);
        }
        BKcMViewDSet* book = Workbook();
        ASSERT_NE(book, nullptr);
        // What a script does: the name over A2, A1 bold, A5:A6 with three decimals.
        TKUndoBeginStep(uintptr_t("name and formats"), kTKStepUndoable, true);
        const uint16_t a2[6] = {0, 1, 0, 0, 1, 0};
        EXPECT_FALSE(TKCatch([&] { CENameDefineExtent(book->folder, "RATE", a2); }));
        SetRange(book, {0, 0, 0, 0, 0, 0}, kSHPropTextBold, 1, kTKValBool);
        SetRange(book, {0, 4, 0, 0, 5, 0}, kSHPropFormatDecimals, 3, kTKValLong);
        TKUndoEndStep();
        Stroke(VK_HOME, false, true);
        Stroke(VK_RIGHT);
        for (const char* entry : {"+A1*2", "+A3*3", "+RATE*4", "+A5/5"}) {
            Enter(entry);
            Stroke(VK_DOWN);
        }
        W32QueueModalAction([](HWND) {
            W32InputKey('I', true);
            W32InputKey('I', false);
        });
        Stroke('E', true);  // Edit > Insert Sheet
        ASSERT_EQ(book->pageCount, 2u);
        Click(MainWindow(), 300, 300);
        Stroke(VK_HOME);
        for (const char* entry : {"77", "+A1+1", "Second sheet label"}) {
            Enter(entry);
            Stroke(VK_DOWN);
        }
        ASSERT_EQ(CellNumber(book, 0, 2, 0), 360);
        ASSERT_EQ(CellNumber(book, 1, 2, 0), 120);
        ASSERT_EQ(CellNumber(book, 0, 1, 1), 78);
        ASSERT_TRUE(SaveAs(kNative.file));
        W32DialogAnswer answer;
        answer.kind = W32DialogKind::Save;
        answer.files = {std::string("D:\\") + kWk4.file};
        W32QueueDialogAnswer(answer);
        PickFromMenu('F', 'A');
        ASSERT_TRUE(std::filesystem::exists(root + "/" + kWk4.file));
        CloseAll();
        ASSERT_TRUE(Documents().empty());
        W32TakeMessageBoxCalls();
        ASSERT_TRUE(W32TakeUnexpectedPrompts().empty());
    }
    void SetRange(BKcMViewDSet* book, std::vector<uint16_t> extent, uint32_t property, uintptr_t value,
                  uint16_t type)
    {
        SHcRange* range = SHRangeOver(book->folder->record, extent.data(), 0);
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, value, type);
        EXPECT_FALSE(TKCatch([&] { TKSetById(range, 0, property, &v, 0); }));
        TKValueClear(&v);
        delete range;
    }
    // A file of D: (the fixture's root) opened as the format is: the workbook it opened, or
    // null; the boxes shown on the way.
    BKcMViewDSet* Open(const Format& format, const std::string& file, std::vector<W32MessageBoxCall>* boxes)
    {
        W32TakeMessageBoxCalls();
        if (format.byDialog) {
            W32DialogAnswer answer;
            answer.kind = W32DialogKind::Open;
            answer.files = {"D:\\" + file};
            W32QueueDialogAnswer(answer);
            PickFromMenu('F', 'O');
        } else {
            VRDQueueOpenDoc(app, ("D:\\" + file).c_str(), kVRDOpenFile, true, nullptr);
            Turn();
        }
        *boxes = W32TakeMessageBoxCalls();
        W32TakeUnexpectedPrompts();
        return Workbook();
    }
    // File > Close until no document is left (a workbook only opened asks nothing).
    void CloseAll()
    {
        for (size_t n = Documents().size(); n; --n) PickFromMenu('F', 'C');
    }
    // What the open of a damaged copy must give: exactly the saved data, or (for a copy whose
    // container holds other contents) at least its shape; else it is refused with one box
    // naming the file as damaged. Empty when it did; opened tells whether it opened.
    struct Saved {
        std::string contents, shape;
    };
    enum class Must { Contents, Shape };
    std::string Verdict(const Format& format, const std::string& file, const Saved& saved, Must must,
                        bool* opened = nullptr)
    {
        std::vector<W32MessageBoxCall> boxes;
        BKcMViewDSet* book = Open(format, file, &boxes);
        if (opened) *opened = book != nullptr;
        std::string verdict;
        if (book) {
            if (const std::string read = WorkbookContents(book);
                must == Must::Contents && read != saved.contents)
                verdict = "opened with other data: " + FirstDifference(saved.contents, read);
            if (const std::string shape = WorkbookShape(book); must == Must::Shape && shape != saved.shape)
                verdict = "opened with another shape: " + FirstDifference(saved.shape, shape);
            if (!boxes.empty()) verdict += " with the box \"" + boxes[0].text + "\"";
        } else if (boxes.size() != 1) {
            verdict = "refused with " + std::to_string(boxes.size()) + " boxes";
            for (const W32MessageBoxCall& box : boxes) verdict += " \"" + box.text + "\"";
        } else if (!Contains(boxes[0].text, "damaged") ||
                   !Contains(boxes[0].text, file.substr(0, file.find('.')))) {
            verdict = "refused with the box \"" + boxes[0].text + "\"";
        }
        CloseAll();
        return verdict;
    }
    // The data of the file as it opens undamaged.
    Saved Undamaged(const Format& format)
    {
        std::vector<W32MessageBoxCall> boxes;
        BKcMViewDSet* book = Open(format, format.file, &boxes);
        EXPECT_NE(book, nullptr) << format.file;
        EXPECT_TRUE(boxes.empty()) << format.file;
        Saved saved;
        if (book) saved = {WorkbookContents(book), WorkbookShape(book)};
        CloseAll();
        return saved;
    }
    // A copy of the file with its contents stream replaced.
    std::string CopyWithStream(const Format& format, const std::string& copy, const std::string& stream)
    {
        WriteBytes(root + "/" + copy, ReadBytes(root + "/" + format.file));
        EXPECT_TRUE(SetContainerValue("D:\\" + copy, format.value, format.type, stream)) << copy;
        return copy;
    }
};

TEST_F(RoadDamaged, AContentsStreamCutInHalfIsRefusedAsDamagedAndTheNextFileOpens)
{
    MakeWorkbook();
    for (const Format& format : {kNative, kWk4}) {
        const Saved saved = Undamaged(format);
        const std::string stream =
            ContainerValue(std::string("D:\\") + format.file, format.value, format.type);
        ASSERT_GT(stream.size(), 100u) << format.file;
        const std::string cut = CopyWithStream(format, "CUT" + std::string(format.file).substr(4),
                                               stream.substr(0, stream.size() / 2));
        bool opened = true;
        EXPECT_EQ(Verdict(format, cut, saved, Must::Contents, &opened), "") << cut;
        EXPECT_FALSE(opened) << cut;
        EXPECT_TRUE(Documents().empty());
        EXPECT_EQ(Verdict(format, format.file, saved, Must::Contents), "")
            << format.file << " after the damaged copy";
    }
    // A file that is not there is not called damaged.
    std::vector<W32MessageBoxCall> boxes;
    EXPECT_EQ(Open(kWk4, "GONE.WK4", &boxes), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(Contains(boxes[0].text, "damaged")) << boxes[0].text;
}

// A fixed seed: a failure names its damage and comes back on every run. Copies damaged inside
// the contents stream (written back through the container, which then holds other contents)
// reach the readers; the rest are damaged in the file's own bytes.
TEST_F(RoadDamaged, EveryDamagedCopyOpensWithTheSavedDataOrIsRefusedAsDamaged)
{
    MakeWorkbook();
    std::mt19937 random(20240611);
    for (const Format& format : {kNative, kWk4}) {
        const Saved saved = Undamaged(format);
        const std::string stream =
            ContainerValue(std::string("D:\\") + format.file, format.value, format.type);
        const std::string bytes = ReadBytes(root + "/" + format.file);
        ASSERT_FALSE(stream.empty());
        const std::string copy = "MUTANT" + std::string(format.file).substr(4);
        std::vector<std::string> wrong;
        int opened = 0, refused = 0;
        for (int i = 0; i < 110; ++i) {
            std::string how;
            const bool inStream = i % 4 != 3;
            if (inStream) {
                CopyWithStream(format, copy, Damage(stream, random, &how));
                how = "stream: " + how;
            } else {
                WriteBytes(root + "/" + copy, Damage(bytes, random, &how));
                how = "file: " + how;
            }
            bool whole = false;
            const std::string verdict =
                Verdict(format, copy, saved, inStream ? Must::Shape : Must::Contents, &whole);
            if (!verdict.empty()) wrong.push_back(how + ": " + verdict);
            ++(whole ? opened : refused);
        }
        EXPECT_TRUE(wrong.empty()) << format.file << ": " << wrong.size()
                                   << " copies, the first: " << wrong[0];
        std::printf("%s: %d damaged copies opened, %d refused\n", format.file, opened, refused);
    }
}

// Two damages that read as something else before: a contents stream cut inside its header
// ("not a document of this format", after a box saying it cannot be read) and an object record
// naming a class no tool of the application makes ("not supported").
TEST_F(RoadDamaged, AHeaderCutShortOrAnUnknownClassIsRefusedAsDamaged)
{
    MakeWorkbook();
    for (const Format& format : {kNative, kWk4}) {
        const Saved saved = Undamaged(format);
        const std::string stream =
            ContainerValue(std::string("D:\\") + format.file, format.value, format.type);
        // The first object record: tag 260 with its four-byte class id.
        const size_t object = stream.find(std::string("\x04\x01\x04\x00", 4));
        ASSERT_NE(object, std::string::npos) << format.file;
        std::string unknown = stream;
        unknown.replace(object + 4, 4, std::string(4, '\xFF'));
        const std::string suffix = std::string(format.file).substr(4);
        for (const auto& [copy, bytes] :
             {std::pair{"CUT" + suffix, stream.substr(0, 7)}, std::pair{"ODD" + suffix, unknown}}) {
            bool opened = true;
            EXPECT_EQ(Verdict(format, CopyWithStream(format, copy, bytes), saved, Must::Shape, &opened), "")
                << copy;
            EXPECT_FALSE(opened) << copy;
        }
    }
}

}  // namespace
