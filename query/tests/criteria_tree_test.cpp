// The criteria tree in a window: built from a criteria matrix and filled back into one, its
// boxes laid out by the rules of the look, its picture against its reference (the zoom
// animation off), two trees sharing the connector bitmaps, and nodes moved and copied with
// the mouse, with the zoom animation shown in a process whose profile asks for it.
#include "core/dbase/dqc/dqc.h"
#include "framework/kernel/tkresource.h"
#include "platform/display/display.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32module.h"
#include "query/qbbview.h"
#include "query/tests/criteria_matrix.h"
#include "testsupport/scene/displaytest.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/windows/wintest.h"

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstring>
#include <fstream>

namespace {

uint32_t gQueryTexts = 0;

class Owner : public TestHost {
public:
    Owner() : TestHost("owner", 360, 220) {}
    uint32_t OnNotice(TKEventRecord* e) override
    {
        if (e->notice.value == kQbbNotice) codes.push_back(e->notice.classBit);
        return 1;
    }
    std::vector<uint32_t> codes;
};

class CriteriaTree : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
        char exe[PATH_MAX] = {};
        ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
        std::string path = exe;
        path = path.substr(0, path.rfind('/')) + "/../resources/en/queryen.dll";
        gQueryTexts = W32RegisterModule("QUERYEN.DLL", nullptr, 0);
        ASSERT_TRUE(W32AttachModuleResources(gQueryTexts, path)) << path;
        TKSetToolResModuleResolver(
            [](uint32_t toolId) { return toolId == kDQToolId ? gQueryTexts : TKGetMainModule(); });
        owner_ = new (kTKAllocUnmanaged, kTKGeneralPool) Owner;
    }
    void TearDown() override
    {
        for (QbbTree* t : trees_) QbbDestroy(t);
        for (uint32_t& m : matrices_) DQC_DeleteMatrix(&m);
        delete owner_;
        TKSetToolResModuleResolver(nullptr);
        W32UnregisterModule(gQueryTexts);
        TKResourceTerm();
        DisplayStop();
        WindowTest::TearDown();
    }
    QbbTree* Tree(RECT at = {0, 0, 360, 220})
    {
        QbbTree* t = QbbCreateWindow(owner_, 0, 0, &at);
        if (t) trees_.push_back(t);
        return t;
    }
    void Close(QbbTree* t)
    {
        std::erase(trees_, t);
        QbbDestroy(t);
    }
    // A matrix the fixture deletes.
    uint32_t Matrix(std::initializer_list<CriteriaPlace> places, uint32_t rows, uint32_t columns)
    {
        uint32_t m = CriteriaMatrix(places, rows, columns);
        matrices_.push_back(m);
        return m;
    }
    // Nodes with the texts of their entries: "Region=North".
    static void Name(QbbTree* t)
    {
        for (QbbNode* n = QbbNextNode(t, nullptr); n; n = QbbNextNode(t, n)) {
            DQACritEntry e{};
            std::memcpy(&e, n->entry.data(), sizeof e);
            QbbSetNodeTexts(t, n, "Region", "=", reinterpret_cast<const char*>(e.rightValue), nullptr, 0);
        }
    }
    // The tree's shape by labels: "A(B,C),D".
    static std::string Shape(const QbbNode* node)
    {
        std::string out;
        for (const QbbNode* child : node->children) {
            if (!out.empty()) out += ",";
            out += child->value;
            if (!child->children.empty()) out += "(" + Shape(child) + ")";
        }
        return out;
    }
    static QbbNode* Find(QbbTree* t, const char* value)
    {
        for (QbbNode* n = QbbNextNode(t, nullptr); n; n = QbbNextNode(t, n))
            if (n->value == value) return n;
        return nullptr;
    }
    std::string Picture(const char* name)
    {
        W32PaintPending();
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        if (!DisplayCapture(owner_->nativeWindow, &pixels, &w, &h)) return "no capture";
        return CompareWithReference(pixels, w, h, name);
    }
    void Mouse(QbbTree* t, uint32_t kind, const QbbNode* at, uint16_t modifiers = 0)
    {
        RECT r = QbbNodeRect(t, at);
        MouseAt(t, kind, (r.left + r.right) / 2, r.top + 4, modifiers);
    }
    static void MouseAt(QbbTree* t, uint32_t kind, int32_t x, int32_t y, uint16_t modifiers = 0)
    {
        TKEventRecord e(kind);
        e.target = t->window;
        e.modifiers = modifiers;
        e.mouse = {1, x, y};
        TKWindowDispatchEvent(t->window, &e);
    }
    // With the profile asking for the zoom, the first tree of the process shows it: a press and
    // a drop each take the animation's time on the test clock, and the drop still happens.
    bool PressAndDropAnimate()
    {
        ScratchFolder folder("qbb-zoom");
        folder.SetEnv("XDG_CONFIG_HOME", folder.Path());
        mkdir((folder.Path() + "/vyn").c_str(), 0700);
        std::ofstream(folder.Path() + "/vyn/Rida4.ini") << "[Database Options]\nQbbAnimation=1\n";
        W32ClockSetTest(1000);
        QbbTree* t = Sample();
        bool ok = QbbZoomOn();
        DWORD start = GetTickCount();
        Mouse(t, kTKEventMouseDown, Find(t, "A"));
        ok = ok && GetTickCount() - start == 200;
        Mouse(t, kTKEventMouseMove, Find(t, "D"));
        Mouse(t, kTKEventMouseUp, Find(t, "D"));
        ok = ok && GetTickCount() - start == 400 && Shape(&t->root) == "B,C,D(A)";
        // Less than 2,000 ms before the tick count wraps, the animation waits for the wrap.
        W32ClockSetTest(0xFFFFF900u);
        QbbZoom({0, 0, 40, 40}, {10, 10, 20, 20});
        ok = ok && GetTickCount() == 200;
        Close(t);
        W32ClockUseSystem();
        return ok;
    }
    // A, B and C down the first column, D beside A: A with B and C below it... as one column
    // each: (1,1) A, (2,1) B, (2,2) C, (1,3) D.
    QbbTree* Sample()
    {
        QbbTree* t = Tree();
        uint32_t m = Matrix({{1, 1, "A"}, {2, 1, "B"}, {2, 2, "C"}, {1, 3, "D"}}, 2, 3);
        EXPECT_EQ(QbbFromMatrix(t, m), 0u);
        Name(t);
        QbbSetDisplay(t, 2);
        return t;
    }

    Owner* owner_ = nullptr;
    std::vector<QbbTree*> trees_;
    std::vector<uint32_t> matrices_;
};

TEST_F(CriteriaTree, AMatrixBecomesATreeInItsWindowAndComesBack)
{
    QbbTree* t = Sample();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Shape(&t->root), "A(B,C),D");
    uint32_t rows = 0, columns = 0;
    EXPECT_EQ(QbbSize(t, &rows, &columns), 0u);
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(columns, 3u);
    uint32_t back = 0;
    ASSERT_EQ(DQC_CreateMatrix(81, &back, rows, columns), 0u);
    matrices_.push_back(back);
    EXPECT_EQ(QbbToMatrix(t, back), 0u);
    EXPECT_EQ(CriteriaCells(back), CriteriaCells(matrices_[0]));
    char text[256];
    EXPECT_EQ(QbbRenderText(t, 2, text, sizeof text), 0u);
    EXPECT_STREQ(text, "(((Region=A)AND((Region=B)OR(Region=C)))OR(Region=D))");
    // The owner heard the tree made, then every node.
    ASSERT_GE(owner_->codes.size(), 5u);
    EXPECT_EQ(owner_->codes[0], kQbbTreeCreated);
    EXPECT_EQ(std::count(owner_->codes.begin(), owner_->codes.end(), kQbbNodeCreated), 4);
    // The selected node's texts read back, and its entry cut to the size asked.
    QbbSelect(t, Find(t, "A"), false);
    char field[16], op[4], value[8];
    uint8_t entry[4];
    EXPECT_EQ(QbbGetNodeTexts(t, QbbSelected(t), field, op, value, entry, sizeof entry), 0u);
    EXPECT_EQ(std::string(field) + op + value, "Region=A");
    EXPECT_EQ(std::memcmp(entry, Find(t, "A")->entry.data(), sizeof entry), 0);
    EXPECT_EQ(QbbGetNodeTexts(t, &t->root, field, op, value, nullptr, 0), 0x1000u);
    // Taken out, it leaves its children in its place, and the owner hears it go.
    EXPECT_EQ(QbbDeleteSelected(t), 0u);
    EXPECT_EQ(Shape(&t->root), "B,C,D");
    EXPECT_EQ(owner_->codes.back(), kQbbNodeDestroyed);
}

TEST_F(CriteriaTree, BoxesFollowTheRulesOfTheLook)
{
    QbbTree* t = Sample();
    const int32_t* c = QbbConnectorSizes();  // AND width, height, OR width, height
    int32_t h = t->textHeight;
    ASSERT_GT(h, 0);
    QbbNode *a = Find(t, "A"), *b = Find(t, "B"), *cc = Find(t, "C"), *d = Find(t, "D");
    for (QbbNode* n : {a, b, cc, d}) EXPECT_GE(n->labelWidth, 50) << n->value;
    // Two rows: the upper boxes reach down to the level of the deepest.
    EXPECT_EQ(a->height, 2 * h + c[1] + 15);
    EXPECT_EQ(d->height, 2 * h + c[1] + 15);
    EXPECT_EQ(b->height, h + 5);
    EXPECT_EQ(b->y, h + c[1]);
    // Two leaves under A: their widths, the OR gap and the margins.
    EXPECT_EQ(a->childrenWidth, 10 + c[2] + std::max(a->labelWidth, b->width + cc->width) + 17);
    EXPECT_EQ(b->x, 11);
    EXPECT_EQ(cc->x, 11 + b->width + c[2] + 5);
    // The tree's own children stand 5 down, D after A's box and an OR gap.
    EXPECT_EQ(a->y, 5);
    EXPECT_EQ(d->x, 11 + a->width + c[2] + 5);
    // It fits its window: no scrolling.
    EXPECT_EQ(t->range[0], 0);
    EXPECT_EQ(t->range[1], 0);
    EXPECT_EQ(t->position[0], 0);
    EXPECT_EQ(t->position[1], 0);
}

TEST_F(CriteriaTree, ASelectedNodeOutsideANarrowWindowIsBroughtToItsMiddle)
{
    QbbTree* t = Tree({0, 0, 120, 220});
    uint32_t m = Matrix({{1, 1, "A"}, {1, 2, "B"}, {1, 3, "C"}}, 1, 3);
    ASSERT_EQ(QbbFromMatrix(t, m), 0u);
    Name(t);
    QbbNode* last = Find(t, "C");
    QbbSelect(t, last, false);
    QbbSetDisplay(t, 2);
    RECT r = QbbNodeRect(t, last);
    EXPECT_GT(t->range[0], 0);
    EXPECT_EQ(t->position[0], -t->shift[0]);
    EXPECT_NEAR((r.left + r.right) / 2, 60, 1);
    EXPECT_EQ(t->range[1], 0);
}

TEST_F(CriteriaTree, NewTextsAreLaidOutByTheRelayoutTimer)
{
    W32ClockSetTest(1000);
    QbbTree* t = Sample();
    QbbNode* b = Find(t, "B");
    int32_t before = b->labelWidth;
    QbbSetNodeTexts(t, b, nullptr, nullptr, "a much longer value than before", nullptr, 0);
    W32TestPump();
    EXPECT_EQ(b->labelWidth, before);
    W32ClockStep(130);
    W32TestPump();
    EXPECT_GT(b->labelWidth, before);
    EXPECT_EQ(t->pending & 1, 0u);
    W32ClockUseSystem();
}

TEST_F(CriteriaTree, ThePictureMatchesItsReference)
{
    ASSERT_FALSE(QbbZoomOn());
    QbbTree* t = Sample();
    QbbSelect(t, Find(t, "B"), true);
    EXPECT_EQ(Picture("criteria_tree"), "");
}

TEST_F(CriteriaTree, ClosingOneOfTwoTreesLeavesTheOtherPainting)
{
    QbbTree* first = Tree({0, 0, 100, 100});
    QbbTree* second = Sample();
    W32PaintPending();  // both have drawn their connectors
    EXPECT_EQ(QbbConnectorUses(), 2u);
    Close(first);  // the first made goes; the sample stays
    EXPECT_EQ(QbbConnectorUses(), 1u);
    QbbSelect(second, Find(second, "B"), true);
    EXPECT_EQ(Picture("criteria_tree"), "");
    Close(second);
    EXPECT_EQ(QbbConnectorUses(), 0u);
}

TEST_F(CriteriaTree, DraggingANodeMovesOrCopiesIt)
{
    struct Case {
        const char* node;
        const char* onto;
        uint16_t modifiers;
        const char* shape;
    } cases[] = {
        // The node alone moves; its children stay with its old parent.
        {"A", "D", 0, "B,C,D(A)"},
        // Ctrl copies the node alone, before the first child whose middle is past the point.
        {"D", "A", kTKModCtrl, "A(B,D,C),D"},
        // Shift takes the subtree along.
        {"A", "D", kTKModShift, "D(A(B,C))"},
        // ... and then cannot drop it into itself.
        {"A", "B", kTKModShift, "A(B,C),D"},
        // Without Shift the node alone moves into its former subtree.
        {"A", "B", 0, "B(A),C,D"},
        // Ctrl and Shift copy the subtree.
        {"A", "D", kTKModCtrl | kTKModShift, "A(B,C),D(A(B,C))"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.node) + " onto " + k.onto);
        QbbTree* t = Sample();
        Mouse(t, kTKEventMouseDown, Find(t, k.node), k.modifiers);
        EXPECT_EQ(t->selected, Find(t, k.node));
        Mouse(t, kTKEventMouseMove, Find(t, k.onto));
        EXPECT_EQ(t->dropTarget, Find(t, k.onto));
        Mouse(t, kTKEventMouseUp, Find(t, k.onto));
        EXPECT_EQ(Shape(&t->root), k.shape);
        EXPECT_EQ(t->dragFlags, 0x11u);
        Close(t);
    }
}

TEST_F(CriteriaTree, TheCursorFollowsThePressAndTheDragAndGoesWithTheTree)
{
    size_t live = W32LiveCursorCount();
    QbbTree* t = Sample();
    ASSERT_EQ(QbbNodeAt(t, 355, 215), &t->root) << "the corner is ground";
    MouseAt(t, kTKEventMouseMove, 355, 215);
    EXPECT_EQ(W32CursorId(GetCursor()), IDC_ARROW) << "the ground shows the arrow";
    Mouse(t, kTKEventMouseMove, Find(t, "A"));
    EXPECT_EQ(W32CursorResourceId(GetCursor()), 1020) << "a node shows the hand";
    struct Case {
        uint16_t modifiers;
        WORD pressed, dragging;
    } cases[] = {
        {0, 1024, 1022},
        {kTKModCtrl, 1023, 1021},
        {kTKModShift, 1024, 1022},
        {kTKModCtrl | kTKModShift, 1023, 1021},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.modifiers);
        Mouse(t, kTKEventMouseDown, Find(t, "D"), k.modifiers);
        EXPECT_EQ(W32CursorResourceId(GetCursor()), k.pressed);
        EXPECT_EQ(t->lastMoved, Find(t, "D")) << "the node pressed last";
        MouseAt(t, kTKEventMouseMove, 355, 215);
        EXPECT_EQ(W32CursorResourceId(GetCursor()), k.dragging) << "the ground shows no cursor of its own";
        Mouse(t, kTKEventMouseMove, Find(t, "B"));
        EXPECT_EQ(W32CursorResourceId(GetCursor()), k.dragging);
        Mouse(t, kTKEventMouseUp, Find(t, "B"));
        EXPECT_EQ(W32CursorResourceId(GetCursor()), 1020) << "idle again over a node";
    }
    // Each cursor was loaded once, and goes with the tree; the current one gives way to the
    // arrow.
    EXPECT_EQ(W32LiveCursorCount(), live + 5);
    Close(t);
    EXPECT_EQ(W32LiveCursorCount(), live);
    EXPECT_EQ(W32CursorId(GetCursor()), IDC_ARROW);
    // Two trees keep cursors of their own: closing one leaves the other's hand.
    QbbTree* first = Sample();
    QbbTree* second = Sample();
    Mouse(second, kTKEventMouseMove, Find(second, "A"));
    HCURSOR hand = GetCursor();
    Close(first);
    Mouse(second, kTKEventMouseMove, Find(second, "C"));
    EXPECT_EQ(GetCursor(), hand);
    EXPECT_EQ(W32CursorResourceId(hand), 1020);
}

// The option is read at the first tree of a process, so it is looked at in a fresh one.
TEST_F(CriteriaTree, APressAndADropAreAnimatedWhenTheProfileAsks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(PressAndDropAnimate() ? 0 : 1), testing::ExitedWithCode(0), "");
}

}  // namespace
